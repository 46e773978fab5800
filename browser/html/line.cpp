// The line formatter: walks the chain from a line's first Element, gives every Element that is
// shown a box on the line, and stops at the first one that does not fit or that ends the line.
#include "browser/html/line.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/measure.h"
#include "browser/core/mem.h"
#include "browser/core/pool.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/forms.h"
#include "browser/html/layout.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/image/image.h"

// Coordinates stay far inside 32 bits whatever sizes a page asks for, so that sums of them
// never overflow.
static const int64_t LINE_COORD_MAX = 0x3FFFFFFF;

static int32_t Line_Clamp(int64_t v) {
    if (v > LINE_COORD_MAX) return (int32_t)LINE_COORD_MAX;
    if (v < -LINE_COORD_MAX) return (int32_t)-LINE_COORD_MAX;
    return (int32_t)v;
}

static int32_t Line_Add(int64_t a, int64_t b) { return Line_Clamp(a + b); }

static int32_t Line_Size(int64_t v) { return v < 0 ? 0 : Line_Clamp(v); }

// The numbers of a default sheet, for a Document made when no sheet could be had.
static const StyleSheet s_defaultSheet = {10, 20, 4, 4, 12, 20, 30, 2, 72, 20, 0x7FFF, {}};

const StyleSheet* Layout_Sheet(const Document* doc) {
    return doc && doc->style ? doc->style : &s_defaultSheet;
}

int32_t Layout_Scale(const StyleSheet* sheet, int32_t length) {
    int32_t resolution = sheet ? sheet->resolution : 72;
    if (resolution == 72 || resolution <= 0) return length;
    return Line_Clamp((int64_t)length * resolution / 72);
}

static const ElementStyle* Line_Style(const StyleSheet* sheet, const Element* e) {
    return sheet->styles[e->style < STYLE_COUNT ? (int)e->style : (int)STYLE_NORMAL];
}

static int Line_Wraps(const StyleSheet* sheet, const Element* e) {
    const ElementStyle* style = Line_Style(sheet, e);
    return style ? style->wrap != 0 : 1;
}

static int Line_Collapses(const StyleSheet* sheet, const Element* e) {
    const ElementStyle* style = Line_Style(sheet, e);
    return style ? style->collapse != 0 : 1;
}

// Before a run is measured in whatever font the context holds, the font it is to hold is put in.
static void Line_SelectPendingFont(LayoutState* state) {
    if (!state || !state->font_pending) return;
    if (GetCurrentObject(state->dc, OBJ_FONT) != state->font_pending)
        SelectObject(state->dc, state->font_pending);
    state->font_pending = nullptr;
}

// The characters a run's measurement covers, as the pool's own measuring takes them.
static const char* Line_RunText(const TextPool* pool, int32_t offset, int64_t length, int32_t* n) {
    *n = 0;
    if (!pool->text || offset < 0 || offset >= pool->size || length <= 0) return "";
    int64_t left = (int64_t)pool->size - offset;
    *n = (int32_t)(length < left ? length : left);
    return pool->text + offset;
}

// A run in its font. When the font's advance widths serve the context, nothing is selected:
// the font becomes the one the context is to hold, selected once a measurement needs the
// context's own font (each selection costs a font lookup under Wine).
static void Line_MeasureRunFont(Document* doc, const FontCacheEntry* font, LayoutState* state,
                                int32_t offset, int32_t length, Size32* out) {
    out->width = out->height = 0;
    const PoolMethods* m = doc->pool.methods;
    if (!m || !m->measure_run_font) return;
    if (state && font && font->font) {
        int32_t n;
        const char* text = Line_RunText(&doc->pool, offset, length, &n);
        if (Measure_TextExtentInFont(state->dc, font->font, text, n, out)) {
            state->font_pending = font->font;
            if (state->leading == -1) state->leading = font->metrics.tmExternalLeading;
            return;
        }
        state->font_pending = nullptr;  // the run's own font is selected instead
    } else {
        Line_SelectPendingFont(state);
    }
    m->measure_run_font(&doc->pool, font, state, offset, length, out);
}

