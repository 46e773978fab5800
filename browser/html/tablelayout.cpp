// Table layout: a TABLE is one line of its own, walked three times by the line formatter: the
// cells' widths are measured, then their heights at the column widths, then every cell is
// placed. Each cell's content is laid out by a nested layout of its own.
#include <algorithm>
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/line.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/services.h"
#include "platform/gdi/gdi.h"

// Cell layouts nest once per table level; deeper content is not laid out, so that a page of
// endless nesting cannot exhaust the stack.
enum { TABLE_MAX_NESTING = 32 };

static int s_cell_depth;  // Table_LayoutCell calls under way
static int s_sizing;      // of those, the ones whose placement is thrown away (only measured)
static int s_open_walks;  // outside any cell: tables whose walk has begun and not yet ended
static HDC s_dc;          // the hidden window's, while cell layouts are under way

// Nested tables measured during the layout of the outermost table: every cell is laid out five
// times and each time lays its own tables out again, which multiplies with the depth. Within
// a measurement the size of a nested table at a width already seen is taken from here, so the
// cost grows with the depth instead of exponentially. A table standing between the cells of
// another is met again on each of that table's walks; its earlier layout at the same width is
// moved into place instead of being made again.
struct TableSize {
    const Document* doc;  // null: a free slot
    int32_t table;
    int32_t available;
    int32_t width, height;
};
static TableSize* s_sizes;
static int32_t s_size_capacity;  // a power of 2, or 0
static int32_t s_size_count;

static uint32_t Table_SizeHash(const Document* doc, int32_t table, int32_t available) {
    uint32_t h = (uint32_t)(uintptr_t)doc * 2654435761u;
    h ^= (uint32_t)table * 40503u + (uint32_t)available * 2246822519u;
    return h ^ (h >> 15);
}

static void Table_FreeSizes() {
    Mem_Free(s_sizes);
    s_sizes = nullptr;
    s_size_capacity = s_size_count = 0;
}

static TableSize* Table_FindSlot(TableSize* slots, int32_t capacity, const Document* doc,
                                 int32_t table, int32_t available) {
    uint32_t mask = (uint32_t)capacity - 1;
    for (uint32_t i = Table_SizeHash(doc, table, available) & mask;; i = (i + 1) & mask) {
        TableSize* s = &slots[i];
        if (!s->doc || (s->doc == doc && s->table == table && s->available == available)) return s;
    }
}

static bool Table_FindSize(const Document* doc, int32_t table, int32_t available, int32_t* width,
                           int32_t* height) {
    if (!s_sizes) return false;
    const TableSize* s = Table_FindSlot(s_sizes, s_size_capacity, doc, table, available);
    if (!s->doc) return false;
    *width = s->width;
    *height = s->height;
    return true;
}

// Without memory nothing is remembered: the layout is then only slower.
static void Table_StoreSize(const Document* doc, int32_t table, int32_t available, int32_t width,
                            int32_t height) {
    if ((int64_t)(s_size_count + 1) * 2 > s_size_capacity) {
        int32_t capacity = s_size_capacity ? s_size_capacity * 2 : 64;
        if (capacity > 0x100000) return;
        TableSize* slots =
            static_cast<TableSize*>(Mem_Alloc((uint32_t)capacity * sizeof(TableSize)));
        if (!slots) return;
        for (int32_t i = 0; i < s_size_capacity; ++i)
            if (s_sizes[i].doc)
                *Table_FindSlot(slots, capacity, s_sizes[i].doc, s_sizes[i].table,
                                s_sizes[i].available) = s_sizes[i];
        Mem_Free(s_sizes);
        s_sizes = slots;
        s_size_capacity = capacity;
    }
    TableSize* s = Table_FindSlot(s_sizes, s_size_capacity, doc, table, available);
    if (!s->doc) ++s_size_count;
    *s = TableSize{doc, table, available, width, height};
}

// ---- Helpers

static TableRecord* Table_RecordOf(Document* d, int32_t table) {
    Element* t = Doc_ElementAt(d, table);
    if (!t || t->kind != ELE_TABLE) return nullptr;
    int32_t r = t->t.table.record;
    return d->tables.items && r >= 0 && r < d->tables.count ? &d->tables.items[r] : nullptr;
}

