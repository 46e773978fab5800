// The Select Window dialog: every browser and viewer window, for the windows the Window menu
// has no room for.
#include <cstring>

#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "browser/shell/winlist.h"

// Opens a dialog whose list WinList_BuildMenu fills and whose chosen position goes to
// WinList_SwitchTo. The list is subclassed while the dialog is up, so that inserted captions are
// measured in the list's own font. OK, Cancel and a double-click only record the answer and post
// WM_CLOSE, which does the teardown. The statics hold the state of one dialog at a time.
static WNDPROC s_listProc;
static HFONT s_listFont;
static int s_ok;

// Widens the list's horizontal extent to every text inserted, so that long captions scroll.
static LRESULT CALLBACK Dlg_SelectWindowListProc(HWND list, UINT msg, WPARAM wParam,
                                                 LPARAM lParam) {
    if (msg == LB_INSERTSTRING && lParam) {
        const char* text = reinterpret_cast<const char*>(lParam);
        HDC dc = GetDC(list);
        if (dc) {
            HGDIOBJ old = s_listFont ? SelectObject(dc, s_listFont) : nullptr;
            SIZE size = {};
            TEXTMETRICA tm = {};
            GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
            GetTextMetricsA(dc, &tm);
            if (old) SelectObject(dc, old);
            ReleaseDC(list, dc);
            // One average character is added as margin: a 300-pixel caption with an average of 7
            // asks for 307. The extent only grows, so a shorter caption later leaves it alone.
            int width = size.cx + tm.tmAveCharWidth;
            if (width > (int)SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0))
                SendMessageA(list, LB_SETHORIZONTALEXTENT, (WPARAM)width, 0);
        }
    }
    return CallWindowProcA(s_listProc, list, msg, wParam, lParam);
}

static INT_PTR CALLBACK Dlg_SelectWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    HWND list = GetDlgItem(dlg, IDC_SELECT_WINDOW_LIST);
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dlg, DWLP_USER, lParam);
            s_ok = 0;
            s_listFont = (HFONT)SendMessageA(list, WM_GETFONT, 0, 0);
            // The font and the subclass must be in place before WinList_BuildMenu inserts the
            // captions, or none of them would be measured.
            s_listProc =
                (WNDPROC)SetWindowLongPtrA(list, GWLP_WNDPROC, (LONG_PTR)Dlg_SelectWindowListProc);
            WinList_BuildMenu((HWND)lParam, nullptr, list);
            // The tenth window is the first one the Window menu leaves out; with fewer, the first.
            LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
            SendMessageA(list, LB_SETCURSEL, count > 9 ? 9 : 0, 0);
            SetFocus(list);
            // FALSE keeps the dialog manager from moving the focus that was just set to the list.
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ||
                (LOWORD(wParam) == IDC_SELECT_WINDOW_LIST && HIWORD(wParam) == LBN_DBLCLK)) {
                // A double-click carries the list's id, so it counts as OK. Closing from the title
                // bar skips this line and leaves s_ok at 0, as a cancel.
                s_ok = LOWORD(wParam) != IDCANCEL;
                PostMessageA(dlg, WM_CLOSE, 0, 0);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE: {
            if (s_listProc) SetWindowLongPtrA(list, GWLP_WNDPROC, (LONG_PTR)s_listProc);
            s_listProc = nullptr;
            HWND owner = (HWND)GetWindowLongPtrA(dlg, DWLP_USER);
            // The selection is read while the list exists, since DestroyWindow takes the list with
            // it. An empty list gives LB_ERR and no switch.
            LRESULT position = SendMessageA(list, LB_GETCURSEL, 0, 0);
            EnableWindow(dlg, FALSE);
            App_EnableAllWindows(1, 1);
            if (s_ok && position != LB_ERR) WinList_SwitchTo(0, (int)position, owner);
            DestroyWindow(dlg);
            return TRUE;
        }
        case WM_NCDESTROY:
            return FALSE;
    }
    return FALSE;
}

void Dlg_SelectWindow(HWND owner) {
    Dlg_CreateOverAll(owner, IDD_SELECT_WINDOW, Dlg_SelectWindowProc, (LPARAM)owner,
                      "Select Window");
}
