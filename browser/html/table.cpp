// The table builder: TABLE, CAPTION, TR, TH and TD become elements and a TableRecord that puts
// every cell on a grid of columns and rows. The growable arrays all of it keeps are here too.
#include "browser/html/table.h"

#include <cstring>
#include <initializer_list>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/html/element.h"
#include "browser/html/format.h"
#include "browser/html/layout.h"

// ---- Dynamic arrays

// Room for one more item: 10 at first, then twice the capacity, else 20 more.
template <class T>
static bool Dyn_Grow(T** items, int32_t* capacity, int32_t count) {
    return Mem_GrowArray(items, capacity, count, 10, 20);
}

// The old count is both the slot filled and the index returned, so a failed growth leaves the
// items and the count as they were. Growth may move the block, so a pointer into items must not be
// kept across a push.
int32_t DynArray_Push(DynArray* a, int32_t value) {
    if (!a || a->count < 0) return -1;
    if (!Dyn_Grow(&a->items, &a->capacity, a->count)) return -1;
    a->items[a->count] = value;
    return a->count++;
}

void DynArray_Pop(DynArray* a) {
    if (a && a->count > 0) --a->count;
}

int DynArray_IsEmpty(const DynArray* a) { return !a || a->count <= 0 || !a->items; }

void DynArray_Clear(DynArray* a) {
    if (a) a->count = 0;
}

int32_t DynArray_Last(const DynArray* a) {
    return DynArray_IsEmpty(a) ? 0 : a->items[a->count - 1];
}

int DynArray_Get(const DynArray* a, int32_t index, int32_t* value) {
    if (!a || !a->items || index < 0 || index >= a->count) return 0;
    if (value) *value = a->items[index];
    return 1;
}

// The gap is filled through DynArray_Push: storing at index 3 of an array with one item first
// appends three zeros. A failed append returns without storing, and Table_PlaceCell finds that out
// by checking the count afterwards.
void DynArray_Set(DynArray* a, int32_t index, int32_t value) {
    if (!a || index < 0) return;
    while (a->count <= index)
        if (DynArray_Push(a, 0) < 0) return;
    a->items[index] = value;
}

void DynArray_Free(DynArray* a) {
    if (!a) return;
    Mem_Free(a->items);
    a->items = nullptr;
    a->capacity = a->count = 0;
}

// The callers work in 64 bits and come here last, so a sum past the 32-bit range stops at its
// limit and does not wrap to the other sign.
static int32_t Dyn_Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

void DynArray_Fill(DynArray* a, int32_t value) {
    if (DynArray_IsEmpty(a)) return;
    for (int32_t i = 0; i < a->count; ++i) a->items[i] = value;
}

// The distance is taken from item 0 before anything moves, which keeps the gaps between items.
// With 5, 20, 45 and the value 12 the distance is 7 and the items become 12, 27, 52.
void DynArray_Rebase(DynArray* a, int32_t value) {
    if (DynArray_IsEmpty(a)) return;
    DynArray_AddToAll(a, Dyn_Saturate((int64_t)value - a->items[0]));
}

void DynArray_AddToAll(DynArray* a, int32_t value) {
    if (DynArray_IsEmpty(a)) return;
    for (int32_t i = 0; i < a->count; ++i) a->items[i] = Dyn_Saturate((int64_t)a->items[i] + value);
}

// The running sum has 64 bits and is cut once at the end, so large items of opposite sign can
// still cancel out. An n of 0 or less gives 0.
int32_t DynArray_SumFirst(const DynArray* a, int32_t n) {
    if (DynArray_IsEmpty(a)) return 0;
    if (n > a->count) n = a->count;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += a->items[i];
    return Dyn_Saturate(sum);
}

