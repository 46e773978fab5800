// A dialog for the GUI scenarios (tests/gui/kits_gui.py) laid out like the editor's Find Text
// dialog, with a history list added by code when it opens. The program registers with the 3D
// look and turns on its automatic treatment at start, the dialog treats itself when it opens,
// and the program unregisters at its end. The caption tells whether the list got the sunken
// edge; the list's screen box and the two shadow colours of the edge are written to the file
// named on the command line as "list left top right bottom shadow dark" (colours 0xRRGGBB).
// A second argument "off" leaves the 3D calls out, for comparison.
#include <windows.h>

#include <cstdio>

#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/dialog_template.h"

namespace {
const char* g_file = nullptr;
bool g_look = true;

unsigned Rgb(int index) {
    COLORREF c = GetSysColor(index);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

INT_PTR CALLBACK FindProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: {
            RECT at = {8, 84, 144, 124};  // dialog units
            MapDialogRect(dlg, &at);
            HWND list = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL,
                                      at.left, at.top, at.right - at.left, at.bottom - at.top, dlg,
                                      (HMENU)1014, GetModuleHandleA(nullptr), nullptr);
            SendMessageA(list, WM_SETFONT, SendMessageA(dlg, WM_GETFONT, 0, 0), 0);
            for (const char* s : {"Abc", "x", "agent.send"})
                SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)s);
            CheckRadioButton(dlg, 1002, 1003, 1002);
            if (g_look) Ctl3dSubclassDlg(dlg, CTL3D_ALL);
            PostMessageA(dlg, WM_APP, 0, 0);
            return TRUE;
        }
        case WM_APP: {  // once every treatment has run
            HWND list = GetDlgItem(dlg, 1014);
            bool sunken = (GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) &&
                          !(GetWindowLongA(list, GWL_STYLE) & WS_BORDER);
            SetWindowTextA(dlg, sunken ? "Find Text: list sunken" : "Find Text: list flat");
            RECT r;
            GetWindowRect(list, &r);
            if (FILE* f = g_file ? std::fopen(g_file, "w") : nullptr) {
                std::fprintf(f, "list %ld %ld %ld %ld %06X %06X\n", r.left, r.top, r.right,
                             r.bottom, Rgb(COLOR_BTNSHADOW), Rgb(COLOR_3DDKSHADOW));
                std::fclose(f);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}
}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    if (__argc > 1) g_file = __argv[1];
    g_look = !(__argc > 2 && lstrcmpiA(__argv[2], "off") == 0);
    if (g_look) {
        Ctl3dRegister(inst);
        Ctl3dAutoSubclass(inst);
    }
    DialogTemplate t("Find Text", 220, 130, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Add("STATIC", 1000, SS_LEFT, 8, 10, 24, 10, "Find:");
    t.Add("COMBOBOX", 1001, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 34, 8, 110, 60);
    t.Add("BUTTON", 1005, BS_GROUPBOX, 8, 28, 80, 34, "Direction");
    t.Add("BUTTON", 1003, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 40, 30, 12, "&Up");
    t.Add("BUTTON", 1002, BS_AUTORADIOBUTTON, 48, 40, 34, 12, "&Down");
    t.Add("BUTTON", 1006, BS_AUTOCHECKBOX | WS_TABSTOP, 96, 40, 60, 12, "&Match Case");
    t.Add("EDIT", 1013, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 8, 66, 136, 12);
    t.Add("BUTTON", 3, BS_DEFPUSHBUTTON | WS_TABSTOP, 160, 8, 52, 14, "&Find Next");
    t.Add("BUTTON", IDOK, BS_PUSHBUTTON | WS_TABSTOP, 160, 26, 52, 14, "OK");
    t.Add("BUTTON", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 160, 44, 52, 14, "Cancel");
    DialogBoxIndirectA(inst, t.Get(), nullptr, FindProc);
    if (g_look) Ctl3dUnregister(inst);
    return 0;
}
