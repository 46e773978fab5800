// The layout driver: lays a Document's chain out line by line into its line table, places the
// floating images after their lines, and goes on after the last valid line while a page
// arrives.
#include "browser/html/layout.h"

#include <cstdint>
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/line.h"
#include "browser/html/scroll.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "platform/gdi/gdi.h"

enum { LINE_TABLE_FIRST = 20, LINE_TABLE_STEP = 5 };

static int32_t Layout_Add(int64_t a, int64_t b) {
    int64_t v = a + b;
    const int64_t most = 0x3FFFFFFF;
    return (int32_t)(v > most ? most : v < -most ? -most : v);
}

static int32_t Layout_LineStart(const LayoutState* state, const StyleSheet* sheet) {
    return Layout_Add(state->left_margin, (int64_t)state->indent_level * sheet->indent_unit);
}

int Doc_EnsureLineCapacity(Document* doc) {
    if (!doc) return 0;
    if (!doc->lines) {
        doc->lines = static_cast<LineRecord*>(Mem_Alloc(LINE_TABLE_FIRST * sizeof(LineRecord)));
        if (!doc->lines) {
            Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
            return 0;
        }
        doc->line_capacity = LINE_TABLE_FIRST;
        if (doc->line_count > doc->line_capacity || doc->line_count < 0) doc->line_count = 0;
        return 1;
    }
    // Twice the capacity, else LINE_TABLE_STEP more.
    if (Mem_GrowArray(&doc->lines, &doc->line_capacity, doc->line_count, LINE_TABLE_FIRST,
                      LINE_TABLE_STEP))
        return 1;
    Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    return 0;
}

void Layout_ExpireFloats(Document*, LayoutState* state) {
    if (!state) return;
    if (state->left_float_count > LAYOUT_FLOAT_STACK) state->left_float_count = LAYOUT_FLOAT_STACK;
    if (state->right_float_count > LAYOUT_FLOAT_STACK)
        state->right_float_count = LAYOUT_FLOAT_STACK;
    if (state->left_float_count > 0 &&
        state->left_floats[state->left_float_count - 1].bottom < state->y) {
        state->left_margin = state->left_floats[--state->left_float_count].saved_margin;
    }
    if (state->right_float_count > 0 &&
        state->right_floats[state->right_float_count - 1].bottom < state->y) {
        state->right_margin = state->right_floats[--state->right_float_count].saved_margin;
    }
}

// A BR CLEAR: every float of the side ends, its margin goes back to where it was before the
// first of them, and y moves down below the lowest of them (never up).
static void Layout_ApplyClear(LayoutState* state) {
    if (state->pending_clear & 1) {
        if (state->left_float_count > LAYOUT_FLOAT_STACK)
            state->left_float_count = LAYOUT_FLOAT_STACK;
        while (state->left_float_count > 0) {
            const FloatEntry& f = state->left_floats[--state->left_float_count];
            state->left_margin = f.saved_margin;
            if (f.bottom > state->y) state->y = f.bottom;
        }
    }
    if (state->pending_clear & 2) {
        if (state->right_float_count > LAYOUT_FLOAT_STACK)
            state->right_float_count = LAYOUT_FLOAT_STACK;
        while (state->right_float_count > 0) {
            const FloatEntry& f = state->right_floats[--state->right_float_count];
            state->right_margin = f.saved_margin;
            if (f.bottom > state->y) state->y = f.bottom;
        }
    }
}

