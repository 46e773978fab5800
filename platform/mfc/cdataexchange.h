// The context of one data exchange between a window's controls and its members.
#pragma once
#include "platform/mfc/cwnd.h"

class CDataExchange {
  public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control's window; remembered so that Fail can put the focus back on it.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange after a failed check: the focus goes to the last control prepared (an
    // edit gets its text selected) and CUserException is thrown, which UpdateData catches.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};
