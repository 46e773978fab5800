// The image viewer's window: its first size and place, scrolling, painting and its end.
#include <windows.h>

#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/html/scroll.h"
#include "browser/image/image.h"
#include "browser/image/viewer_internal.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {

// Runs a viewer window from creation to destruction, for an image that is already decoded.
// Viewer_OpenWindow ties the record to the window, makes the device bitmap, sizes the window and
// shows it. After that Viewer_WndProc looks the record up for each message and passes it to the
// handlers here. h_pos and v_pos link them: sizing clamps them, scrolling moves them and painting
// offsets the image by them. On an 8-bit display the colour table holds palette indices, so the
// display palette must be selected before the pixels are converted or drawn.
UINT ColorUse() { return App.display_depth == 8 ? DIB_PAL_COLORS : DIB_RGB_COLORS; }

// Needs v->window to be set. The bitmap stays null if creation fails; painting does not use it,
// but Viewer_Copy on an 8-bit display then reports an error.
void MakeDeviceBitmap(ImageViewer* v) {
    HDC dc = GetDC(v->window);
    if (!dc) return;
    HPALETTE old = (HPALETTE)GetCurrentObject(dc, OBJ_PAL);
    Palette_Select(dc);
    v->device_bitmap =
        CreateDIBitmap(dc, &v->header->bmiHeader, CBM_INIT, v->bits, v->header, ColorUse());
    SelectPalette(dc, old, FALSE);
    ReleaseDC(v->window, dc);
}

