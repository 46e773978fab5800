// The table of the grid's numbered properties and actions, and the row data, column data and
// tab-file calls.
#include "platform/spread/spreadprops.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/spread/spreadgrid.h"

namespace {

// Routes numbered properties through one table: Read and Write look up the entry and the grid,
// then call the entry's getter or setter. The public calls take or give a long, a float or a
// string whatever the entry's kind. On writing, all three forms are filled and the setter picks
// its own; on reading, the kind tells which field holds the result. Many entries work on the
// sheet's current cell, so the program sets SPP_COL and SPP_ROW before using them. The item-data
// and tab-file calls go to the grid without the table.
enum Kind { kNumber, kFlag, kFloat, kText };

// A property's value in every form; each entry reads and fills the form of its kind.
struct Value {
    // Serves both kNumber and kFlag. The zero default is also what a read returns when the lookup
    // fails.
    long number = 0;
    double real = 0;
    std::string text;
};

// The element selects a column for the width entries and a sort key for the sort entries; the
// other entries ignore it. Plain function pointers are enough because the table's lambdas capture
// nothing.
typedef void (*Getter)(SpreadGrid& g, int element, Value* v);
typedef void (*Setter)(SpreadGrid& g, int element, const Value& v);

// The field order must match the braces in ENTRY, which fills the struct by position.
struct Entry {
    int index;
    Kind kind;
    Getter get;
    Setter set;
};

typedef SpreadSheet::Range Range;

// ---- the entries' functions

void Spread_PerformAction(SpreadGrid& g, long code) {
    // A code without a case does nothing. The results of SaveLayout, CopyToClipboard and Print are
    // not passed on; code that needs them calls the typed methods.
    switch (code) {
        case SPA_ACTIVATE:
            g.ActivateCell();
            break;
        case SPA_SELECTBLOCK:
            g.SelectBlock();
            break;
        case SPA_DELETEROW:
            g.DeleteRow();
            break;
        case SPA_INSERTROW:
            g.InsertRow();
            break;
        case SPA_SAVE:
            g.SaveLayout(g.file_channel);
            break;
        case SPA_MOVEBLOCK:
            g.MoveBlock();
            break;
        case SPA_CLIPBOARD:
            g.CopyToClipboard();
            break;
        case SPA_SORT:
            g.Sort();
            break;
        case SPA_PRINT: {
            // Cleared before printing, so a device context set through SPP_PRINTERDC serves one
            // print. Unless a new one is set, the next print passes null and goes to the default
            // printer.
            HDC printer = g.printer;  // one job's device context
            g.printer = nullptr;
            g.Print(printer);
            break;
        }
    }
}

SpreadSheet::Font& FontOf(SpreadGrid& g) { return g.Sheet().font; }

// The member pointer lets bold, italic, strike and underline share one setter. FontChanged runs
// even when the flag keeps its value.
void SetFontFlag(SpreadGrid& g, bool SpreadSheet::Font::*flag, const Value& v) {
    FontOf(g).*flag = v.number != 0;
    g.FontChanged();
}

// Column attributes apply to the target's columns; a range of every column includes none of
// the headers' column.
template <typename Apply>
void ForTargetColumns(SpreadGrid& g, Apply apply) {
    // Taken once as a copy, so the loop's bounds stay fixed while apply changes the columns.
    const Range r = g.Sheet().Target();
    if (r.Empty()) return;
    for (long c = r.col1; c <= r.col2; ++c) apply(g.Sheet().EditCol(c));
}

// Reads use this one column while writes go through ForTargetColumns, so after a write to a block
// the value read back is that of the sheet's col alone.
const SpreadSheet::Column& CurrentColumn(SpreadGrid& g) { return g.Sheet().Col(g.Sheet().col); }

// One entry: the getter fills the value's field of the kind, the setter reads it.
#define ENTRY(index, kind, field, get_expr, set_stmt)                                    \
    {                                                                                    \
        index, kind,                                                                     \
            [](SpreadGrid& g, [[maybe_unused]] int e, Value* v) {                        \
                (void)g, v->field = (get_expr);                                          \
            },                                                                           \
            [](SpreadGrid& g, [[maybe_unused]] int e, [[maybe_unused]] const Value& v) { \
                (void)g;                                                                 \
                set_stmt;                                                                \
            }                                                                            \
    }
// The last argument becomes the body of the setter lambda, so it may hold several statements split
// by semicolons, but a comma outside parentheses would end the argument. An entry with (void)0
// there is read-only: a write to it is accepted and changes nothing.
#define NUMBER(index, get_expr, set_stmt) ENTRY(index, kNumber, number, get_expr, set_stmt)
// The getter's bool is stored as 0 or 1, while the setters take any non-zero number as on.
#define FLAG(index, get_expr, set_stmt) ENTRY(index, kFlag, number, get_expr, set_stmt)
#define REAL(index, get_expr, set_stmt) ENTRY(index, kFloat, real, get_expr, set_stmt)
#define STR(index, get_expr, set_stmt) ENTRY(index, kText, text, get_expr, set_stmt)
// Settings the grid keeps and gives back without acting on them.
#define KEPT(index) \
    NUMBER(index, g.kept.count(index) ? g.kept.at(index) : 0, g.kept[index] = v.number)

// Maps the caller's key numbers 1 to 3 to array positions 0 to 2. Any other element, such as 0 or
// 4, gives -1, which the sort entries read as 0 and ignore on writing.
int KeyIndex(int element) { return element >= 1 && element <= 3 ? element - 1 : -1; }

// Find searches by index, so the order of the entries is free as long as no index appears twice.
// Setters that change what is drawn through the sheet, such as text and colours, call Changed()
// themselves, because the sheet does not repaint the window. Values outside a checked range leave
// the old setting in place.
const Entry kTable[] = {
    FLAG(SPP_FONTBOLD, FontOf(g).bold, SetFontFlag(g, &SpreadSheet::Font::bold, v)),
    FLAG(SPP_FONTITALIC, FontOf(g).italic, SetFontFlag(g, &SpreadSheet::Font::italic, v)),
    STR(SPP_FONTNAME, FontOf(g).face,
        if (!v.text.empty() && v.text.size() < LF_FACESIZE) FontOf(g).face = v.text;
        g.FontChanged()),
    REAL(SPP_FONTSIZE, FontOf(g).points,
         if (v.real >= 1 && v.real <= 1000) FontOf(g).points = v.real;
         g.FontChanged()),
    FLAG(SPP_FONTSTRIKE, FontOf(g).strike, SetFontFlag(g, &SpreadSheet::Font::strike, v)),
    FLAG(SPP_FONTUNDERLINE, FontOf(g).underline, SetFontFlag(g, &SpreadSheet::Font::underline, v)),
    NUMBER(SPP_ACTION, 0, Spread_PerformAction(g, v.number)),
    NUMBER(SPP_ACTIVECOL, g.Sheet().ActiveCol(), (void)0),
    NUMBER(SPP_ACTIVEROW, g.Sheet().ActiveRow(), (void)0),
    KEPT(SPP_KEPT_25),
    NUMBER(SPP_BACKCOLOR, (long)g.Sheet().Back(g.Sheet().col, g.Sheet().row),
           g.Sheet().SetBack(g.Sheet().Target(), (uint32_t)v.number);
           g.Changed()),
    NUMBER(SPP_CELLTYPE, CurrentColumn(g).type,
           ForTargetColumns(g, [&](SpreadSheet::Column& c) { c.type = (int)v.number; })),
    STR(SPP_CLIPTEXT, g.Sheet().RangeText(g.Sheet().Block()),
        g.Sheet().SetRangeText(g.Sheet().Block(), v.text);
        g.Changed()),
    NUMBER(SPP_COL, g.Sheet().col, g.Sheet().col = v.number),
    NUMBER(SPP_COL2, g.Sheet().col2, g.Sheet().col2 = v.number),
    REAL(
        SPP_COLWIDTH, g.Sheet().Col(e).width,
        if (e >= 0 && e <= g.Sheet().MaxCols() && v.real >= 0 && v.real <= 10000) {
            // Reached only for an existing column, 0 being the row headers, and a width from 0 to
            // 10000; a NaN fails the comparisons and is dropped as well. Width 0 on column 0 makes
            // Print work out the width from the row count.
            g.Sheet().EditCol(e).width = v.real;
            g.Changed();
        }),
    KEPT(SPP_KEPT_35),
    NUMBER(SPP_FORECOLOR, (long)g.Sheet().Fore(g.Sheet().col, g.Sheet().row),
           g.Sheet().SetFore(g.Sheet().Target(), (uint32_t)v.number);
           g.Changed()),
    NUMBER(SPP_LEFTCOL, g.Sheet().left_col, g.SetView(g.Sheet().top_row, v.number)),
    NUMBER(SPP_MAXCOLS, g.Sheet().MaxCols(), g.Sheet().SetMaxCols(v.number); g.Changed()),
    NUMBER(SPP_MAXROWS, g.Sheet().MaxRows(), g.Sheet().SetMaxRows(v.number); g.Changed()),
    FLAG(SPP_REDRAW, g.Redraw(), g.SetRedraw(v.number != 0)),
    NUMBER(SPP_ROW, g.Sheet().row, g.Sheet().row = v.number),
    NUMBER(SPP_ROW2, g.Sheet().row2, g.Sheet().row2 = v.number),
    STR(SPP_TEXT, g.Sheet().Text(g.Sheet().col, g.Sheet().row),
        g.Sheet().SetText(g.Sheet().col, g.Sheet().row, v.text);
        g.Changed()),
    NUMBER(SPP_TOPROW, g.Sheet().top_row, g.SetView(v.number, g.Sheet().left_col)),
    NUMBER(SPP_MAXLENGTH, CurrentColumn(g).max_length,
           ForTargetColumns(
               g, [&](SpreadSheet::Column& c) { c.max_length = (int)std::max(0L, v.number); })),
    FLAG(SPP_BLOCKMODE, g.Sheet().block_mode, g.Sheet().block_mode = v.number != 0),
    NUMBER(SPP_SELECTED, g.Sheet().HasSelection(), (void)0),
    KEPT(SPP_KEPT_97),
    KEPT(SPP_KEPT_103),
    KEPT(SPP_KEPT_114),
    STR(SPP_PRINTSTATUS, g.print_status, g.print_status = v.text),
    STR(SPP_PRINTPAGE, g.print_page, g.print_page = v.text),
    NUMBER(SPP_PRINTTYPE, g.print_type, g.print_type = v.number),
    NUMBER(SPP_SELECTMODE, g.Sheet().SelectionMode(), g.Sheet().SetSelectionMode((int)v.number);
           g.Changed()),
    KEPT(SPP_KEPT_154),
    KEPT(SPP_KEPT_158),
    STR(SPP_LAYOUTFILE, g.layout_name, g.layout_name = v.text; g.LoadLayout(v.text)),
    REAL(SPP_NEEDEDWIDTH, g.NeededWidth(e), (void)0),
    NUMBER(SPP_DATAROWS, g.Sheet().DataRowCount(), (void)0),
    KEPT(SPP_KEPT_172),
    FLAG(SPP_BARSASNEEDED, g.ScrollBarsAsNeeded(), g.SetScrollBarsAsNeeded(v.number != 0)),
    NUMBER(
        SPP_SORTORDER, KeyIndex(e) < 0 ? 0 : g.Sheet().keys[KeyIndex(e)].order,
        if (KeyIndex(e) >= 0 && v.number >= 0 && v.number <= 2) g.Sheet().keys[KeyIndex(e)].order =
            (int)v.number),
    NUMBER(SPP_SORTCOL, KeyIndex(e) < 0 ? 0 : g.Sheet().keys[KeyIndex(e)].col,
           if (KeyIndex(e) >= 0) g.Sheet().keys[KeyIndex(e)].col = v.number),
    KEPT(SPP_SORTWHAT),
    FLAG(SPP_CHANGED, g.CellChanged(), g.SetCellChanged(v.number != 0)),
    NUMBER(SPP_DESTCOL, g.Sheet().dest_col, g.Sheet().dest_col = v.number),
    NUMBER(SPP_DESTROW, g.Sheet().dest_row, g.Sheet().dest_row = v.number),
    KEPT(SPP_KEPT_233),
    NUMBER(SPP_SELFIRSTROW, g.Sheet().SelectedFirstRow(), (void)0),
    FLAG(SPP_ROWMARKED, g.Sheet().Marked(g.Sheet().row),
         g.Sheet().SetMarked(g.Sheet().row, v.number != 0);
         g.Changed()),
    NUMBER(SPP_FILENUM, (long)(LONG_PTR)g.file_channel,
           g.file_channel = (HANDLE)(LONG_PTR)v.number),
    NUMBER(SPP_PRINTERDC, (long)(LONG_PTR)g.printer, g.printer = (HDC)(LONG_PTR)v.number),
};

// The result points into the static table, so it stays valid and nobody frees it.
const Entry* Find(int index) {
    for (const Entry& e : kTable)
        if (e.index == index) return &e;
    return nullptr;
}

// The entry and the grid of a call, or false when either is missing.
bool Lookup(HWND grid, int index, const Entry** entry, SpreadGrid** g) {
    *entry = Find(index);
    *g = SpreadGrid::Of(grid);
    // Both are needed: the number must be in the table and the window must be a grid. Callers may
    // use the two pointers only after true.
    return *entry && *g;
}

// The kind is set to kNumber before the lookup, so an unknown number or window reads as 0, 0.0 or
// the text "0" depending on the public call, not as an error.
Value Read(HWND grid, int index, int element, Kind* kind) {
    Value v;
    const Entry* entry;
    SpreadGrid* g;
    *kind = kNumber;
    if (!Lookup(grid, index, &entry, &g)) return v;
    *kind = entry->kind;
    entry->get(*g, element, &v);
    return v;
}

// An unknown number or window is ignored without any sign to the caller.
void Write(HWND grid, int index, int element, const Value& v) {
    const Entry* entry;
    SpreadGrid* g;
    if (Lookup(grid, index, &entry, &g)) entry->set(*g, element, v);
}

}  // namespace

