// The document window's left button and hover: links, image maps and the drag selection.
#include "browser/shell/docwin_mouse.h"

#include <cstring>
#include <string>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/nav.h"
#include "browser/core/pool.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/html/hittest.h"
#include "browser/html/map.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/docwin.h"
#include "browser/shell/frame.h"
#include "browser/shell/prefs.h"
#include "browser/shell/progress.h"

// One press at a time: only one window can hold the mouse.
static struct {
    bool captured;  // a press is tracked
    bool down;      // the left button is down (drives the auto-scroll timer)
    bool dragging;  // the press has turned into a selection drag
    POINT press;
    UINT_PTR timer;
    POINT last;  // client point of the last move, also while not dragging
} s_mouse;

static HCURSOR LinkCursor() {
    static HCURSOR cursor = LoadCursorA(App.instance, MAKEINTRESOURCEA(IDC_LINK));
    return cursor;
}

static bool HasElements(const Document* d) { return d && d->elements && d->element_count > 0; }

void GDOC_OnLButtonDown(HWND doc, int x, int y) {
    WindowContext* w = Win_GetRecord(doc);
    if (Progress_GetLevel(w) > 2) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    SetCapture(doc);
    if (w) w->mouse_selection = 1;
    s_mouse.timer = SetTimer(doc, GDOC_AUTOSCROLL_TIMER, GDOC_AUTOSCROLL_MS, nullptr);
    s_mouse.captured = s_mouse.down = true;
    s_mouse.dragging = false;
    s_mouse.press = {x, y};
}

// ---- Hover

static void ShowArrow(WindowContext* w) {
    if (!w->mouse_flag) return;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    w->mouse_flag = 0;
}

static void ShowLink(WindowContext* w) {
    SetCursor(LinkCursor());
    w->mouse_flag = 1;
}

// The HREF as the status bar shows it (which cuts what it cannot hold).
static std::string Href(const Document* d, const Element& e) {
    const char* href = Pool_Pointer(&d->pool, e.link_offset);
    return href ? std::string(href, strnlen(href, e.link_length)) : std::string();
}

static void Hover(HWND doc, WindowContext* w, Document* d, int32_t x, int32_t y) {
    const int32_t before = d->element_under_mouse;
    int32_t from = d->first_visible;
    if (from < 0 || from >= d->element_count) from = 0;
    std::string text;
    bool stopped = false;
    // The scan ends below the point, so a hover costs what the view holds, not the page.
    const int32_t end = Hit_ScanEnd(d, y);
    int32_t steps = d->element_count;
    for (int32_t i = from; i >= 0 && i < d->element_count && steps-- > 0; i = d->elements[i].next) {
        if (i == end) break;
        const Element& e = d->elements[i];
        if (!Hit_InBox(e, x, y)) continue;
        if (e.flags & ELF_USEMAP) {
            d->element_under_mouse = i;
            if (!Hit_ImageLoaded(e)) {
                text = App_LoadString(IDS_LINK_IMAGE_MAP);
            } else {
                const POINT p = Hit_ImagePoint(e, x, y);
                const char* url = e.map ? Map_HitTest(e.map, p.x, p.y) : nullptr;
                if (url) {
                    ShowLink(w);
                    text = std::string(App_LoadString(IDS_LINK_PREFIX)) + url;
                } else {
                    ShowArrow(w);
                    text = App_LoadString(IDS_NO_LINK);
                }
            }
            stopped = true;
            break;
        }
        if (i == before) return;  // the same link: the status bar keeps its text
        d->element_under_mouse = i;
        if (e.flags & ELF_LINK) {
            ShowLink(w);
            text = std::string(App_LoadString(IDS_LINK_PREFIX)) + Href(d, e);
            stopped = true;
            break;
        }
    }
    if (stopped) {
        Status_SetText(w, text.c_str());
        return;
    }
    // Off every link: what the last one showed goes.
    if (before >= 0) {
        ShowArrow(w);
        if (GetCapture() == doc) ReleaseCapture();
        Status_SetText(w, "");
    }
    d->element_under_mouse = -1;
}

// ---- Dragging

static TextPosition HitText(HWND doc, Document* d, int32_t x, int32_t y, bool forward) {
    HDC dc = GetDC(doc);
    const TextPosition p = forward ? Hit_TextForward(d, dc, x, y) : Hit_TextBackward(d, dc, x, y);
    if (dc) ReleaseDC(doc, dc);
    return p;
}

// Clamps one coordinate into [low, high]; the step scrolls an eighth of the size that way.
static int Clamp(int value, LONG low, LONG high, int32_t* step) {
    const int32_t eighth = (high - low) / 8;
    *step = 0;
    if (value < low) {
        *step = -eighth;
        return low;
    }
    if (value > high) {
        *step = eighth;
        return high;
    }
    return value;
}

static void Drag(HWND doc, WindowContext* w, Document* d, int x, int y) {
    RECT client;
    GetClientRect(doc, &client);
    int32_t dx, dy;
    const int cx = Clamp(x, client.left, client.right, &dx);
    const int cy = Clamp(y, client.top, client.bottom, &dy);
    const int32_t px = (int32_t)((int64_t)cx + w->h_pos), py = (int32_t)((int64_t)cy + w->v_pos);
    const TextPosition anchor = d->selection_set
                                    ? TextPosition{d->sel_start_element, d->sel_start_offset}
                                    : TextPosition{d->sel_end_element, d->sel_end_offset};
    if (anchor.element < 0 || anchor.element >= d->element_count || !d->elements) return;
    const Element& a = d->elements[anchor.element];
    const bool before = (py >= a.top && py < a.bottom) ? cx < s_mouse.press.x : py < a.top;
    GDOC_SetSelection(w, anchor, HitText(doc, d, px, py, before), dx, dy);
}