void Layout_PlaceFloats(Document* doc, LayoutState* state) {
    if (!doc || !doc->elements || !state) return;
    const StyleSheet* sheet = Layout_Sheet(doc);
    int32_t i = state->line_first;
    for (int64_t steps = doc->element_count; steps >= 0 && Doc_ElementAt(doc, i); --steps) {
        Element* e = &doc->elements[i];
        if ((e->kind == ELE_IMAGE || e->kind == ELE_IMAGE_INPUT) && e->image &&
            (e->align == ALIGN_LEFT || e->align == ALIGN_RIGHT)) {
            Size32 s;
            Layout_ImageBoxSize(doc, state, e, &s);
            e = &doc->elements[i];
            if (e->flags & (ELF_LINK | ELF_USEMAP)) {
                s.width = Layout_Add(s.width, 2 * (int64_t)e->border);
                s.height = Layout_Add(s.height, 2 * (int64_t)e->border);
            }
            e->top = state->y;
            e->bottom = Layout_Add(state->y, s.height);
            if (e->align == ALIGN_LEFT) {
                e->left = Layout_LineStart(state, sheet);
                e->right = Layout_Add(e->left, s.width);
                int32_t margin =
                    Layout_Add(Layout_Add(state->left_margin, s.width), (uint16_t)e->hspace);
                if (state->left_float_count >= 0 && state->left_float_count < LAYOUT_FLOAT_STACK) {
                    state->left_floats[state->left_float_count++] = {state->left_margin, margin,
                                                                     e->bottom, ALIGN_LEFT};
                    state->left_margin = margin;
                }
            } else {
                e->right = state->right_margin;
                e->left = Layout_Add(e->right, -(int64_t)s.width);
                if (state->measuring) {
                    e->left = Layout_LineStart(state, sheet);
                    e->right = Layout_Add(e->left, s.width);
                }
                int32_t margin = Layout_Add(state->right_margin, -(int64_t)s.width);
                if (state->right_float_count >= 0 &&
                    state->right_float_count < LAYOUT_FLOAT_STACK) {
                    state->right_floats[state->right_float_count++] = {state->right_margin, margin,
                                                                       e->bottom, ALIGN_RIGHT};
                    state->right_margin = margin;
                }
            }
        }
        if (i == state->line_last) break;
        i = e->next;
    }
}

// The line loop. A window pass keeps `before_last`, the state before the last recorded line,
// and stops before a TABLE that has not ended yet; a range pass does neither.
// Takes the line's Elements (its floats included) into the line's running right edge.
static void Layout_AddLineRight(Document* doc, LineRecord* line) {
    int32_t i = line->first_element;
    for (int64_t steps = doc->element_count; steps > 0 && Doc_ElementAt(doc, i); --steps) {
        if (doc->elements[i].right > line->right) line->right = doc->elements[i].right;
        if (i == line->last_element) break;
        i = doc->elements[i].next;
    }
}

static void Layout_RunLines(Document* doc, LayoutState* state, int32_t current,
                            LayoutState* before_last) {
    const StyleSheet* sheet = Layout_Sheet(doc);
    const bool window_pass = before_last != nullptr;
    // Every line takes at least one Element of the chain, so a chain of n Elements makes at
    // most n lines; more means the chain runs in a circle.
    int64_t lines = 0;
    while (Doc_ElementAt(doc, current)) {
        if (current == doc->last_element) break;
        if (window_pass) {
            if (doc->elements[current].kind == ELE_TABLE && !Table_IsComplete(doc, current)) {
                doc->waiting_for_table = 1;
                break;
            }
            doc->waiting_for_table = 0;
        }
        if (++lines > doc->element_count) break;
        LayoutState before = *state;
        state->line_first = current;
        Layout_ApplyClear(state);
        Layout_ExpireFloats(doc, state);
        state->pending_clear = 0;
        state->floats_on_line = 0;
        if (Layout_FormatLines(doc, state, Layout_LineStart(state, sheet)))
            Line_AlignVertically(doc, state);
        if (state->centering)
            Line_AlignHorizontally(doc, state, 1);
        else if (state->right_alignment)
            Line_AlignHorizontally(doc, state, 2);
        if (!Doc_EnsureLineCapacity(doc)) {
            // The line is not recorded, so the state goes on from the last one that is.
            if (window_pass) *state = before;
            break;
        }
        if (!Doc_ElementAt(doc, state->line_last)) state->line_last = state->line_first;
        const int32_t n = doc->line_count++;
        doc->lines[n] = {state->line_first, state->line_last, state->y, state->line_bottom,
                         n > 0 ? doc->lines[n - 1].right : -1};
        if (window_pass) *before_last = before;
        if (state->leading < 0) state->leading = 0;
        state->y = Layout_Add(state->line_bottom, state->leading);
        if (state->floats_on_line > 0) Layout_PlaceFloats(doc, state);
        Layout_AddLineRight(doc, &doc->lines[n]);
        current = doc->elements[state->line_last].next;
    }
}

