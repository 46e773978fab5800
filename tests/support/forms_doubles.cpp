#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "support/fmt_doubles.h"

namespace fmtdoubles {
std::vector<std::string> calls;
bool map_fails;
std::map<std::string, ImageMap> maps;
void Reset() {
    calls.clear();
    map_fails = false;
    maps.clear();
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
void Form_EndTextArea(FormatterState* state) {
    fmtdoubles::calls.push_back("Form_EndTextArea");
    state->textarea_capture = 0;
}
void Form_End(FormatterState*) { fmtdoubles::calls.push_back("Form_End"); }
