// The Agents tab page: the registered agents in a grid, and the commands on the agent of its
// active row (launch, edit, remove, view the latest result) with Register and Wizard passed on
// to the main window. The page data keeps the grid's view state while the dialog does not
// exist.
#pragma once
#include "agents/manager/agentgrid.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/mfc/cbutton.h"
#include "platform/mfc/cdwordarray.h"
#include "platform/mfc/cmapstringtoob.h"

class DAdidos : public CTabDlgs {
    DECLARE_DYNAMIC(DAdidos)
  public:
    explicit DAdidos(CWnd* pParentWnd);
    ~DAdidos() override;

    BOOL OnInitDialog() override;
    BOOL PlaceInRect(const CRect& rect) override;
    // An update pass enables the buttons by the grid's rows; commands go to the grid first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    // Every agent of the registry's Agents key, into the agent map.
    void LoadAgents();
    // One row per agent of the map.
    void FillGrid();
    // The key of the active row's agent.
    CString GetSelectedKey();
    DAdidoGrid& GetGrid() { return m_grid; }
    int GetAgentCount() const { return m_agents.GetCount(); }

    void OnLaunch();
    void OnEdit();
    void OnRemove();
    void OnRegister();
    void OnWizard();
    void OnResults();
    void OnUpdateNeedsAgent(CCmdUI* pCmdUI);
    LRESULT OnGridEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditorMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRegistryChanged(WPARAM wParam, LPARAM lParam);
    void OnShowWindow(BOOL bShow, UINT nStatus);

  protected:
    void DeleteAgents();
    // The double click's command, by the modifier keys held: the AgentMgr property
    // "shiftkey", "ctrlkey" or "nomodkey".
    void OnDoubleClick();

    CButton m_btnLaunch;
    CButton m_btnResults;
    CButton m_btnRegister;
    CButton m_btnEdit;
    CButton m_btnRemove;
    DAdidoGrid m_grid;
    CMapStringToOb m_agents;

    DECLARE_MESSAGE_MAP()
};

class CVAgents : public CVTabDlgs {
    DECLARE_DYNAMIC(CVAgents)
  public:
    explicit CVAgents(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
    DAdidos* GetAgentsDialog() const { return static_cast<DAdidos*>(m_pDialog); }

  protected:
    long m_lTopRow = 0;
    long m_lLeftCol = 0;
    CDWordArray m_keys;
    long m_lActiveRow = 0;
    long m_lActiveCol = 0;
    BOOL m_bSaved = FALSE;
};
