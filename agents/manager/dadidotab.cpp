// The main tab strip: its four pages, the engine start once they are set up, and the Page menu.
#include "agents/manager/dadidotab.h"

#include "agents/manager/accesspage.h"
#include "agents/manager/agentspage.h"
#include "agents/manager/logpage.h"
#include "agents/manager/preferences.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/ccmdui.h"
#include "platform/tabpro/tabpro.h"

// Owns the four tab pages and routes menu commands, timer ticks and the question of leaving to
// them. SetupTabs creates the pages, shows the Log page and then starts the engine. A page command
// goes through GoToPage, which gives up when LeavePage refuses. The page pointers are null until
// SetupTabs has run, so OnPreferencesPage must not be reached before it.
IMPLEMENT_DYNAMIC(DAdidoTab, CTarvikTab)

BEGIN_MESSAGE_MAP(DAdidoTab, CTarvikTab)
ON_COMMAND_RANGE(ID_PAGE_LOG, ID_PAGE_PREFERENCES, OnPage)
ON_COMMAND_RANGE(ID_PREFS_GLOBAL, ID_PREFS_AGENTS, OnPreferencesPage)
ON_UPDATE_COMMAND_UI_RANGE(ID_PAGE_LOG, ID_PAGE_PREFERENCES, OnUpdatePage)
END_MESSAGE_MAP()

namespace {
// The order must match the ID_PAGE_ commands, since OnPage and OnUpdatePage take the command's
// distance from ID_PAGE_LOG as the tab index.
enum { kLogTab, kAgentsTab, kAccessTab, kPreferencesTab };
}

DAdidoTab::DAdidoTab(CWnd* pParentWnd) { CreateStrip(pParentWnd, IDC_MAIN_TAB); }

DAdidoTab::~DAdidoTab() {
    delete m_pLog;
    delete m_pAccess;
    delete m_pPreferences;
    delete m_pAgents;
}

void DAdidoTab::SetupTabs() {
    CTarvikTab::SetupTabs();
    TABSETALIGNPICTUREH(m_hWnd, TABPRO_PICTURE_ABOVE);
    TABSETTABCOUNT(m_hWnd, 4);
    TABSETTABSPERROW(m_hWnd, 4);
    AddTab(kLogTab, IDS_TAB_LOG, m_pLog = new CVLog(this));
    AddTab(kAgentsTab, IDS_TAB_AGENTS, m_pAgents = new CVAgents(this));
    AddTab(kAccessTab, IDS_TAB_ACCESS, m_pAccess = new CVAgentAccess(this));
    AddTab(kPreferencesTab, IDS_TAB_PREFERENCES, m_pPreferences = new CVPreferences(this));
    m_pCurrentPage = m_pLog;
    ShowPage(kLogTab);
    // The engine starts last, when all four page objects exist.
    if (auto* app = dynamic_cast<CZelMgrApp*>(AfxGetApp())) app->StartEngine();
}

void DAdidoTab::TickPage() {
    if (m_pCurrentPage) m_pCurrentPage->Tick();
}

BOOL DAdidoTab::CanLeavePage() {
    if (!m_pCurrentPage) return TRUE;
    CTabDlgs* dlg = m_pCurrentPage->GetPageDialog();
    // A page without a dialog window has nothing to object with, so it can be left.
    return dlg && dlg->m_hWnd ? dlg->CanLeave() : TRUE;
}

BOOL DAdidoTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CTarvikTab::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL DAdidoTab::GoToPage(int nIndex) {
    if (!LeavePage()) return FALSE;
    // The strip tells the view, which shows the page.
    TABSETACTIVETAB(m_hWnd, nIndex);
    return TRUE;
}

void DAdidoTab::OnPage(UINT nID) { GoToPage((int)(nID - ID_PAGE_LOG)); }

void DAdidoTab::OnPreferencesPage(UINT nID) {
    static const int kSubPage[] = {0, 1, 3, 2};  // Global, Log, Access, Agents
    // The menu order differs from the sub-page order: the third command has offset 2 and selects
    // sub-page 3.
    int sub = kSubPage[nID - ID_PREFS_GLOBAL];
    // A Preferences dialog made by this change opens on the sub-page asked for.
    m_pPreferences->SetSubPage(sub);
    // This call reaches a dialog that already existed, and it is skipped when the current page
    // refuses to be left.
    if (GoToPage(kPreferencesTab)) m_pPreferences->SelectSubPage(sub);
}

void DAdidoTab::OnUpdatePage(CCmdUI* pCmdUI) {
    pCmdUI->SetRadio(TABGETACTIVETAB(m_hWnd) == (int)(pCmdUI->m_nID - ID_PAGE_LOG));
}
