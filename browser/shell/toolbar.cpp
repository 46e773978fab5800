// The toolbar strip: its window classes and font, its layout over the URL bar and the button bar,
// and its keyboard focus cycle.
#include "browser/shell/toolbar.h"

#include <cstdio>
#include <cstring>

#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/progress.h"
#include "browser/shell/shell_services.h"
#include "platform/gdi/gdi.h"

// ---- Shared helpers.

int TBar_Border() { return App.border > 0 ? App.border : GetSystemMetrics(SM_CYBORDER); }

// The names the bars' classes were registered with: windows made later use them even when the
// short name has changed since.
static struct {
    // The format string is the key of an entry; name stays empty until a registration succeeds.
    const char* format;
    char name[64];
} s_classes[] = {{"%s_TBar", ""}, {"%s_GWC", ""}, {"%s_PUSHBTN", ""}, {"%s_ANIMBTN", ""}};

// Writes the class name for format into out and returns out. A remembered name wins; otherwise the
// name is made from the current short name, so "%s_TBar" with the short name "Abc" gives
// "Abc_TBar".
const char* TBar_ClassName(const char* format, char* out, size_t size) {
    for (auto& c : s_classes)
        if (strcmp(c.format, format) == 0 && c.name[0]) {
            snprintf(out, size, "%s", c.name);
            return out;
        }
    snprintf(out, size, format, App.short_name ? App.short_name : "");
    return out;
}

// A format that is not in the table is ignored, and its name is then built afresh at each lookup.
void TBar_RememberClass(const char* format, const char* name) {
    for (auto& c : s_classes)
        if (strcmp(c.format, format) == 0) snprintf(c.name, sizeof c.name, "%s", name);
}

HFONT TBar_Font() {
    HFONT font = BHBar_GetFont();
    return font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);  // before the status font exists
}

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

// The context pointer sits in the window's extra bytes at offset 0. The strip's class reserves
// them, and WM_CREATE fills them.
static WindowContext* Context(HWND hwnd) {
    return reinterpret_cast<WindowContext*>(GetWindowLongPtrA(hwnd, 0));
}

// ---- The generic child class: its window procedure is the creation parameter.

static LRESULT CALLBACK GWC_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The real procedure is stored before the message is passed on, so it receives WM_NCCREATE
    // too. GWLP_USERDATA is thereby taken for windows of this class: a procedure that overwrote it
    // would redirect its own messages.
    if (msg == WM_NCCREATE) {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)cs->lpCreateParams);
    }
    // Until WM_NCCREATE has stored a procedure, messages get the default handling.
    WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

int TBar_RegisterWindowClass(const char* format, UINT style, WNDPROC proc, int extra,
                             HBRUSH background) {
    char name[64];
    snprintf(name, sizeof name, format, App.short_name ? App.short_name : "");
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // A class that already exists counts as success, so registering twice does no harm, and the
    // name is remembered in both cases.
    if (RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        TBar_RememberClass(format, name);
        return 1;
    }
    App_ReportError(nullptr, IDS_CANNOT_REGISTER_CLASS, name, nullptr);
    return 0;
}

int TBar_RegisterClass() {
    // The extra bytes hold the one context pointer that Context reads back.
    return TBar_RegisterWindowClass("%s_TBar", 0, TBar_WndProc, sizeof(LONG_PTR),
                                    (HBRUSH)(COLOR_BTNFACE + 1));
}

int GWC_RegisterClass() {
    // The height of a drop-down list in the bar's font, measured on an invisible one.
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                               GetDesktopWindow(), nullptr, Instance(), nullptr);
    if (combo) {
        // The font must be set before measuring, because the closed height of the list follows it.
        // If the combo box could not be made, App.combo_height keeps its earlier value.
        SendMessageA(combo, WM_SETFONT, (WPARAM)TBar_Font(), 0);
        RECT r;
        GetWindowRect(combo, &r);
        App.combo_height = (int16_t)(r.bottom - r.top);
        DestroyWindow(combo);
    }
    HBRUSH face = App.button_face_brush ? App.button_face_brush : (HBRUSH)(COLOR_BTNFACE + 1);
    return TBar_RegisterWindowClass("%s_GWC", 0, GWC_WndProc, 0, face);
}