// A run (and the character after it) in the font the context holds.
static int32_t Line_MeasureRun(Document* doc, const FontCacheEntry* font, LayoutState* state,
                               int32_t offset, int32_t n) {
    const PoolMethods* m = doc->pool.methods;
    if (!m || !m->measure_run) return 0;
    if (state && state->font_pending) {
        int32_t count;
        const char* text = Line_RunText(&doc->pool, offset, (int64_t)n + 1, &count);
        Size32 size;
        if (Measure_TextExtentInFont(state->dc, static_cast<HFONT>(state->font_pending), text,
                                     count, &size))
            return size.width;
    }
    Line_SelectPendingFont(state);
    return m->measure_run(&doc->pool, font, state, offset, n).width;
}

static int Line_IsWhite(const TextPool* pool, int64_t offset) {
    if (!pool->text || offset < 0 || offset >= pool->size) return 0;
    char c = pool->text[offset];
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t Text_NextBreak(TextPool* pool, int32_t from, int32_t end) {
    if (!pool || !pool->text || from < 0) return end;
    int32_t limit = end < pool->size ? end : pool->size;
    for (int32_t i = from; i < limit; ++i)
        if (pool->text[i] == ' ') return i + 1;
    return end;
}

int32_t Line_BaselineFor(const FontCacheEntry* font, const LayoutState* state) {
    if (!state) return 0;
    return font ? Line_Add(state->y, font->metrics.tmAscent) : state->line_bottom;
}

int32_t Element_InsertCopy(Document* doc, int32_t index) {
    if (!doc || !doc->elements || index < 0 || index >= doc->element_count) return -1;
    // Twice the capacity, else 20 more; the new slots are zeroed.
    if (!Mem_GrowArray(&doc->elements, &doc->element_capacity, doc->element_count, 20, 20)) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return -1;
    }
    int32_t copy = doc->element_count++;
    Element* e = doc->elements;
    e[copy] = e[index];
    e[copy].previous = index;
    e[index].next = copy;
    int32_t after = e[copy].next;
    if (after >= 0 && after < copy) e[after].previous = copy;
    // The formatter appends after the last Element; a split of it must not cut the chain.
    if (doc->last_element == index) doc->last_element = copy;
    return copy;
}

int Line_BreakText(Element* element, Document* doc, const FontCacheEntry* font, LayoutState* state,
                   int32_t x, int32_t index, int32_t elements_on_line, Size32* size) {
    if (!element || !doc || !state || !size) return 0;
    TextPool* pool = &doc->pool;
    int64_t available = (int64_t)state->right_margin - x;
    int32_t offset = element->text_offset;
    int32_t end = Line_Clamp((int64_t)offset + element->text_length);
    int32_t b = Text_NextBreak(pool, offset, end);
    if (b >= end) {
        // One word: alone it is placed however wide; after other content it moves down, unless
        // it continues the text before it with no blank between them.
        if (elements_on_line == 0) return 1;
        if (Line_IsWhite(pool, offset)) return 0;
        int32_t p = state->previous_element;
        if (p < 0 || p == index || p >= doc->element_count) return 0;
        const Element* prev = &doc->elements[p];
        if (prev->kind != ELE_TEXT || prev->text_length == 0) return 0;
        if (Line_IsWhite(pool, (int64_t)prev->text_offset + prev->text_length - 1)) return 0;
        return 1;
    }
    int32_t width = Line_MeasureRun(doc, font, state, offset, b - offset);
    if (width > available) {
        if (elements_on_line) return 0;
    } else {
        // The last word never joins: the whole run did not fit.
        for (;;) {
            int32_t next = Text_NextBreak(pool, b, end);
            if (next >= end) break;
            int32_t trial = Line_MeasureRun(doc, font, state, offset, next - offset);
            if (trial > available) break;
            b = next;
            width = trial;
        }
    }
    int32_t copy = Element_InsertCopy(doc, index);
    if (copy < 0) return 0;
    Element* first = &doc->elements[index];
    Element* rest = &doc->elements[copy];
    int32_t kept = b - offset;
    rest->text_offset = b;
    rest->text_length = (uint16_t)(first->text_length - kept);
    first->text_length = (uint16_t)kept;
    size->width = width;
    return 1;
}

