// The Agent Creation Template dialog.
#include "agents/editor/templatedlg.h"

#include "agents/editor/dialogres.h"
#include "agents/editor/skeleton.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/ddx.h"

// Starts the name field from a string resource, exchanges it with the edit control, and builds the
// skeleton text from the name on request.
DAdidoTemplateDlg::DAdidoTemplateDlg(CWnd* pParent) : CDialog(IDD_AGENT_TEMPLATE, pParent) {}

void DAdidoTemplateDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_AGENT_NAME, m_strAgentName);
}

BOOL DAdidoTemplateDlg::OnInitDialog() {
    Ctl3dSubclassDlg(m_hWnd, CTL3D_ALL);
    CenterWindow();
    // Loaded before the base call, whose first data exchange copies the member into the control.
    m_strAgentName.LoadString(IDS_AGENT_NAME);
    return CDialog::OnInitDialog();
}

const CString& DAdidoTemplateDlg::MakeSkeleton() {
    m_strSkeleton = QuillMakeSkeleton(m_strAgentName.str());
    return m_strSkeleton;
}