// Zeroing the record makes its six arrays valid empty ones, without a block. Growth may move all
// records, so a TableRecord pointer taken earlier must be fetched again after this call; elements
// therefore hold a record's index.
int32_t TableArr_Push(TableRecordArray* r) {
    if (!r || r->count < 0) return -1;
    if (!Dyn_Grow(&r->items, &r->capacity, r->count)) return -1;
    memset(&r->items[r->count], 0, sizeof(TableRecord));
    return r->count++;
}

// ---- Document support

static void Table_FreeRecord(TableRecord* t) {
    DynArray_Free(&t->column_positions);
    DynArray_Free(&t->row_positions);
    DynArray_Free(&t->min_widths);
    DynArray_Free(&t->max_widths);
    DynArray_Free(&t->row_heights);
    DynArray_Free(&t->occupancy);
}

void Table_FreeDocTables(Document* doc) {
    if (!doc) return;
    DynArray_Free(&doc->table_stack);
    // The arrays inside each record go first, because the block freed after the loop holds the
    // only pointers to them.
    for (int32_t i = 0; doc->tables.items && i < doc->tables.count; ++i)
        Table_FreeRecord(&doc->tables.items[i]);
    Mem_Free(doc->tables.items);
    doc->tables = TableRecordArray{};
}

// An array of its own with the same items; an empty array stays without a block.
static bool Table_CopyArray(DynArray* to, const DynArray* from) {
    *to = DynArray{};
    if (!from->items || from->count <= 0) return true;
    // The block is sized by the capacity, not the count, because the capacity is copied too and
    // DynArray_Push relies on it when it decides whether to grow.
    int32_t* items = static_cast<int32_t*>(Mem_Alloc((uint32_t)from->capacity * sizeof(int32_t)));
    if (!items) return false;
    memcpy(items, from->items, (size_t)from->count * sizeof(int32_t));
    to->items = items;
    to->capacity = from->capacity;
    to->count = from->count;
    return true;
}

int Table_CopyDocTables(Document* to, const Document* from) {
    if (!to || !from) return 0;
    if (!Table_CopyArray(&to->table_stack, &from->table_stack)) return 0;
    to->tables = TableRecordArray{};
    if (!from->tables.items || from->tables.count <= 0) return 1;
    uint32_t bytes = (uint32_t)from->tables.capacity * sizeof(TableRecord);
    to->tables.items = static_cast<TableRecord*>(Mem_Alloc(bytes));
    if (!to->tables.items) return 0;
    to->tables.capacity = from->tables.capacity;
    for (int32_t i = 0; i < from->tables.count; ++i) {
        const TableRecord& s = from->tables.items[i];
        TableRecord& d = to->tables.items[i];
        // Counted before the copies, so that a failure leaves every array to the free.
        to->tables.count = i + 1;
        d.column_count = s.column_count;
        d.row_count = s.row_count;
        d.available_width = s.available_width;
        d.table_x = s.table_x;
        d.table_y = s.table_y;
        d.layout_phase = s.layout_phase;
        d.column_cursor = s.column_cursor;
        d.current_row = s.current_row;
        if (!Table_CopyArray(&d.column_positions, &s.column_positions) ||
            !Table_CopyArray(&d.row_positions, &s.row_positions) ||
            !Table_CopyArray(&d.min_widths, &s.min_widths) ||
            !Table_CopyArray(&d.max_widths, &s.max_widths) ||
            !Table_CopyArray(&d.row_heights, &s.row_heights) ||
            !Table_CopyArray(&d.occupancy, &s.occupancy))
            return 0;
    }
    return 1;
}

// ---- Small helpers

static TableRecord* Table_RecordOf(Document* d, int32_t table) {
    Element* t = Doc_ElementAt(d, table);
    // The kind is tested before the union is read, since the record index has meaning in a TABLE
    // element alone. A table whose record could not be made holds -1 here and gives null, so
    // callers carry on without a grid.
    if (!t || t->kind != ELE_TABLE) return nullptr;
    int32_t r = t->t.table.record;
    return r >= 0 && r < d->tables.count && d->tables.items ? &d->tables.items[r] : nullptr;
}