// ---- Height and layout.

int TBar_Height() {
    int b = TBar_Border();
    int height = App.url_bar_height;
    // Outside kiosk mode two borders are added to the URL bar, and the button bar brings one more.
    // With a border of 1, a URL bar of 30 and a button bar of 40 the strip is 30 + 2 + 41 = 73
    // high.
    if (!Prefs.kiosk) height += 2 * b;
    if (Prefs.show_toolbar) height += App.button_bar_height + b;
    return height;
}

// The frame's context must already be stored, since it is handed to the strip as its creation
// parameter. The strip's WM_CREATE makes the bars and records the strip in the context; if it
// returns -1, CreateWindowA yields null and the error is reported here.
int TBar_Create(HWND frame) {
    WindowContext* window = Context(frame);
    char name[64];
    TBar_ClassName("%s_TBar", name, sizeof name);
    RECT client;
    GetClientRect(frame, &client);
    HWND strip = CreateWindowA(name, "", WS_CHILD, 0, 0, client.right, TBar_Height(), frame,
                               (HMENU)(INT_PTR)ID_TOOLBAR, Instance(), window);
    if (!strip) {
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return 0;
    }
    ShowWindow(strip, SW_SHOW);
    return 1;
}

// A bar that does not exist is skipped, such as the URL bar in kiosk mode.
static void PlaceBars(WindowContext* window) {
    if (window->url_bar) SendMessageA(window->url_bar, TBM_LAYOUT, 0, (LPARAM)window);
    if (window->button_bar) SendMessageA(window->button_bar, TBM_LAYOUT, 0, (LPARAM)window);
}

void TBar_Layout(HWND frame) {
    WindowContext* window = Context(frame);
    if (!window || !window->toolbar) return;
    RECT client;
    GetClientRect(frame, &client);
    MoveWindow(window->toolbar, 0, 0, client.right, TBar_Height(), TRUE);
    PlaceBars(window);
}

void TBAR_RelayoutAll() {
    for (WindowContext* w = App.window_list; w; w = w->next) {
        if (!w->frame || !w->toolbar) continue;
        // The strip first takes its height from the new settings, and then the button bar is
        // removed or made. The bars are placed again afterwards, because a bar made in between
        // missed the first placing.
        TBar_Layout(w->frame);
        if (!Prefs.show_toolbar) {
            if (w->button_bar) DestroyWindow(w->button_bar);
        } else if (!w->button_bar && ButtonBar_Create(w->toolbar)) {
            SendMessageA(w->button_bar, TBM_REFRESH, 0, (LPARAM)w);
        }
        PlaceBars(w);
        InvalidateRect(w->toolbar, nullptr, TRUE);
        // The frame lays its document window out again below the strip's new height.
        SendMessageA(w->frame, TBM_LAYOUT, 0, (LPARAM)w);
    }
}

// ---- Calls from other modules.

static int TBarAnimateGlobe(WindowContext* window, int on) {
    // Without a URL bar there is no globe to animate, and the answer is 0; otherwise the bar's own
    // answer is returned.
    if (!window || !window->url_bar) return 0;
    return (int)SendMessageA(window->url_bar, on ? TBM_GLOBE_START : TBM_GLOBE_STOP, 0,
                             (LPARAM)window);
}

static void TBarNotifyDocChanged(WindowContext* window) {
    if (!window) return;
    if (window->url_bar) SendMessageA(window->url_bar, TBM_REFRESH, 0, (LPARAM)window);
    if (window->button_bar) SendMessageA(window->button_bar, TBM_REFRESH, 0, (LPARAM)window);
}

// ---- The strip.

static int
    s_enterGuard;  // set while Enter is carried out, so the focus move does not reset the bar

// The cycle is a list of window handles ended by a null one. A null list counts as empty.
static bool InFocusCycle(WindowContext* window, HWND hwnd) {
    const HWND* cycle = static_cast<const HWND*>(window->focus_cycle);
    for (; cycle && *cycle; ++cycle)
        if (*cycle == hwnd) return true;
    return false;
}

