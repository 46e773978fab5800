// The URL bar: Back, Forward, the URL combo box with its history, and the globe's place.
#include <cstdio>
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/window.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/docwin.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolbar.h"
#include "platform/gdi/gdi.h"

// Places inside the URL bar, computed once by URLBar_InitMetrics.
static int s_backX, s_forwardX, s_labelX, s_comboX;

// Property on the combo's edit field that holds the field's own window procedure, which
// URLBar_EditProc calls on.
static const char kEditProcProperty[] = "URLBar_EditProc";

// Must run before a bar is created, since the children are placed by these values. With a border
// of 1 the bar is 36 high, Back is at 8, Forward at 34 and the label at 68; the combo box follows
// 8 after the measured label.
void URLBar_InitMetrics() {
    int b = TBar_Border();
    // In kiosk mode the bar takes no height.
    App.url_bar_height = Prefs.kiosk ? 0 : (int16_t)(4 * b + 32);
    s_backX = 8 * b;
    s_forwardX = s_backX + 20 + 6 * b;
    s_labelX = s_forwardX + 20 + 14 * b;
    SIZE size = {0, 0};
    {
        // The label column is sized for "Go To:"; PaintLabel draws "URL:" into the same column.
        GdiWindowDC dc(nullptr);
        GdiSelection font(dc, TBar_Font());
        GetTextExtentPoint32A(dc, "Go To:", 6, &size);
    }
    s_comboX = s_labelX + size.cx + 8 * b;
}

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

// The strip, the bar's parent, keeps the window context in its first extra window long.
static WindowContext* StripContext(HWND bar) {
    HWND strip = GetParent(bar);
    return strip ? reinterpret_cast<WindowContext*>(GetWindowLongPtrA(strip, 0)) : nullptr;
}

// Null before URLBar_Create has attached the state and after WM_DESTROY has detached it.
static URLBarState* State(WindowContext* window) {
    return window ? static_cast<URLBarState*>(window->url_bar_state) : nullptr;
}

// The state is attached to the window before CreateWindowA, because WM_CREATE arrives during that
// call and URLBar_WndProc hands messages to the default procedure while there is no state.
int URLBar_Create(HWND strip) {
    WindowContext* window = reinterpret_cast<WindowContext*>(GetWindowLongPtrA(strip, 0));
    char name[64];
    TBar_ClassName("%s_GWC", name, sizeof name);
    URLBarState* state = static_cast<URLBarState*>(Mem_Alloc(sizeof(URLBarState)));
    if (!state || !window) {
        Mem_Free(state);
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return 0;
    }
    window->url_bar_state = state;
    // Points into the state, so it must be cleared wherever the state is freed.
    window->focus_cycle = &state->combo;
    RECT r;
    GetClientRect(strip, &r);
    int y = Prefs.show_toolbar ? 0 : (r.bottom - App.url_bar_height) / 2;
    // Made without WS_VISIBLE: TBM_SHOW fills the bar before it shows it.
    HWND bar = CreateWindowA(name, "", WS_CHILD, 0, y, r.right, App.url_bar_height, strip,
                             (HMENU)(INT_PTR)ID_URLBAR, Instance(), (LPVOID)URLBar_WndProc);
    if (!bar) {
        // The bar's WM_DESTROY frees the state when the window was made at all.
        if (window->url_bar_state == state) {
            window->url_bar_state = nullptr;
            window->focus_cycle = nullptr;
            Mem_Free(state);
        }
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return 0;
    }
    return 1;
}

