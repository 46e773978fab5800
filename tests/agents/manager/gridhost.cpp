// The grid host dialog and the manager grid tests' scratch registry and directory.
#include "gridhost.h"

#include "agents/common/registrykey.h"
#include "agents/manager/agententry.h"
#include "agents/manager/managerfiles.h"
#include "platform/spread/spreadgrid.h"

namespace {
// The number is known only at run time, so the map takes it through ON_REGISTERED_MESSAGE.
const UINT g_nGridEvent = Spread_EventMessage();
}

BEGIN_MESSAGE_MAP(GridHostDialog, CDialog)
ON_REGISTERED_MESSAGE(g_nGridEvent, OnGridEvent)
END_MESSAGE_MAP()

BOOL GridHostDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method must return
    // one.
    EXPECT_TRUE(m_grid.Attach(this, m_nIDGrid, TRUE));
    return TRUE;
}

LRESULT GridHostDialog::OnGridEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<SpreadEvent*>(lParam);
    // lParam carries the address of the event record, and the record's number selects the
    // wrapper's handler.
    m_grid.DispatchEvent(event->number, event);
    return 0;
}

void ManagerGridTest::SetUp() {
    // Saved before it is replaced, so that TearDown can set it back.
    m_oldStart = ManagerStartDirectory();
    SetManagerStartDirectory(dir.Path());
    DeleteTree(DAdidoEntry::AgentsRoot());
    m_app.boxes.clear();
    ASSERT_TRUE(m_top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500,
                               nullptr, nullptr));
}

void ManagerGridTest::TearDown() {
    // The dialog goes before its parent window. The start directory is set back last, so files
    // written until then still land in the scratch directory.
    Destroy();
    if (m_top.m_hWnd) m_top.DestroyWindow();
    DeleteTree(DAdidoEntry::AgentsRoot());
    SetManagerStartDirectory(m_oldStart);
}

void ManagerGridTest::Host(UINT nIDTemplate, CSpreadCtrl& grid, UINT nIDGrid) {
    // Lets a test call Host again with another grid.
    Destroy();
    m_dialog = new GridHostDialog(nIDTemplate, grid, nIDGrid);
    ASSERT_TRUE(m_dialog->Make(&m_top));
    m_dialog->MoveWindow(0, 0, 680, 460);
    ::MoveWindow(grid.m_hWnd, 0, 0, 660, 440, TRUE);
}

void ManagerGridTest::Destroy() {
    if (!m_dialog) return;
    if (m_dialog->m_hWnd) m_dialog->DestroyWindow();
    delete m_dialog;
    // Cleared because tests, Host and TearDown all call Destroy; a second call then does nothing.
    m_dialog = nullptr;
}

void ManagerGridTest::Install(LPCSTR key, LPCSTR name, LPCSTR description, LPCSTR resultPath) {
    // The entry takes the name before the key, the reverse of this method's parameters.
    DAdidoEntry entry(name, key, CString(dir.Path()) + key, resultPath, description);
    ASSERT_TRUE(entry.Register());
}

CString ManagerGridTest::AgentValue(LPCSTR key, LPCSTR value) {
    CRegistryKey agent(DAdidoEntry::AgentsRoot());
    if (agent.Open(key) != ERROR_SUCCESS) return "<no key>";
    return agent.QueryValue(value);
}

std::vector<std::string>& ManagerGridTest::Boxes() { return m_app.boxes; }

void ManagerGridTest::Pump() {
    MSG msg;
    // Handles what is already queued and returns without waiting.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