// The first place: beside the topmost browser frame, then moved and sized so that the window
// shows the whole image where the screen allows, and fills the screen where it does not.
void FitToScreen(ImageViewer* v) {
    HWND w = v->window;
    RECT outer, client;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    if (WindowContext* top = WinList_TopFrame()) {
        RECT frame;
        if (top->frame && GetWindowRect(top->frame, &frame)) {
            int dx = GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME);
            int dy = GetSystemMetrics(SM_CYSIZE) + GetSystemMetrics(SM_CYFRAME);
            SetWindowPos(w, nullptr, frame.left + dx, frame.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            GetWindowRect(w, &outer);
        }
    }
    // Set before the resizing below, so that the WM_SIZE messages it causes reach the scroll bars
    // through OnSize.
    v->sized = 1;
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Fits one axis into low..high, moving the start before cutting the length. In 0..1040, a
    // start of 700 with a need of 500 moves to 540 and keeps 500; a need of 1200 starts at 0 and
    // gets 1040.
    auto place = [](LONG* start, int need, int low, int high) {
        // Returns the window's length along this axis.
        if (*start + need > high) *start = high - need > low ? high - need : low;
        if (*start < low) *start = low;
        if (need <= high - low) return need;
        *start = low;
        return high - low;
    };
    // A narrower window may wrap its menu bar, so the frame is measured again after a move.
    for (int pass = 0; pass < 3; ++pass) {
        // Caption, menu bar, borders and both scroll bars.
        const int extra_w = (outer.right - outer.left) - (client.right - client.left);
        const int extra_h = (outer.bottom - outer.top) - (client.bottom - client.top);
        LONG x = outer.left, y = outer.top;
        int width = place(&x, v->width + extra_w, area.left, area.right);
        int height = place(&y, v->height + extra_h, area.top, area.bottom);
        // The first pass applies its result unconditionally. A later pass stops once the newly
        // measured frame gives the same rectangle, and three passes are the limit.
        if (pass > 0 && x == outer.left && y == outer.top && width == outer.right - outer.left &&
            height == outer.bottom - outer.top)
            break;
        SetWindowPos(w, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(w, &outer);
        GetClientRect(w, &client);
    }
}

// One direction of WM_SIZE: the bar is live only while the client is smaller than the image.
void SizeBar(HWND w, int bar, int32_t image, int32_t client, int32_t* position) {
    if (client < image) {
        // The limit is the hidden part: an image of 1000 in a client of 600 scrolls from 0 to 400.
        // When the window grows, a position of 450 is pulled back to 400, so no blank strip shows
        // past the image's edge.
        const int32_t limit = image - client;
        EnableScrollBar(w, bar, ESB_ENABLE_BOTH);
        Scroll_SetRange(w, bar, 0, limit, client, FALSE);
        if (*position > limit) *position = limit;
        SetScrollPos(w, bar, *position, TRUE);
    } else {
        *position = 0;
        // The range is 0 to 1 because Windows hides a standard bar whose ends are equal, and that
        // would change the client size. The bar stays visible but disabled.
        Scroll_SetRange(w, bar, 0, 1, 0, FALSE);
        SetScrollPos(w, bar, 0, TRUE);
        EnableScrollBar(w, bar, ESB_DISABLE_BOTH);
    }
}

void OnSize(ImageViewer* v) {
    if (!v->sized) return;
    RECT client;
    GetClientRect(v->window, &client);
    SizeBar(v->window, SB_HORZ, v->width, client.right, &v->h_pos);
    SizeBar(v->window, SB_VERT, v->height, client.bottom, &v->v_pos);
    InvalidateRect(v->window, nullptr, FALSE);
}

// Steps are fractions of the hidden part, not of the window: a limit of 400 gives lines of 80 and
// pages of 200. The minimum of 1 keeps small limits moving, as 3 / 5 is 0.
void OnScroll(ImageViewer* v, int bar, int code) {
    RECT client;
    GetClientRect(v->window, &client);
    const int32_t image = bar == SB_HORZ ? v->width : v->height;
    const int32_t shown = bar == SB_HORZ ? client.right : client.bottom;
    if (shown >= image) return;
    const int32_t limit = image - shown;
    int32_t* position = bar == SB_HORZ ? &v->h_pos : &v->v_pos;
    const int32_t line = limit / 5 > 0 ? limit / 5 : 1;
    const int32_t page = limit / 2 > 0 ? limit / 2 : 1;
    int32_t next = *position;
    switch (code) {
        case SB_LINEUP:
            next -= line;
            break;
        case SB_LINEDOWN:
            next += line;
            break;
        case SB_PAGEUP:
            next -= page;
            break;
        case SB_PAGEDOWN:
            next += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            // The 32-bit track position: the message's is only 16 bits.
            SCROLLINFO si = {};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            if (!GetScrollInfo(v->window, bar, &si)) return;
            next = si.nTrackPos;
            break;
        }
        default:
            return;
    }
    if (next < 0) next = 0;
    if (next > limit) next = limit;
    if (next == *position) return;
    *position = next;
    SetScrollPos(v->window, bar, next, TRUE);
    InvalidateRect(v->window, nullptr, FALSE);
    // Paints at once; WM_PAINT would otherwise wait behind the queued input while the thumb is
    // dragged.
    UpdateWindow(v->window);
}

void OnPaint(ImageViewer* v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(v->window, &ps);
    if (!dc) return;
    if (IsIconic(v->window)) {
        DefWindowProcA(v->window, WM_ICONERASEBKGND, (WPARAM)dc, 0);
        DrawIcon(dc, 0, 0, LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_NAVORA)));
    } else {
        HPALETTE old = (HPALETTE)GetCurrentObject(dc, OBJ_PAL);
        Palette_Select(dc);
        // The image's origin is shifted by the scroll position: with h_pos 120 and a width of 1000
        // the horizontal values are -120 and 880. ColorUse must agree with the kind of colour
        // table in v->header.
        Image_Draw(nullptr, dc, -v->h_pos, -v->v_pos, v->width - v->h_pos, v->height - v->v_pos, 0,
                   0, 0, v->width, v->height, v->bits, v->header, ColorUse(), SRCCOPY,
                   v->transparent);
        SelectPalette(dc, old, FALSE);
    }
    EndPaint(v->window, &ps);
}

