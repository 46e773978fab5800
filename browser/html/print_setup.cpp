// The Page Setup dialog: modeless, but holding the modal lock while open; OK stores the working
// copy into the record when the dialog goes and saves the preferences.
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "browser/html/print.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {
// Edits a working copy of a PageSetup record in one modeless dialog. Print_PageSetupDialog copies
// the record in and remembers its address, so the record must live as long as the dialog. OK reads
// the controls into the copy and sets s_confirmed; OK and Cancel then post WM_CLOSE, which gives
// the modal lock back and destroys the window. WM_DESTROY writes a confirmed copy to the record.
HWND s_dialog;
int16_t s_confirmed;
PageSetup s_working;
PageSetup* s_target;

// Ties a control to a PageSetup member. A row sets one of the two member pointers, and the loops
// use it without a test, so margins and texts must stay in their own tables.
struct Field {
    int control;
    float PageSetup::*margin;
    char (PageSetup::*text)[65];
};
const Field kMargins[] = {{IDC_PAGE_LEFT, &PageSetup::margin_left, nullptr},
                          {IDC_PAGE_TOP, &PageSetup::margin_top, nullptr},
                          {IDC_PAGE_RIGHT, &PageSetup::margin_right, nullptr},
                          {IDC_PAGE_BOTTOM, &PageSetup::margin_bottom, nullptr}};
const Field kTexts[] = {{IDC_HEADER_LEFT, nullptr, &PageSetup::header_left},
                        {IDC_HEADER_RIGHT, nullptr, &PageSetup::header_right},
                        {IDC_FOOTER_LEFT, nullptr, &PageSetup::footer_left},
                        {IDC_FOOTER_RIGHT, nullptr, &PageSetup::footer_right}};

// Margins are numbers with a '.' whatever the user's locale; like atof, a text that is no
// number gives 0.
std::string FormatMargin(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Two decimals at least four characters wide: 0.5 shows as "0.50".
    out << std::fixed << std::setprecision(2) << std::setw(4) << value;
    return out.str();
}
float ParseMargin(const char* text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    // Reading stops at the first character that can't belong to the number: "1,5" gives 1, and an
    // empty text gives 0.
    if (!(in >> value)) value = 0;
    return (float)value;
}

void Print_PageSetupInit(HWND dialog) {
    for (const Field& f : kMargins)
        SetDlgItemTextA(dialog, f.control, FormatMargin(s_working.*f.margin).c_str());
    for (const Field& f : kTexts) {
        SetDlgItemTextA(dialog, f.control, s_working.*f.text);
        // 64 characters and the terminator fill the 65-byte members.
        SendDlgItemMessageA(dialog, f.control, EM_LIMITTEXT, 64, 0);
    }
}

void Print_PageSetupCommand(HWND dialog, int command) {
    if (command == IDOK) {
        for (const Field& f : kMargins) {
            char text[64] = "";
            GetDlgItemTextA(dialog, f.control, text, sizeof text);
            s_working.*f.margin = ParseMargin(text);
        }
        // The edits take 64 characters and the fields hold 64 and the terminator.
        for (const Field& f : kTexts)
            GetDlgItemTextA(dialog, f.control, s_working.*f.text, sizeof(s_working.*f.text));
        s_confirmed = 1;
        // Posted rather than sent, so this command returns before the dialog is destroyed.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    } else if (command == IDCANCEL) {
        s_confirmed = 0;
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
}

INT_PTR CALLBACK Print_PageSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Dlg_TrackActive sees each message first; when it returns nonzero, its result is final and
    // the switch is skipped.
    if (INT_PTR result; Dlg_TrackActive(dialog, message, wParam, &result)) return result;
    switch (message) {
        case WM_INITDIALOG:
            s_dialog = dialog;
            s_confirmed = 0;
            Print_PageSetupInit(dialog);
            return TRUE;
        case WM_COMMAND:
            Print_PageSetupCommand(dialog, LOWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            // The other windows are enabled before this one is destroyed, so that activation can
            // pass to one of them.
            EnableWindow(dialog, FALSE);
            App_EnableAllWindows(1, 1);
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            s_dialog = nullptr;
            // s_confirmed is 0 from WM_INITDIALOG until OK, so a dialog destroyed in some other
            // way changes nothing.
            if (s_confirmed && s_target) {
                *s_target = s_working;
                Prefs_Save();
            }
            return TRUE;
        default:
            return FALSE;
    }
}
}  // namespace

void Print_PageSetupDialog(HWND owner, PageSetup* setup) {
    if (!setup) return;
    // Done before the test for an open dialog: a second call keeps the text in the controls, but
    // OK then stores into the record passed last.
    s_working = *setup;
    s_target = setup;
    if (s_dialog) {
        WinList_Activate(s_dialog);
        return;
    }
    // The lock stays held after this function returns, until WM_CLOSE; it is given back here only
    // if the dialog can't be created.
    if (!App_EnableAllWindows(0, 1)) return;
    if (!CreateDialogParamA(App.instance, MAKEINTRESOURCEA(IDD_PAGE_SETUP), owner,
                            Print_PageSetupDlgProc, 0)) {
        App_EnableAllWindows(1, 1);
        App_ReportError(nullptr, IDS_CANNOT_CREATE_DIALOG, "Page Setup", nullptr);
    }
}
