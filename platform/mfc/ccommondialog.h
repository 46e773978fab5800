// The base of the library's common dialogs: the system's dialog, run with a hook through which
// the object takes over the window once it is made, so that its message map, data exchange and
// dialog colours work on it; OK and Cancel are left to the system's dialog.
#pragma once
#include "platform/mfc/cdialog.h"

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
  public:
    explicit CCommonDialog(CWnd* pParentWnd = nullptr);

  protected:
    // OK: the added controls' data, then the system dialog's own checks.
    void OnOK() override;
    void OnCancel() override;
    // Called from the hooks' WM_INITDIALOG: the object takes the window, then OnInitDialog.
    BOOL HookInitDialog(HWND hWnd);
};