static bool Table_Is(const char* value, const char* word) {
    return value && Str_CaseCmp(value, word) == 0;
}

static int16_t Table_Grid(int64_t v, int32_t limit) {
    // Clamping comes before the narrowing to 16 bits, so a large sum cannot wrap to a negative
    // position. Negative input becomes 0, which is why Table_Caption stores its -1 and -2 marks
    // directly.
    return (int16_t)(v < 0 ? 0 : v > limit ? limit : v);
}

// A span attribute: 1 when absent, empty or below 1, at most TABLE_MAX_SPAN.
static int32_t Table_Span(const char* text) {
    if (!text || !*text) return 1;
    int32_t n = Fmt_ParseNumber(text);
    return n < 1 ? 1 : n > TABLE_MAX_SPAN ? TABLE_MAX_SPAN : n;
}

// An unknown word counts as absent. A data cell with no usable word in a row aligned right becomes
// right; when the row has no default either, the fallback decides. Table_StartRow passes
// TABLE_NO_ALIGN for both defaults, so that a row without the attribute is remembered as having
// none.
uint8_t Table_AlignCode(const char* word, uint8_t row_default, uint8_t fallback) {
    if (Table_Is(word, "left")) return ALIGN_LEFT;
    if (Table_Is(word, "right")) return ALIGN_RIGHT;
    if (Table_Is(word, "center") || Table_Is(word, "middle")) return ALIGN_CENTER;
    return row_default != TABLE_NO_ALIGN ? row_default : fallback;
}

uint8_t Table_VAlignCode(const char* word, uint8_t row_default, uint8_t fallback) {
    if (Table_Is(word, "top")) return CELL_TOP;
    if (Table_Is(word, "middle") || Table_Is(word, "center")) return CELL_MIDDLE;
    if (Table_Is(word, "bottom")) return CELL_BOTTOM;
    return row_default != TABLE_NO_ALIGN ? row_default : fallback;
}

// The kind is cleared first, so callers can test it alone without looking at the index. Element 0
// counts as none, in step with DynArray_Last, which answers 0 for an empty stack.
int32_t Table_Current(const Document* doc, int* kind) {
    if (kind) *kind = 0;
    if (!doc || DynArray_IsEmpty(&doc->table_stack)) return -1;
    int32_t i = DynArray_Last(&doc->table_stack);
    if (i <= 0 || i >= doc->element_count || !doc->elements) return -1;
    if (kind) *kind = doc->elements[i].kind;
    return i;
}

int Table_IsBlank(const Document* doc, int32_t i) {
    if (!doc || !doc->elements || i < 0 || i >= doc->element_count) return 0;
    const Element& e = doc->elements[i];
    if (e.kind == ELE_BREAK || e.kind == ELE_VSPACE) return 1;
    if (e.kind != ELE_TEXT || e.text_length != 1) return 0;
    const char* p = Pool_Pointer(&doc->pool, e.text_offset);
    return p && *p == ' ';
}

// Both neighbours are changed together, so the chain reads the same in either direction. With
// element 5, blanks 6 and 7 and text 8, relinking after 5 makes 8 its next and 5 the previous of
// 8. The blanks keep their places in the element array, so walks by index still meet them.
void Table_Relink(Document* d, int32_t element, int before, int after) {
    Element* e = Doc_ElementAt(d, element);
    if (!e) return;
    // Bounded by the pool, so broken links cannot loop.
    if (after) {
        int32_t n = e->next, steps = d->element_count;
        while (Table_IsBlank(d, n) && steps-- > 0) n = d->elements[n].next;
        // Only up to an element that is there: the chain must never be cut short.
        if (Doc_ElementAt(d, n)) {
            e->next = n;
            d->elements[n].previous = element;
        }
    }
    if (before) {
        int32_t p = e->previous, steps = d->element_count;
        while (Table_IsBlank(d, p) && steps-- > 0) p = d->elements[p].previous;
        if (Doc_ElementAt(d, p)) {
            e->previous = p;
            d->elements[p].next = element;
        }
    }
}

