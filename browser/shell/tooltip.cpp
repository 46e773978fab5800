// The one tooltip popup of the program. ToolTip_Track says which button the mouse is on; the
// popup's 500 ms ticks show the tip from the third tick to the twelfth while the mouse stays
// on that button and its window is active. When the popup is not ours (it could not be made,
// or someone reparented or subclassed it), the tip is drawn straight onto the screen over the
// saved screen contents, which are put back when the tip goes.
#include "browser/shell/tooltip.h"

#include <cstdio>
#include <cstring>

#include "browser/shell/app.h"
#include "platform/gdi/gdi.h"

namespace {

const char kClass[] = "Quellin_ToolTip";
enum { TIMER_ID = 1, SHOW_FROM = 3, HIDE_FROM = 13, TIP_SWITCHING = -1, TIP_EMPTY = -2 };

HINSTANCE s_instance;
bool s_registered;
HWND s_popup;
HWND s_button;
int s_current;  // command id of the tracked button; 0 none
int s_ticks;
RECT s_buttonRect;
RECT s_tipRect;
HBITMAP s_underBitmap;  // the screen under a tip drawn without the popup
char s_text[256];

// Only a live top-level popup of ours is shown or hidden.
bool PopupIsOurs() {
    return s_popup && IsWindow(s_popup) && !GetParent(s_popup) &&
           (WNDPROC)GetWindowLongPtrA(s_popup, GWLP_WNDPROC) == Tip_WndProc;
}

void EnsurePopup() {
    if (s_popup && IsWindow(s_popup)) return;
    if (s_popup) {
        char line[80];
        snprintf(line, sizeof line, "ttip window [%x] deleted, making new one\n",
                 (unsigned)(UINT_PTR)s_popup);
        OutputDebugStringA(line);
    }
    s_ticks = HIDE_FROM;
    s_popup =
        CreateWindowA(kClass, "", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr, s_instance, nullptr);
    if (s_popup) SetTimer(s_popup, TIMER_ID, TIP_TICK_MS, Tip_TimerProc);
}

// The part of string id + 256 after its line break, or a line that says what is missing.
void LoadTipText(int id, HWND button) {
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(button, GWLP_HINSTANCE);
    char text[256] = "";
    int n = LoadStringA(instance, (UINT)(id + 256), text, sizeof text);
    const char* tip = n > 0 ? strchr(text, '\n') : nullptr;
    if (tip) {
        lstrcpynA(s_text, tip + 1, sizeof s_text);
        return;
    }
    bool popup = s_popup && IsWindow(s_popup);
    snprintf(s_text, sizeof s_text, popup ? "[%d]btn:%d %s %x/%x/%x" : "[%d]btn#%d %s %x/%x/%x",
             (int)(INT_PTR)instance, id, n > 0 ? "!lf" : "!str", (unsigned)(UINT_PTR)instance,
             popup ? (unsigned)(UINT_PTR)GetParent(s_popup) : 0u,
             popup ? (unsigned)(UINT_PTR)GetWindow(s_popup, GW_OWNER) : 0u);
    if (!popup) {
        char line[300];
        snprintf(line, sizeof line, "!ttwin|%s|\n", s_text);
        OutputDebugStringA(line);
    }
}

// The tip's frame and text over `r` of `dc`.
void PaintTip(HDC dc, const RECT& r) {
    SetBkMode(dc, TRANSPARENT);
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(255, 255, 132)));
    SetBkColor(dc, RGB(255, 255, 132));
    GdiSelection framing(dc, pen), filling(dc, brush);
    GdiSelection lettering(dc, GetStockObject(ANSI_VAR_FONT));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    TextOutA(dc, r.left + 2, r.top + 2, s_text, (int)strlen(s_text));
}

