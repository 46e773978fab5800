// Table building: the growable arrays that a Document keeps for its tables.
#pragma once
#include <cstdint>

struct TableRecord;

// A growable array of 32-bit items; an empty array has no block.
struct DynArray {
    int32_t capacity;
    int32_t count;
    int32_t* items;
};

// The same growth, for the Document's array of TableRecords.
struct TableRecordArray {
    int32_t capacity;
    int32_t count;
    TableRecord* items;
};

struct Document;
void Table_FreeDocTables(Document* doc);
// Copies the table data for a print copy of the Document.
int Table_CopyDocTables(Document* to, const Document* from);

// The table builders the HTML structured stream calls; texts are attribute values or null.
struct FormatterState;
void Table_Begin(FormatterState* state, const char* align, const char* border,
                 const char* borderstyle, const char* cellpadding, const char* cellspacing,
                 const char* nowrap, const char* width);
void Table_Caption(FormatterState* state, const char* align);
void Table_CaptionEnd(FormatterState* state);
void Table_Row(FormatterState* state, const char* align, const char* nowrap, const char* valign);
void Table_RowEnd(FormatterState* state);
void Table_HeaderCell(FormatterState* state, const char* align, const char* colspan,
                      const char* nowrap, const char* rowspan, const char* valign);
void Table_DataCell(FormatterState* state, const char* align, const char* colspan,
                    const char* nowrap, const char* rowspan, const char* valign);
void Table_Section(FormatterState* state);
void Table_End(FormatterState* state);

struct Rect32;
// The frame of a TABLE without its caption, in document coordinates.
void Table_CellBounds(Document* doc, int32_t table, Rect32* out);
// A cell's rectangle from its table's column and row positions.
void Table_CellInnerBounds(Document* doc, int32_t cell, Rect32* out);

// Table layout: what the layout driver and the line formatter ask of it.
struct LayoutState;
struct LineWalk;
// 1 when the TABLE's end Element exists, so that the table can be laid out.
int Table_IsComplete(Document* doc, int32_t table);
// Formats a TABLE, TABLE end, cell or cell end Element met by the line formatter; it may name
// the next Element in the walk, change the pen and the count, and end or hold off the line.
void Table_FormatElement(Document* doc, LayoutState* state, int32_t index, LineWalk* walk);
// Moves a TABLE's column positions right by dx, when its line is centred or right-aligned.
void Table_ShiftColumns(Document* doc, int32_t table, int32_t dx);
