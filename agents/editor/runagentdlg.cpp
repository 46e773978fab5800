// The Run Agent dialog's list: entries added from the text field, removed by selection, and
// handed back only on OK.
#include "agents/editor/runagentdlg.h"

#include "agents/editor/dialogres.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/ddx.h"

// Edits the run history in a list box while the dialog is open. Opening fills the box from
// m_history, Add and Remove change the box alone, and OK rebuilds m_history from what the box then
// holds, so a cancelled dialog leaves m_history as it was.
BEGIN_MESSAGE_MAP(CRunAgentDlg, CDialog)
ON_BN_CLICKED(IDC_RUN_ADD, OnAdd)
ON_BN_CLICKED(IDC_RUN_REMOVE, OnRemove)
END_MESSAGE_MAP()

CRunAgentDlg::CRunAgentDlg(CWnd* pParent) : CDialog(IDD_RUN_AGENT, pParent) {}

void CRunAgentDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_LBString(pDX, IDC_RUN_HISTORY, m_strSelected);
}

BOOL CRunAgentDlg::OnInitDialog() {
    Ctl3dSubclassDlg(m_hWnd, CTL3D_ALL);
    CenterWindow();
    m_list.SubclassDlgItem(IDC_RUN_HISTORY, this);
    for (POSITION pos = m_history.GetHeadPosition(); pos;) m_list.AddString(m_history.GetNext(pos));
    // The box must be filled first: this transfer selects m_strSelected among its entries.
    UpdateData(FALSE);
    GotoDlgCtrl(GetDlgItem(IDC_RUN_NEW_ENTRY));
    // FALSE keeps the focus just set; TRUE would let Windows choose the control.
    return FALSE;
}

void CRunAgentDlg::OnAdd() {
    CString entry;
    GetDlgItemText(IDC_RUN_NEW_ENTRY, entry);
    m_list.AddString(entry);
}

void CRunAgentDlg::OnRemove() {
    int selected = m_list.GetCurSel();
    if (selected != LB_ERR) m_list.DeleteString((UINT)selected);
}

void CRunAgentDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_history.RemoveAll();
    int n = m_list.GetCount();
    for (int i = 0; i < n; ++i) {
        CString entry;
        m_list.GetText(i, entry);
        m_history.AddTail(entry);
    }
    EndDialog(IDOK);
}
