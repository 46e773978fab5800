// The manager's main frame.
#include "agents/manager/mainframe.h"

#include "agents/common/agentmessages.h"
#include "agents/common/registrykey.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/commandline.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/ccmdui.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

namespace {
// Registered as the program's static objects are made.
[[maybe_unused]] const UINT g_nForwardedMessages[] = {
    AgentMessage(AgentMsgEditorStart), AgentMessage(AgentMsgEditorEnd),
    AgentMessage(AgentMsgAuditChange), AgentMessage(AgentMsgRegistryChanged)};

// The buttons stand on the bar in this order. OnCreate takes the count from the array's size, so
// an added entry needs no change there.
const UINT kToolBarButtons[] = {ID_FILE_SAVE_AS, ID_SEPARATOR,      ID_EDIT_COPY,
                                ID_SEPARATOR,    ID_FILE_PRINT,     ID_APP_ABOUT,
                                ID_CONTEXT_HELP, ID_SEPARATOR,      ID_SEPARATOR,
                                ID_SEPARATOR,    ID_SORT_ASCENDING, ID_SORT_DESCENDING};
// The first pane, a separator, is the stretching one at the left in which the framework shows its
// messages and command prompts.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(ID_AGENT_WIZARD, OnAgentWizard)
ON_COMMAND(ID_AGENT_NEW, OnAgentNew)
ON_COMMAND(ID_AGENT_EDIT, OnAgentEdit)
ON_COMMAND(ID_AGENT_REGISTER, OnAgentRegister)
ON_COMMAND(ID_AGENT_LAUNCH, OnAgentLaunch)
ON_UPDATE_COMMAND_UI(ID_AGENT_EDIT, OnUpdateAgentChoice)
ON_UPDATE_COMMAND_UI(ID_AGENT_LAUNCH, OnUpdateAgentChoice)
ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
ON_COMMAND(ID_HELP_USING, OnHelpUsing)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
ON_COMMAND(ID_DEFAULT_HELP, OnHelpIndex)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

// The base goes first because it may fill in a window class of its own, which the next line then
// replaces. The class named here has to be registered before the frame is created. Without
// FWS_ADDTOTITLE the framework does not add a document's name to the caption.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWndEx::PreCreateWindow(cs)) return FALSE;
    cs.lpszClass = CZelMgrApp::kMainWindowClass;
    cs.style &= ~FWS_ADDTOTITLE;
    return TRUE;
}

// Any return of -1 makes Windows give up creating the window. The base has to succeed first,
// because both bars are created as children of this frame.
int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWndEx::OnCreate(lpcs) == -1) return -1;
    // The chain stops at the first failure, so the bitmap and the buttons are only set on a
    // toolbar that exists.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kToolBarButtons, (int)(sizeof kToolBarButtons / sizeof(UINT))))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, (int)(sizeof kIndicators / sizeof(UINT))))
        return -1;
    // Each tick ends an idle period, so the idle work (the resource check, the pages' clock)
    // runs again at least once a second while the program waits.
    SetTimer(kIdleTimer, kIdleTimerMs);
    return 0;
}

// The timer is stopped while the window it belongs to still exists, before the base does its own
// clean-up.
void CMainFrame::OnDestroy() {
    KillTimer(kIdleTimer);
    CFrameWndEx::OnDestroy();
}

// The idle timer's tick needs no handling: its passing through the message loop is the whole
// effect. Other timers go on to the base.
void CMainFrame::OnTimer(UINT nIDEvent) {
    if (nIDEvent != kIdleTimer) CFrameWndEx::OnTimer(nIDEvent);
}

// Nothing is started when the application object is of another class or when no command is found
// for the Wizard component.
void CMainFrame::OnAgentWizard() {
    auto* app = dynamic_cast<CZelMgrApp*>(AfxGetApp());
    if (!app) return;
    CWaitCapture wait;
    CString command = app->GetComponentCommand("Wizard");
    if (command.IsEmpty()) return;
    app->RunProgram(command + QuoteArgument("-tWizard"), SW_SHOW);
}

// No agent is named here: the editor is launched with an empty text.
void CMainFrame::OnAgentNew() {
    if (auto* app = dynamic_cast<CZelMgrApp*>(AfxGetApp())) app->LaunchEditor("");
}

// Edit and Launch share this handler. The registry is read anew at each update, so the menu
// follows agents that other programs add or remove. One subkey at index 0 is enough to enable
// both; a missing Agents key disables them.
void CMainFrame::OnUpdateAgentChoice(CCmdUI* pCmdUI) {
    CRegistryKey agents(CZelMgrApp::AgentRoot());
    BOOL any = agents.Open("Agents") == ERROR_SUCCESS && !agents.EnumSubKey(0).IsEmpty();
    pCmdUI->Enable(any);
}

// These messages are taken out before the message map sees them, and the result of forwarding
// becomes the answer to the sender.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The editor's, the engine's and the registry's news reach every page.
    if (IsForwardedAgentMessage(message)) return ForwardAgentMessage(this, message, wParam, lParam);
    return CFrameWndEx::WindowProc(message, wParam, lParam);
}