// ---- Rows and cells

static void Table_StartRow(TableRecord* r, const char* align, const char* valign) {
    r->column_cursor = 0;
    // An ended row has already moved current_row on, so a row begun after a row end does not count
    // twice. Without a row end the step happens here: from row 0, a new TR goes straight to row 1.
    if (r->row_state != ROW_ENDED) {
        if (r->current_row < TABLE_MAX_ROWS) ++r->current_row;
        int32_t first = 0;
        // Each positive count loses the row just left. A cell of ROWSPAN 3 in row 0 stores 3; rows
        // 1 and 2 see 2 and 1 and find the column taken, row 3 sees 0 and finds it free. A -1 in
        // column 0 is the mark of a caption row, which has no spans to count down.
        if (r->current_row > 0 && DynArray_Get(&r->occupancy, 0, &first) && first != -1)
            for (int32_t i = 0; i < r->occupancy.count; ++i)
                if (r->occupancy.items[i] > 0) --r->occupancy.items[i];
    }
    r->row_state = ROW_OPEN;
    r->row_valign = Table_VAlignCode(valign, TABLE_NO_ALIGN, TABLE_NO_ALIGN);
    r->row_align = Table_AlignCode(align, TABLE_NO_ALIGN, TABLE_NO_ALIGN);
}

// The cell takes the first free run at or after the cursor. If column 0 is still taken from above,
// a COLSPAN of 2 gets columns 1 and 2, so first_col is 1, after_col is 3 and the cursor moves to
// 3. If column 2 is taken as well, the cell shrinks to column 1 and after_col is 2.
void Table_PlaceCell(TableRecord* r, const char* colspan, const char* rowspan, ElementCell* cell) {
    if (!r || !cell) return;
    int32_t columns = Table_Span(colspan), rows = Table_Span(rowspan);
    int32_t c = r->column_cursor < 0 ? 0 : r->column_cursor;
    int32_t taken_at = 0;
    while (c < TABLE_MAX_COLUMNS && DynArray_Get(&r->occupancy, c, &taken_at) && taken_at > 0) ++c;
    // A cell that starts at the column limit gets equal first and after columns, because the loop
    // below takes nothing for it.
    int32_t first = c < TABLE_MAX_COLUMNS ? c : TABLE_MAX_COLUMNS;
    int32_t taken = 0;
    bool in_array = c < r->occupancy.count;
    while (taken < columns && c < TABLE_MAX_COLUMNS) {
        // A cell that runs into a column taken from above is narrowed there; columns beyond
        // the array are free.
        int32_t v = 0;
        // The first column was found free by the search above, so the test starts with the second.
        // Reading happens before DynArray_Set overwrites the entry, otherwise the span from above
        // would be lost.
        if (taken > 0 && in_array && DynArray_Get(&r->occupancy, c, &v) && v >= 1) break;
        // The count includes the current row, so even a ROWSPAN of 1 marks the column as taken
        // until the next row starts.
        DynArray_Set(&r->occupancy, c, rows);
        if (c >= r->occupancy.count) break;  // the array could not grow
        ++taken;
        ++c;
    }
    r->column_cursor = first + taken;
    int32_t row = r->current_row < 0 ? 0 : r->current_row;
    cell->first_col = Table_Grid(first, TABLE_MAX_COLUMNS);
    cell->after_col = Table_Grid((int64_t)first + taken, TABLE_MAX_COLUMNS);
    cell->first_row = Table_Grid(row, TABLE_MAX_ROWS);
    // The end is exclusive and may lie past the last row of the table, whose number is not known
    // yet; Table_CutRowSpans corrects it when the table ends.
    cell->after_row = Table_Grid((int64_t)row + rows, TABLE_MAX_ROWS);
}