// Keys are sent as scroll messages, so they share OnScroll's steps and clamping.
void OnKey(HWND w, WPARAM key) {
    switch (key) {
        case VK_PRIOR:
            SendMessageA(w, WM_VSCROLL, SB_PAGEUP, 0);
            break;
        case VK_NEXT:
            SendMessageA(w, WM_VSCROLL, SB_PAGEDOWN, 0);
            break;
        case VK_LEFT:
            SendMessageA(w, WM_HSCROLL, SB_LINEUP, 0);
            break;
        case VK_RIGHT:
            SendMessageA(w, WM_HSCROLL, SB_LINEDOWN, 0);
            break;
        case VK_UP:
            SendMessageA(w, WM_VSCROLL, SB_LINEUP, 0);
            break;
        case VK_DOWN:
            SendMessageA(w, WM_VSCROLL, SB_LINEDOWN, 0);
            break;
        default:
            break;
    }
}

}  // namespace

// The record pointer sits at offset 0 of the window's extra bytes. It is null until
// Viewer_OpenWindow stores it and again once WM_DESTROY clears it.
ImageViewer* Viewer_FromWindow(HWND window) {
    return window ? reinterpret_cast<ImageViewer*>(GetWindowLongPtrA(window, 0)) : nullptr;
}

int Viewer_OpenWindow(ImageViewer* v) {
    v->h_pos = v->v_pos = 0;
    HWND w = CreateWindowExA(0, Viewer_ClassName(), "",
                             WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT, 0, 1500,
                             1500, App.hidden_window, nullptr, App.instance, nullptr);
    if (!w) return 0;
    // Messages sent during CreateWindowExA find no record and get default handling. The steps
    // below need both the record and v->window.
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(v));
    v->window = w;
    v->context->frame = w;
    MakeDeviceBitmap(v);
    SetWindowTextA(w, URL_ShortForDisplay(v->url));
    FitToScreen(v);
    // Called directly because FitToScreen may leave the size unchanged, and then no WM_SIZE sets
    // up the bars.
    OnSize(v);
    ShowWindow(w, SW_SHOWNORMAL);
    return 1;
}

LRESULT CALLBACK Viewer_WndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    ImageViewer* v = Viewer_FromWindow(w);
    if (!v) return DefWindowProcA(w, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            OnSize(v);
            return 0;
        case WM_HSCROLL:
            OnScroll(v, SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            OnScroll(v, SB_VERT, LOWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            OnKey(w, wParam);
            return 0;
        case WM_PAINT:
            OnPaint(v);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, since OnPaint fills it itself before drawing the
            // icon.
            if (IsIconic(w)) return 1;
            break;
        case WM_CLOSE:
            // Closing a viewer leaves the browser windows as they are.
            DestroyWindow(w);
            return 0;
        case WM_DESTROY:
            // The slot is cleared before the record is freed, so later messages such as
            // WM_NCDESTROY cannot reach freed memory. Nothing may use v after Viewer_Free.
            SetWindowLongPtrA(w, 0, 0);
            v->window = nullptr;
            Viewer_Free(v);
            return 0;
        case WM_SETCURSOR:
            // A disabled window still gets WM_SETCURSOR, with the mouse message in the high word
            // of lParam. A click, unlike a plain move, therefore brings up the window it owns.
            if (!IsWindowEnabled(w) && HIWORD(lParam) != WM_MOUSEMOVE && HIWORD(lParam) != 0) {
                WinList_ActivateOwned(w);
                return TRUE;
            }
            break;
        case WM_ENABLE:
            if (wParam && !IsWindowEnabled(w)) WinList_ActivateOwned(w);
            return 0;
        case WM_QUERYDRAGICON:
            return (LRESULT)LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_NAVORA));
        case WM_INITMENU:
            WinList_FillWindowMenu(w, (HMENU)wParam);
            return 0;
        case WM_COMMAND:
            // The close command posts WM_CLOSE instead of destroying the window here, so the
            // record outlives this call.
            if (Viewer_OnCommand(v, LOWORD(wParam))) return 0;
            break;
        default:
            break;
    }
    return DefWindowProcA(w, message, wParam, lParam);
}
