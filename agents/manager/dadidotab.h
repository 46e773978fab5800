// The manager's main tab strip (child 1000 of the view): the Log, Agents, Access and
// Preferences pages, with the Page menu's commands.
#pragma once
#include "agents/manager/tarviktab.h"

class CCmdUI;
class CVAgentAccess;
class CVAgents;
class CVLog;
class CVPreferences;

class DAdidoTab : public CTarvikTab {
    DECLARE_DYNAMIC(DAdidoTab)
  public:
    explicit DAdidoTab(CWnd* pParentWnd);
    ~DAdidoTab() override;

    void SetupTabs() override;
    // The current page's timer work (the view's WM_TIMER).
    void TickPage();
    // Whether the current page lets the program close or the page change.
    BOOL CanLeavePage();

    CVLog* GetLogPage() const { return m_pLog; }
    CVAgents* GetAgentsPage() const { return m_pAgents; }
    CVAgentAccess* GetAccessPage() const { return m_pAccess; }
    CVPreferences* GetPreferencesPage() const { return m_pPreferences; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    void OnPage(UINT nID);
    void OnPreferencesPage(UINT nID);
    void OnUpdatePage(CCmdUI* pCmdUI);

  protected:
    // The tab's page through the strip's notifications.
    BOOL GoToPage(int nIndex);

    CVLog* m_pLog = nullptr;
    CVAgentAccess* m_pAccess = nullptr;
    CVPreferences* m_pPreferences = nullptr;
    CVAgents* m_pAgents = nullptr;

    DECLARE_MESSAGE_MAP()
};
