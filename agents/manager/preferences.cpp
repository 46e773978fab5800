// The Preferences tab page and its page data.
#include "agents/manager/preferences.h"

#include "agents/common/waitcapture.h"
#include "agents/manager/preferencestab.h"
#include "agents/manager/resource.h"
#include "platform/tabpro/tabpro.h"

// Holds the strip of preference sub-pages inside one tab page and keeps the chosen sub-page across
// openings. The page data passes its remembered index to a new dialog, which passes it to the
// strip; on hiding, the active tab's index is read back before the dialog is destroyed. The
// dialog's strip pointer is null while the strip is being built and once the window is destroyed,
// so the handlers test it first.
IMPLEMENT_DYNAMIC(CPreferences, CTabDlgs)
IMPLEMENT_DYNAMIC(CVPreferences, CVTabDlgs)

BEGIN_MESSAGE_MAP(CPreferences, CTabDlgs)
ON_MESSAGE(TABN_CHANGING, OnTabChanging)
ON_MESSAGE(TABN_CHANGED, OnTabChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPreferences::CPreferences(CWnd* pParentWnd, int nFirstSubPage)
    : CTabDlgs(IDD_PREFERENCES_PAGE, pParentWnd), m_nFirstSubPage(nFirstSubPage) {}

BOOL CPreferences::OnInitDialog() {
    CTabDlgs::OnInitDialog();
    m_pSubTab = new CPreferencesTab(this, m_nFirstSubPage);
    // A strip without a window gets no window destruction to delete it, so it is deleted here.
    if (!m_pSubTab->m_hWnd) {
        delete m_pSubTab;
        m_pSubTab = nullptr;
    }
    return TRUE;
}

void CPreferences::OnDestroy() {
    // The strip deletes itself with its window.
    m_pSubTab = nullptr;
    CTabDlgs::OnDestroy();
}

BOOL CPreferences::CanLeave() { return m_pSubTab ? m_pSubTab->CanLeavePage() : TRUE; }

LRESULT CPreferences::OnTabChanging(WPARAM, LPARAM) {
    // 0 lets the tab change go on and -1 stops it; without a strip the change is stopped.
    return m_pSubTab && m_pSubTab->LeavePage() ? 0 : -1;
}

LRESULT CPreferences::OnTabChanged(WPARAM, LPARAM lParam) {
    if (m_pSubTab) m_pSubTab->ShowPage(LOWORD(lParam));
    return 0;
}

CVPreferences::CVPreferences(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_PREFERENCES_ACTIVE;
    m_nInactivePicture = IDB_PREFERENCES_INACTIVE;
}

BOOL CVPreferences::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new CPreferences(m_pTabStrip, m_nSubPage));
}

BOOL CVPreferences::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    if (auto* dlg = static_cast<CPreferences*>(m_pDialog)) {
        if (CPreferencesTab* sub = dlg->GetSubTab()) {
            int active = TABGETACTIVETAB(sub->m_hWnd);
            if (active >= 0) m_nSubPage = active;
        }
    }
    return DestroyPageDialog();
}

void CVPreferences::SelectSubPage(int nIndex) {
    m_nSubPage = nIndex;
    Show();
}