// Whether the line is a whole table: one that has all its cells, and ends its line, so that
// nothing arriving later changes it (laying a large table out again costs as much as the first).
static bool Layout_IsTableLine(Document* doc, int32_t line) {
    if (line < 0 || !doc->lines || line >= doc->line_count) return false;
    const Element* first = Doc_ElementAt(doc, doc->lines[line].first_element);
    return first && first->kind == ELE_TABLE &&
           first->t.table.end == doc->lines[line].last_element &&
           Table_IsComplete(doc, doc->lines[line].first_element);
}

// The laid-out size: the bottom of the last valid line and the largest right edge of the lines
// laid out, which each line keeps as it is recorded, so a pass costs only its new lines.
static void Layout_SetExtent(Document* doc) {
    int32_t last = doc->last_valid_line;
    if (last < 0 || !doc->lines || last >= doc->line_capacity) {
        doc->width = doc->height = 0;
        return;
    }
    doc->height = doc->lines[last].bottom;
    const int32_t laid = doc->line_count - 1;
    doc->width = laid >= 0 && laid < doc->line_capacity ? doc->lines[laid].right : -1;
}

void Layout_Reformat(WindowContext* window) {
    if (!window || !window->current) return;
    Document* doc = window->current;
    if (!doc->elements || doc->element_count <= 0) return;
    if (!doc->layout) {
        doc->layout = static_cast<LayoutState*>(Mem_Alloc(sizeof(LayoutState)));
        if (!doc->layout) {
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            return;
        }
        doc->layout->stop_line = -1;
    }
    LayoutState* state = doc->layout;
    const StyleSheet* sheet = Layout_Sheet(doc);
    const int32_t entry_valid = doc->last_valid_line;

    Rect32 view = {0, 0, 0, 0};
    Scroll_GetViewExtent(window, &view);
    const int32_t valid = doc->last_valid_line;
    bool restart = view.left != doc->layout_left || view.top != doc->layout_top ||
                   view.right != doc->layout_right || view.bottom != doc->layout_bottom ||
                   valid == -1 || valid != state->stop_line;
    // A line table that cannot hold the valid lines cannot be continued either.
    if (valid >= 0 && (!doc->lines || valid >= doc->line_capacity ||
                       !Doc_ElementAt(doc, doc->lines[valid].last_element)))
        restart = true;
    if (restart) {
        doc->layout_left = view.left;
        doc->layout_top = view.top;
        doc->layout_right = view.right;
        doc->layout_bottom = view.bottom;
        doc->last_valid_line = -1;
        state->pending_clear = 0;
        state->left_float_count = 0;
        state->right_float_count = 0;
        state->left_margin = sheet->left_margin;
        state->right_margin =
            Layout_Add((int64_t)view.right - view.left, -(int64_t)sheet->left_margin);
        state->indent_level = 0;
        state->y = Layout_Add(Prefs.kiosk ? 0 : sheet->top_margin, view.top);
        state->space_accumulated = LAYOUT_TOP_SPACE;
        doc->line_count = 0;
        state->line_last = -1;
        state->centering = 0;
        state->right_alignment = 0;
    }

    HDC dc = GetDC(window->doc_window);
    GdiSelection font(dc, GetStockObject(SYSTEM_FONT));
    state->dc = dc;
    state->font_pending = nullptr;  // a context of its own: it holds the system font

    doc->line_count = doc->last_valid_line + 1 > 0 ? doc->last_valid_line + 1 : 0;
    int32_t first = 0;
    if (doc->last_valid_line >= 0) {
        first = doc->elements[doc->lines[doc->last_valid_line].last_element].next;
    } else {
        state->right_alignment = 0;
    }

    // The newest Element may still grow while the page arrives: it ends the line as the end.
    const int32_t last = doc->last_element;
    const bool has_last = Doc_ElementAt(doc, last) != nullptr;
    const int8_t last_kind = has_last ? doc->elements[last].kind : (int8_t)ELE_END;
    if (has_last) doc->elements[last].kind = ELE_END;

    LayoutState before_last = *state;
    Layout_RunLines(doc, state, first, &before_last);

    if (has_last) doc->elements[last].kind = last_kind;
    doc->last_valid_line = doc->line_count > 0 ? doc->line_count - 1 : -1;
    if (!doc->complete && !Layout_IsTableLine(doc, doc->last_valid_line)) {
        // The last line of an arriving page is formatted again next time: more may follow.
        if (doc->last_valid_line >= 0) --doc->last_valid_line;
        *state = before_last;
    }
    state->stop_line = doc->last_valid_line;

    font.Restore();
    if (dc) ReleaseDC(window->doc_window, dc);
    state->dc = nullptr;

    Layout_SetExtent(doc);
    Sel_NormalizePosition(doc, &doc->sel_start_element, &doc->sel_start_offset);
    Sel_NormalizePosition(doc, &doc->sel_end_element, &doc->sel_end_offset);
    // The bars' update places the form controls too: once a pass, at the final view origin.
    // While the page arrives the bars themselves are drawn at a bounded rate.
    if (doc->complete)
        Scroll_UpdateBars(window);
    else
        Scroll_UpdateBarsThrottled(window);

    if (doc->last_valid_line != entry_valid) {
        // What lies below the old end of the layout is drawn anew, across the whole client
        // area: the view leaves room for a vertical bar, and without one the strip it keeps
        // would still show the page before.
        Rect32 r = view;
        RECT client;
        if (GetClientRect(window->doc_window, &client) && client.right > r.right)
            r.right = client.right;
        if (entry_valid >= 0 && doc->lines && entry_valid < doc->line_capacity) {
            int64_t top = (int64_t)doc->lines[entry_valid].bottom - window->v_pos;
            if (top > r.top) r.top = Layout_Add(top, 0);
        }
        if (r.bottom > r.top) Scroll_InvalidateRect(window, &r);
    }
}

