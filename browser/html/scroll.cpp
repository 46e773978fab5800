// Scroll limits, the vertical scale and the document window's scroll bars.
#include "browser/html/scroll.h"

#include <cmath>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/style.h"
#include "browser/services.h"

// The one test of the Windows version recorded at start-up: from 4 on, scroll bars take a page
// and their range is the document, not the largest position.
static bool Scroll_BarsHavePages() { return App.windows_major >= 4; }

uint32_t Color_PaletteRGB(int red, int green, int blue) {
    return 0x02000000u + (uint32_t)(blue & 0xFF) * 65536u + (uint32_t)(green & 0xFF) * 256u +
           (uint32_t)(red & 0xFF);
}

void Scroll_GetViewExtent(WindowContext* window, Rect32* out) {
    *out = Rect32{0, 0, 0, 0};
    RECT r;
    if (!window || !window->doc_window || !GetWindowRect(window->doc_window, &r)) return;
    out->right = (r.right - r.left) - GetSystemMetrics(SM_CXHSCROLL);
    out->bottom = r.bottom - r.top;
}

void Scroll_SetRange(HWND window, int bar, int32_t minimum, int32_t maximum, int32_t page,
                     int redraw) {
    if (!window) return;
    if (!Scroll_BarsHavePages()) {
        SetScrollRange(window, bar, minimum, maximum, redraw ? TRUE : FALSE);
        return;
    }
    // A bar with a page stops at max - page + 1; widen the range so it still reaches maximum.
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = minimum;
    si.nMax = page > 0 ? maximum + page - 1 : maximum;
    si.nPage = page > 0 ? (UINT)page : 0;
    SetScrollInfo(window, bar, &si, redraw ? TRUE : FALSE);
}

// Sets the limits and the scale from the laid-out size and clamps the window's positions.
static void Scroll_SetLimits(WindowContext* window, Document* d) {
    const int32_t margin = d->style ? d->style->top_margin : 0;
    const int32_t view_height = d->layout_bottom - d->layout_top;
    d->v_limit = d->height - view_height + margin;
    if (d->v_limit < 0) d->v_limit = 0;
    int32_t range = d->v_limit;
    if (Scroll_BarsHavePages()) range = d->height > 0 ? d->height + margin : 0;
    d->v_scale = (int32_t)std::ceil((double)range / (double)SCROLL_BAR_MAX);
    if (d->v_scale < 1) d->v_scale = 1;
    if (window->v_pos > d->v_limit) window->v_pos = d->v_limit;

    const int32_t view_width = d->layout_right - d->layout_left;
    d->h_limit = d->width - view_width;
    if (d->h_limit < 0) d->h_limit = 0;
    if (window->h_pos > d->h_limit) window->h_pos = d->h_limit;
}

// Under an X server a bar costs far more to draw than a layout pass of a few blocks takes, so
// the bars of an arriving page are drawn at a bounded rate.
static uint32_t s_barInterval = SCROLL_BAR_INTERVAL;
enum { SCROLL_BAR_TIMER = 0x5CB0 };

void Scroll_SetBarInterval(uint32_t ms) { s_barInterval = ms; }

// Sets both bars' ranges and positions from the current Document's limits and scale.
static void Scroll_DrawBars(WindowContext* window) {
    Document* d = window->current;
    if (window->bars_pending && window->doc_window) KillTimer(window->doc_window, SCROLL_BAR_TIMER);
    window->bars_pending = 0;
    window->bars_drawn_at = GetTickCount();
    if (!d || !window->doc_window) return;
    const int32_t view_height = d->layout_bottom - d->layout_top;
    Scroll_SetRange(window->doc_window, SB_VERT, 0, d->v_limit / d->v_scale,
                    view_height / d->v_scale, 0);
    SetScrollPos(window->doc_window, SB_VERT, window->v_pos / d->v_scale, TRUE);
    Scroll_SetRange(window->doc_window, SB_HORZ, 0, d->h_limit, d->layout_right - d->layout_left,
                    0);
    SetScrollPos(window->doc_window, SB_HORZ, window->h_pos, TRUE);
}

void Scroll_UpdateBars(WindowContext* window) {
    if (!window || !window->current) return;
    Scroll_SetLimits(window, window->current);
    Scroll_DrawBars(window);
    GDOC_PositionFormControls(window);
}

// The window whose bars wait: a context of the window list (a closed window's timer finds
// none and ends).
static void CALLBACK Scroll_BarTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    for (WindowContext* w = App.window_list; w; w = w->next) {
        if (w->doc_window == hwnd) {
            Scroll_FlushBars(w);
            return;
        }
    }
}

void Scroll_UpdateBarsThrottled(WindowContext* window) {
    if (!window || !window->current) return;
    Scroll_SetLimits(window, window->current);
    const uint32_t since = GetTickCount() - window->bars_drawn_at;
    if (!window->doc_window || since >= s_barInterval) {
        Scroll_DrawBars(window);
    } else if (!window->bars_pending) {
        window->bars_pending = 1;
        SetTimer(window->doc_window, SCROLL_BAR_TIMER, s_barInterval - since, Scroll_BarTimer);
    }
    GDOC_PositionFormControls(window);
}

void Scroll_FlushBars(WindowContext* window) {
    if (window && window->bars_pending) Scroll_DrawBars(window);
}

int Scroll_ToElement(WindowContext* window, int32_t element) {
    if (!window) return 0;
    Document* d = window->current;
    int result = 0;
    // An index that names no Element leaves the view where it is.
    const bool known =
        d && (element == 0 || (element > 0 && element < d->element_count && d->elements));
    if (known && d->v_limit != 0) {
        Scroll_FlushBars(window);  // the position goes onto a bar with the current range
        int32_t target = element == 0 ? 0 : d->elements[element].top;
        result = 1;
        if (target > d->v_limit) {
            target = d->v_limit;
            result = 0;
        }
        if (target < 0) target = 0;
        if (target != window->v_pos || window->h_pos != 0) {
            window->v_pos = target;
            window->h_pos = 0;
            if (window->doc_window) {
                const int32_t scale = d->v_scale > 0 ? d->v_scale : 1;
                SetScrollPos(window->doc_window, SB_VERT, target / scale, TRUE);
                SetScrollPos(window->doc_window, SB_HORZ, 0, TRUE);
            }
            GDOC_PositionFormControls(window);
        }
    }
    Scroll_RedrawView(window);
    return result;
}

void Scroll_RedrawView(WindowContext* window) {
    if (!window) return;
    // A null window would invalidate every window of the desktop.
    if (window->doc_window) InvalidateRect(window->doc_window, nullptr, TRUE);
    Scroll_DocChanged(window);
}

void Scroll_DocChanged(WindowContext* window) {
    if (!window) return;
    TBar_NotifyDocChanged(window);
    Frame_RefreshCursor(window);
}

void Scroll_InvalidateRect(WindowContext* window, const Rect32* rect) {
    if (!window || !window->doc_window || !rect) return;
    RECT r = {rect->left, rect->top, rect->right, rect->bottom};
    InvalidateRect(window->doc_window, &r, TRUE);
}
