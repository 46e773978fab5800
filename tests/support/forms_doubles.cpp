// Recording stand-ins for the form builders, which are not built yet.
#include "browser/html/forms.h"
#include "support/call_log.h"

using calllog::Add;
using calllog::Number;

void Form_Begin(FormatterState*, const char* action, const char* method) {
    Add("Form_Begin", {action, method});
}
void Form_AddInput(FormatterState*, int checked, int disabled, const char* max, const char* min,
                   const char* name, const char* size, const char* type, const char* value,
                   const char* maxlength, const char* align, const char* src) {
    Add("Form_AddInput", {Number(checked).c_str(), Number(disabled).c_str(), max, min, name, size,
                          type, value, maxlength, align, src});
}
void Form_BeginSelect(FormatterState*, const char* name, int multiple, const char* size) {
    Add("Form_BeginSelect", {name, Number(multiple).c_str(), size});
}
void Form_BeginOption(FormatterState*, int selected, const char* value) {
    Add("Form_BeginOption", {Number(selected).c_str(), value});
}
void Form_EndSelect(FormatterState*) { Add("Form_EndSelect"); }
void Form_BeginTextArea(FormatterState*, const char* cols, const char* name, const char* rows) {
    Add("Form_BeginTextArea", {cols, name, rows});
}
void Form_EndTextArea(FormatterState*) { Add("Form_EndTextArea"); }
void Form_End(FormatterState*) { Add("Form_End"); }
