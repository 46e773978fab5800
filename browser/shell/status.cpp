// The status bar "%s_BHBar": a text field and a percentage gauge along the bottom of a frame.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "browser/core/err.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"
#include "browser/shell/progress.h"
#include "platform/gdi/gdi.h"

// Draws a bar with a sunken text field and a sunken gauge, whose contents live in the frame's
// WindowContext. BHBar_CreateFont comes first, because it sets the bar height that BHBar_Create
// uses; the class must be registered before creation too. Status_SetText and BHBar_DrawGauge store
// the new state and draw it directly, and WM_PAINT redraws from the same stored state. The font
// and its measures are shared by every bar.
static HFONT s_font;
static int s_textHeight;
static int s_averageWidth;
static char s_className[64];

// Refills s_className on each call; the error reports below read that buffer after a call has
// filled it.
static const char* ClassName() {
    snprintf(s_className, sizeof s_className, "%s_BHBar", App.short_name ? App.short_name : "");
    return s_className;
}

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

static int Border() { return App.border > 0 ? App.border : GetSystemMetrics(SM_CYBORDER); }

// Reads the pointer from the window's first extra bytes. BHBar_Create applies it to the frame as
// well, so a frame must keep its context in the same place.
static WindowContext* Context(HWND bar) {
    return reinterpret_cast<WindowContext*>(GetWindowLongPtrA(bar, 0));
}

HFONT BHBar_GetFont() { return s_font; }
int BHBar_TextHeight() { return s_textHeight; }
int BHBar_AverageWidth() { return s_averageWidth; }

void BHBar_DeleteFont() { Gdi_Delete(s_font); }

int BHBar_CreateFont() {
    HDC screen = GetDC(nullptr);
    const int points = App.small_screen ? -6 : -8;
    // A negative height asks for a character height without internal leading: 8 points at 96 dots
    // per inch give -8 * 96 / 72 = -10.
    const int height = points * GetDeviceCaps(screen, LOGPIXELSY) / 72;
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                             VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    if (!font) {
        ReleaseDC(nullptr, screen);
        char text[256];
        snprintf(text, sizeof text, App_LoadString(IDS_CANNOT_CREATE_FONT), height,
                 "MS Sans Serif");
        App_ReportError(nullptr, ERR_TEXT, text, nullptr);
        return 0;
    }
    // The former font is deleted only once the new one exists, so a failure leaves the old font in
    // use.
    BHBar_DeleteFont();
    s_font = font;
    TEXTMETRICA tm = {};
    {
        // The inner scope ends the selection before the screen DC is released.
        GdiSelection measured(screen, font);
        GetTextMetricsA(screen, &tm);
    }
    ReleaseDC(nullptr, screen);
    s_textHeight = tm.tmHeight + tm.tmExternalLeading;
    s_averageWidth = tm.tmAveCharWidth;
    // Layout leaves 5 borders above the fields and 4 below, so their inner height is exactly the
    // text height: with border 1 and text height 13 the bar is 22 high and the fields run from 5
    // to 18.
    App.status_bar_height = (int16_t)(9 * Border() + s_textHeight);
    App_AddCleanup(BHBar_DeleteFont);
    return 1;
}