// Returning 0 makes WM_CREATE answer -1, on which Windows destroys the bar with the children made
// so far.
static int URLBar_OnCreate(HWND hwnd, WindowContext* window, URLBarState* state) {
    int b = TBar_Border();
    window->url_bar = hwnd;
    state->combo =
        CreateWindowA("COMBOBOX", "",
                      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN |
                          CBS_AUTOHSCROLL,
                      s_comboX, 8 * b, 100, 100, hwnd, (HMENU)IDC_URL_COMBO, Instance(), nullptr);
    if (!state->combo) return 0;
    SendMessageA(state->combo, WM_SETFONT, (WPARAM)TBar_Font(), 0);
    state->back = PushButton_Create(window, hwnd, s_backX, CMD_BACK, IDB_URL_BACK,
                                    IDB_URL_BACK_PRESSED, IDB_URL_BACK_DISABLED, 20, 20);
    state->forward = PushButton_Create(window, hwnd, s_forwardX, CMD_FORWARD, IDB_URL_FORWARD,
                                       IDB_URL_FORWARD_PRESSED, IDB_URL_FORWARD_DISABLED, 20, 20);
    // The position here does not matter; WM_SIZE puts the globe at the right edge.
    state->globe = AnimButton_Create(window, hwnd, 0, CMD_GLOBE_FIRST);
    window->globe = state->globe;
    if (!state->back || !state->forward || !state->globe) return 0;
    // The edit field is a child the combo box makes for itself, so its handle has to be asked for
    // before it can be subclassed.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(state->combo, &info) || !info.hwndItem) return 0;
    LONG_PTR own = SetWindowLongPtrA(info.hwndItem, GWLP_WNDPROC, (LONG_PTR)URLBar_EditProc);
    SetPropA(info.hwndItem, kEditProcProperty, (HANDLE)own);
    // With the extended interface the Down arrow key opens the list.
    SendMessageA(state->combo, CB_SETEXTENDEDUI, TRUE, 0);
    state->edited = 0;
    return 1;
}

// Brings the bar in line with the current document: URL text, Back and Forward, and the label.
// What the user typed is replaced.
static void URLBar_Refresh(WindowContext* window) {
    URLBarState* state = State(window);
    if (!state || !state->combo) return;
    HWND focus = GetFocus();
    // Text in a focused field is copied to App.url_text before it is overwritten. The focus may be
    // in the combo box or in its edit field, so both are tested.
    if (focus && (focus == state->combo || GetParent(focus) == state->combo))
        GetWindowTextA(state->combo, App.url_text, sizeof App.url_text);
    // URLBar_Go does nothing while this is 0.
    state->active = 1;
    state->label = 0;
    EnableWindow(state->combo, TRUE);
    const char* url = window->current && window->current->url ? window->current->url : "";
    SetWindowTextA(state->combo, url);
    // Zero means the largest limit the control allows, not an empty field.
    SendMessageA(state->combo, CB_LIMITTEXT, 0, 0);
    // Setting the text may itself report an edit; the refreshed bar is not edited.
    state->edited = 0;
    if (state->back) Button_SetEnabled(state->back, Nav_CanBack(window));
    if (state->forward) Button_SetEnabled(state->forward, Nav_CanForward(window));
    if (window->url_bar) InvalidateRect(window->url_bar, nullptr, TRUE);
}

// Without an edit since the last refresh nothing is loaded, so tabbing through an untouched bar
// does not fetch the page again.
void URLBar_Go(WindowContext* window) {
    URLBarState* state = State(window);
    if (!state || !state->active || !state->edited) return;
    GetWindowTextA(state->combo, App.url_text, sizeof App.url_text);
    size_t n = strlen(App.url_text);
    while (n > 0 && (App.url_text[n - 1] == ' ' || App.url_text[n - 1] == '\t'))
        App.url_text[--n] = 0;
    const char* referrer = window->current ? window->current->url : nullptr;
    // The shared text can change under a load (a new window's bar refreshes it): load a copy.
    char url[sizeof App.url_text];
    memcpy(url, App.url_text, sizeof url);
    // A negative key state means the key is down. Shift is tested first, so Shift and Control
    // together open a new window.
    if (GetKeyState(VK_SHIFT) < 0)
        GDOC_OpenURLInNewWindow(url, referrer, 0, 0, nullptr);
    else if (GetKeyState(VK_CONTROL) < 0)
        Nav_DownloadURL(window, url, referrer);
    else
        GDOC_LoadURL(window, url, referrer);
}

// Keeps the list newest first: an entry equal to the URL is removed, then the URL goes in at
// position 0.
static void URLBarAddToHistory(WindowContext* window, const char* url) {
    URLBarState* state = State(window);
    if (!url || !*url || !state || !state->combo) return;
    // The search starts at -1 to cover the whole list and ignores case, so an entry differing only
    // in case is replaced by the new spelling.
    LRESULT found = SendMessageA(state->combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)url);
    if (found >= 0) SendMessageA(state->combo, CB_DELETESTRING, (WPARAM)found, 0);
    // Out of list space: drop the oldest entries until the URL fits, but never loop on a list
    // that has nothing more to give.
    for (int tries = 0; tries < 4096; ++tries) {
        // Only lack of space is worth another try; success or another error ends the loop.
        if (SendMessageA(state->combo, CB_INSERTSTRING, 0, (LPARAM)url) != CB_ERRSPACE) return;
        LRESULT count = SendMessageA(state->combo, CB_GETCOUNT, 0, 0);
        if (count <= 0) return;
        // The last entry is the oldest, since new ones go in at the top.
        SendMessageA(state->combo, CB_DELETESTRING, (WPARAM)(count - 1), 0);
    }
}