// Rounds a real to the nearest whole number, halves away from zero: 8.25 gives 8 and 8.5 gives 9.
// Text gives its leading digits, so "12 kg" reads as 12 and "abc" as 0.
long Spread_GetNumber(HWND grid, int index, int element) {
    Kind kind;
    const Value v = Read(grid, index, element, &kind);
    if (kind == kFloat) return std::lround(v.real);
    if (kind == kText) return strtol(v.text.c_str(), nullptr, 10);
    return v.number;
}

// Fills every form because the entry's kind is not looked up until Write; a text property set to 5
// receives "5".
void Spread_SetNumber(HWND grid, int index, int element, long value) {
    Value v;
    v.number = value;
    v.real = value;
    v.text = std::to_string(value);
    Write(grid, index, element, v);
}

// A float holds whole numbers exactly only up to 16777216, so larger ones, such as some colour
// values, may come back rounded; Spread_GetNumber returns them exactly.
float Spread_GetFloat(HWND grid, int index, int element) {
    Kind kind;
    const Value v = Read(grid, index, element, &kind);
    if (kind == kFloat) return (float)v.real;
    if (kind == kText) return (float)strtod(v.text.c_str(), nullptr);
    return (float)v.number;
}

// A number property receives the rounded value, 2.5 becoming 3, and a text property receives six
// decimals, 1.5 becoming "1.500000".
void Spread_SetFloat(HWND grid, int index, int element, float value) {
    Value v;
    v.real = value;
    v.number = std::lround(value);
    v.text = std::to_string(value);
    Write(grid, index, element, v);
}

