// The manager's main window: the frame of class "TARVIK_ZEL_MGR" with its toolbar and status
// bar, the Agent menu's commands, help, and the agent system's messages passed on to the pages.
#pragma once
#include "agents/common/framewndex.h"
#include "agents/common/toolbarex.h"
#include "platform/mfc/cstatusbar.h"

class CCmdUI;

class CMainFrame : public CFrameWndEx {
    DECLARE_DYNCREATE(CMainFrame)
  public:
    static constexpr UINT_PTR kIdleTimer = 1;
    static constexpr UINT kIdleTimerMs = 1000;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CToolBarEx& GetToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnTimer(UINT nIDEvent);
    void OnAgentWizard();
    void OnAgentNew();
    // The agent dialogs' commands (agentcommands.cpp).
    void OnAgentEdit();
    void OnAgentRegister();
    void OnAgentLaunch();
    void OnUpdateAgentChoice(CCmdUI* pCmdUI);

  protected:
    CStatusBar m_wndStatusBar;
    CToolBarEx m_wndToolBar;

    DECLARE_MESSAGE_MAP()
};
