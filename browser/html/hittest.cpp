// Hit tests for the document window's mouse handling.
#include "browser/html/hittest.h"

#include <cstdio>
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/measure.h"
#include "browser/core/pool.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/layout.h"
#include "browser/image/image.h"
#include "platform/gdi/gdi.h"

// With half-open edges, two boxes that touch at x 50 never both claim that column: it belongs to
// the right one. A box of zero width or height holds no point.
bool Hit_InBox(const Element& e, int32_t x, int32_t y) {
    return x >= e.left && x < e.right && y >= e.top && y < e.bottom;
}

int32_t Hit_Find(const Document* d, int32_t from, int32_t x, int32_t y,
                 bool (*accept)(const Element&)) {
    int32_t steps = d ? d->element_count : 0;
    for (int32_t i = from; Doc_ElementAt(d, i) && steps-- > 0; i = d->elements[i].next) {
        const Element& e = d->elements[i];
        if (Hit_InBox(e, x, y) && (!accept || accept(e))) return i;
    }
    return -1;
}

int32_t Hit_ScanEnd(const Document* d, int32_t y) {
    // An unusable line table answers -1, the same as no line below, so a caller scans to the end
    // of the chain and misses nothing.
    if (!d || !d->lines || d->line_count <= 0 || d->line_count > d->line_capacity) return -1;
    int32_t low = 0, high = d->line_count;  // the first line with top > y lies in [low, high]
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (d->lines[mid].top > y)
            high = mid;
        else
            low = mid + 1;
    }
    return low < d->line_count ? d->lines[low].first_element : -1;
}

static bool Hit_IsClickable(const Element& e) { return (e.flags & ELF_CLICKABLE) != 0; }

// Tables and cells are refused so that the search goes on to the content inside their boxes.
static bool Hit_IsPopupTarget(const Element& e) {
    return e.kind != ELE_TABLE && e.kind != ELE_CELL;
}

int32_t Hit_Clickable(const Document* d, int32_t x, int32_t y) {
    return Hit_Find(d, 0, x, y, Hit_IsClickable);
}

int32_t Hit_PopupElement(const Document* d, int32_t x, int32_t y) {
    return Hit_Find(d, 0, x, y, Hit_IsPopupTarget);
}

POINT Hit_ImagePoint(const Element& e, int32_t x, int32_t y) {
    POINT p;
    // The result is negative when the point is on the left or top border: x 10, left 10 and border
    // 2 give -2.
    p.x = (LONG)((int64_t)x - e.left - e.border);
    p.y = (LONG)((int64_t)y - e.top - e.border);
    return p;
}

bool Hit_ImageLoaded(const Element& e) {
    return e.image && !(e.image->flags & (IMG_FAILED | IMG_NOT_LOADED));
}

// ---- Characters

// The largest n whose first n characters are not wider than `distance`.
static int32_t Hit_MeasuredOffset(Document* d, Element* e, HDC dc, int32_t distance, bool forward) {
    const int32_t length = e->text_length;
    const char* text = Pool_Pointer(&d->pool, e->text_offset);
    if (!text || length <= 0) return 0;
    FontCacheEntry* font = Font_ForElement(d, e);
    GdiSelection selected(dc, font ? font->font : nullptr);
    Size32 size;
    // Whole prefixes are measured, not single characters added up. With prefix widths 5, 10, 15
    // and distance 12, both directions answer 2: forward stops at the first prefix that is too
    // wide, backward at the longest that fits.
    if (forward) {
        for (int32_t n = 1; n <= length; ++n) {
            Util_MeasureText(dc, text, n, &size);
            if (size.width > distance) return n - 1;
        }
        return length;
    }
    for (int32_t n = length; n > 0; --n) {
        Util_MeasureText(dc, text, n, &size);
        if (size.width <= distance) return n;
    }
    return 0;
}

// A position is the boundary before a character, and a selection's end is not selected (as
// the painter and the plain-text writer take it): the end of a run is its length.
static int32_t Hit_RunEnd(const Element& e) { return e.text_length; }

