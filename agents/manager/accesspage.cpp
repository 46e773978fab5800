// The Access tab page.
#include "agents/manager/accesspage.h"

#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"

IMPLEMENT_DYNAMIC(DAdidoAccess, CTabDlgs)
IMPLEMENT_DYNAMIC(CVAgentAccess, CVTabDlgs)

DAdidoAccess::DAdidoAccess(CWnd* pParentWnd) : CTabDlgs(IDD_ACCESS_PAGE, pParentWnd) {}

BOOL DAdidoAccess::OnInitDialog() {
    m_strPrefix = "acc";
    return CTabDlgs::OnInitDialog();
}

CVAgentAccess::CVAgentAccess(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_ACCESS_ACTIVE;
    m_nInactivePicture = IDB_ACCESS_INACTIVE;
}

BOOL CVAgentAccess::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new DAdidoAccess(m_pTabStrip));
}

BOOL CVAgentAccess::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}