void Layout_ForceReformat(WindowContext* window) {
    if (!window || !window->current) return;
    Document* doc = window->current;
    if (!doc->elements || doc->element_count <= 0) return;
    doc->last_valid_line = -1;
    Layout_Reformat(window);
}

void Layout_FormatRange(Document* doc, const Rect32* rect) {
    if (!doc || !rect) return;
    const StyleSheet* sheet = Layout_Sheet(doc);
    LayoutState state;
    memset(&state, 0, sizeof state);
    state.left_margin = Layout_Add(sheet->left_margin, rect->left);
    state.right_margin = Layout_Add(rect->right, -(int64_t)sheet->left_margin);
    state.y = Layout_Add(Prefs.kiosk ? 0 : sheet->top_margin, rect->top);
    state.space_accumulated = LAYOUT_TOP_SPACE;
    state.line_last = -1;
    state.stop_line = -1;
    doc->line_count = 0;

    {
        GdiWindowDC dc(App.hidden_window);
        GdiSelection font(dc, GetStockObject(SYSTEM_FONT));
        state.dc = dc;
        if (doc->elements && doc->element_count > 0) Layout_RunLines(doc, &state, 0, nullptr);
    }
    doc->last_valid_line = doc->line_count > 0 ? doc->line_count - 1 : -1;
    Layout_SetExtent(doc);
}

// The border that layout adds around a linked or mapped image, at the sheet's resolution.
static int32_t Layout_ImageBorder(const Document* doc, const Element* e, bool scaled) {
    if (!(e->flags & (ELF_LINK | ELF_USEMAP))) return 0;
    return scaled ? Layout_Scale(Layout_Sheet(doc), e->border) : e->border;
}

static bool Layout_ImageDecoded(const Element* e) { return e->image && !(e->image->flags & 0x7); }