// Appends an element that starts a line.
static void Table_LineElement(FormatterState* s, int kind) {
    if (Fmt_NewElement(s, kind) >= 0) s->line_start = 1;
}

static void Table_EndCell(FormatterState* s, int32_t cell) {
    Document* d = s->document;
    Element* c = Doc_ElementAt(d, cell);
    if (!c) return;
    // The style flags saved when the cell began come back here, so bold or other styles left open
    // inside the cell do not reach the text after it.
    s->style_flags = c->t.cell.outer_style_flags;
    uint8_t halign = c->t.cell.halign;
    // The alignment ends must come before the cell end, to close inside the cell what
    // Table_AlignBegin opened there. The alignment was copied to a local because the cell is
    // fetched again only after the appends.
    if (halign == ALIGN_CENTER) Table_LineElement(s, ELE_CENTER_END);
    if (halign == ALIGN_RIGHT) Table_LineElement(s, ELE_RIGHT_END);
    int32_t end = Fmt_NewElement(s, ELE_CELL_END);
    if (end >= 0) d->elements[cell].t.cell.end = end;
    if (DynArray_Last(&d->table_stack) == cell) DynArray_Pop(&d->table_stack);
    // Blanks are dropped before the cell, at the start of its content and before its end. This has
    // to precede the border test below, which compares the cell's next element with its end: a
    // left-aligned cell that holds just blanks passes as empty only once they are unlinked.
    Table_Relink(d, cell, 1, 1);
    if (end >= 0) Table_Relink(d, end, 1, 0);

    c = &d->elements[cell];
    int32_t table = c->t.cell.table;
    TableRecord* r = Table_RecordOf(d, table);
    int kind = 0;
    if (r && Table_Current(d, &kind) == table && kind == ELE_TABLE && c->border) {
        uint8_t style = r->border_style;
        bool empty = end >= 0 && c->next == end;
        if (style == BORDERSTYLE_NONE || style == BORDERSTYLE_FRAME ||
            (style == BORDERSTYLE_DEFAULT && empty))
            c->border = 0;
    }
    // The end of the recorded caption also ends its row: the first call moves to the next row, and
    // the ended state keeps the following TR from moving again.
    if (r && d->elements[table].t.table.caption == cell) {
        Table_StartRow(r, nullptr, nullptr);
        r->row_state = ROW_ENDED;
    }
}

// Ends the open cells over the innermost TABLE: that TABLE, or -1 when none is open.
static int32_t Table_OpenTable(FormatterState* s) {
    if (!s || !s->document) return -1;
    Document* d = s->document;
    int kind = 0;
    int32_t i = Table_Current(d, &kind);
    // Every table tag handler except Table_Begin and Table_CaptionEnd gets its table this way, so
    // a cell whose end tag is absent is closed by the next tag. An inner TABLE on top stops the
    // loop, which leaves the outer cell around it open. The guard limits the loop to the stack's
    // depth.
    for (int32_t guard = d->table_stack.count; kind == ELE_CELL && guard-- > 0;) {
        Table_EndCell(s, i);
        i = Table_Current(d, &kind);
    }
    return kind == ELE_TABLE ? i : -1;
}

static int32_t Table_NewCell(FormatterState* s, int32_t table) {
    Document* d = s->document;
    TableRecord* r = Table_RecordOf(d, table);
    // A cell that comes without a TR starts a row of its own, with no default alignments.
    if (r && (r->row_state == ROW_NONE || r->row_state == ROW_ENDED))
        Table_StartRow(r, nullptr, nullptr);
    int32_t cell = Fmt_NewElement(s, ELE_CELL);
    if (cell < 0) return -1;
    DynArray_Push(&d->table_stack, cell);
    d->elements[cell].t.cell.table = table;
    if (TableRecord* owner = Table_RecordOf(d, table)) ++owner->cell_count;
    return cell;
}

