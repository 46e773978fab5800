// The frame window: menus, the busy level's rules for the mouse and the keys, and the layout of
// its three children.
#include "browser/shell/frame.h"

#include <cstdio>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/scroll.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/docwin.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/progress.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolbar.h"
#include "browser/shell/winlist.h"
#include "platform/syscalls/syscalls.h"

// Services of the status bar, the exit path and the security modules.
int BHBar_Create(HWND frame);
int Status_SetText(WindowContext* window, const char* text);
int Plan_close(WindowContext* window);
int App_CloseAll();
void SPM_AddSecurityMenu(HMENU menu_bar);

enum {
    // Asks for a new layout; lParam is the WindowContext to lay out, or 0 for the frame that
    // receives the message.
    FRAME_LAYOUT = WM_USER + 304,  // 1328
};

// Filled by Frame_RegisterClass and used again by Frame_Create, so the class must be registered
// before the first frame is made.
static char s_className[64];
static HCURSOR s_waitCursor;
static HCURSOR s_busyCursor;
static HCURSOR s_linkCursor;
static void Frame_NothingAtExit() {}

int Frame_RegisterClass() {
    snprintf(s_className, sizeof s_className, "%s_Frame", App.short_name ? App.short_name : "");
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Frame_WndProc;
    // Room for one pointer at offset 0, where Win_GetRecord looks. It is zero until WM_CREATE
    // stores the record, so earlier messages see a null window.
    wc.cbWndExtra = sizeof(WindowContext*);
    wc.hInstance = App.instance;
    wc.hIcon = LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_NAVORA));
    wc.lpszMenuName = Prefs.kiosk ? nullptr : MAKEINTRESOURCEA(IDM_FRAME_MENU);
    wc.lpszClassName = s_className;
    if (!RegisterClassA(&wc)) {
        App_ReportError(nullptr, IDS_CANNOT_REGISTER_CLASS, s_className, nullptr);
        return 0;
    }
    s_waitCursor = LoadCursor(nullptr, IDC_WAIT);
    s_busyCursor = LoadCursorA(App.instance, MAKEINTRESOURCEA(IDC_BUSY_USABLE));
    s_linkCursor = LoadCursorA(App.instance, MAKEINTRESOURCEA(IDC_LINK));
    App_AddCleanup(Frame_NothingAtExit);
    return 1;
}

