// Recording stand-ins for the table builders, which are not built yet.
#include "browser/html/table.h"
#include "support/fmt_doubles.h"

// A null attribute becomes "-", so the arguments after it keep their places in the logged line.
static std::string Arg(const char* s) { return s ? s : "-"; }
// Appends one line to fmtdoubles::calls: the name, then each argument after a space. Table_Row
// with "left", null and "top" gives "Table_Row left - top"; without arguments the bare name is
// stored.
static void Log(std::string call, std::initializer_list<const char*> args = {}) {
    for (const char* a : args) call += " " + Arg(a);
    fmtdoubles::calls.push_back(call);
}

void Table_Begin(FormatterState*, const char* align, const char* border, const char* borderstyle,
                 const char* cellpadding, const char* cellspacing, const char* nowrap,
                 const char* width) {
    // Values are logged without their names, so expected lines in tests depend on this order
    // matching the parameters.
    Log("Table_Begin", {align, border, borderstyle, cellpadding, cellspacing, nowrap, width});
}
void Table_Caption(FormatterState*, const char* align) { Log("Table_Caption", {align}); }
void Table_CaptionEnd(FormatterState*) { Log("Table_CaptionEnd"); }
void Table_Row(FormatterState*, const char* align, const char* nowrap, const char* valign) {
    Log("Table_Row", {align, nowrap, valign});
}
void Table_RowEnd(FormatterState*) { Log("Table_RowEnd"); }
void Table_HeaderCell(FormatterState*, const char* align, const char* colspan,
                      const char* nowrap, const char* rowspan, const char* valign) {
    // Header and data cells log the same five attributes in the same order; only the leading name
    // tells them apart.
    Log("Table_HeaderCell", {align, colspan, nowrap, rowspan, valign});
}
void Table_DataCell(FormatterState*, const char* align, const char* colspan, const char* nowrap,
                    const char* rowspan, const char* valign) {
    Log("Table_DataCell", {align, colspan, nowrap, rowspan, valign});
}
void Table_Section(FormatterState*) { Log("Table_Section"); }
void Table_End(FormatterState*) { Log("Table_End"); }