int BHBar_RegisterClass() {
    WNDCLASSA wc = {};
    // The fields are placed from the right and bottom edges, so a change of size must repaint the
    // whole bar.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = BHBar_WndProc;
    wc.cbWndExtra = sizeof(WindowContext*);
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = ClassName();
    // A class that is already registered counts as success, so a repeated call does no harm.
    if (RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return 1;
    App_ReportError(nullptr, IDS_CANNOT_REGISTER_CLASS, s_className, nullptr);
    return 0;
}

static BHBar_CreateHook s_createHook;

// Returns the former hook so that the caller can put it back; null restores the built-in creation.
BHBar_CreateHook BHBar_SetCreateHook(BHBar_CreateHook hook) {
    BHBar_CreateHook before = s_createHook;
    s_createHook = hook;
    return before;
}

int BHBar_Create(HWND frame) {
    if (s_createHook) return s_createHook(frame);
    WindowContext* w = frame ? Context(frame) : nullptr;
    RECT client = {};
    GetClientRect(frame, &client);
    // The context travels as the creation parameter, and WM_CREATE stores it and lays out the
    // fields before the bar is shown.
    HWND bar = CreateWindowA(ClassName(), "", WS_CHILD, 0, client.bottom - App.status_bar_height,
                             client.right, App.status_bar_height, frame,
                             (HMENU)(INT_PTR)ID_STATUSBAR, Instance(), w);
    if (!bar) {
        App_ReportError(w, IDS_CANNOT_CREATE_WINDOW, s_className, nullptr);
        return 0;
    }
    if (w) w->status_bar = bar;
    ShowWindow(bar, SW_SHOW);
    return 1;
}

// The inner rectangles of the two fields for a client area of width x height; each field's
// outer rectangle is one border further out.
static void Layout(WindowContext* w, int width, int height) {
    const int b = Border();
    const int gauge = App.small_screen ? 50 : 100;
    RECT& g = w->status_gauge_rect;
    // With border 1, width 640 and a large screen, the gauge runs from 535 to 635 and the text
    // from 5 to 529.
    g.right = width - 5 * b;
    g.left = g.right - gauge;
    g.top = 5 * b;
    g.bottom = height - 4 * b;
    RECT& t = w->status_text_rect;
    t.right = g.left - 6 * b;
    t.left = 5 * b;
    // On a narrow bar the text field keeps 40 borders and runs off the left edge rather than
    // turning inside out: at width 120 and border 1 it spans -31 to 9.
    if (t.right - t.left < 40 * b) t.left = t.right - 40 * b;
    t.top = g.top;
    t.bottom = g.bottom;
}

// The right and bottom edges are exclusive. System colour brushes belong to the system and must
// not be deleted.
static void Fill(HDC dc, int left, int top, int right, int bottom, int color) {
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(color));
}

static void TextOn(HDC dc, WindowContext* w) {
    const char* text = w->status_text;
    // The status text wins; the progress text shows only while the status text is empty.
    if (!text[0]) text = w->progress && w->progress->text ? w->progress->text : "";
    GdiSelection bar_font(dc, s_font);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const RECT& r = w->status_text_rect;
    // ETO_OPAQUE fills the whole rectangle, so a shorter or empty text also wipes out the one
    // before it.
    ExtTextOutA(dc, r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, text, (UINT)strlen(text), nullptr);
}

static void GaugeOn(HDC dc, WindowContext* w, int32_t p) {
    const RECT& r = w->status_gauge_rect;
    // Whole pixels, rounded down: 45 percent of a 50-pixel gauge is 22.
    const int bar = (int)(p * (r.right - r.left) / 100);
    if (bar > 0) Fill(dc, r.left, r.top, r.left + bar, r.bottom, COLOR_WINDOWTEXT);
    // Only a falling value needs erasing. In WM_PAINT both values are equal, and the class brush
    // has already cleared the background.
    if (p < w->last_gauge_percent)
        Fill(dc, r.left + (bar > 0 ? bar : 0), r.top, r.right, r.bottom, COLOR_BTNFACE);
}

void BHBar_DrawText(WindowContext* w) {
    if (!w || !w->status_bar) return;
    if (HDC dc = GetDC(w->status_bar)) {
        TextOn(dc, w);
        ReleaseDC(w->status_bar, dc);
    }
}

void BHBar_DrawGauge(WindowContext* w, int32_t p) {
    if (!w) return;
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    if (w->status_bar) {
        if (HDC dc = GetDC(w->status_bar)) {
            GaugeOn(dc, w, p);
            ReleaseDC(w->status_bar, dc);
        }
    }
    // Stored after drawing, because GaugeOn compares the new value with the old one.
    w->last_gauge_percent = p;
}