std::string Spread_GetText(HWND grid, int index, int element) {
    Kind kind;
    const Value v = Read(grid, index, element, &kind);
    if (kind == kText) return v.text;
    if (kind == kFloat) {
        char buf[32];
        // Six significant digits without trailing zeros: 12.0 gives "12", 8.25 gives "8.25" and
        // 1234567 gives "1.23457e+06".
        snprintf(buf, sizeof buf, "%g", v.real);
        return buf;
    }
    return std::to_string(v.number);
}

// The whole number is cut at the decimal point, not rounded: "12.7" gives 12 to a number property
// and 12.7 to a real one, whereas Spread_SetFloat with 12.7 gives a number property 13.
void Spread_SetText(HWND grid, int index, int element, const std::string& text) {
    Value v;
    v.text = text;
    v.number = strtol(text.c_str(), nullptr, 10);
    v.real = strtod(text.c_str(), nullptr);
    Write(grid, index, element, v);
}

// Knows just these three names, compared without regard to case; a null or other name gives -1.
int Spread_PropertyIndex(const char* name) {
    static const struct {
        const char* name;
        int index;
    } kNames[] = {{"Action", SPP_ACTION}, {"FileNum", SPP_FILENUM}, {"PrinterDC", SPP_PRINTERDC}};
    for (const auto& n : kNames)
        if (name && lstrcmpiA(name, n.name) == 0) return n.index;
    return -1;
}

