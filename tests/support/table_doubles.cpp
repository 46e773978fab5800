// Recording stand-ins for the table builders, which are not built yet.
#include "browser/html/table.h"
#include "support/call_log.h"

using calllog::Add;

void Table_Begin(FormatterState*, const char* align, const char* border, const char* borderstyle,
                 const char* cellpadding, const char* cellspacing, const char* nowrap,
                 const char* width) {
    Add("Table_Begin", {align, border, borderstyle, cellpadding, cellspacing, nowrap, width});
}
void Table_Caption(FormatterState*, const char* align) { Add("Table_Caption", {align}); }
void Table_CaptionEnd(FormatterState*) { Add("Table_CaptionEnd"); }
void Table_Row(FormatterState*, const char* align, const char* nowrap, const char* valign) {
    Add("Table_Row", {align, nowrap, valign});
}
void Table_RowEnd(FormatterState*) { Add("Table_RowEnd"); }
void Table_HeaderCell(FormatterState*, const char* align, const char* colspan,
                      const char* nowrap, const char* rowspan, const char* valign) {
    Add("Table_HeaderCell", {align, colspan, nowrap, rowspan, valign});
}
void Table_DataCell(FormatterState*, const char* align, const char* colspan, const char* nowrap,
                    const char* rowspan, const char* valign) {
    Add("Table_DataCell", {align, colspan, nowrap, rowspan, valign});
}
void Table_Section(FormatterState*) { Add("Table_Section"); }
void Table_End(FormatterState*) { Add("Table_End"); }
