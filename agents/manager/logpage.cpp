// The Log tab page.
#include "agents/manager/logpage.h"

#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"

IMPLEMENT_DYNAMIC(CLog, CTabDlgs)
IMPLEMENT_DYNAMIC(CVLog, CVTabDlgs)

CLog::CLog(CWnd* pParentWnd, const CTime& start)
    : CTabDlgs(IDD_LOG_PAGE, pParentWnd), m_timeStart(start) {}

BOOL CLog::OnInitDialog() {
    m_strPrefix = "log";
    return CTabDlgs::OnInitDialog();
}

CVLog::CVLog(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_LOG_ACTIVE;
    m_nInactivePicture = IDB_LOG_INACTIVE;
}

BOOL CVLog::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new CLog(m_pTabStrip, m_timeCreated));
}

BOOL CVLog::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}
