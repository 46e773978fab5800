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

// One per TABLE: its grid while it is built, and the geometry that table layout fills.
struct TableRecord {
    DynArray column_positions;  // x of each column boundary: column count + 1 items
    DynArray row_positions;     // y of each row boundary: row count + 1 items
    DynArray min_widths;        // per column, the narrowest width measured
    DynArray max_widths;        // per column, the widest width measured
    DynArray row_heights;       // per row, the height measured
    int32_t column_count;
    int32_t row_count;
    int32_t cell_count;       // cells begun in it, whatever their spans
    int32_t available_width;  // layout: the width the columns were measured for
    int32_t table_x;
    int32_t table_y;
    int16_t layout_phase;  // TablePhase
    DynArray occupancy;    // per column: rows, counting the current one, still taken from above
    int32_t column_cursor;
    int32_t current_row;   // -1 before the first row
    int16_t row_state;     // TableRowState
    uint8_t row_align;     // default ALIGN of the current row's cells, 0xFF none
    uint8_t row_valign;    // default VALIGN, 0xFF none
    uint8_t border_style;  // TableBorderStyle
};

enum TableRowState : int16_t { ROW_NONE = 0, ROW_ENDED = 1, ROW_OPEN = 2 };
enum TableBorderStyle : uint8_t {
    BORDERSTYLE_DEFAULT = 0,
    BORDERSTYLE_ALL = 1,
    BORDERSTYLE_NONE = 2,
    BORDERSTYLE_FRAME = 3,
};
enum TablePhase : int16_t {
    PHASE_NEW = 0,
    PHASE_WIDTHS = 1,
    PHASE_HEIGHTS = 2,
    PHASE_PLACING = 3,
    PHASE_DONE = 4,
};

enum {
    TABLE_MAX_SPAN = 1000,     // COLSPAN and ROWSPAN are cut to it
    TABLE_MAX_COLUMNS = 1000,  // cells from this column on take no room
    TABLE_MAX_ROWS = 32767,    // grid positions are 16-bit
    TABLE_NO_ALIGN = 0xFF,
};

// ---- Dynamic arrays. The first append makes room for 10 items; a full block doubles, or
// grows by 20 when doubling fails; new items are zero.
// Index of the new item, or -1 when the array cannot grow.
int32_t DynArray_Push(DynArray* array, int32_t value);
// The count goes down by one, not below 0.
void DynArray_Pop(DynArray* array);
int DynArray_IsEmpty(const DynArray* array);
// Count 0; the block is kept.
void DynArray_Clear(DynArray* array);
// The last item; 0 for an empty array.
int32_t DynArray_Last(const DynArray* array);
// 1 and the item, or 0 when the index is outside the array.
int DynArray_Get(const DynArray* array, int32_t index, int32_t* value);
// Appends zeros until the index exists, then stores the value; stops when an append fails.
void DynArray_Set(DynArray* array, int32_t index, int32_t value);
void DynArray_Free(DynArray* array);
void DynArray_Fill(DynArray* array, int32_t value);
// Adds (value - item 0) to every item, so that item 0 becomes the value.
void DynArray_Rebase(DynArray* array, int32_t value);
void DynArray_AddToAll(DynArray* array, int32_t value);
// The sum of the first n items (of all, when there are fewer), saturated to 32 bits.
int32_t DynArray_SumFirst(const DynArray* array, int32_t n);
// Index of a new zeroed record, or -1.
int32_t TableArr_Push(TableRecordArray* records);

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

// The innermost open TABLE or cell element and its kind; -1 (kind 0) when none.
int32_t Table_Current(const Document* doc, int* kind);
// ALIGN word: left 4, right 5, center or middle 11; otherwise the row's default when it is not
// TABLE_NO_ALIGN, else the fallback.
uint8_t Table_AlignCode(const char* word, uint8_t row_default, uint8_t fallback);
// VALIGN word: top 1, middle or center 2, bottom 3; otherwise as Table_AlignCode.
uint8_t Table_VAlignCode(const char* word, uint8_t row_default, uint8_t fallback);
struct ElementCell;
// Finds the cell's columns on the occupancy grid from the column cursor and takes them.
void Table_PlaceCell(TableRecord* record, const char* colspan, const char* rowspan,
                     ElementCell* cell);
// A text run of one blank, a line break or a vertical space.
int Table_IsBlank(const Document* doc, int32_t element);
// Takes the blank elements after (and/or before) the element out of the chain.
void Table_Relink(Document* doc, int32_t element, int before, int after);

// Table layout: what the layout driver and the line formatter ask of it.
struct LayoutState;
struct LineWalk;
struct Rect32;
// 1 when the TABLE's end Element exists, so that the table can be laid out.
int Table_IsComplete(Document* doc, int32_t table);
// Formats a TABLE, TABLE end, cell or cell end Element met by the line formatter; it may name
// the next Element in the walk, change the pen and the count, and end or hold off the line.
void Table_FormatElement(Document* doc, LayoutState* state, int32_t index, LineWalk* walk);
// Moves a TABLE's column positions right by dx, when its line is centred or right-aligned.
void Table_ShiftColumns(Document* doc, int32_t table, int32_t dx);
void Table_ComputeColumnPositions(TableRecord* record, const LayoutState* state, int32_t x);
void Table_ComputeRowPositions(TableRecord* record, const LayoutState* state);
// Lays a cell's content out in the rectangle (only left, top and right bound it): the content's
// right and bottom edges plus the padding, or -1 each when nothing was laid out.
void Table_LayoutCell(Document* doc, const Rect32* rect, int32_t cell, int measuring,
                      int32_t* width, int32_t* height);
// The frame of a TABLE without its caption, in document coordinates.
void Table_CellBounds(Document* doc, int32_t table, Rect32* out);
// A cell's rectangle from its table's column and row positions.
void Table_CellInnerBounds(Document* doc, int32_t cell, Rect32* out);
