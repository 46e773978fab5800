// The Agents tab page.
#include "agents/manager/agentspage.h"

#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"

IMPLEMENT_DYNAMIC(DAdidos, CTabDlgs)
IMPLEMENT_DYNAMIC(CVAgents, CVTabDlgs)

DAdidos::DAdidos(CWnd* pParentWnd) : CTabDlgs(IDD_AGENTS_PAGE, pParentWnd) {}

BOOL DAdidos::OnInitDialog() {
    m_strPrefix = "agt";
    return CTabDlgs::OnInitDialog();
}

CVAgents::CVAgents(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_AGENTS_ACTIVE;
    m_nInactivePicture = IDB_AGENTS_INACTIVE;
}

BOOL CVAgents::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new DAdidos(m_pTabStrip));
}

BOOL CVAgents::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}