// The line is done with the current Element as its last.
static void Line_End(LineWalk* walk) {
    if (!walk->table_mode) walk->done = 1;
}

// The line is done before the current Element, which starts the next line. Refused for the first
// Element of the line (a line always takes at least one Element) and in a table's walk; the
// caller then keeps the Element on this line.
static bool Line_EndBefore(LayoutState* state, LineWalk* walk) {
    if (walk->table_mode || walk->previous_index < 0) return false;
    state->line_last = walk->previous_index;
    walk->done = 1;
    return true;
}

static void Line_Place(Element* e, int32_t x, int32_t y, int32_t w, int32_t h) {
    e->left = x;
    e->right = Line_Add(x, w);
    e->top = y;
    e->bottom = Line_Add(y, h);
}

// Characters of a wrapping text measured first; more are measured only while they still fit.
enum { LINE_PROBE_CHARS = 256 };

static void Line_FormatText(Document* doc, LayoutState* state, const StyleSheet* sheet,
                            int32_t index, LineWalk* walk) {
    Element* e = &doc->elements[index];
    const FontCacheEntry* font = Font_ForElement(doc, e);
    e = &doc->elements[index];
    Size32 size;
    const bool wraps = Line_Wraps(sheet, e) != 0;
    const int32_t length = e->text_length;
    // A long text that wraps is measured only as far as the room on the line: a prefix wider
    // than the room says the whole cannot fit, so a paragraph costs what its lines cost.
    bool too_wide = false;
    int32_t measured = length;
    if (wraps && length > LINE_PROBE_CHARS) {
        int64_t room = (int64_t)state->right_margin - walk->x;
        for (int32_t n = LINE_PROBE_CHARS; n<length; n = n> length / 2 ? length : n * 2) {
            Line_MeasureRunFont(doc, font, state, e->text_offset, n, &size);
            if (size.width > room) {
                too_wide = true;
                measured = n;
                break;
            }
        }
    }
    if (!too_wide) Line_MeasureRunFont(doc, font, state, e->text_offset, length, &size);
    bool ends = false;
    if (wraps && (too_wide || (int64_t)walk->x + size.width > state->right_margin)) {
        int stays =
            Line_BreakText(e, doc, font, state, walk->x, index, walk->elements_on_line, &size);
        e = &doc->elements[index];  // the pool may have moved while it grew
        if (!stays && Line_EndBefore(state, walk)) return;
        // One word that stays whole on its line is as wide as all of it.
        if (measured < length && e->text_length == length)
            Line_MeasureRunFont(doc, font, state, e->text_offset, length, &size);
        ends = true;
    }
    Line_Place(e, walk->x, state->y, Line_Size(size.width), Line_Size(size.height));
    walk->x = e->right;
    // Without a font the text stands on the bottom of its box.
    e->baseline = font ? Line_BaselineFor(font, state) : e->bottom;
    if (e->bottom > state->line_bottom) state->line_bottom = e->bottom;
    if (state->baseline == -1) {
        state->baseline = e->baseline;
    } else if (state->baseline != e->baseline) {
        walk->needs_alignment = 1;
        if (e->baseline > state->baseline) state->baseline = e->baseline;
    }
    ++walk->elements_on_line;
    if (ends) Line_End(walk);
}

