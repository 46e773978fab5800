// A small line formatter standing in for the real one, which is not built yet: text runs are
// placed whole (one that does not fit ends the line before it, unless it is the first), a
// break ends a line that holds something, centring starts and ends as the real one does, and
// the table kinds go to the table layout. Everything else takes no room.
#include <algorithm>

#include "browser/core/document.h"
#include "browser/core/measure.h"
#include "browser/core/pool.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/line.h"
#include "browser/html/table.h"

int Layout_FormatLines(Document* d, LayoutState* st, int32_t start_x) {
    LineWalk w = {};
    w.x = w.start_x = start_x;
    w.previous_index = -1;
    st->line_bottom = st->y;
    st->line_last = st->line_first;
    st->baseline = -1;
    st->leading = -1;
    st->space_added = 0;
    int32_t i = st->line_first;
    while (!w.done && i >= 0 && i < d->element_count) {
        st->previous_element = st->line_last;
        st->line_last = i;
        Element* e = &d->elements[i];
        w.next = e->next;
        bool end = false, end_before = false;
        switch (e->kind) {
        case ELE_END:
            end = true;
            break;
        case ELE_TEXT: {
            Size32 size = {};
            Measure_TextExtent(st->dc, Pool_Pointer(&d->pool, e->text_offset), e->text_length,
                               &size);
            if (w.elements_on_line > 0 && w.x + size.width > st->right_margin) {
                end_before = true;
                break;
            }
            if (st->leading < 0) {
                TEXTMETRICA tm = {};
                Measure_TextMetrics(st->dc, &tm);
                st->leading = tm.tmExternalLeading;
            }
            e->left = w.x;
            e->top = st->y;
            e->right = w.x + size.width;
            e->bottom = st->y + size.height;
            w.x = e->right;
            st->line_bottom = std::max(st->line_bottom, e->bottom);
            ++w.elements_on_line;
            break;
        }
        case ELE_BREAK:
            end = w.elements_on_line > 0;
            break;
        case ELE_CENTER_BEGIN:
        case ELE_CENTER_END:
        case ELE_RIGHT_BEGIN:
        case ELE_RIGHT_END:
            if (w.elements_on_line > 0) {
                end_before = true;
            } else {
                bool on = e->kind == ELE_CENTER_BEGIN || e->kind == ELE_RIGHT_BEGIN;
                int16_t& flag = e->kind == ELE_CENTER_BEGIN || e->kind == ELE_CENTER_END
                                    ? st->centering
                                    : st->right_alignment;
                flag = on && !st->measuring ? 1 : 0;
            }
            break;
        case ELE_TABLE:
        case ELE_TABLE_END:
        case ELE_CELL:
        case ELE_CELL_END:
            Table_FormatElement(d, st, i, &w);
            break;
        default:
            break;
        }
        // In table mode nothing but the table ends the line.
        if (!w.table_mode) {
            if (end_before) {
                st->line_last = w.previous_index;
                w.done = 1;
            } else if (end) {
                w.done = 1;
            }
        }
        w.previous_index = i;
        i = w.next;
        if (i < 0) w.done = 1;
    }
    if (w.elements_on_line != 0)
        st->space_accumulated = st->space_added;
    else
        st->space_accumulated += st->space_added;
    return w.needs_alignment;
}

int Line_AlignVertically(Document*, LayoutState*) { return 0; }
void Line_AlignHorizontally(Document*, LayoutState*, int) {}
void Layout_PlaceFloats(Document*, LayoutState*) {}
void Layout_ExpireFloats(Document*, LayoutState*) {}
