// The manager's view.
#include "agents/manager/zelmgrview.h"

#include "agents/common/agentmessages.h"
#include "agents/common/registrykey.h"
#include "agents/manager/dadidotab.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/ccmdui.h"
#include "platform/tabpro/tabpro.h"

// Hosts the tab strip, passing it timer ticks, page changes and commands, and posts the messages
// that resume, pause or shut down the agents. OnInitialUpdate creates the strip and looks up the
// message numbers; the strip can be absent before that, so the handlers test its pointer.
// Suspending flips one flag, which decides the registry value, the posted message and the menu
// check.
IMPLEMENT_DYNCREATE(CZelMgrView, CView)

BEGIN_MESSAGE_MAP(CZelMgrView, CView)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(ID_AGENT_SUSPEND, OnAgentSuspend)
ON_UPDATE_COMMAND_UI(ID_AGENT_SUSPEND, OnUpdateAgentSuspend)
ON_MESSAGE(TABN_CHANGING, OnTabChanging)
ON_MESSAGE(TABN_CHANGED, OnTabChanged)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_OLE_INSERT_NEW, OnInsertObject)
ON_COMMAND(ID_CANCEL_EDIT_CNTR, OnCancelEditCntr)
ON_WM_SETFOCUS()
ON_WM_SIZE()
END_MESSAGE_MAP()

CZelMgrView::CZelMgrView() = default;
CZelMgrView::~CZelMgrView() = default;

void CZelMgrView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_pSelection = nullptr;
    // The strip sets up its pages and starts the engine.
    m_pTabStrip = new DAdidoTab(this);
    // A strip whose window was not created is dropped, so a non-null pointer means a usable strip.
    if (!m_pTabStrip->m_hWnd) {
        delete m_pTabStrip;
        m_pTabStrip = nullptr;
    }
    m_nShutdownMsg = AgentMessage(AgentMsgShutdown);
    m_nPauseMsg = AgentMessage(AgentMsgPause);
    m_nResumeMsg = AgentMessage(AgentMsgResume);
    PostAgentMessage(m_nResumeMsg);
}

void CZelMgrView::OnDestroy() {
    // The strip and its pages go with the view's children.
    m_pTabStrip = nullptr;
    CView::OnDestroy();
    // The number is still 0 if OnInitialUpdate never ran, so it is looked up here instead.
    PostAgentMessage(m_nShutdownMsg ? m_nShutdownMsg : AgentMessage(AgentMsgShutdown));
}

void CZelMgrView::OnDraw(CDC*) {}

BOOL CZelMgrView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CZelMgrView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CZelMgrView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CZelMgrView::OnTimer(UINT) {
    if (m_pTabStrip) m_pTabStrip->TickPage();
}

void CZelMgrView::OnAgentSuspend() {
    m_bAgentsRunning = !m_bAgentsRunning;
    // Written directly: the suspension is no settings change to announce.
    CRegistryKey properties(CZelMgrApp::AgentRoot());
    // When the key cannot be created the choice is not stored, but the message is still posted.
    if (properties.Create("Launcher\\properties") == ERROR_SUCCESS)
        properties.SetValue("RunAgents", m_bAgentsRunning ? "Y" : "N");
    PostAgentMessage(m_bAgentsRunning ? m_nResumeMsg : m_nPauseMsg);
}

void CZelMgrView::OnUpdateAgentSuspend(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_bAgentsRunning); }

LRESULT CZelMgrView::OnTabChanging(WPARAM, LPARAM) {
    return m_pTabStrip && m_pTabStrip->LeavePage() ? 0 : -1;
}

LRESULT CZelMgrView::OnTabChanged(WPARAM, LPARAM lParam) {
    if (m_pTabStrip) m_pTabStrip->ShowPage(LOWORD(lParam));
    return 0;
}

BOOL CZelMgrView::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    // CWnd's routing is named explicitly so that the view's own handlers come first and the strip
    // second. CView's routing also asks the document, so it comes last and the strip gets a
    // command ahead of it.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pTabStrip && m_pTabStrip->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