void GDOC_OnMouseMove(HWND doc, int x, int y) {
    s_mouse.last = {x, y};
    WindowContext* w = Win_GetRecord(doc);
    Document* d = w ? w->current : nullptr;
    if (!d || !w->frame || GetActiveWindow() != w->frame || Progress_GetLevel(w) >= 3) return;
    if (s_mouse.down && !s_mouse.dragging) {
        const int64_t ox = x - s_mouse.press.x, oy = y - s_mouse.press.y;
        if (ox * ox + oy * oy <= 25) return;
        s_mouse.dragging = true;
        // Anchored where the button went down, not where the move first left the click's
        // reach: a drag from a word's first letter keeps that letter.
        const TextPosition p = HitText(doc, d, (int32_t)((int64_t)s_mouse.press.x + w->h_pos),
                                       (int32_t)((int64_t)s_mouse.press.y + w->v_pos), false);
        if (p.element >= 0) GDOC_SetSelection(w, p, p, 0, 0);
        return;
    }
    if (s_mouse.dragging) {
        Drag(doc, w, d, x, y);
        return;
    }
    if (!s_mouse.down && HasElements(d))
        Hover(doc, w, d, (int32_t)((int64_t)x + w->h_pos), (int32_t)((int64_t)y + w->v_pos));
}

void GDOC_OnTimer(HWND doc, UINT_PTR id) {
    if (id != GDOC_AUTOSCROLL_TIMER) return;
    if (!s_mouse.down) {
        KillTimer(doc, id);
        return;
    }
    RECT client;
    GetClientRect(doc, &client);
    const POINT p = s_mouse.last;
    // Held outside the window, the view keeps scrolling though the mouse does not move.
    if (p.x < client.left || p.x > client.right || p.y < client.top || p.y > client.bottom)
        GDOC_OnMouseMove(doc, p.x, p.y);
}

// ---- Release

static bool EndPress(HWND doc, WindowContext* w) {
    if (!s_mouse.captured) return false;
    if (GetCapture() == doc) ReleaseCapture();
    if (w) w->mouse_selection = 0;
    KillTimer(doc, GDOC_AUTOSCROLL_TIMER);
    s_mouse.down = s_mouse.captured = false;
    return true;
}

void GDOC_OnCancelMode(HWND doc) {
    if (EndPress(doc, Win_GetRecord(doc))) s_mouse.dragging = false;
}

static void ReportTooLong(WindowContext* w) { Err_Report(w, IDS_LINK_TOO_LONG, nullptr, nullptr); }

// Builds the URL the click on element i at (x, y) leads to; false when it leads nowhere.
static bool ClickURL(WindowContext* w, const Element& e, int32_t x, int32_t y, char* url,
                     size_t size) {
    const Document* d = w->current;
    if (!Hit_LinkURL(d, e, url, size)) {
        ReportTooLong(w);
        return false;
    }
    if (!(e.flags & (ELF_USEMAP | ELF_ISMAP))) return true;
    if (!Hit_ImageLoaded(e)) {
        Err_Report(w, IDS_LOAD_MAP_IMAGE, nullptr, nullptr);
        return false;
    }
    const POINT p = Hit_ImagePoint(e, x, y);
    if (e.flags & ELF_USEMAP) {
        const char* area = e.map ? Map_HitTest(e.map, p.x, p.y) : nullptr;
        if (!area) return false;
        if (strlen(area) >= size) {
            ReportTooLong(w);
            return false;
        }
        strcpy(url, area);
        return true;
    }
    if (!Hit_AppendPoint(url, size, p.x, p.y)) {
        ReportTooLong(w);
        return false;
    }
    return true;
}

static void Follow(WindowContext* w, int32_t i, int32_t x, int32_t y, WPARAM keys) {
    Document* d = w->current;
    const Element& e = d->elements[i];
    if (e.kind == ELE_IMAGE_INPUT) {
        const POINT point = {x, y};
        Form_Submit(w, i, &point);
        return;
    }
    char url[NAV_URL_MAX + 1];
    if (!ClickURL(w, e, x, y, url, sizeof url)) return;
    // The load may leave the Document; the referrer is the window's own copy meanwhile.
    char referrer[NAV_URL_MAX + 1];
    lstrcpynA(referrer, d->url ? d->url : "", sizeof referrer);
    if (w->present_request) w->present_request->referrer = referrer;
    if (!Prefs.kiosk && (keys & MK_SHIFT)) {
        if (Hit_ResolveFragment(d, url, sizeof url))
            GDOC_OpenURLInNewWindow(url, referrer);
        else
            ReportTooLong(w);
    } else if (!Prefs.kiosk && (keys & MK_CONTROL)) {
        Nav_DownloadURL(w, url, referrer);
    } else {
        Nav_LoadURL(w, url, 1, 0, 0, 0, nullptr, referrer);
    }
    if (w->present_request) w->present_request->referrer = nullptr;
}

void GDOC_OnLButtonUp(HWND doc, int x, int y, WPARAM keys) {
    WindowContext* w = Win_GetRecord(doc);
    if (!EndPress(doc, w)) return;
    if (Progress_GetLevel(w) > 2) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (w) w->mouse_flag = 0;
    const bool dragged = s_mouse.dragging;
    s_mouse.dragging = false;
    if (dragged || !w || !HasElements(w->current)) return;
    if (w->frame) SetFocus(w->frame);
    const int32_t px = (int32_t)((int64_t)x + w->h_pos), py = (int32_t)((int64_t)y + w->v_pos);
    const int32_t i = Hit_Clickable(w->current, px, py);
    if (i < 0)
        GDOC_ClearSelection(w);
    else
        Follow(w, i, px, py, keys);
}