static bool Layout_BoxFits(const Element* e, int32_t border) {
    int64_t w = (int64_t)e->image->width + 2 * (int64_t)border;
    int64_t h = (int64_t)e->image->height + 2 * (int64_t)border;
    return w == (int64_t)e->right - e->left && h == (int64_t)e->bottom - e->top;
}

static bool Layout_IsDocked(const Element* e) {
    return e->align >= ALIGN_DOCK_LEFT && e->align <= ALIGN_DOCK_BOTTOM;
}

int Layout_ImageSizeChanged(Document* doc, int32_t element) {
    const Element* e = Doc_ElementAt(doc, element);
    if (!e || !Layout_ImageDecoded(e)) return 0;
    if (Layout_BoxFits(e, Layout_ImageBorder(doc, e, false))) return 0;
    return Layout_AnyImageSizeChanged(doc);
}

int Layout_AnyImageSizeChanged(Document* doc) {
    if (!doc || !doc->elements) return 0;
    int32_t line = 0;
    int32_t i = 0;
    for (int64_t steps = doc->element_count; steps > 0 && Doc_ElementAt(doc, i); --steps) {
        const Element* e = &doc->elements[i];
        // Docked images get no box, so theirs never matches.
        if (Layout_ImageDecoded(e) && !Layout_IsDocked(e) &&
            !Layout_BoxFits(e, Layout_ImageBorder(doc, e, true))) {
            doc->last_valid_line = line - 1 >= 0 ? line - 1 : -1;
            return 1;
        }
        if (doc->lines && doc->line_count > 0 && line < doc->line_count &&
            line < doc->line_capacity && doc->lines[line].last_element == i &&
            line < doc->last_valid_line)
            ++line;
        i = e->next;
    }
    return 0;
}

void Layout_MarkVisitedLinks(Document* doc) {
    if (!doc || !doc->elements) return;
    for (int32_t i = 0; i < doc->element_count; ++i) {
        Element* e = &doc->elements[i];
        if ((e->flags & ELF_LINK) && !(e->flags & ELF_VISITED) && Doc_IsLinkVisited(doc, e))
            e->flags |= ELF_VISITED;
    }
}

void Sel_NormalizePosition(Document* doc, int32_t* element, int32_t* offset) {
    if (!doc || !element || !offset) return;
    const Element* e = Doc_ElementAt(doc, *element);
    if (!e || e->kind != ELE_TEXT) return;
    int32_t at = *element;
    int64_t off = *offset;
    for (int64_t steps = doc->element_count; off > doc->elements[at].text_length && steps > 0;
         --steps) {
        int32_t next = doc->elements[at].next;
        while (Doc_ElementAt(doc, next) && doc->elements[next].kind != ELE_TEXT && steps-- > 0)
            next = doc->elements[next].next;
        if (!Doc_ElementAt(doc, next) || doc->elements[next].kind != ELE_TEXT) {
            // Past the end of the chain: the end of the last text.
            off = doc->elements[at].text_length;
            break;
        }
        off -= doc->elements[at].text_length;
        at = next;
    }
    *element = at;
    *offset = (int32_t)off;
}

void Rule_Bounds(Rect32* out, const Element* rule) {
    if (!out) return;
    out->left = out->top = out->right = out->bottom = 0;
    if (!rule) return;
    int64_t middle = ((int64_t)rule->top + rule->bottom) / 2;
    int64_t half = (uint16_t)rule->rule_size / 2;
    int64_t span = (int64_t)rule->right - rule->left;
    int64_t width = (uint16_t)rule->rule_width;
    int64_t c = span;
    if (rule->flags & ELF_HR_PERCENT)
        c = span * width / 100;
    else if (rule->flags & ELF_HR_PIXELS)
        c = width;
    int64_t x = rule->left;
    if (rule->align == ALIGN_CENTER)
        x = ((int64_t)rule->left + rule->right - c) / 2;
    else if (rule->align == ALIGN_RIGHT)
        x = rule->right - c;
    out->top = Layout_Add(middle, -half);
    out->bottom = Layout_Add(middle, half);
    out->left = Layout_Add(x, 0);
    out->right = Layout_Add(x, c);
}