// Shows "Go To:" while the combo box has the focus and "URL:" otherwise.
static void PaintLabel(HWND hwnd, URLBarState* state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    int b = TBar_Border();
    RECT r = {s_labelX, 8 * b, s_comboX, 8 * b + App.combo_height};
    const char* text = state->label ? "Go To:" : "URL:";
    {
        GdiSelection font(dc, TBar_Font());
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // ETO_OPAQUE fills the whole rectangle, so nothing of the wider "Go To:" stays behind
        // "URL:".
        ExtTextOutA(dc, r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, text, (UINT)strlen(text),
                    nullptr);
    }
    EndPaint(hwnd, &ps);
}

// The rectangle must match the one in PaintLabel, or parts of the old label would stay.
static void InvalidateLabel(HWND hwnd) {
    int b = TBar_Border();
    RECT r = {s_labelX, 8 * b, s_comboX, 8 * b + App.combo_height};
    InvalidateRect(hwnd, &r, TRUE);
}

// The system brush is a shared one that must not be deleted.
static HBRUSH FaceBrush() {
    return App.button_face_brush ? App.button_face_brush : GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT CALLBACK URLBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowContext* window = StripContext(hwnd);
    URLBarState* state = State(window);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    int b = TBar_Border();
    switch (msg) {
        case WM_CREATE:
            return URLBar_OnCreate(hwnd, window, state) ? 0 : -1;
        case WM_SIZE: {
            int width = LOWORD(lParam), height = HIWORD(lParam);
            // 48 pixels on the right stay free for the globe. With a bar 600 wide and the combo
            // box at 120, the box ends at 552 and the globe spans 564 to 596. The height of 100
            // includes the drop-down list.
            MoveWindow(state->combo, s_comboX, 8 * b, width - s_comboX - 48, 100, TRUE);
            // Not the old bits: they are copied from where the globe was, which the widened bar
            // may not have drawn yet.
            if (state->globe)
                SetWindowPos(state->globe, nullptr, width - 36, (height - 32) / 2 - 1, 32, 32,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
            UpdateWindow(state->combo);
            return 0;
        }
        case WM_PAINT:
            PaintLabel(hwnd, state);
            return 0;
        case WM_CTLCOLORBTN:
            SetBkColor((HDC)wParam, GetSysColor(COLOR_BTNFACE));
            return (LRESULT)FaceBrush();
        case WM_CTLCOLOREDIT:
            SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
            return (LRESULT)GetStockObject(WHITE_BRUSH);
        case WM_COMMAND:
            // Notifications from other children are ignored.
            if ((HWND)lParam != state->combo) return 0;
            switch (HIWORD(wParam)) {
                case CBN_SELCHANGE:
                case CBN_EDITCHANGE:
                    // Set by typing and by picking from the list; URLBar_Refresh clears it.
                    state->edited = 1;
                    break;
                case CBN_SETFOCUS:
                    state->label = 1;
                    InvalidateLabel(hwnd);
                    break;
                case CBN_KILLFOCUS:
                    state->label = 0;
                    InvalidateLabel(hwnd);
                    break;
                // Before the list opens, the entry equal to the field's text moves to the top.
                case CBN_DROPDOWN: {
                    char text[1025];
                    GetWindowTextA(state->combo, text, sizeof text);
                    LRESULT found =
                        SendMessageA(state->combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
                    // Position 0 is already the top, and a negative result means no match.
                    if (found > 0) {
                        char entry[1025] = "";
                        // CB_GETLBTEXT takes no buffer size, so the length is checked first: 1024
                        // characters and the closing zero just fit.
                        if (SendMessageA(state->combo, CB_GETLBTEXTLEN, (WPARAM)found, 0) <
                            (LRESULT)sizeof entry) {
                            // The text must be read before the entry is deleted.
                            SendMessageA(state->combo, CB_GETLBTEXT, (WPARAM)found, (LPARAM)entry);
                            SendMessageA(state->combo, CB_DELETESTRING, (WPARAM)found, 0);
                            SendMessageA(state->combo, CB_INSERTSTRING, 0, (LPARAM)entry);
                        }
                    }
                    break;
                }
            }
            return 0;
        case TBM_LAYOUT: {
            RECT r;
            GetClientRect(GetParent(hwnd), &r);
            // Below a button bar, two thirds of the spare height go above this bar. With a strip
            // of 100, a button bar of 40 and this bar at 36, 24 are spare and y is 40 + 16 = 56.
            // Without a button bar it is centred, at 32.
            int y = window->button_bar
                        ? App.button_bar_height +
                              2 * (r.bottom - App.button_bar_height - App.url_bar_height) / 3
                        : (r.bottom - App.url_bar_height) / 2;
            MoveWindow(hwnd, 0, y, r.right, App.url_bar_height, TRUE);
            return 0;
        }
        case TBM_SHOW:
            // Refreshed first, so the bar does not appear with old text or button states.
            URLBar_Refresh(window);
            ShowWindow(hwnd, SW_SHOW);
            return 0;
        case TBM_REFRESH:
        case TBM_RESET:
            URLBar_Refresh(window);
            return 0;
        case TBM_TAB:
            URLBar_Go(window);
            SetFocus(window->frame);
            return 1;
        case TBM_ENTER:
            // The field keeps its text when it loses the focus, so URLBar_Go can still read it
            // afterwards.
            SetFocus(window->frame);
            URLBar_Go(window);
            return 1;
        case TBM_GO:
            URLBar_Go(window);
            return 0;
        case TBM_INITMENU:
            return 0;
        case TBM_GLOBE_START:
            return AnimButton_Start(state->globe);
        case TBM_GLOBE_STOP:
            return AnimButton_Stop(state->globe);
        case WM_DESTROY:
            // The pointers are cleared before the state is freed. Messages that still arrive while
            // the children are destroyed then find no state and go to the default procedure.
            window->url_bar_state = nullptr;
            window->focus_cycle = nullptr;
            if (window->url_bar == hwnd) window->url_bar = nullptr;
            // Reads the state, so it must come before Mem_Free.
            if (window->globe == state->globe) window->globe = nullptr;
            Mem_Free(state);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- The combo box's edit field.

LRESULT CALLBACK URLBar_EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC own = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kEditProcProperty));
    if (!own) return DefWindowProcA(hwnd, msg, wParam, lParam);
    HWND combo = GetParent(hwnd);
    // The chain runs from edit field to combo box to bar to strip; a missing parent leaves strip
    // null and nothing is sent.
    HWND bar = combo ? GetParent(combo) : nullptr;
    HWND strip = bar ? GetParent(bar) : nullptr;
    switch (msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The strip is only told of the change; the field's own procedure still runs, which
            // handles the caret.
            if (strip)
                SendMessageA(strip, msg == WM_SETFOCUS ? TBM_EDIT_FOCUS : TBM_EDIT_UNFOCUS,
                             (WPARAM)hwnd, (LPARAM)wParam);
            break;
        case WM_SETCURSOR:
            // While the field's top-level window is not active, TRUE ends the message and the
            // cursor stays as it is.
            if (GetActiveWindow() != GetAncestor(hwnd, GA_ROOT)) return TRUE;
            break;
        case WM_KEYDOWN:
            // These keys act on the bar, not on the text, so the field's own procedure does not
            // see them.
            if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) {
                UINT message = wParam == VK_TAB      ? TBM_TAB
                               : wParam == VK_RETURN ? TBM_ENTER
                                                     : TBM_ESCAPE;
                if (strip) SendMessageA(strip, message, (WPARAM)combo, 0);
                return 0;
            }
            break;
        case WM_KEYUP:
            // The release belongs to a key press that was already used up above.
            if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
            break;
        case WM_CHAR:
            // Tab, Enter and Escape also arrive as characters, at which a single-line edit field
            // would beep.
            if (wParam == '\t' || wParam == '\r' || wParam == 27) return 0;
            break;
        case WM_COMMAND:
            return Cmd_EditFieldCommand(hwnd, own, wParam, lParam);
        case WM_NCDESTROY:
            // The field gets its procedure back and loses the property before it is gone. The
            // local copy in own still carries this last message to it.
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)own);
            RemovePropA(hwnd, kEditProcProperty);
            break;
    }
    return CallWindowProcA(own, hwnd, msg, wParam, lParam);
}

void URLBar_AddServices(ShellServices* services) {
    services->URLBar_AddToHistory = URLBarAddToHistory;
}