void Layout_ImageBoxSize(Document* doc, LayoutState* state, const Element* element, Size32* out) {
    if (!out) return;
    out->width = out->height = 0;
    if (!doc || !state || !element) return;
    const StyleSheet* sheet = Layout_Sheet(doc);
    const ImageEntry* image = element->image;
    if (image && image->width != 0) {
        out->width = Line_Size(Layout_Scale(sheet, image->width));
        out->height = Line_Size(Layout_Scale(sheet, image->height));
        return;
    }
    // No size yet: the box holds the ALT text inside a double border.
    Size32 text;
    Line_MeasureRunFont(doc, Font_DocumentDefault(doc), state, element->text_offset,
                        element->text_length, &text);
    int64_t border = 4 * (int64_t)Layout_Scale(sheet, element->border);
    out->width = Line_Size(text.width + border);
    out->height = Line_Size(text.height + border);
}

// The box of an image on the line: its size, with a border drawn around links and maps.
static Size32 Line_ImageSize(Document* doc, LayoutState* state, const StyleSheet* sheet,
                             const Element* e) {
    Size32 s;
    Layout_ImageBoxSize(doc, state, e, &s);
    if (e->flags & (ELF_LINK | ELF_USEMAP)) {
        int64_t border = 2 * (int64_t)Layout_Scale(sheet, e->border);
        s.width = Line_Size(s.width + border);
        s.height = Line_Size(s.height + border);
    }
    return s;
}

static void Line_FormatImage(Document* doc, LayoutState* state, const StyleSheet* sheet,
                             int32_t index, LineWalk* walk) {
    Element* e = &doc->elements[index];
    if (e->align == ALIGN_LEFT || e->align == ALIGN_RIGHT) {
        if (state->floats_on_line < INT16_MAX) ++state->floats_on_line;
        if (state->measuring && e->align == ALIGN_RIGHT && e->image) {
            Size32 s = Line_ImageSize(doc, state, sheet, e);
            Line_Place(e, walk->x, state->y, s.width, s.height);
        }
        if (index == state->line_first) Line_End(walk);
        return;
    }
    if ((e->align >= ALIGN_DOCK_LEFT && e->align <= ALIGN_DOCK_BOTTOM) || !e->image) return;
    Size32 s = Line_ImageSize(doc, state, sheet, e);
    if (walk->elements_on_line && (int64_t)walk->x + s.width > state->right_margin &&
        Line_Wraps(sheet, e) && Line_EndBefore(state, walk))
        return;
    Line_Place(e, walk->x, state->y, s.width, s.height);
    walk->x = e->right;
    if (e->bottom > state->line_bottom) state->line_bottom = e->bottom;
    walk->needs_alignment = 1;
    ++walk->elements_on_line;
}

static void Line_FormatControl(Document* doc, LayoutState* state, const StyleSheet* sheet,
                               int32_t index, LineWalk* walk, int32_t gap, uint8_t align) {
    Element* e = &doc->elements[index];
    RECT r = {0, 0, 0, 0};
    if (e->control && e->control->window && !GetWindowRect(e->control->window, &r))
        SetRectEmpty(&r);
    int32_t w = Line_Size(Layout_Scale(sheet, r.right - r.left));
    int32_t h = Line_Size(Layout_Scale(sheet, r.bottom - r.top));
    if (walk->elements_on_line && (int64_t)walk->x + w > state->right_margin &&
        Line_Wraps(sheet, e) && Line_EndBefore(state, walk))
        return;
    Line_Place(e, walk->x, state->y, w, h);
    e->align = align;
    walk->x = Line_Add(e->right, gap);
    if (e->bottom > state->line_bottom) state->line_bottom = e->bottom;
    walk->needs_alignment = 1;
    ++walk->elements_on_line;
}

static void Line_FormatRule(Document* doc, LayoutState* state, const StyleSheet* sheet,
                            int32_t index, LineWalk* walk) {
    Element* e = &doc->elements[index];
    int32_t size = (uint16_t)e->rule_size;
    int32_t unit = sheet->line_unit;
    e->top = state->y;
    e->bottom = state->line_bottom;
    int64_t height = (int64_t)e->bottom - e->top;
    if (height < unit || height < size) {
        state->line_bottom = Line_Add(state->y, size > unit ? size : unit);
        e->bottom = state->line_bottom;
    }
    e->left = walk->x;
    e->right = state->measuring ? Line_Add(walk->x, 1) : Line_Add(state->right_margin, -1);
    walk->x = e->right;
    ++walk->elements_on_line;
    Line_End(walk);
}

