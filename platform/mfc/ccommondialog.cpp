// The common dialogs' base: taking over the system dialog's window.
#include "platform/mfc/ccommondialog.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

void CCommonDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    Default();  // the system dialog goes on with its own OK
}

void CCommonDialog::OnCancel() { Default(); }

BOOL CCommonDialog::HookInitDialog(HWND hWnd) {
    if (!m_hWnd) SubclassWindow(hWnd);
    m_bModal = TRUE;
    return OnInitDialog();
}
