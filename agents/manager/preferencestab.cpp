// The preference sub-pages' strip: tabs down the side with turned captions.
#include "agents/manager/preferencestab.h"

#include "agents/manager/prefaccess.h"
#include "agents/manager/prefagents.h"
#include "agents/manager/prefglobal.h"
#include "agents/manager/preflog.h"
#include "agents/manager/resource.h"
#include "platform/tabpro/tabpro.h"

// Builds a side strip of four tabs and owns the page data behind them. The index of the first
// sub-page is stored before the strip is created, so that it is ready when SetupTabs picks the tab
// to open. The page data objects are made together with the tabs and live until the strip is
// deleted, while their dialogs come and go.
IMPLEMENT_DYNAMIC(CPreferencesTab, CTarvikTab)

namespace {
// These are the tab positions; the tab count given to the strip and the range test on the first
// sub-page must change with them.
enum { kGlobalTab, kLogTab, kAgentsTab, kAccessTab };
}

CPreferencesTab::CPreferencesTab(CWnd* pParentWnd, int nFirstSubPage)
    : m_nFirstSubPage(nFirstSubPage) {
    CreateStrip(pParentWnd, IDC_PREFERENCES_TAB);
}

CPreferencesTab::~CPreferencesTab() {
    delete m_pGlobal;
    delete m_pLog;
    delete m_pAccess;
    delete m_pAgents;
}

void CPreferencesTab::SetupTabs() {
    CTarvikTab::SetupTabs();
    TABSETALIGNPICTUREH(m_hWnd, TABPRO_PICTURE_BEFORE);
    TABSETTABCOUNT(m_hWnd, 4);
    TABSETAUTOSIZE(m_hWnd, TABPRO_AUTOSIZE_FILL);
    TABSETORIENTATION(m_hWnd, 1);
    TABSETFLIPTEXT(m_hWnd, 1);
    TABSETROTATETEXT90(m_hWnd, 1);
    TABSETTABHEIGHT(m_hWnd, 120);
    TABSETTABSPERROW(m_hWnd, 4);
    TABSETALIGNTEXTH(m_hWnd, 0);
    TABSETALIGNTEXTV(m_hWnd, 0);
    TABSETAUTOSIZEOFFSETLEFT(m_hWnd, 5);
    TABSETAUTOSIZEOFFSETRIGHT(m_hWnd, 5);
    TABSETAUTOSIZEOFFSETTOP(m_hWnd, 5);
    TABSETAUTOSIZEOFFSETBOTTOM(m_hWnd, 5);
    AddTab(kGlobalTab, IDS_SUBTAB_GLOBAL, m_pGlobal = new CVPreferencesGlobal(this));
    AddTab(kLogTab, IDS_SUBTAB_LOG, m_pLog = new CVPreferencesLog(this));
    AddTab(kAgentsTab, IDS_SUBTAB_AGENTS, m_pAgents = new CVPreferencesAgents(this));
    AddTab(kAccessTab, IDS_SUBTAB_ACCESS, m_pAccess = new CVPreferencesAccess(this));
    m_pCurrentPage = m_pGlobal;
    // An index outside 0 to 3 falls back to Global: 2 opens Agents, while 4 or -1 opens Global.
    int first = m_nFirstSubPage >= kGlobalTab && m_nFirstSubPage <= kAccessTab ? m_nFirstSubPage
                                                                               : kGlobalTab;
    // The strip's notification reaches the Preferences dialog, whose strip this is not yet.
    TABSETACTIVETAB(m_hWnd, first);
    ShowPage(first);
}

// The question goes to the dialog of the current sub-page; with no page, dialog or window there is
// nothing to ask and the answer is yes.
BOOL CPreferencesTab::CanLeavePage() {
    if (!m_pCurrentPage) return TRUE;
    CTabDlgs* dlg = m_pCurrentPage->GetPageDialog();
    return dlg && dlg->m_hWnd ? dlg->CanLeave() : TRUE;
}

BOOL CPreferencesTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    return CTarvikTab::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