// The next stop of a grid of `unit` from the line's start; the pen stays without a unit.
static int32_t Line_NextStop(const LineWalk* walk, int32_t unit) {
    if (unit <= 0) return walk->x;
    int64_t steps = ((int64_t)walk->x - walk->start_x) / unit + 1;
    return Line_Add(walk->start_x, steps * unit);
}

static void Line_Indent(LayoutState* state, Element* e, int delta) {
    int32_t level = state->indent_level + delta;
    if (level < 0) level = 0;
    if (level > INT16_MAX) level = INT16_MAX;
    state->indent_level = (int16_t)level;
    e->list_level = state->indent_level;
}

static void Line_FormatElement(Document* doc, LayoutState* state, const StyleSheet* sheet,
                               int32_t index, LineWalk* walk) {
    Element* e = &doc->elements[index];
    switch (e->kind) {
        case ELE_END:
            walk->done = 1;  // also inside a table's walk
            break;
        case ELE_TEXT:
            Line_FormatText(doc, state, sheet, index, walk);
            break;
        case ELE_IMAGE:
        case ELE_IMAGE_INPUT:
            Line_FormatImage(doc, state, sheet, index, walk);
            break;
        case ELE_VSPACE: {
            if (walk->elements_on_line && Line_EndBefore(state, walk)) break;
            int64_t gap = (int64_t)e->line_count * sheet->line_unit - state->space_accumulated;
            if (gap > 0) {
                state->space_added = Line_Clamp(gap);
                state->line_bottom = Line_Add(state->y, gap);
            }
            Line_End(walk);
            break;
        }
        case ELE_HR:
            if (walk->elements_on_line && Line_EndBefore(state, walk)) break;
            Line_FormatRule(doc, state, sheet, index, walk);
            break;
        case ELE_BREAK:
            if (walk->elements_on_line) {
                Line_End(walk);
            } else if (!Line_Collapses(sheet, e)) {
                // An empty preformatted line keeps its height.
                state->line_bottom = Line_Add(state->line_bottom, sheet->line_unit);
                if (state->space_added < sheet->line_unit) state->space_added = sheet->line_unit;
                Line_End(walk);
            }
            break;
        case ELE_LIST_BEGIN:
        case ELE_INDENT_BEGIN:
            Line_Indent(state, e, 1);
            Line_End(walk);
            break;
        case ELE_LIST_END:
        case ELE_INDENT_END:
        case ELE_ITEM_END:
            Line_Indent(state, e, -1);
            Line_End(walk);
            break;
        case ELE_ITEM_BEGIN:
            walk->x = Line_NextStop(walk, sheet->indent_unit);
            Line_Indent(state, e, 1);
            break;
        case ELE_TAB:
            walk->x = Line_NextStop(walk, sheet->tab_unit);
            ++walk->elements_on_line;
            break;
        case ELE_TEXT_INPUT:
        case ELE_PASSWORD:
        case ELE_SELECT_DROPDOWN:
        case ELE_TEXTAREA:
            Line_FormatControl(doc, state, sheet, index, walk, sheet->control_gap, ALIGN_BOTTOM);
            break;
        case ELE_SELECT_LIST:
        case ELE_SELECT_MULTIPLE:
        case ELE_SUBMIT:
        case ELE_RESET:
            Line_FormatControl(doc, state, sheet, index, walk, sheet->control_gap, ALIGN_MIDDLE);
            break;
        case ELE_CHECKBOX:
        case ELE_RADIO:
            // The gap after boxes and buttons is 8 pixels at any resolution.
            Line_FormatControl(doc, state, sheet, index, walk, 8, ALIGN_MIDDLE);
            break;
        case ELE_CENTER_BEGIN:
            if (walk->elements_on_line && Line_EndBefore(state, walk)) break;
            if (!state->measuring) state->centering = 1;
            break;
        case ELE_CENTER_END:
            if (walk->elements_on_line && Line_EndBefore(state, walk)) break;
            state->centering = 0;
            break;
        case ELE_RIGHT_BEGIN:
            if (walk->elements_on_line && Line_EndBefore(state, walk)) break;
            if (!state->measuring) state->right_alignment = 1;
            break;
        case ELE_RIGHT_END:
            if (walk->elements_on_line && Line_EndBefore(state, walk)) break;
            state->right_alignment = 0;
            break;
        case ELE_CLEAR_LEFT:
        case ELE_CLEAR_RIGHT:
        case ELE_CLEAR_BOTH:
            state->pending_clear = (int16_t)(e->kind - ELE_CLEAR_LEFT + 1);
            Line_End(walk);
            break;
        case ELE_TABLE:
        case ELE_TABLE_END:
        case ELE_CELL:
        case ELE_CELL_END:
            Table_FormatElement(doc, state, index, walk);
            break;
        default:
            break;  // no box; the line goes on
    }
}

