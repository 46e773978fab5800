// Driving modal dialogs in tests: a script runs on the next dialog that opens on this thread,
// once its modal loop is running; it types, clicks and ends the dialog as a user would.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/cwinapp.h"

class CStringList;

class DialogScript {
  public:
    explicit DialogScript(std::function<void(HWND)> script);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Whether the script ran (a dialog opened).
    bool Ran() const;
};

// What a user does in a dialog.
void TypeInto(HWND hDlg, int nID, const char* text);  // the control's text, as typed
void FocusOn(HWND hDlg, int nID);                     // the focus moves to the control
void Click(HWND hDlg, int nID);                       // a click on the button
void PressEnterIn(HWND hDlg, int nID);                // Enter typed while the control has focus
std::string TextOf(HWND hDlg, int nID);
// A combo box's or list box's entries in order.
std::vector<std::string> ComboEntries(HWND hDlg, int nID);
std::vector<std::string> ListEntries(HWND hDlg, int nID);
// A string list's strings in order.
std::vector<std::string> Strings(const CStringList& list);

// The application object of the dialog tests: message boxes are recorded and answered OK.
class DialogsApp : public CWinApp {
  public:
    DialogsApp() : CWinApp("Dialogs") {}
    int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override {
        boxes.push_back(lpszPrompt);
        return IDOK;
    }
    std::vector<std::string> boxes;
};
