// The URL bar's globe: 16 frames turning every 100 ms while the window is busy and, with
// [Main] Globe_StopHome, a button for Stop and Home.
#include <cstdio>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/gdi.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/toolbar.h"

namespace {
enum { FRAMES = 16, TIMER_ID = 1 };
struct Globe {
    HWND window;
    uint16_t id;
    int16_t frame;
    int16_t timer;
    HBITMAP frames[FRAMES];
    WindowContext* context;
    int16_t pressed;
};
}  // namespace

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

static LRESULT CALLBACK Globe_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int Globe_RegisterClass() {
    return TBar_RegisterWindowClass("%s_ANIMBTN", CS_HREDRAW | CS_VREDRAW, Globe_WndProc,
                                    sizeof(LONG_PTR), nullptr);
}

HWND AnimButton_Create(WindowContext* window, HWND parent, int x, int id) {
    char name[64];
    TBar_ClassName("%s_ANIMBTN", name, sizeof name);
    Globe* g = static_cast<Globe*>(Mem_Alloc(sizeof(Globe)));
    if (!g) return nullptr;
    g->id = (uint16_t)id;
    g->context = window;
    int border = TBar_Border();
    RECT r;
    GetClientRect(parent, &r);
    HWND hwnd = CreateWindowA(name, "", WS_CHILD, x, (r.bottom - 2 * border - 31) / 2, 32 + 2 * border,
                              32 + 2 * border, parent, nullptr, Instance(), g);
    if (!hwnd) {
        Mem_Free(g);
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

static Globe* Record(HWND hwnd) {
    return hwnd ? reinterpret_cast<Globe*>(GetWindowLongPtrA(hwnd, 0)) : nullptr;
}

int AnimButton_Start(HWND globe) {
    Globe* g = Record(globe);
    if (!g) return 0;
    if (g->timer) return 1;
    if (SetTimer(globe, TIMER_ID, 100, nullptr)) g->timer = TIMER_ID;
    return 0;
}

int AnimButton_Stop(HWND globe) {
    Globe* g = Record(globe);
    if (!g) return 0;
    int was = g->timer != 0;
    if (g->timer) KillTimer(globe, TIMER_ID);
    g->timer = 0;
    g->frame = 0;
    InvalidateRect(globe, nullptr, FALSE);
    UpdateWindow(globe);
    return was;
}

static void Paint(HWND hwnd, Globe* g) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBITMAP& picture = g->frames[g->frame];
    if (!picture) picture = LoadBitmapA(Instance(), MAKEINTRESOURCEA(g->id + g->frame));
    if (picture) Gdi_DrawBitmap(dc, 0, 0, 32, 32, picture);
    EndPaint(hwnd, &ps);
}

static LRESULT CALLBACK Globe_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        Globe* g = static_cast<Globe*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, 0, (LONG_PTR)g);
        if (g) g->window = hwnd;
    }
    Globe* g = Record(hwnd);
    if (!g) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: Paint(hwnd, g); return 0;
    case WM_TIMER:
        if (wParam != TIMER_ID) break;
        g->frame = (int16_t)((g->frame + 1) % FRAMES);
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        g->pressed = 1;
        return 0;
    case WM_LBUTTONUP: {
        if (!g->pressed) return 0;
        g->pressed = 0;
        ReleaseCapture();
        int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
        if (x > 0 && x < 32 && y > 0 && y < 32 && Prefs.globe_stophome) {
            HWND frame = g->context && g->context->frame ? g->context->frame : GetAncestor(hwnd, GA_ROOT);
            SendMessageA(frame, WM_COMMAND, g->id, 0);
        }
        return 0;
    }
    case WM_CANCELMODE:
        if (g->pressed) {
            g->pressed = 0;
            ReleaseCapture();
        }
        return 0;
    case WM_SETCURSOR:
        if (Prefs.globe_stophome && g->id >= CMD_GLOBE_FIRST && g->id <= CMD_GLOBE_LAST) {
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        if (g->timer) KillTimer(hwnd, TIMER_ID);
        for (HBITMAP& b : g->frames) Gdi_Delete(b);
        SetWindowLongPtrA(hwnd, 0, 0);
        Mem_Free(g);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