int Layout_FormatLines(Document* doc, LayoutState* state, int32_t start_x) {
    if (!state) return 0;
    state->line_bottom = state->y;
    state->line_last = state->line_first;
    state->baseline = -1;
    state->leading = -1;
    state->space_added = 0;
    LineWalk walk = {start_x, 0, 0, 0, -1, start_x, -1, 0};
    if (doc && doc->elements) {
        const StyleSheet* sheet = Layout_Sheet(doc);
        int32_t current = state->line_first;
        // A chain that runs in a circle still ends the line; a table walks its cells three times.
        int64_t steps = 4 * (int64_t)doc->element_count + 16;
        while (!walk.done && current >= 0 && current < doc->element_count && steps-- > 0) {
            state->previous_element = state->line_last;
            state->line_last = current;
            walk.next = doc->elements[current].next;
            Line_FormatElement(doc, state, sheet, current, &walk);
            walk.previous_index = current;
            current = walk.next;
        }
    }
    if (walk.elements_on_line != 0)
        state->space_accumulated = state->space_added;
    else
        state->space_accumulated = Line_Add(state->space_accumulated, state->space_added);
    return walk.needs_alignment;
}

// Calls fn for each Element from the line's first to its last along the next links.
template <typename Fn>
static void Line_ForEach(Document* doc, const LayoutState* state, Fn fn) {
    int32_t i = state->line_first;
    for (int64_t steps = (int64_t)doc->element_count;
         steps >= 0 && i >= 0 && i < doc->element_count; --steps) {
        fn(i, doc->elements[i]);
        if (i == state->line_last) break;
        i = doc->elements[i].next;
    }
}

// Images that the line formatter gave no box: floats (placed after the line), docked ones and
// those without an image.
static bool Line_IsUnplacedImage(const Element& e) {
    return (e.kind == ELE_IMAGE || e.kind == ELE_IMAGE_INPUT) &&
           (!e.image || (e.align >= ALIGN_LEFT && e.align <= ALIGN_DOCK_BOTTOM));
}

static bool Line_IsControl(int kind) {
    return (kind >= ELE_TEXT_INPUT && kind <= ELE_TEXTAREA) || kind == ELE_SELECT_MULTIPLE;
}

static bool Line_TakesWidth(const Element& e) {
    int k = e.kind;
    if (Line_IsUnplacedImage(e)) return false;
    return k == ELE_TEXT || k == ELE_IMAGE || k == ELE_HR || Line_IsControl(k) ||
           k == ELE_IMAGE_INPUT || k == 28 || k == ELE_TABLE;
}