static TextPosition Hit_Text(Document* d, HDC dc, int32_t x, int32_t y, bool forward) {
    TextPosition none = {-1, 0};
    int32_t previous = -1, last = -1;
    int32_t steps = d ? d->element_count : 0;
    for (int32_t i = 0; Doc_ElementAt(d, i) && steps-- > 0; i = d->elements[i].next) {
        Element* e = &d->elements[i];
        if (e->kind != ELE_TEXT) continue;
        last = i;
        if (e->bottom >= y) {
            // The point is in a gap before this run. Forward takes the run's start; backward takes
            // the end of the run before, or this run's start when there is none before.
            if (y < e->top || x < e->left) {
                if (forward || previous < 0) return {i, 0};
                return {previous, Hit_RunEnd(d->elements[previous])};
            }
            if (x < e->right)
                return {i, Hit_MeasuredOffset(d, e, dc, (int32_t)((int64_t)x - e->left), forward)};
        }
        // A point right of this run falls through to here. When the next run is on a lower line,
        // backward then returns to this run's end.
        previous = i;
    }
    if (last < 0) return none;
    return {last, forward ? 0 : Hit_RunEnd(d->elements[last])};
}

TextPosition Hit_TextForward(Document* d, HDC dc, int32_t x, int32_t y) {
    return Hit_Text(d, dc, x, y, true);
}

TextPosition Hit_TextBackward(Document* d, HDC dc, int32_t x, int32_t y) {
    return Hit_Text(d, dc, x, y, false);
}

int Hit_Compare(const Document* d, TextPosition a, TextPosition b) {
    if (a.element == b.element) return a.offset < b.offset ? -1 : a.offset > b.offset ? 1 : 0;
    int32_t steps = d ? d->element_count : 0;
    // The chain is walked because its links define the order; whichever of the two elements is met
    // first comes first. Offsets matter only within one element.
    for (int32_t i = 0; Doc_ElementAt(d, i) && steps-- > 0; i = d->elements[i].next) {
        if (i == a.element) return -1;
        if (i == b.element) return 1;
    }
    // Neither is in the chain: their indices, which follow the chain's order as it is built.
    return a.element < b.element ? -1 : 1;
}

// ---- Link URLs

int Hit_LinkURL(const Document* d, const Element& e, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = 0;
    const char* href = d ? Pool_Pointer(&d->pool, e.link_offset) : nullptr;
    if (!href) return 1;
    // The run may end early at a zero byte; strnlen stops there as the copy does.
    const size_t length = strnlen(href, e.link_length);
    if (length >= size) return 0;
    memcpy(out, href, length);
    out[length] = 0;
    return 1;
}

int Hit_AppendPoint(char* url, size_t size, int32_t x, int32_t y) {
    if (!url || size == 0) return 0;
    const size_t used = strnlen(url, size);
    char tail[32];
    const int n = snprintf(tail, sizeof tail, "?%d,%d", (int)x, (int)y);
    // The first test keeps size - used from wrapping. The URL "/m" and the tail "?3,4" need 2 + 4
    // + 1 = 7 bytes: at size 6, 4 >= 4 fails, and at size 7 it fits.
    if (used >= size || n < 0 || (size_t)n >= size - used) {
        url[0] = 0;
        return 0;
    }
    memcpy(url + used, tail, (size_t)n + 1);
    return 1;
}

int Hit_ResolveFragment(const Document* d, char* url, size_t size) {
    if (!url || size == 0 || url[0] != '#' || !d || !d->url) return 1;
    const size_t base = strlen(d->url), tail = strnlen(url, size);
    if (tail >= size || base >= size - tail) {
        url[0] = 0;
        return 0;
    }
    // The fragment moves up with its zero before the base is written, since the base would
    // overwrite it. The ranges may overlap, hence memmove. A base of 5 and a fragment of 4 need 10
    // bytes.
    memmove(url + base, url, tail + 1);
    memcpy(url, d->url, base);
    return 1;
}