// The centring or right-alignment begin that a cell's alignment asks for.
static void Table_AlignBegin(FormatterState* s, uint8_t halign) {
    if (halign == ALIGN_CENTER) Fmt_NewElement(s, ELE_CENTER_BEGIN);
    if (halign == ALIGN_RIGHT) Fmt_NewElement(s, ELE_RIGHT_BEGIN);
}

static void Table_Cell(FormatterState* s, bool header, const char* align, const char* colspan,
                       const char* rowspan, const char* valign) {
    int32_t table = Table_OpenTable(s);
    if (table < 0) return;
    int32_t cell = Table_NewCell(s, table);
    if (cell < 0) return;
    Document* d = s->document;
    TableRecord* r = Table_RecordOf(d, table);
    Element* c = &d->elements[cell];
    // The cell starts with the table's border; Table_EndCell may take it away, since whether the
    // cell is empty is not known before then.
    c->border = d->elements[table].border;
    if (r) Table_PlaceCell(r, colspan, rowspan, &c->t.cell);
    // The outer flags are saved before they are replaced, so the cell starts from plain or bold
    // text whatever style surrounds the table.
    c->t.cell.outer_style_flags = s->style_flags;
    s->style_flags = header ? SF_BOLD : 0;
    uint8_t row_valign = r ? r->row_valign : (uint8_t)TABLE_NO_ALIGN;
    uint8_t row_align = r ? r->row_align : (uint8_t)TABLE_NO_ALIGN;
    c->t.cell.valign = Table_VAlignCode(valign, row_valign, CELL_MIDDLE);
    c->t.cell.halign = Table_AlignCode(align, row_align, header ? ALIGN_CENTER : ALIGN_LEFT);
    Table_AlignBegin(s, c->t.cell.halign);
}

// ---- The operations the HTML structured stream calls

// BORDER: 0 when absent or all decimal digits of value 0; 1 otherwise (also without a value).
static uint8_t Table_BorderValue(const char* border) {
    if (!border) return 0;
    if (!*border) return 1;
    for (const char* p = border; *p; ++p)
        if (*p != '0') return 1;
    return 0;
}

void Table_Begin(FormatterState* s, const char*, const char* border, const char* borderstyle,
                 const char*, const char*, const char*, const char*) {
    if (!s || !s->document) return;
    Document* d = s->document;
    int32_t table = Fmt_NewElement(s, ELE_TABLE);
    if (table < 0) return;
    // The open cell, if there is one, is left on the stack beneath the new table, which is how
    // nesting works. The stack holds element indices, not record indices.
    DynArray_Push(&d->table_stack, table);
    int32_t index = TableArr_Push(&d->tables);
    Element* e = &d->elements[table];
    e->t.table.record = index;
    e->border = Table_BorderValue(border);
    if (index < 0) return;
    TableRecord* r = &d->tables.items[index];
    // The zeroed record already means no row state and an empty grid, but row 0 and alignment 0
    // would be real values, so these fields need their own starting marks.
    r->current_row = -1;
    r->row_align = r->row_valign = TABLE_NO_ALIGN;
    r->border_style = BORDERSTYLE_DEFAULT;
    if (Table_Is(borderstyle, "all")) r->border_style = BORDERSTYLE_ALL;
    if (Table_Is(borderstyle, "frame")) r->border_style = BORDERSTYLE_FRAME;
    if (Table_Is(borderstyle, "none")) {
        r->border_style = BORDERSTYLE_NONE;
        // Clearing the table's own border is enough to clear it for the cells too, as Table_Cell
        // copies it from here.
        e->border = 0;
    }
}

void Table_Row(FormatterState* s, const char* align, const char*, const char* valign) {
    int32_t table = Table_OpenTable(s);
    if (table < 0) return;
    if (TableRecord* r = Table_RecordOf(s->document, table)) Table_StartRow(r, align, valign);
}

