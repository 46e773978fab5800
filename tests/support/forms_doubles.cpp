#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "support/fmt_doubles.h"

namespace fmtdoubles {
std::vector<std::string> calls;
bool map_fails;
std::map<std::string, ImageMap> maps;
bool map_begin_fails;
void Reset() {
    calls.clear();
    map_fails = false;
    maps.clear();
    map_begin_fails = false;
}
}  // namespace fmtdoubles

static std::string Arg(const char* s) { return s ? s : "-"; }

void Form_Begin(FormatterState*, const char* action, const char* method) {
    fmtdoubles::calls.push_back("Form_Begin " + Arg(action) + " " + Arg(method));
}
void Form_AddInput(FormatterState*, int checked, int disabled, const char* max, const char* min,
                   const char* name, const char* size, const char* type, const char* value,
                   const char* maxlength, const char* align, const char* src) {
    fmtdoubles::calls.push_back("Form_AddInput " + std::to_string(checked) + " " +
                                std::to_string(disabled) + " " + Arg(max) + " " + Arg(min) + " " +
                                Arg(name) + " " + Arg(size) + " " + Arg(type) + " " + Arg(value) +
                                " " + Arg(maxlength) + " " + Arg(align) + " " + Arg(src));
}
void Form_BeginSelect(FormatterState*, const char* name, int multiple, const char* size) {
    fmtdoubles::calls.push_back("Form_BeginSelect " + Arg(name) + " " + std::to_string(multiple) +
                                " " + Arg(size));
}
void Form_BeginOption(FormatterState*, int selected, const char* value) {
    fmtdoubles::calls.push_back("Form_BeginOption " + std::to_string(selected) + " " + Arg(value));
}
void Form_EndSelect(FormatterState*) { fmtdoubles::calls.push_back("Form_EndSelect"); }
void Form_BeginTextArea(FormatterState*, const char* cols, const char* name, const char* rows) {
    fmtdoubles::calls.push_back("Form_BeginTextArea " + Arg(cols) + " " + Arg(name) + " " +
                                Arg(rows));
}
void Form_EndTextArea(FormatterState* state) {
    fmtdoubles::calls.push_back("Form_EndTextArea");
    state->textarea_capture = 0;
}
void Form_End(FormatterState*) { fmtdoubles::calls.push_back("Form_End"); }