// The rectangle is a copy, so inflating it leaves the field's own one alone. The light edges are
// drawn last and win the two shared corners.
static void SunkenFrame(HDC dc, RECT inner, int b) {
    InflateRect(&inner, b, b);
    Fill(dc, inner.left, inner.top, inner.right, inner.top + b, COLOR_BTNSHADOW);
    Fill(dc, inner.left, inner.top, inner.left + b, inner.bottom, COLOR_BTNSHADOW);
    Fill(dc, inner.right - b, inner.top, inner.right, inner.bottom, COLOR_BTNHIGHLIGHT);
    Fill(dc, inner.left, inner.bottom - b, inner.right, inner.bottom, COLOR_BTNHIGHLIGHT);
}

static void Paint(HWND bar, WindowContext* w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT c;
    GetClientRect(bar, &c);
    const int b = Border();
    Fill(dc, 0, 0, c.right, b, COLOR_WINDOWTEXT);
    Fill(dc, 0, b, c.right, 2 * b, COLOR_BTNHIGHLIGHT);
    Fill(dc, 0, c.bottom - b, c.right, c.bottom, COLOR_BTNSHADOW);
    if (w) {
        TextOn(dc, w);
        SunkenFrame(dc, w->status_text_rect, b);
        SunkenFrame(dc, w->status_gauge_rect, b);
        GaugeOn(dc, w, w->last_gauge_percent);
    }
    EndPaint(bar, &ps);
}

LRESULT CALLBACK BHBar_WndProc(HWND bar, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            WindowContext* w = static_cast<WindowContext*>(cs->lpCreateParams);
            // Messages that arrive before this, such as WM_NCCREATE, find a null context, hence
            // the null tests in the other cases.
            SetWindowLongPtrA(bar, 0, (LONG_PTR)w);
            if (w) {
                w->status_bar = bar;
                Layout(w, cs->cx, cs->cy);
                w->last_gauge_percent = 0;
            }
            return 0;
        }
        case WM_SIZE:
            if (WindowContext* w = Context(bar)) Layout(w, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_PAINT:
            Paint(bar, Context(bar));
            return 0;
        case WM_GETTEXT:  // the text the bar shows, as a status bar answers
            if (WindowContext* w = Context(bar)) {
                if (wParam == 0 || !lParam) return 0;
                // The count in wParam includes the final zero, while the answer is the length
                // actually copied without it.
                lstrcpynA(reinterpret_cast<char*>(lParam), w->status_text, (int)wParam);
                return lstrlenA(reinterpret_cast<char*>(lParam));
            }
            break;
        case WM_GETTEXTLENGTH:
            if (WindowContext* w = Context(bar)) return lstrlenA(w->status_text);
            break;
        case WM_NCDESTROY:
            // The context lets go of the bar only if it still points to this one, so a newer bar
            // stays attached.
            if (WindowContext* w = Context(bar))
                if (w->status_bar == bar) w->status_bar = nullptr;
            break;
    }
    return DefWindowProcA(bar, msg, wParam, lParam);
}

// Returns 1 when the stored text was set and a redraw requested, 0 without a context or for a
// repeated text.
int Status_SetText(WindowContext* w, const char* text) {
    if (!w) return 0;
    if (text && *text) {
        char copy[sizeof w->status_text];
        // Cut to the field's size before comparing, so that an overlong text given twice is still
        // recognised as the same.
        lstrcpynA(copy, text, sizeof copy);
        // A repeated text (menu help on the same item, the same link) is not drawn again.
        if (strcmp(copy, w->status_text) == 0) return 0;
        memcpy(w->status_text, copy, sizeof copy);
    } else {
        // Clearing always redraws, which lets the progress text come through.
        w->status_text[0] = 0;
    }
    BHBar_DrawText(w);
    return 1;
}
