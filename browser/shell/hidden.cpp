// The hidden main window: owner of every frame, target of WinSock notifications and the place
// where modal calls for threads run. It lies iconic on the desktop; its system menu offers the
// main commands so that the program can be reached when no frame is in front.
#include <cstdio>

#include "bookmark/bookmark.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/image/draw.h"
#include "browser/image/viewer.h"
#include "browser/net/sock.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/docwin.h"
#include "browser/shell/helpers.h"
#include "browser/shell/histwin.h"
#include "browser/shell/toolbar.h"
#include "browser/shell/winlist.h"
#include "platform/gdi/gdi.h"

// Static because Hidden_ClassName returns its address, which the callers still use after the call,
// also for the error report.
static char s_className[64];
// The four popups of the system menu, and whether the Window popup still lacks Tile, Cascade
// and its separator.
static HMENU s_file, s_navigate, s_window, s_help;
static bool s_windowNeedsFixedItems = true;

static const char* Hidden_ClassName() {
    snprintf(s_className, sizeof s_className, "%s_Hidden", App.short_name ? App.short_name : "");
    return s_className;
}

int Hidden_RegisterClass() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Hidden_WndProc;
    wc.hInstance = App.instance;
    wc.hIcon = LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_NAVORA));
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    // A class background given as a system colour must be the index plus one, so that index 0 does
    // not look like a null brush.
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOWFRAME + 1);
    wc.lpszClassName = Hidden_ClassName();
    if (!RegisterClassA(&wc)) {
        App_ReportError(nullptr, IDS_CANNOT_REGISTER_CLASS, wc.lpszClassName, nullptr);
        return 0;
    }
    return 1;
}

int Hidden_Create() {
    HWND h = CreateWindowA(Hidden_ClassName(), App.product_name ? App.product_name : "",
                           WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, App.instance, nullptr);
    if (!h) {
        App_ReportError(nullptr, IDS_CANNOT_CREATE_DIALOG, s_className, nullptr);
        return 0;
    }
    // Set only after CreateWindowA returns, so WM_CREATE runs while App.hidden_window does not yet
    // hold this window. The handlers take the handle from their argument.
    App.hidden_window = h;
    // CloseWindow minimizes a window and does not destroy it. SW_SHOW then shows it in that iconic
    // state.
    CloseWindow(h);
    ShowWindow(h, SW_SHOW);
    return 1;
}

// Destroying the window runs WM_DESTROY, which posts the quit message, so this call also ends the
// program's message loop.
void Hidden_Destroy() {
    if (App.hidden_window) DestroyWindow(App.hidden_window);
    App.hidden_window = nullptr;
}

// ---- The button-face brush.

void App_DeleteColorBrush() { Gdi_Delete(App.button_face_brush); }

int App_CreateColorBrush() {
    App_DeleteColorBrush();
    App.button_face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // Registered here and not in App_ResetColorBrush, so repeated colour changes do not add the
    // cleanup again.
    App_AddCleanup(App_DeleteColorBrush);
    return 1;
}