void Table_RowEnd(FormatterState* s) {
    int32_t table = Table_OpenTable(s);
    if (table < 0) return;
    if (TableRecord* r = Table_RecordOf(s->document, table)) {
        // The row is closed by stepping on to the next one: from row 0 the current row becomes 1
        // and the spans count down. The ended state set afterwards makes a following TR stay at 1,
        // and a second row end in succession adds nothing.
        Table_StartRow(r, nullptr, nullptr);
        r->row_state = ROW_ENDED;
    }
}

void Table_HeaderCell(FormatterState* s, const char* align, const char* colspan, const char*,
                      const char* rowspan, const char* valign) {
    Table_Cell(s, true, align, colspan, rowspan, valign);
}

void Table_DataCell(FormatterState* s, const char* align, const char* colspan, const char*,
                    const char* rowspan, const char* valign) {
    Table_Cell(s, false, align, colspan, rowspan, valign);
}

void Table_Section(FormatterState*) {}

void Table_Caption(FormatterState* s, const char* align) {
    int32_t table = Table_OpenTable(s);
    if (table < 0) return;
    Document* d = s->document;
    TableRecord* r = Table_RecordOf(d, table);
    // A caption goes below when it asks for it or when a row has already begun.
    bool below = Table_Is(align, "bottom") || (r && r->current_row != -1);
    if (r) {
        // Marking the row as ended keeps Table_StartRow from advancing for this caption. For a
        // bottom caption written before all rows, the current row stays -1, the caption's end
        // moves it to 0, and the first TR still gets row 0.
        if (below) r->row_state = ROW_ENDED;
        Table_StartRow(r, "center", nullptr);
    }
    int32_t cell = Table_NewCell(s, table);
    if (cell < 0) return;
    if (r && !below) {
        // The caption row takes no grid column.
        DynArray_Clear(&r->occupancy);
        DynArray_Push(&r->occupancy, -1);
    }
    Element* c = &d->elements[cell];
    ElementCell& g = c->t.cell;
    c->border = 0;
    int32_t row = r && r->current_row > 0 ? r->current_row : 0;
    ElementTable& t = d->elements[table].t.table;
    // The first caption alone is recorded in the TABLE, with 0 standing for none. A later one is
    // fixed at once as a cell of one column in the current row.
    if (t.caption != 0) {
        g.first_col = 0;
        g.after_col = 1;
        g.first_row = Table_Grid(row, TABLE_MAX_ROWS);
        g.after_row = Table_Grid((int64_t)row + 1, TABLE_MAX_ROWS);
    } else {
        t.caption = cell;
        // The columns, and a row below the others, are known when the table ends.
        g.first_col = 0;
        g.after_col = -1;
        // The -1 tells Table_End to place this row. The -2 lies below any row count, so
        // Table_CutRowSpans leaves it alone.
        g.first_row = below ? -1 : Table_Grid(row, TABLE_MAX_ROWS);
        g.after_row = below ? -2 : Table_Grid((int64_t)row + 1, TABLE_MAX_ROWS);
    }
    g.outer_style_flags = s->style_flags;
    s->style_flags = SF_BOLD;
    g.valign = TABLE_NO_ALIGN;
    g.halign = Table_AlignCode(align, r ? r->row_align : (uint8_t)TABLE_NO_ALIGN, ALIGN_CENTER);
    Table_AlignBegin(s, g.halign);
}

void Table_CaptionEnd(FormatterState* s) {
    if (!s || !s->document) return;
    int kind = 0;
    // With an inner TABLE on top of the stack the kind is not a cell, and nothing is ended.
    int32_t i = Table_Current(s->document, &kind);
    if (kind == ELE_CELL) Table_EndCell(s, i);
}