extern "C" {

// Returns 0 for a window that is not a grid, which a caller cannot tell from a stored 0.
long _SpreadGetRowItemData(HWND grid, long row) {
    SpreadGrid* g = SpreadGrid::Of(grid);
    return g ? g->Sheet().RowData(row) : 0;
}

void _SpreadSetRowItemData(HWND grid, long row, long data) {
    if (SpreadGrid* g = SpreadGrid::Of(grid)) g->Sheet().SetRowData(row, data);
}

long _SpreadGetColItemData(HWND grid, long col) {
    SpreadGrid* g = SpreadGrid::Of(grid);
    return g ? g->Sheet().Col(col).data : 0;
}

void _SpreadSetColItemData(HWND grid, long col, long data) {
    SpreadGrid* g = SpreadGrid::Of(grid);
    // Column 0, the row headers, can carry data too; a column outside 0 to MaxCols is ignored
    // before EditCol is reached.
    if (g && col >= 0 && col <= g->Sheet().MaxCols()) g->Sheet().EditCol(col).data = data;
}

BOOL _SpreadSaveTabFile(HWND grid, const char* path) {
    SpreadGrid* g = SpreadGrid::Of(grid);
    // The tests run left to right, so a null path is never dereferenced, and an empty one returns
    // FALSE before any file is touched.
    return g && path && *path && g->SaveTabFile(path);
}
}