// Builds the caption, picks the place and creates the window. Its WM_CREATE runs inside
// CreateWindowExA, so on success window->frame and the frame's bars are already set up. Returns 0
// after reporting a failure.
int Frame_Create(WindowContext* window) {
    if (!window) return 0;
    char caption[1024];
    const char* product = App.product_name ? App.product_name : "";
    if (window->current) {
        const char* title = window->current->title;
        if (!title || !*title) title = App_LoadString(IDS_UNTITLED);
        snprintf(caption, sizeof caption, "%s - [%s]", product, title);
    } else {
        // The resource string is itself the format, with product as its one argument, so it may
        // hold no conversion other than a single %s.
        snprintf(caption, sizeof caption, App_LoadString(IDS_NO_DOCUMENT_CAPTION), product);
    }

    DWORD style = WS_OVERLAPPEDWINDOW;
    int x = Prefs.window_x, y = Prefs.window_y;
    int width = Prefs.window_width, height = Prefs.window_height;
    // Only the first frame of a run opens at the saved place.
    Prefs.window_x = CW_USEDEFAULT;
    // With CW_USEDEFAULT in x, Windows chooses the position and y isn't used as a coordinate.
    // Width and height stay, so later frames open at the same size.
    Prefs.window_y = 0;
    if (Prefs.kiosk) {
        style = WS_POPUP | WS_MAXIMIZE;
        x = y = 0;
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
        caption[0] = '\0';
    }
    // The window argument reaches Frame_OnCreate as lpCreateParams. A -1 returned there destroys
    // the frame and makes this call return null, so a toolbar or status bar failure is reported
    // below as well.
    HWND frame = CreateWindowExA(0, s_className, caption, style, x, y, width, height,
                                 App.hidden_window, nullptr, App.instance, window);
    if (!frame) {
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, s_className, nullptr);
        return 0;
    }
    // A class registered outside kiosk mode still hands its menu to the kiosk's frame.
    if (Prefs.kiosk && GetMenu(frame)) {
        // A menu detached by SetMenu is no longer destroyed with its window, so it has to be
        // destroyed here.
        HMENU menu = GetMenu(frame);
        SetMenu(frame, nullptr);
        DestroyMenu(menu);
        SetWindowPos(frame, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 1;
}

// Returns 0 in kiosk mode, where the caption stays empty, and 1 otherwise, even if there was no
// frame to change.
static int FrameSetTitle(WindowContext* window, const char* text) {
    if (Prefs.kiosk) return 0;
    if (window && window->frame) SetWindowTextA(window->frame, text ? text : "");
    return 1;
}

// Putting the pointer back where it is makes Windows send WM_SETCURSOR, so Frame_OnSetCursor
// chooses the cursor again under the current busy level.
static void FrameRefreshCursor(WindowContext* window) {
    if (!window || !window->frame) return;
    POINT p;
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
}

WindowContext* Win_GetRecord(HWND window) {
    return window ? reinterpret_cast<WindowContext*>(GetWindowLongPtrA(window, 0)) : nullptr;
}

static int WindowHeight(HWND window) {
    RECT r;
    if (!window || !GetWindowRect(window, &r)) return 0;
    return r.bottom - r.top;
}

// The client area less the toolbar and, outside kiosk mode, the status bar. A client height of 600
// with a toolbar of 40 and a status bar of 20 gives 40 to 580. At a height of 50 the bottom would
// be 30, above the top, so it is raised to 40 and the area is empty.
void Frame_GetDocArea(HWND frame, RECT* out) {
    if (!out) return;
    SetRectEmpty(out);
    if (!frame) return;
    GetClientRect(frame, out);
    WindowContext* w = Win_GetRecord(frame);
    if (!w) return;
    out->top += WindowHeight(w->toolbar);
    if (!Prefs.kiosk) out->bottom -= App.status_bar_height;
    if (out->bottom < out->top) out->bottom = out->top;
}

void Frame_BringToFront(HWND frame) {
    if (!frame) return;
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    // If the frame owns an open dialog, that popup is the one to activate, since the frame may be
    // disabled beneath it. Without a popup the call returns the frame itself.
    HWND popup = GetLastActivePopup(frame);
    if (!popup) popup = frame;
    BringWindowToTop(popup);
    SetActiveWindow(popup);
}

// Only sizes are compared, because one rectangle is in client and the other in screen coordinates.
// A changed width needs the text laid out again, a changed height only new view limits, and an
// unchanged size does nothing.
void Frame_LayoutDocument(WindowContext* window) {
    if (!window || !window->frame || !window->doc_window) return;
    RECT area;
    Frame_GetDocArea(window->frame, &area);
    RECT now;
    GetWindowRect(window->doc_window, &now);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width != now.right - now.left) {
        // The text flows anew at the next paint.
        window->relayout_pending = 1;
        // The flag and the invalidation come before the move because MoveWindow with TRUE can
        // paint at once, and that paint must already know the layout is stale.
        InvalidateRect(window->doc_window, nullptr, TRUE);
        MoveWindow(window->doc_window, area.left, area.top, width, height, TRUE);
    } else if (height != now.bottom - now.top) {
        MoveWindow(window->doc_window, area.left, area.top, width, height, TRUE);
        if (Document* d = window->current) {
            // A taller or shorter view needs no new layout, only new scroll limits.
            Rect32 view;
            // Read after the move, so that the extent can reflect the new height.
            Scroll_GetViewExtent(window, &view);
            d->layout_top = view.top;
            d->layout_bottom = view.bottom;
        }
        Scroll_UpdateBars(window);
    }
}

// The record is stored and w->frame set before the bars are created, since their creators receive
// only the frame handle. Returning -1 cancels the window.
static int Frame_OnCreate(HWND frame, const CREATESTRUCTA* create) {
    WindowContext* w = static_cast<WindowContext*>(create->lpCreateParams);
    if (!w) return -1;
    SetWindowLongPtrA(frame, 0, reinterpret_cast<LONG_PTR>(w));
    w->frame = frame;
    if (!TBar_Create(frame)) return -1;
    if (!Prefs.kiosk && !BHBar_Create(frame)) return -1;
    if (!Prefs.kiosk) {
        if (HMENU menu = GetMenu(frame)) {
            CustomMenu_Build(menu);
            SPM_AddSecurityMenu(menu);
            // Changes to a menu bar aren't shown until it is redrawn.
            DrawMenuBar(frame);
        }
    }
    return 0;
}

// The minimized test is repeated here because FRAME_LAYOUT comes in without the check that WM_SIZE
// makes.
static void Frame_OnSize(HWND frame) {
    if (!frame || IsIconic(frame)) return;
    WindowContext* w = Win_GetRecord(frame);
    if (!w) return;
    // The toolbar goes first: Frame_LayoutDocument subtracts its height, so a stale one would
    // misplace the document.
    TBar_Layout(frame);
    if (w->status_bar) {
        RECT client;
        GetClientRect(frame, &client);
        MoveWindow(w->status_bar, 0, client.bottom - App.status_bar_height, client.right,
                   App.status_bar_height, TRUE);
    }
    Frame_LayoutDocument(w);
}

