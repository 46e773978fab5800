// The data-exchange context: the control prepared last and the failure that returns to it.
#include "platform/mfc/cdataexchange.h"

#include "platform/mfc/cexception.h"

// Carries one exchange's direction and remembers the control prepared last, so that Fail can put
// the user back there before it throws.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it for every control.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    // When the controls are being filled there is no input to correct, so the focus stays.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}