static void PaintStrip(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even in kiosk mode, where nothing is drawn: without them the
    // area would stay invalid and WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &ps);
    if (!Prefs.kiosk) {
        int b = TBar_Border();
        RECT r;
        GetClientRect(hwnd, &r);
        GdiObject<HBRUSH> line(CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT)));
        RECT bottom = {0, r.bottom - b, r.right, r.bottom};
        FillRect(dc, &bottom, line);
        if (Prefs.show_toolbar) {
            // This line lies just below the button bar's height: with a height of 40 and a border
            // of 1 it fills row 40.
            RECT below = {0, App.button_bar_height, r.right, App.button_bar_height + b};
            FillRect(dc, &below, line);
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // During WM_CREATE the extra bytes are still empty, so the context comes from the creation
    // parameter instead.
    WindowContext* window = msg == WM_CREATE ? nullptr : Context(hwnd);
    switch (msg) {
        case WM_CREATE: {
            window = static_cast<WindowContext*>(
                reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            SetWindowLongPtrA(hwnd, 0, (LONG_PTR)window);
            // Returning -1 makes the window's creation fail, here as well as when one of the bars
            // cannot be made.
            if (!window) return -1;
            window->toolbar = hwnd;
            if (!Prefs.kiosk && !URLBar_Create(hwnd)) return -1;
            if (Prefs.show_toolbar && !ButtonBar_Create(hwnd)) return -1;
            if (window->url_bar) SendMessageA(window->url_bar, TBM_SHOW, 0, (LPARAM)window);
            if (window->button_bar) SendMessageA(window->button_bar, TBM_SHOW, 0, (LPARAM)window);
            return 0;
        }
        case WM_PAINT:
            PaintStrip(hwnd);
            return 0;
        case WM_DESTROY:
            // The context is cleared only while it still names this strip, so a different strip
            // recorded there is kept.
            if (window && window->toolbar == hwnd) window->toolbar = nullptr;
            break;
    }
    // The private messages below need a context and serve the URL bar, which kiosk mode does not
    // create.
    if (Prefs.kiosk || !window) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case TBM_TAB:
            if (window->url_bar) SendMessageA(window->url_bar, TBM_TAB, wParam, (LPARAM)window);
            return 0;
        case TBM_ESCAPE:
            if (window->url_bar) SendMessageA(window->url_bar, TBM_RESET, 0, (LPARAM)window);
            SetFocus(window->frame);
            return 0;
        case TBM_ENTER:
            // SetFocus delivers the focus change before it returns, so TBM_EDIT_UNFOCUS can arrive
            // while this case is still running. The guard makes that case return at once instead
            // of resetting the bar.
            s_enterGuard = 1;
            if (window->url_bar &&
                SendMessageA(window->url_bar, TBM_ENTER, wParam, (LPARAM)window) == 0) {
                SendMessageA(window->url_bar, TBM_GO, 0, (LPARAM)window);
                SetFocus(window->frame);
            }
            s_enterGuard = 0;
            return 0;
        case TBM_EDIT_FOCUS:
            return 0;
        case TBM_EDIT_UNFOCUS:
            if (s_enterGuard) return 0;
            // The parents of the window gaining the focus are checked too, so moving into a child
            // of a listed control still counts as staying in the cycle. A null lParam skips the
            // loop, and the bar is reset.
            for (HWND h = (HWND)lParam; h; h = GetParent(h))
                if (InFocusCycle(window, h)) return 0;
            // An edit left by clicking elsewhere shows the current URL again.
            if (window->url_bar) SendMessageA(window->url_bar, TBM_RESET, 1, (LPARAM)window);
            return 0;
        case TBM_FOCUS_FIRST: {
            const HWND* cycle = static_cast<const HWND*>(window->focus_cycle);
            if (cycle && *cycle) SetFocus(*cycle);
            return 0;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Fills in the two entries through which other modules reach the toolbar; both functions accept a
// null window.
void TBar_AddServices(ShellServices* services) {
    services->TBar_NotifyDocChanged = TBarNotifyDocChanged;
    services->TBar_AnimateGlobe = TBarAnimateGlobe;
}