void App_ResetColorBrush() {
    App_DeleteColorBrush();
    App.button_face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

void App_BroadcastSysColor() {
    for (WindowContext* w = App.window_list; w; w = w->next) {
        if (w->doc_window) SendMessageA(w->doc_window, WM_APP_SYSCOLOR, 0, 0);
        // The globe's frames are drawn on the old button face and must be built anew.
        if (w->globe) AnimButton_ReloadBitmaps(w->globe);
    }
}

// ---- Messages.

static WindowContext* Hidden_TopFrameContext() { return WinList_TopFrameContext(); }

// Builds the menu through which an icon without a visible frame offers commands. Since these items
// sit in the system menu, their choices arrive as WM_SYSCOMMAND and not as WM_COMMAND.
static void Hidden_OnCreate(HWND hwnd) {
    HMENU system = GetSystemMenu(hwnd, FALSE);
    // The window stays iconic, so the commands that would open or resize it are taken out.
    const UINT removed[] = {SC_RESTORE, SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE};
    for (UINT command : removed) DeleteMenu(system, command, MF_BYCOMMAND);
    s_file = CreatePopupMenu();
    s_navigate = CreatePopupMenu();
    s_window = CreatePopupMenu();
    s_help = CreatePopupMenu();
    // A newly created Window popup is empty, so it needs its fixed items again.
    s_windowNeedsFixedItems = true;
    AppendMenuA(s_file, MF_STRING, CMD_NEW_WINDOW, "&New Window\tCtrl+N");
    AppendMenuA(s_file, MF_STRING, CMD_OPEN_URL, "Open &URL...\tCtrl+U");
    AppendMenuA(s_file, MF_STRING, CMD_OPEN_LOCAL, "&Open Local...\tCtrl+O");
    AppendMenuA(s_navigate, MF_STRING, CMD_HISTORY, "H&istory...\tCtrl+Y");
    AppendMenuA(s_navigate, MF_STRING, CMD_HOTLIST, "&Hotlist...\tCtrl+H");
    AppendMenuA(s_help, MF_STRING, CMD_HELP, "Quellin &Help Page\tF1");
    AppendMenuA(s_help, MF_STRING, CMD_ABOUT, "&About Quellin...");
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    // From here on the system menu owns the popup and destroys it along with itself.
    AppendMenuA(system, MF_POPUP, (UINT_PTR)s_file, "&File");
    AppendMenuA(system, MF_POPUP, (UINT_PTR)s_navigate, "&Navigate");
    AppendMenuA(system, MF_POPUP, (UINT_PTR)s_window, "&Window");
    AppendMenuA(system, MF_POPUP, (UINT_PTR)s_help, "&Help");
}

static void Hidden_OnDestroy() {
    // The system menu goes with the window and takes its popups along; destroying one that is
    // already gone is harmless.
    HMENU* popups[] = {&s_file, &s_navigate, &s_window, &s_help};
    for (HMENU* m : popups) {
        if (*m && IsMenu(*m)) DestroyMenu(*m);
        *m = nullptr;
    }
}

// WM_CLOSE and WM_QUERYENDSESSION: 0 keeps the program (and the session) running.
static LRESULT Hidden_OnClose() {
    // The user is asked only while a thread is running; otherwise the program closes without a
    // question.
    if (Thread_AnyRunning() && !App_ConfirmExit()) return 0;
    // WM_CLOSE does not reach DefWindowProcA, so nothing here destroys the window directly;
    // closing is left to App_CloseAll.
    App_CloseAll();
    return 1;
}

// Runs before any popup of this menu opens and does not check which one. That does no harm,
// because it removes the old window entries before adding the current ones.
static void Hidden_OnInitMenuPopup() {
    if (!s_window) return;
    // DeleteMenu simply fails for an id that is not in the menu, so the whole range can be tried.
    for (int id = CMD_WINDOW_FIRST; id <= CMD_WINDOW_LAST; ++id)
        DeleteMenu(s_window, id, MF_BYCOMMAND);
    DeleteMenu(s_window, CMD_SELECT_WINDOW, MF_BYCOMMAND);
    // Tile, Cascade and the separator are not deleted above, so they are added once and stay ahead
    // of the window list.
    if (s_windowNeedsFixedItems) {
        AppendMenuA(s_window, MF_STRING, CMD_TILE, "&Tile");
        AppendMenuA(s_window, MF_STRING, CMD_CASCADE, "&Cascade");
        AppendMenuA(s_window, MF_SEPARATOR, 0, nullptr);
        s_windowNeedsFixedItems = false;
    }
    WinList_BuildMenu(nullptr, s_window, nullptr);
}

static LRESULT Hidden_OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Compared whole. The usual mask of 0xFFF0 for system commands would cut off the low four
    // bits, which tell these ids apart.
    UINT id = (UINT)wParam;
    bool ours = (id >= CMD_WINDOW_FIRST && id <= CMD_WINDOW_LAST) || id == CMD_NEW_WINDOW ||
                id == CMD_OPEN_URL || id == CMD_OPEN_LOCAL || id == CMD_HISTORY ||
                id == CMD_HOTLIST || id == CMD_TILE || id == CMD_CASCADE || id == CMD_HELP ||
                id == CMD_ABOUT || id == CMD_SELECT_WINDOW;
    // Standard commands such as Close and Move keep their normal effect; Close comes back as
    // WM_CLOSE.
    if (!ours) return DefWindowProcA(hwnd, WM_SYSCOMMAND, wParam, lParam);
    // The hotlist, a new window, Tile and Cascade are handled before the search for a top frame,
    // so they work when there is none.
    if (id == CMD_HOTLIST) {
        HOTACTIVATE(GetFocus(), SW_SHOW, nullptr, nullptr);
        return 0;
    }
    if (id == CMD_NEW_WINDOW) {
        GDOC_OpenURLInNewWindow(nullptr, nullptr);
        return 0;
    }
    if (id == CMD_TILE || id == CMD_CASCADE) {
        if (id == CMD_TILE)
            WinList_Tile();
        else
            WinList_Cascade();
        return 1;
    }
    // The rest act on the topmost browser frame, and do nothing without one.
    WindowContext* top = Hidden_TopFrameContext();
    if (!top) return 0;
    // The frame comes forward first, so that whatever the command opens appears over a visible
    // window.
    WinList_Activate(top->frame);
    if (id == CMD_HELP) App_ShowHelp(top->frame);
    if (id >= CMD_WINDOW_FIRST && id <= CMD_WINDOW_LAST)
        WinList_SwitchTo((int)id, (int)id, top->frame);
    if (id == CMD_SELECT_WINDOW) Dlg_SelectWindow(top->frame);
    if (id == CMD_ABOUT) Dlg_ShowAbout(top->frame);
    // The frame's own commands: the URL prompt and the file dialog open over it.
    if (id == CMD_OPEN_URL || id == CMD_OPEN_LOCAL) Cmd_Dispatch(top->frame, (int)id, 0);
    // The icon's History entry lists the browser's own hotlist; the frame's lists the history.
    if (id == CMD_HISTORY) HistWin_Show(HISTWIN_HOTLIST);
    return 0;
}