// The exit question while threads run; the windows are disabled while it is shown.
static bool Frame_ConfirmExit() {
    App_EnableAllWindows(0, 0);
    const int answer = Sys.MessageBoxA(nullptr, App_LoadString(IDS_CONFIRM_EXIT),
                                       App.product_name ? App.product_name : "",
                                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
    App_EnableAllWindows(1, 0);
    return answer == IDYES;
}

// Closing the last window ends the program, after a question if threads are running. One of
// several windows is closed alone, and a frame without a record goes straight to App_CloseAll.
static void Frame_OnClose(WindowContext* w) {
    const bool only = App.window_list == w && w && !w->next;
    if (only && Thread_AnyRunning() && !Frame_ConfirmExit()) return;
    if (!only && w)
        Plan_close(w);
    else
        App_CloseAll();
}

// The eight border codes are consecutive, HTLEFT (10) to HTBOTTOMRIGHT (17), so a range test
// covers edges and corners; HTGROWBOX (4) lies outside.
static bool IsSizingBorder(int hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }
static bool IsScrollBar(int hit) { return hit == HTHSCROLL || hit == HTVSCROLL; }

// Above level 2 the frame can still be moved, sized, minimized, maximized and scrolled. Other hits
// become HTERROR, which keeps clicks from the menu, the close button and the client area.
static LRESULT Frame_OnNcHitTest(HWND frame, WindowContext* w, WPARAM wParam, LPARAM lParam) {
    const LRESULT hit = DefWindowProcA(frame, WM_NCHITTEST, wParam, lParam);
    if (Progress_GetLevel(w) <= 2) return hit;
    if (hit == HTCAPTION || IsScrollBar(hit) || hit == HTMINBUTTON || hit == HTMAXBUTTON ||
        IsSizingBorder(hit))
        return hit;
    return HTERROR;
}

// Up to level 1 the cursor is the usual one, at level 3 it is mostly the wait cursor, and at the
// remaining levels the busy or link cursor. Returning 1 tells Windows the cursor has been dealt
// with.
static LRESULT Frame_OnSetCursor(HWND frame, WindowContext* w, WPARAM wParam, LPARAM lParam) {
    // The cast keeps the sign: HTERROR is -2 and arrives as 0xFFFE, which would otherwise read as
    // 65534.
    const int hit = (short)LOWORD(lParam);
    const UINT mouse = HIWORD(lParam);
    // A negative key state means the button is down, which catches a press even when the message's
    // own mouse code is another one.
    if (!IsWindowEnabled(frame) && (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN ||
                                    GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0)) {
        WinList_ActivateNextEnabled(frame);
        return 1;
    }
    const int level = Progress_GetLevel(w);
    if (level <= 1) {
        if (!w || !w->mouse_flag) return DefWindowProcA(frame, WM_SETCURSOR, wParam, lParam);
        // Inside the document the cursor already showing is kept. Anywhere else the pointer has
        // left, so the element, the flag and the status text are reset once.
        if (reinterpret_cast<HWND>(wParam) == w->doc_window && !IsScrollBar(hit)) return 1;
        if (w->current) w->current->element_under_mouse = -1;
        w->mouse_flag = 0;
        Status_SetText(w, "");
        return 1;
    }
    if (level == 3) {
        switch (hit) {
            case HTCAPTION:
            case HTMINBUTTON:
            case HTMAXBUTTON:
                SetCursor(IsIconic(frame) ? s_busyCursor : LoadCursor(nullptr, IDC_ARROW));
                return 1;
            case HTSYSMENU:
            case HTGROWBOX:
            case HTMENU:
                SetCursor(s_waitCursor);
                return 1;
            default:
                if (IsScrollBar(hit) || IsSizingBorder(hit))
                    return DefWindowProcA(frame, WM_SETCURSOR, wParam, lParam);
                // Hits that Frame_OnNcHitTest turned into HTERROR end up here, so blocked parts
                // show the wait cursor.
                SetCursor(s_waitCursor);
                return 1;
        }
    }
    if (IsSizingBorder(hit)) return DefWindowProcA(frame, WM_SETCURSOR, wParam, lParam);
    SetCursor(w && w->mouse_flag ? s_linkCursor : s_busyCursor);
    return 1;
}

static LRESULT Frame_OnMouseActivate(HWND frame, WindowContext* w, WPARAM wParam, LPARAM lParam) {
    const int hit = (short)LOWORD(lParam);
    if (Progress_GetLevel(w) < 3) {
        // A click that brings an inactive frame forward is swallowed, so it doesn't also act on
        // the document; in an active frame it goes through.
        if (hit == HTCLIENT) return GetActiveWindow() == frame ? MA_ACTIVATE : MA_ACTIVATEANDEAT;
        return DefWindowProcA(frame, WM_MOUSEACTIVATE, wParam, lParam);
    }
    POINT p = {};
    GetCursorPos(&p);
    // The hit code doesn't tell which child was clicked, so the window under the pointer is looked
    // up to let the stop button, and the globe if the preference allows, work while busy.
    HWND under = WindowFromPoint(p);
    if (w && under) {
        if (under == w->stop_button) return MA_ACTIVATE;
        if (Prefs.globe_stophome && under == w->globe) return MA_ACTIVATE;
    }
    if (IsScrollBar(hit)) return MA_ACTIVATE;
    // The result both withholds activation and eats the click, so the frame is activated by hand
    // first.
    SetActiveWindow(frame);
    return MA_NOACTIVATEANDEAT;
}

// Above level 2 only Escape gets through, so that running work can still be stopped from the
// keyboard.
static void Frame_OnKeyDown(WindowContext* w, WPARAM key) {
    if (!w) return;
    if (key != VK_ESCAPE && Progress_GetLevel(w) > 2) return;
    switch (key) {
        case VK_ESCAPE:
            Thread_KillWindow(w);
            return;
        case VK_TAB:
            if (w->toolbar) SendMessageA(w->toolbar, TBM_FOCUS_FIRST, 0, 0);
            return;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END: {
            static const struct {
                WPARAM key;
                int code;
            } kCodes[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                          {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
            // The keys in the table are distinct, so at most one scroll message is sent.
            for (const auto& c : kCodes)
                if (c.key == key && w->doc_window)
                    SendMessageA(w->doc_window, GDOC_VSCROLL, c.code, 0);
            return;
        }
        case VK_LEFT:
        case VK_RIGHT:
            if (w->doc_window)
                SendMessageA(w->doc_window, GDOC_HSCROLL,
                             key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
            return;
        default:
            return;
    }
}

// Messages handled completely return directly; those that break also get the default processing.
// The record w is null until WM_CREATE has stored it.
LRESULT CALLBACK Frame_WndProc(HWND frame, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowContext* w = Win_GetRecord(frame);
    switch (msg) {
        case WM_CREATE:
            return Frame_OnCreate(frame, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        case WM_DESTROY:
            // The message loop ends with the last window, so a window's record must have left the
            // list before its frame is destroyed.
            if (!App.window_list) PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) Frame_OnSize(frame);
            return 0;
        case WM_ACTIVATE:
            // DlgAppendError relies on this to place messages that name no window.
            if (LOWORD(wParam) != WA_INACTIVE) App.last_active_frame = frame;
            break;
        case WM_CLOSE:
            Frame_OnClose(w);
            return 0;
        case WM_SETCURSOR:
            return Frame_OnSetCursor(frame, w, wParam, lParam);
        case WM_MOUSEACTIVATE:
            return Frame_OnMouseActivate(frame, w, wParam, lParam);
        case WM_NCHITTEST:
            return Frame_OnNcHitTest(frame, w, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            App_CloseDroppedCombo();
            break;
        case WM_KEYDOWN:
            Frame_OnKeyDown(w, wParam);
            return 0;
        case WM_COMMAND:
            Cmd_Dispatch(frame, LOWORD(wParam), lParam);
            return 0;
        case WM_INITMENU:
            Frame_InitMenu(frame, reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_MENUSELECT: {
            const UINT flags = HIWORD(wParam);
            HMENU menu = reinterpret_cast<HMENU>(lParam);
            // When a menu closes, flags is 0xFFFF, which also has the MF_POPUP bit set, so that
            // value is ruled out first. For a popup the low word is a position, as GetSubMenu
            // needs, and otherwise a command id.
            HMENU popup = (flags != 0xFFFF && (flags & MF_POPUP) && menu)
                              ? GetSubMenu(menu, LOWORD(wParam))
                              : nullptr;
            Frame_MenuSelect(frame, menu, LOWORD(wParam), popup, flags);
            return 0;
        }
        case WM_ENTERIDLE:
            App_IdlePump();
            return 0;
        case WM_USER:
            Frame_BringToFront(frame);
            return 1;
        case FRAME_LAYOUT: {
            WindowContext* of = reinterpret_cast<WindowContext*>(lParam);
            Frame_OnSize(of ? of->frame : frame);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcA(frame, msg, wParam, lParam);
}

void Frame_AddServices(ShellServices* services) {
    services->Frame_SetTitle = FrameSetTitle;
    services->Frame_RefreshCursor = FrameRefreshCursor;
}