void Line_AlignHorizontally(Document* doc, LayoutState* state, int mode) {
    if (!doc || !doc->elements || !state) return;
    int64_t left = INT64_MAX, right = INT64_MIN;
    Line_ForEach(doc, state, [&](int32_t, const Element& e) {
        if (!Line_TakesWidth(e)) return;
        if (e.left < left) left = e.left;
        if (e.right > right) right = e.right;
    });
    if (left > right) return;
    int64_t spare = ((int64_t)state->right_margin - state->left_margin) - (right - left);
    int64_t offset = mode == 1 ? spare / 2 : mode == 2 ? spare : 0;
    if (offset <= 0) return;
    int32_t dx = Line_Clamp(offset);
    Line_ForEach(doc, state, [&](int32_t i, Element& e) {
        if (!Line_TakesWidth(e) && e.kind != ELE_TABLE_END && e.kind != ELE_CELL &&
            e.kind != ELE_CELL_END)
            return;
        e.left = Line_Add(e.left, dx);
        e.right = Line_Add(e.right, dx);
        if (e.kind == ELE_TABLE) Table_ShiftColumns(doc, i, dx);
    });
}

static bool Line_AlignsVertically(const Element& e) {
    int k = e.kind;
    if (Line_IsUnplacedImage(e)) return false;
    return k == ELE_TEXT || k == ELE_IMAGE || Line_IsControl(k) || k == ELE_IMAGE_INPUT || k == 28;
}

static void Line_MoveDown(Element& e, int64_t d, bool baseline) {
    e.top = Line_Add(e.top, d);
    e.bottom = Line_Add(e.bottom, d);
    if (baseline) e.baseline = Line_Add(e.baseline, d);
}

int Line_AlignVertically(Document* doc, LayoutState* state) {
    if (!doc || !doc->elements || !state) return 0;
    const StyleSheet* sheet = Layout_Sheet(doc);
    // Baseline text first: it all moves onto the line's lowest baseline.
    int64_t highest = INT64_MAX, lowest = INT64_MIN, tallest = 0;
    bool on_baseline = false;
    Line_ForEach(doc, state, [&](int32_t, Element& e) {
        if (!Line_AlignsVertically(e)) return;
        if (e.align == 0) {
            int64_t d = state->baseline == -1 ? 0 : (int64_t)state->baseline - e.baseline;
            if (d != 0) Line_MoveDown(e, d, true);
            if (e.top < highest) highest = e.top;
            if (e.bottom > lowest) lowest = e.bottom;
            on_baseline = true;
        } else if (e.align < ALIGN_DOCK_LEFT || e.align > ALIGN_DOCK_BOTTOM) {
            int64_t h = (int64_t)e.bottom - e.top;
            if (h > tallest) tallest = h;
        }
    });
    if (!on_baseline) {
        highest = state->y;
        lowest = state->y + tallest;
    }
    // Then the others against the extent of that text.
    int64_t new_top = highest, new_bottom = lowest;
    Line_ForEach(doc, state, [&](int32_t, Element& e) {
        if (!Line_AlignsVertically(e)) return;
        int64_t extra = Line_IsControl(e.kind) ? sheet->control_gap : 0;
        int64_t d;
        switch (e.align) {
            case ALIGN_TOP:
                d = highest - e.top;
                Line_MoveDown(e, d, false);
                if (e.top < new_top) new_top = e.top;
                break;
            case ALIGN_MIDDLE:
                d = (highest + lowest - e.top - e.bottom) / 2;
                if (e.top + d - extra < new_top) new_top = e.top + d - extra;
                Line_MoveDown(e, d, false);
                break;
            case ALIGN_BOTTOM:
                d = lowest - e.bottom;
                if (e.top + d - extra < new_top) new_top = e.top + d - extra;
                Line_MoveDown(e, d, false);
                break;
            default:
                return;
        }
        if (e.bottom + extra > new_bottom) new_bottom = e.bottom + extra;
    });
    // Last the whole line, so that its highest point is at the line's top.
    int64_t d = (int64_t)state->y - new_top;
    if (d != 0)
        Line_ForEach(doc, state, [&](int32_t, Element& e) {
            if (Line_AlignsVertically(e)) Line_MoveDown(e, d, true);
        });
    state->line_bottom = Line_Clamp(new_bottom + d + state->space_added);
    return 0;
}