static LRESULT Hidden_OnPalette() {
    // Only 256-colour displays share a hardware palette among programs; at other depths there is
    // nothing to select or repaint.
    if (App.display_depth != 8) return 0;
    if (App.window_list && App.window_list->doc_window) {
        HDC dc = GetDC(App.window_list->doc_window);
        if (dc) {
            Palette_Select(dc);
            ReleaseDC(App.window_list->doc_window, dc);
        }
        for (WindowContext* w = App.window_list; w; w = w->next)
            if (w->doc_window) InvalidateRect(w->doc_window, nullptr, TRUE);
    }
    // An argument of 1 starts the enumeration and 0 continues it, until null ends it.
    for (HWND v = Viewer_EnumWindows(1); v; v = Viewer_EnumWindows(0))
        InvalidateRect(v, nullptr, TRUE);
    return 1;
}

LRESULT CALLBACK Hidden_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            Hidden_OnCreate(hwnd);
            return 0;
        case WM_DESTROY:
            Hidden_OnDestroy();
            // The message loop lives as long as this window.
            PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            return Hidden_OnClose();
        case WM_QUERYOPEN:
            // Windows asks this before opening the icon. Returning 0 keeps it iconic, and the
            // topmost frame comes forward in its place.
            if (WindowContext* top = Hidden_TopFrameContext()) WinList_Activate(top->frame);
            return 0;
        case WM_SYSCOLORCHANGE:
            // The new brush must exist before the broadcast, because the document windows handle
            // the sent message at once and may paint with it.
            App_ResetColorBrush();
            App_BroadcastSysColor();
            if (App.display_depth == 8)
                Palette_UpdateColors();
            else
                Image_RebuildPalettes();
            return 0;
        case WM_SYSCOMMAND:
            return Hidden_OnSysCommand(hwnd, wParam, lParam);
        case WM_INITMENUPOPUP:
            Hidden_OnInitMenuPopup();
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        // Sent while a dialog or menu runs its own message loop and has nothing to do, so the
        // program's idle work goes on meanwhile.
        case WM_ENTERIDLE:
            App_IdlePump();
            return 0;
        case WM_PALETTECHANGED:
            // wParam names the window that changed the palette. A change made by this window is
            // not answered, as that could set off another.
            if ((HWND)wParam == hwnd) return 0;
            return Hidden_OnPalette();
        case WM_QUERYNEWPALETTE:
            return Hidden_OnPalette();
        // A window procedure runs in the thread that created the window, so the call runs there
        // whichever thread asked for it. The request must stay valid until it is handled.
        case WM_APP_MODALCALL:
            App_RunModalCall(reinterpret_cast<ModalCallRequest*>(lParam));
            return 0;
        // wParam is the socket, and lParam packs the event and its error code.
        case WM_SOCKET_EVENT:
            return Sock_OnSocketEvent((int32_t)wParam, (uint32_t)lParam);
        // Here wParam is the handle of the lookup task and not a socket.
        case WM_SOCKET_LOOKUP:
            return Sock_OnTaskDone(reinterpret_cast<HANDLE>(wParam), (uint32_t)lParam);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}
