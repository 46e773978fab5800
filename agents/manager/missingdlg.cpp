// The Missing Components dialog.
#include "agents/manager/missingdlg.h"

#include "agents/manager/resource.h"

IMPLEMENT_DYNAMIC(CMissingComponentsDlg, CDialog)

CMissingComponentsDlg::CMissingComponentsDlg(const CStringList* pMissing, CWnd* pParentWnd)
    : CDialog(IDD_MISSING_COMPONENTS, pParentWnd), m_pMissing(pMissing) {}

BOOL CMissingComponentsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The dialog keeps only the pointer it was given, so the caller's list has to live until this
    // loop has run. A null pointer leaves the list box empty.
    if (m_pMissing) {
        for (POSITION pos = m_pMissing->GetHeadPosition(); pos;)
            ::SendDlgItemMessageA(m_hWnd, IDC_MISSING_LIST, LB_ADDSTRING, 0,
                                  (LPARAM)(LPCSTR)m_pMissing->GetNext(pos));
    }
    CenterWindow();
    return TRUE;
}
