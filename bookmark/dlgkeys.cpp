// Keyboard handling of the modeless dialogs that take typing. The browser's message loop
// serves only its own dialogs, so these controls move the focus and press buttons themselves.
#include "bookmark/hotstate.h"
#include "bookmark/resource.h"

// Puts a replacement window procedure on each listed control of a dialog and turns Tab, Enter,
// Escape and Space into focus moves and WM_COMMAND messages. The procedure it replaces is kept as
// a window property under this name, and messages not consumed here are passed on to it. One id
// list per dialog serves both to subclass the controls and to give the Tab order.
static const char kOldProc[] = "HotOldProc";

void HotKeys_Subclass(HWND dialog, const int* ids, int count, WNDPROC proc) {
    for (int i = 0; i < count; ++i) {
        // Run this once per control: a second run would save proc itself as the old procedure, and
        // passing a message on would then call it without end. Ids with no control are skipped.
        HWND control = GetDlgItem(dialog, ids[i]);
        if (!control) continue;
        LONG_PTR old = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        SetPropA(control, kOldProc, reinterpret_cast<HANDLE>(old));
    }
}

static bool IsButton(HWND control) {
    char name[16];
    return GetClassNameA(control, name, sizeof name) && lstrcmpiA(name, "Button") == 0;
}

static bool IsDefault(HWND dialog, int id) {
    HWND b = GetDlgItem(dialog, id);
    // The low four style bits hold the button type. The Import dialog changes them through
    // SetDefault.
    return b && (GetWindowLongA(b, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
}

LRESULT HotKeys_Handle(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, const int* ids,
                       int count, bool import_rules) {
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(control, kOldProc));
    HWND dialog = GetParent(control);
    int id = GetDlgCtrlID(control);
    switch (msg) {
        case WM_GETDLGCODE:
            // These flags are added to the control's own answer, so a dialog message loop leaves
            // Tab, Enter and Escape to the control.
            return CallWindowProcA(old, control, msg, wParam, lParam) | DLGC_WANTALLKEYS |
                   DLGC_WANTTAB;
        case WM_KEYDOWN:
            if (wParam == VK_TAB) {
                int at = 0;
                while (at < count && ids[at] != id) ++at;
                // Adding count - 1 steps back without going negative. With 4 ids, Shift+Tab at 0
                // gives 3 % 4 = 3, and Tab at 3 gives 4 % 4 = 0.
                at = GetKeyState(VK_SHIFT) < 0 ? (at + count - 1) % count : (at + 1) % count;
                SetFocus(GetDlgItem(dialog, ids[at]));
                return 0;
            }
            if (wParam == VK_RETURN) {
                if (!import_rules) {
                    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                } else {
                    // Enter presses the first button in this order that has the default style, and
                    // nothing when none has it.
                    for (int b : {IDCANCEL, IDOK, IDC_LOAD_FILE, IDC_BROWSE})
                        if (IsDefault(dialog, b)) {
                            SendMessageA(dialog, WM_COMMAND, b, 0);
                            break;
                        }
                }
                // The command may have destroyed the dialog and this control, so nothing touches
                // them afterwards.
                return 0;
            }
            if (wParam == VK_ESCAPE) {
                SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                return 0;
            }
            if (wParam == VK_SPACE && IsButton(control)) {
                SendMessageA(control, BM_SETSTATE, TRUE, 0);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && IsButton(control)) {
                // The button is released before the command goes out, as the command may destroy
                // it.
                SendMessageA(control, BM_SETSTATE, FALSE, 0);
                SendMessageA(dialog, WM_COMMAND, id, 0);
                return 0;
            }
            break;
        case WM_CHAR:
            // The key-down was handled above, but translation still posts a character for it; an
            // edit control must not see that one. 27 is Escape.
            if (wParam == '\t' || wParam == '\r' || wParam == '\n' || wParam == 27) return 0;
            if (wParam == ' ' && IsButton(control)) return 0;
            break;
        case WM_NCDESTROY:
            // The old procedure was read into a local at the top, so the last call below still
            // works once the property is gone.
            RemovePropA(control, kOldProc);
            break;
    }
    return CallWindowProcA(old, control, msg, wParam, lParam);
}

// Order here is Tab order. The count 4 is written out in both the window procedure and the
// subclass call, so all three change together.
static const int kAddUrl[] = {IDC_TITLE, IDC_VALUE, IDOK, IDCANCEL};
static const int kAddGroup[] = {IDC_NAME, IDC_DESC, IDOK, IDCANCEL};
static const int kImport[] = {IDC_IMPORT_FILE, IDC_BROWSE, IDC_FORMAT,
                              IDC_LOAD_FILE,   IDOK,       IDCANCEL};

// A window procedure has no room for extra arguments, so each dialog gets its own to bind its list
// and Enter rule.
extern "C" LRESULT CALLBACK HANDLE_ADDURLDLG_TABS(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return HotKeys_Handle(w, m, wp, lp, kAddUrl, 4, false);
}
extern "C" LRESULT CALLBACK HANDLE_ADDGROUPDLG_TABS(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return HotKeys_Handle(w, m, wp, lp, kAddGroup, 4, false);
}
extern "C" LRESULT CALLBACK HANDLE_IMPORTDLG_TABS(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return HotKeys_Handle(w, m, wp, lp, kImport, 6, true);
}

// The control lists, for the dialogs that subclass them.
void HotKeys_AddUrl(HWND d) { HotKeys_Subclass(d, kAddUrl, 4, HANDLE_ADDURLDLG_TABS); }
void HotKeys_AddGroup(HWND d) { HotKeys_Subclass(d, kAddGroup, 4, HANDLE_ADDGROUPDLG_TABS); }
void HotKeys_Import(HWND d) { HotKeys_Subclass(d, kImport, 6, HANDLE_IMPORTDLG_TABS); }