// Cells of the table between its begin and end whose rows reach past the last row are cut.
// Nested tables are stepped over, so that deep nesting does not make this quadratic.
static void Table_CutRowSpans(Document* d, int32_t table, int32_t end, int32_t rows) {
    // The walk goes by index, not along the chain. For a table of 4 rows, a cell from row 2 with
    // ROWSPAN 5 has after_row 7, which is cut to 4. The jump lands on the inner table's end, and
    // the loop's own step moves past it.
    for (int32_t i = table + 1; i < end && i < d->element_count; ++i) {
        Element& e = d->elements[i];
        if (e.kind == ELE_TABLE && e.t.table.end > i && e.t.table.end < end) {
            i = e.t.table.end;
            continue;
        }
        if (e.kind == ELE_CELL && e.t.cell.table == table && e.t.cell.after_row > rows)
            e.t.cell.after_row = Table_Grid(rows, TABLE_MAX_ROWS);
    }
}

void Table_End(FormatterState* s) {
    int32_t table = Table_OpenTable(s);
    if (table < 0) return;
    Document* d = s->document;
    int32_t end = Fmt_NewElement(s, ELE_TABLE_END);
    // Closed even without its end element, so that what follows is not taken into it.
    if (DynArray_Last(&d->table_stack) == table) DynArray_Pop(&d->table_stack);
    if (end < 0) return;
    d->elements[table].t.table.end = end;
    d->elements[end].t.table_end.table = table;
    // Blanks just inside the table are dropped at both ends; those outside it stay in the chain.
    Table_Relink(d, table, 0, 1);
    Table_Relink(d, end, 1, 0);

    if (TableRecord* r = Table_RecordOf(d, table)) {
        // The occupancy array grows to the furthest column a cell has reached and does not shrink
        // from row to row, so its length is the table's width in columns.
        int32_t columns =
            r->occupancy.count > TABLE_MAX_COLUMNS ? TABLE_MAX_COLUMNS : r->occupancy.count;
        r->column_count = columns;
        for (DynArray* a : {&r->column_positions, &r->min_widths, &r->max_widths}) {
            // Setting index `columns` makes columns + 1 items, one per boundary. The fill then
            // clears whatever the array held before.
            DynArray_Set(a, columns, 0);
            DynArray_Fill(a, 0);
        }
        // This turns the row index into a count: a table whose row 2 is still open has 3 rows,
        // while an ended row has already been counted. With no rows the -1 becomes 0.
        if (r->row_state != ROW_ENDED && r->current_row < TABLE_MAX_ROWS) ++r->current_row;
        int32_t rows = r->current_row < 0 ? 0 : r->current_row;
        // The cut comes before a bottom caption adds its row, so no span can reach into the
        // caption.
        Table_CutRowSpans(d, table, end, rows);
        int32_t caption = d->elements[table].t.table.caption;
        if (Element* c = Doc_ElementAt(d, caption)) {
            c->t.cell.after_col = Table_Grid(columns, TABLE_MAX_COLUMNS);
            // A bottom caption goes after the last row: with 3 rows it runs from 3 to 4, and the
            // row count becomes 4. At the row limit no row is added, and its first and after rows
            // are equal.
            if (c->t.cell.first_row == -1) {
                c->t.cell.first_row = Table_Grid(rows, TABLE_MAX_ROWS);
                if (rows < TABLE_MAX_ROWS) ++rows;
                c->t.cell.after_row = Table_Grid(rows, TABLE_MAX_ROWS);
            }
        }
        r->row_count = rows;
        for (DynArray* a : {&r->row_positions, &r->row_heights}) {
            DynArray_Set(a, rows, 0);
            DynArray_Fill(a, 0);
        }
    }
    // An inner table's end leaves outer elements on the stack, so formatting resumes only when the
    // outermost table is closed and its grid is final.
    if (d->waiting_for_table && DynArray_IsEmpty(&d->table_stack)) {
        Fmt_NewElement(s, ELE_RESUME);
        Layout_Reformat(s->window);
    }
}