static int32_t Table_Sat(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

// ceil(a / b) for b > 0, as (a + b - 1) / b.
static int32_t Table_Ceil(int64_t a, int64_t b) { return Table_Sat((a + b - 1) / b); }

static int32_t Table_At(const DynArray* a, int32_t i) {
    int32_t v = 0;
    DynArray_Get(a, i, &v);
    return v;
}

static int32_t Table_LastItem(const DynArray* a) { return Table_At(a, a->count - 1); }

static void Table_SetBox(Element* e, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    e->left = left;
    e->top = top;
    e->right = right;
    e->bottom = bottom;
}

// The cell's end element, or -1 when the cell was never closed.
static int32_t Table_CellEnd(Document* d, int32_t cell) {
    Element* c = Doc_ElementAt(d, cell);
    Element* e = c ? Doc_ElementAt(d, c->t.cell.end) : nullptr;
    return e && e->kind == ELE_CELL_END && c->t.cell.end > cell ? c->t.cell.end : -1;
}

int Table_IsComplete(Document* doc, int32_t table) {
    Element* t = Doc_ElementAt(doc, table);
    if (!t || t->kind != ELE_TABLE || t->t.table.end == 0) return 0;
    Element* e = Doc_ElementAt(doc, t->t.table.end);
    return e && e->kind == ELE_TABLE_END && e->t.table_end.table == table ? 1 : 0;
}

// A complete table with at least one cell. One without cells frames nothing: its content flows
// on as it would if the table had not been closed. Laid out as a table, each walk of it laid
// its whole content out again, so such tables in a row (as a mangled page can hold) cost three
// times as much for each.
static bool Table_FramesCells(Document* doc, int32_t table) {
    if (!Table_IsComplete(doc, table)) return false;
    const TableRecord* r = Table_RecordOf(doc, table);
    return !r || r->cell_count > 0;
}

void Table_ShiftColumns(Document* doc, int32_t table, int32_t dx) {
    if (TableRecord* r = Table_RecordOf(doc, table)) DynArray_AddToAll(&r->column_positions, dx);
}

// ---- Column and row positions

void Table_ComputeColumnPositions(TableRecord* r, const LayoutState* st, int32_t x) {
    if (!r || !st || DynArray_IsEmpty(&r->column_positions)) return;
    int32_t n = r->column_positions.count;
    int64_t min_total = (int64_t)DynArray_SumFirst(&r->min_widths, r->min_widths.count - 1) + n + 1;
    int64_t max_total = (int64_t)DynArray_SumFirst(&r->max_widths, r->max_widths.count - 1) + n + 1;
    int64_t available = (int64_t)st->right_margin - x;
    int64_t pos = x;
    r->column_positions.items[0] = x;
    for (int32_t i = 1; i < n; ++i) {
        int64_t low = Table_At(&r->min_widths, i - 1), high = Table_At(&r->max_widths, i - 1);
        int64_t w;
        if (min_total >= available)
            w = low;  // as narrow as it gets; it may run past the margin
        else if (available < max_total)
            w = low + Table_Ceil((high - low) * (available - min_total), max_total - min_total);
        else
            w = high;
        pos = Table_Sat(pos + w + 1);
        r->column_positions.items[i] = (int32_t)pos;
    }
}

void Table_ComputeRowPositions(TableRecord* r, const LayoutState* st) {
    if (!r || !st || DynArray_IsEmpty(&r->row_positions)) return;
    int64_t pos = st->y;
    r->row_positions.items[0] = st->y;
    for (int32_t i = 1; i < r->row_positions.count; ++i) {
        pos = Table_Sat(pos + Table_At(&r->row_heights, i - 1) + 1);
        r->row_positions.items[i] = (int32_t)pos;
    }
}

// ---- Cell layout

static int32_t Table_Padding(const Document* d) {
    int32_t resolution = d->style ? d->style->resolution : 72;
    return resolution != 72 ? Table_Sat((int64_t)resolution * 2 / 72) : 2;
}

// A pending clear ends every float of the side asked for; y never moves up.
static void Table_ApplyClear(LayoutState* st) {
    if (st->pending_clear & 1)
        while (st->left_float_count > 0 && st->left_float_count <= LAYOUT_FLOAT_STACK) {
            const FloatEntry& f = st->left_floats[--st->left_float_count];
            st->left_margin = f.saved_margin;
            if (f.bottom > st->y) st->y = f.bottom;
        }
    if (st->pending_clear & 2)
        while (st->right_float_count > 0 && st->right_float_count <= LAYOUT_FLOAT_STACK) {
            const FloatEntry& f = st->right_floats[--st->right_float_count];
            st->right_margin = f.saved_margin;
            if (f.bottom > st->y) st->y = f.bottom;
        }
}

// The context every cell is measured in: a memory context of the screen, made once. A window's
// context per cell cost two calls into the window server each, for every cell of every pass.
static HDC Table_MeasuringDC() {
    static HDC s_measuring = CreateCompatibleDC(nullptr);
    return s_measuring;
}

void Table_LayoutCell(Document* d, const Rect32* rect, int32_t cell, int measuring, int32_t* width,
                      int32_t* height) {
    int32_t w = -1, h = -1;
    // A placement from outside any table's layout starts, and leaves, with nothing remembered.
    const bool outermost = s_cell_depth == 0 && s_sizing == 0 && s_open_walks == 0;
    if (outermost) Table_FreeSizes();
    Element* c = Doc_ElementAt(d, cell);
    int32_t end = c && c->kind == ELE_CELL ? Table_CellEnd(d, cell) : -1;
    if (rect && end >= 0 && s_cell_depth < TABLE_MAX_NESTING) {
        int32_t p = Table_Padding(d);
        LayoutState st;
        memset(&st, 0, sizeof st);
        st.measuring = measuring ? 1 : 0;
        st.left_margin = Table_Sat((int64_t)rect->left + p);
        st.right_margin = rect->right;
        st.y = Table_Sat((int64_t)rect->top + p);
        st.space_accumulated = LAYOUT_TOP_SPACE;
        st.line_last = -1;
        // One context for a cell and all the cells inside it.
        const bool own_dc = s_cell_depth == 0 || !s_dc;
        HDC dc = own_dc ? Table_MeasuringDC() : s_dc;
        // The cell is measured from the system font on, selected only once something is
        // measured in the context's own font; a cell inside another puts the outer cell's font
        // back after it.
        const HGDIOBJ outer_font = GetCurrentObject(dc, OBJ_FONT);
        const HGDIOBJ system_font = GetStockObject(SYSTEM_FONT);
        st.font_pending = outer_font != system_font ? system_font : nullptr;
        if (own_dc) s_dc = dc;
        st.dc = dc;
        ++s_cell_depth;
        const int32_t stop = d->elements[end].next;
        int32_t i = d->elements[cell].next;
        // Every line takes at least one element of the chain, which splitting may lengthen.
        for (int32_t lines = 0; i >= 0 && i != stop && lines <= d->element_count; ++lines) {
            st.line_first = i;
            Table_ApplyClear(&st);
            Layout_ExpireFloats(d, &st);
            st.pending_clear = 0;
            st.floats_on_line = 0;
            if (Layout_FormatLines(d, &st, st.left_margin)) Line_AlignVertically(d, &st);
            if (!st.measuring) {
                if (st.centering)
                    Line_AlignHorizontally(d, &st, 1);
                else if (st.right_alignment)
                    Line_AlignHorizontally(d, &st, 2);
            }
            if (st.leading < 0) st.leading = 0;
            st.y = Table_Sat((int64_t)st.line_bottom + st.leading);
            if (st.floats_on_line > 0) Layout_PlaceFloats(d, &st);
            if (st.line_last < 0 || st.line_last >= d->element_count || st.line_last == end) break;
            i = d->elements[st.line_last].next;
        }
        --s_cell_depth;
        if (own_dc)
            s_dc = nullptr;
        else if (outer_font && GetCurrentObject(dc, OBJ_FONT) != outer_font)
            SelectObject(dc, outer_font);
        // The content's extent. A nested table counts by its frame, which holds its cells; its
        // inside may not have been placed again when its size came from the measurements.
        int32_t right = -1, bottom = -1;
        i = d->elements[cell].next;
        for (int32_t steps = d->element_count;
             i >= 0 && i < d->element_count && i != end && steps-- > 0;) {
            const Element& e = d->elements[i];
            if (e.right > right) right = e.right;
            if (e.bottom > bottom) bottom = e.bottom;
            i = e.kind == ELE_TABLE && Table_FramesCells(d, i) ? e.t.table.end : e.next;
        }
        w = Table_Sat((int64_t)p + right);
        h = Table_Sat((int64_t)p + bottom);
    }
    if (outermost) Table_FreeSizes();
    if (width) *width = w;
    if (height) *height = h;
}

// A layout of the cell whose placement a later one replaces.
static void Table_MeasureCell(Document* d, Rect32 rect, int32_t cell, int measuring, int32_t* width,
                              int32_t* height) {
    ++s_sizing;
    Table_LayoutCell(d, &rect, cell, measuring, width, height);
    --s_sizing;
}

// ---- The three walks

// Moves a laid-out table with everything in it, and the positions of every table it holds.
static void Table_MoveContent(Document* d, int32_t table, int32_t dx, int32_t dy) {
    const int32_t end = d->elements[table].t.table.end;
    int32_t i = table;
    for (int32_t steps = d->element_count; i >= 0 && i < d->element_count && steps-- > 0;
         i = d->elements[i].next) {
        Element& e = d->elements[i];
        e.left = Table_Sat((int64_t)e.left + dx);
        e.right = Table_Sat((int64_t)e.right + dx);
        e.top = Table_Sat((int64_t)e.top + dy);
        e.bottom = Table_Sat((int64_t)e.bottom + dy);
        e.baseline = Table_Sat((int64_t)e.baseline + dy);
        if (e.kind == ELE_TABLE)
            if (TableRecord* r = Table_RecordOf(d, i)) {
                DynArray_AddToAll(&r->column_positions, dx);
                DynArray_AddToAll(&r->row_positions, dy);
                r->table_x = Table_Sat((int64_t)r->table_x + dx);
                r->table_y = Table_Sat((int64_t)r->table_y + dy);
            }
        if (i == end) break;
    }
}

// A table laid out at this width before in this layout: its frame (in a measurement) or all of
// it (between cells) is put at (x, y), and the walk goes on at its end as for a table in place.
// False when it has to be laid out.
static bool Table_TakeSize(Document* d, TableRecord* r, int32_t index, int32_t x, int32_t y,
                           int32_t available, LineWalk* w) {
    int32_t width = 0, height = 0;
    if (!Table_FindSize(d, index, available, &width, &height)) return false;
    const Element& t = d->elements[index];
    bool placed = DynArray_Get(&r->column_positions, 0, nullptr) &&
                  Table_At(&r->column_positions, 0) == t.left &&
                  Table_LastItem(&r->column_positions) - t.left == width &&
                  Table_At(&r->row_positions, 0) == t.top &&
                  Table_LastItem(&r->row_positions) - t.top == height;
    if (s_sizing > 0) {
        if (!DynArray_IsEmpty(&r->column_positions) && !DynArray_IsEmpty(&r->row_positions)) {
            r->column_positions.items[0] = x;
            r->column_positions.items[r->column_positions.count - 1] =
                Table_Sat((int64_t)x + width);
            r->row_positions.items[0] = y;
            r->row_positions.items[r->row_positions.count - 1] = Table_Sat((int64_t)y + height);
        }
    } else if (placed) {
        Table_MoveContent(d, index, Table_Sat((int64_t)x - t.left), Table_Sat((int64_t)y - t.top));
    } else {
        return false;  // its last layout was at another width
    }
    r->layout_phase = PHASE_PLACING;
    r->available_width = available;
    w->next = d->elements[index].t.table.end;
    w->table_mode = 1;
    return true;
}

static void Table_LineTable(Document* d, LayoutState* st, int32_t index, LineWalk* w) {
    int complete = Table_FramesCells(d, index);
    if (!complete && Table_IsComplete(d, index)) {
        // No cells: an empty frame where the flow meets it.
        const int32_t end = d->elements[index].t.table.end;
        Table_SetBox(&d->elements[index], w->start_x, st->y, w->start_x, st->y);
        Table_SetBox(&d->elements[end], w->start_x, st->y, w->start_x, st->y);
    }
    if (!w->table_mode && (w->elements_on_line > 0 || !complete)) {
        // The line ends before the table; a line keeps at least its first Element.
        if (w->previous_index >= 0) st->line_last = w->previous_index;
        w->done = 1;
        return;
    }
    if (!complete) return;  // between cells: it flows on with them
    const int32_t x = w->start_x, y = st->y;
    TableRecord* r = Table_RecordOf(d, index);
    if (!r) {
        // Its data could not be kept while it was built: an empty line of its own.
        const int32_t end = d->elements[index].t.table.end;
        Table_SetBox(&d->elements[index], x, y, x, y);
        Table_SetBox(&d->elements[end], x, y, x, y);
        st->line_last = end;
        w->next = d->elements[end].next;
        w->table_mode = 0;
        w->done = 1;
        return;
    }
    const int32_t available = Table_Sat((int64_t)st->right_margin - x);
    int16_t phase = r->layout_phase;
    if (phase == PHASE_NEW || phase == PHASE_DONE || r->available_width != available) {
        // In table mode already: this table stands between the cells of another.
        const bool between = w->table_mode != 0;
        if (s_cell_depth == 0 && !between) {
            Table_FreeSizes();
            s_open_walks = 0;
        }
        if (s_cell_depth == 0) ++s_open_walks;
        if ((s_sizing > 0 || between) && Table_TakeSize(d, r, index, x, y, available, w)) return;
        r->layout_phase = PHASE_WIDTHS;
        r->available_width = available;
        r->table_x = r->table_y = 0;
        DynArray_Fill(&r->min_widths, 0);
        DynArray_Fill(&r->max_widths, 0);
    } else if (phase == PHASE_WIDTHS) {
        r->layout_phase = PHASE_HEIGHTS;
        r->table_x = x;
        DynArray_Rebase(&r->column_positions, x);
        r->table_y = y;
        DynArray_Fill(&r->row_heights, 0);
    } else {
        if (phase == PHASE_PLACING && Table_At(&r->column_positions, 0) == x &&
            Table_At(&r->row_positions, 0) == y) {
            r->layout_phase = PHASE_DONE;  // already in place
            w->next = d->elements[index].t.table.end;
            w->table_mode = 1;
            return;
        }
        r->layout_phase = PHASE_PLACING;
        r->table_x = x;
        r->table_y = y;
        DynArray_Rebase(&r->column_positions, x);
        DynArray_Rebase(&r->row_positions, y);
    }
    w->table_mode = 1;
}

static void Table_LineCell(Document* d, int32_t index, LineWalk* w) {
    int32_t end = Table_CellEnd(d, index);
    if (end < 0) return;  // a cell never closed: its content flows on
    w->next = d->elements[end].next;
    const ElementCell g = d->elements[index].t.cell;
    TableRecord* r = Table_RecordOf(d, g.table);
    if (!r) return;
    const int32_t fc = g.first_col, ac = g.after_col, fr = g.first_row, ar = g.after_row;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    bool columns = fc >= 0 && ac > fc && DynArray_Get(&r->column_positions, fc, &left) &&
                   DynArray_Get(&r->column_positions, ac, &right);
    bool rows = fr >= 0 && ar > fr && DynArray_Get(&r->row_positions, fr, &top) &&
                DynArray_Get(&r->row_positions, ar, &bottom);
    int32_t cw = -1, ch = -1;
    switch (r->layout_phase) {
        case PHASE_WIDTHS: {
            int32_t widest = -1, narrowest = -1;
            Table_MeasureCell(d, Rect32{0, 0, 32767, 0}, index, 1, &widest, &ch);
            Table_MeasureCell(d, Rect32{0, 0, 0, 0}, index, 1, &narrowest, &ch);
            if (fc < 0 || ac <= fc) break;
            const int32_t span = ac - fc;
            for (int32_t c = fc; c < ac; ++c) {
                if (widest >= 0 && c < r->max_widths.count)
                    r->max_widths.items[c] =
                        std::max(r->max_widths.items[c], Table_Ceil(widest, span));
                if (narrowest >= 0 && c < r->min_widths.count)
                    r->min_widths.items[c] =
                        std::max(r->min_widths.items[c], Table_Ceil(narrowest, span));
            }
            break;
        }
        case PHASE_HEIGHTS: {
            if (!columns) break;
            Table_MeasureCell(d, Rect32{left, 0, right, 0}, index, 1, &cw, &ch);
            if (ch < 0 || fr < 0 || ar <= fr) break;
            const int32_t span = ar - fr;
            for (int32_t row = fr; row < ar && row < r->row_heights.count; ++row)
                r->row_heights.items[row] =
                    std::max(r->row_heights.items[row], Table_Ceil(ch, span));
            break;
        }
        case PHASE_PLACING: {
            if (!columns || !rows) break;
            const int32_t cell_height = Table_Sat((int64_t)bottom - top);
            Table_MeasureCell(d, Rect32{left, 0, right, 0}, index, 0, &cw, &ch);
            int32_t offset = 0;
            if (ch >= 0 && g.valign == CELL_BOTTOM) offset = Table_Sat((int64_t)cell_height - ch);
            if (ch >= 0 && g.valign == CELL_MIDDLE)
                offset = Table_Sat(((int64_t)cell_height - ch) / 2);
            Rect32 place{left, Table_Sat((int64_t)top + offset), right, bottom};
            Table_LayoutCell(d, &place, index, 0, &cw, &ch);
            // The pool may have moved while the content was laid out.
            Table_SetBox(&d->elements[index], left, top, right, bottom);
            Table_SetBox(&d->elements[end], left, top, right, bottom);
            break;
        }
        default:
            break;
    }
}

static void Table_LineTableEnd(Document* d, LayoutState* st, int32_t index, LineWalk* w) {
    const int32_t table = d->elements[index].t.table_end.table;
    TableRecord* r = Table_RecordOf(d, table);
    if (!r || d->elements[table].t.table.end != index) return;
    switch (r->layout_phase) {
        case PHASE_WIDTHS:
            Table_ComputeColumnPositions(r, st, w->start_x);
            w->next = table;
            w->elements_on_line = 0;
            return;
        case PHASE_HEIGHTS:
            Table_ComputeRowPositions(r, st);
            w->next = table;
            w->elements_on_line = 0;
            return;
        case PHASE_PLACING:
        case PHASE_DONE: {
            r->layout_phase = PHASE_DONE;
            const bool placed =
                !DynArray_IsEmpty(&r->column_positions) && !DynArray_IsEmpty(&r->row_positions);
            int32_t left = placed ? Table_At(&r->column_positions, 0) : w->start_x;
            int32_t right = placed ? Table_LastItem(&r->column_positions) : w->start_x;
            int32_t top = placed ? Table_At(&r->row_positions, 0) : st->y;
            int32_t bottom = placed ? Table_LastItem(&r->row_positions) : st->y;
            Table_SetBox(&d->elements[table], left, top, right, bottom);
            Table_SetBox(&d->elements[index], left, top, right, bottom);
            st->line_bottom = bottom;
            w->table_mode = 0;
            w->done = 1;
            Table_StoreSize(d, table, r->available_width, Table_Sat((int64_t)right - left),
                            Table_Sat((int64_t)bottom - top));
            // Outside any cell, the last walk to end leaves nothing remembered.
            if (s_cell_depth == 0 && (s_open_walks <= 1 || --s_open_walks == 0)) {
                s_open_walks = 0;
                Table_FreeSizes();
            }
            return;
        }
        default:
            return;
    }
}

void Table_FormatElement(Document* doc, LayoutState* state, int32_t index, LineWalk* walk) {
    Element* e = Doc_ElementAt(doc, index);
    if (!e || !state || !walk) return;
    switch (e->kind) {
        case ELE_TABLE:
            Table_LineTable(doc, state, index, walk);
            break;
        case ELE_CELL:
            Table_LineCell(doc, index, walk);
            break;
        case ELE_TABLE_END:
            Table_LineTableEnd(doc, state, index, walk);
            break;
        case ELE_CELL_END:
            walk->done = 1;  // the last line of a cell layout
            break;
        default:
            break;
    }
}

// ---- Rectangles for painting

void Table_CellBounds(Document* doc, int32_t table, Rect32* out) {
    if (!out) return;
    *out = Rect32{};
    TableRecord* r = Table_RecordOf(doc, table);
    if (!r || DynArray_IsEmpty(&r->column_positions) || DynArray_IsEmpty(&r->row_positions)) return;
    const DynArray& rows = r->row_positions;
    out->left = Table_At(&r->column_positions, 0);
    out->right = Table_LastItem(&r->column_positions);
    out->top = Table_At(&rows, 0);
    out->bottom = Table_LastItem(&rows);
    Element* caption = Doc_ElementAt(doc, doc->elements[table].t.table.caption);
    if (caption && caption->kind == ELE_CELL && doc->elements[table].t.table.caption > table &&
        rows.count >= 2) {
        if (caption->t.cell.first_row == 0)
            out->top = Table_At(&rows, 1);
        else
            out->bottom = Table_At(&rows, rows.count - 2);
    }
}

void Table_CellInnerBounds(Document* doc, int32_t cell, Rect32* out) {
    if (!out) return;
    *out = Rect32{};
    Element* c = Doc_ElementAt(doc, cell);
    if (!c || c->kind != ELE_CELL) return;
    const ElementCell g = c->t.cell;
    TableRecord* r = Table_RecordOf(doc, g.table);
    if (!r) return;
    Rect32 b{};
    if (DynArray_Get(&r->column_positions, g.first_col, &b.left) &&
        DynArray_Get(&r->row_positions, g.first_row, &b.top) &&
        DynArray_Get(&r->column_positions, g.after_col, &b.right) &&
        DynArray_Get(&r->row_positions, g.after_row, &b.bottom))
        *out = b;
}