// Saves the screen under the tip rectangle and draws the tip there, or puts the saved screen
// back, through DCs made for this one copy.
void CopyScreen(bool save) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen) return;
    {
        GdiMemoryDC memory(screen);
        int width = s_tipRect.right - s_tipRect.left, height = s_tipRect.bottom - s_tipRect.top;
        if (save && memory) s_underBitmap = CreateCompatibleBitmap(screen, width, height);
        if (memory && s_underBitmap) {
            {
                GdiSelection under(memory, s_underBitmap);
                if (save)
                    BitBlt(memory, 0, 0, width, height, screen, s_tipRect.left, s_tipRect.top,
                           SRCCOPY);
                else
                    BitBlt(screen, s_tipRect.left, s_tipRect.top, width, height, memory, 0, 0,
                           SRCCOPY);
            }
            if (save) PaintTip(screen, s_tipRect);
        }
    }
    DeleteDC(screen);
}

void RestoreScreen() {
    if (!s_underBitmap) return;
    CopyScreen(false);
    DeleteObject(s_underBitmap);
    s_underBitmap = nullptr;
}

void Place() {
    SIZE size = {};
    {
        GdiWindowDC dc(nullptr);
        GdiSelection font(dc, GetStockObject(ANSI_VAR_FONT));
        GetTextExtentPoint32A(dc, s_text, (int)strlen(s_text), &size);
    }
    POINT at;
    GetCursorPos(&at);
    bool popup = PopupIsOurs();
    RestoreScreen();  // where the last tip was drawn
    s_tipRect = {at.x, at.y + 16, at.x + size.cx + 4, at.y + 16 + size.cy + 4};
    if (popup)
        SetWindowPos(s_popup, nullptr, s_tipRect.left, s_tipRect.top, size.cx + 4, size.cy + 4,
                     SWP_NOACTIVATE | SWP_NOZORDER);
    else if (s_current > 0)  // an empty tip is never shown
        CopyScreen(true);
}

// A tip drawn without the popup goes too, or it would stay on the screen after the mouse left.
void Hide() {
    if (PopupIsOurs()) ShowWindow(s_popup, SW_HIDE);
    RestoreScreen();
}

bool ButtonWindowActive() {
    HWND active = GetActiveWindow();
    for (HWND w = s_button; w; w = GetParent(w))
        if (w == active) return true;
    return false;
}

void Tick() {
    ++s_ticks;
    POINT at;
    GetCursorPos(&at);
    if (s_button && IsWindow(s_button) && ButtonWindowActive() && PtInRect(&s_buttonRect, at)) {
        if (s_ticks < SHOW_FROM) return;
        if (s_ticks < HIDE_FROM) {
            if (PopupIsOurs() && s_current > 0) ShowWindow(s_popup, SW_SHOWNA);
        } else {
            Hide();
        }
        return;
    }
    // Gone: coming back to the same button starts its tip afresh.
    s_button = nullptr;
    s_current = 0;
    Hide();
}

void Draw(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    PaintTip(dc, r);
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK Tip_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            Draw(hwnd);
            return 1;
        case WM_TIMER:
            Tick();
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CALLBACK Tip_TimerProc(HWND, UINT, UINT_PTR, DWORD) { Tick(); }

void ToolTip_Init(HINSTANCE instance) {
    if (!s_instance) s_instance = instance;
    if (!s_registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Tip_WndProc;
        wc.hInstance = s_instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        s_registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    EnsurePopup();
}

void ToolTip_Track(int id, HWND button) {
    if (id == s_current) return;
    if (id && s_current) {
        int ticks = s_ticks;
        ToolTip_Track(0, nullptr);
        s_ticks = ticks > 1 ? 2 : 0;  // moving on while a tip shows keeps tips coming at once
        s_current = TIP_SWITCHING;
    }
    if (id) {
        if (!s_current) s_ticks = 0;
        s_current = id;
        s_button = button;
        EnsurePopup();
        GetWindowRect(button, &s_buttonRect);
        LoadTipText(id, button);
        if (!s_text[0]) s_current = TIP_EMPTY;
        Place();
        return;
    }
    s_current = 0;
    s_ticks = HIDE_FROM;
    Hide();
}

HWND ToolTip_Window() { return s_popup; }
const char* ToolTip_Text() { return s_text; }
int ToolTip_Ticks() { return s_ticks; }
bool ToolTip_DrawnOnScreen() { return s_underBitmap != nullptr; }
