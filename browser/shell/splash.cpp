// The splash window: bitmap 352 centred on the screen for the first seconds of a run.
#include "browser/shell/splash.h"

#include <cstdio>

#include "browser/resource.h"
#include "browser/shell/app.h"
#include "platform/gdi/gdi.h"

// Shows a bitmap in a topmost popup window and removes it by timer or by an explicit Splash_Close.
// Splash_SetNoSplash must come before Splash_Show to have an effect on it. The bitmap, its size
// and the window handle are file statics, which the window procedure reads when it paints. A
// failure on the way only means that no splash appears.
enum { SPLASH_TIMER = 1, SPLASH_MILLISECONDS = 3000 };

static int s_noSplash;
static HBITMAP s_bitmap;
static int s_width, s_height;
static HWND s_window;
static char s_className[64];

void Splash_SetNoSplash(int no_splash) { s_noSplash = no_splash ? 1 : 0; }

HWND Splash_Window() { return s_window; }

void Splash_Show() {
    if (s_noSplash || s_window) return;
    // With a size of 0 by 0 and no default-size flag, the bitmap loads at its own size, which then
    // sets the window's size.
    s_bitmap = static_cast<HBITMAP>(
        LoadImageA(App.instance, MAKEINTRESOURCEA(IDB_SPLASH), IMAGE_BITMAP, 0, 0, 0));
    if (!s_bitmap) return;
    BITMAP info = {};
    GetObjectA(s_bitmap, sizeof info, &info);
    s_width = info.bmWidth;
    s_height = info.bmHeight;

    snprintf(s_className, sizeof s_className, "%s_Splash", App.short_name ? App.short_name : "");
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Splash_WndProc;
    wc.hInstance = App.instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);  // colour index 6
    wc.lpszClassName = s_className;
    if (!RegisterClassA(&wc)) {
        Gdi_Delete(s_bitmap);
        return;
    }
    // On a screen 1024 wide, a 400-pixel bitmap starts at 512 - 200 = 312. The window is 2 pixels
    // larger each way, for the border on both sides.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - s_width / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - s_height / 2;
    s_window = CreateWindowExA(WS_EX_TOPMOST, s_className, App.product_name ? App.product_name : "",
                               WS_POPUP | WS_VISIBLE | WS_BORDER, x, y, s_width + 2, s_height + 2,
                               nullptr, nullptr, App.instance, nullptr);
    if (!s_window) {
        UnregisterClassA(s_className, App.instance);
        Gdi_Delete(s_bitmap);
        return;
    }
    // Paints at once, without waiting for a message loop to deliver WM_PAINT. The timer does need
    // one, so a long start-up keeps the splash up beyond its three seconds.
    UpdateWindow(s_window);
    SetTimer(s_window, SPLASH_TIMER, SPLASH_MILLISECONDS, Splash_TimerProc);
}

void Splash_Close() {
    if (s_noSplash) return;
    if (s_window) {
        KillTimer(s_window, SPLASH_TIMER);
        // The window must go before its class: UnregisterClassA fails while a window of the class
        // exists.
        DestroyWindow(s_window);
        s_window = nullptr;
        UnregisterClassA(s_className, App.instance);
    }
    Gdi_Delete(s_bitmap);
}

void CALLBACK Splash_TimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    Splash_Close();
}

LRESULT CALLBACK Splash_WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (s_bitmap) Gdi_DrawBitmap(dc, 0, 0, s_width, s_height, s_bitmap);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_CREATE:
        case WM_DESTROY:
            return 0;
        default:
            return DefWindowProcA(window, msg, wParam, lParam);
    }
}
