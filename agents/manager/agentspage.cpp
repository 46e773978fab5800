// The Agents page: loading the agents into its grid, its commands and their states, the
// results viewer, the reload on registry changes, and the view state of its page data.
#include "agents/manager/agentspage.h"

#include "agents/common/agentmessages.h"
#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/registrykey.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/agententry.h"
#include "agents/manager/commandline.h"
#include "agents/manager/gridres.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/msgbox.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

// Shows the registered agents in a grid and runs commands on the selected one. Agents travel from
// the registry into m_agents, which owns the entries, and from there into grid rows that refer
// back to them through item data. A command first turns the selected row into a key, then hands
// that key to the application or to the registry. A registry change rebuilds map and grid
// together, while CVAgents carries scroll position, row order and active cell from one page dialog
// to the next.
IMPLEMENT_DYNAMIC(DAdidos, CTabDlgs)
IMPLEMENT_DYNAMIC(CVAgents, CVTabDlgs)

namespace {
const UINT g_nGridEventMsg = Spread_EventMessage();
const UINT g_nEditorStartMsg = AgentMessage(AgentMsgEditorStart);
const UINT g_nEditorEndMsg = AgentMessage(AgentMsgEditorEnd);
const UINT g_nRegistryChangedMsg = AgentMessage(AgentMsgRegistryChanged);
const LPARAM kAgentsChangeFlag = 8;

CZelMgrApp* AgentsPage_App() { return static_cast<CZelMgrApp*>(AfxGetApp()); }
}  // namespace

BEGIN_MESSAGE_MAP(DAdidos, CTabDlgs)
ON_BN_CLICKED(IDC_LAUNCH_AGENT, OnLaunch)
ON_COMMAND(ID_AGENT_LAUNCH, OnLaunch)
ON_BN_CLICKED(IDC_EDIT_AGENT, OnEdit)
ON_COMMAND(ID_AGENT_EDIT, OnEdit)
ON_BN_CLICKED(IDC_AGENT_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_REGISTER_AGENT, OnRegister)
ON_BN_CLICKED(IDC_AGENT_WIZARD, OnWizard)
ON_BN_CLICKED(IDC_AGENT_RESULTS, OnResults)
ON_UPDATE_COMMAND_UI(ID_AGENT_LAUNCH, OnUpdateNeedsAgent)
ON_UPDATE_COMMAND_UI(ID_AGENT_EDIT, OnUpdateNeedsAgent)
ON_REGISTERED_MESSAGE(g_nGridEventMsg, OnGridEvent)
ON_REGISTERED_MESSAGE(g_nEditorStartMsg, OnEditorMessage)
ON_REGISTERED_MESSAGE(g_nEditorEndMsg, OnEditorMessage)
ON_REGISTERED_MESSAGE(g_nRegistryChangedMsg, OnRegistryChanged)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

DAdidos::DAdidos(CWnd* pParentWnd) : CTabDlgs(IDD_AGENTS_PAGE, pParentWnd) {}

DAdidos::~DAdidos() { DeleteAgents(); }

// Shared by the destructor and the reload. LoadAgents only adds to the map, so a reload has to
// empty it first.
void DAdidos::DeleteAgents() { DeleteAgentEntries(m_agents); }

BOOL DAdidos::OnInitDialog() {
    m_strPrefix = "agt";
    CTabDlgs::OnInitDialog();
    m_btnLaunch.SubclassDlgItem(IDC_LAUNCH_AGENT, this);
    m_btnResults.SubclassDlgItem(IDC_AGENT_RESULTS, this);
    m_btnRegister.SubclassDlgItem(IDC_REGISTER_AGENT, this);
    m_btnEdit.SubclassDlgItem(IDC_EDIT_AGENT, this);
    m_btnRemove.SubclassDlgItem(IDC_AGENT_REMOVE, this);
    // The grid must be attached before FillGrid writes to it, and the map must be loaded before
    // that.
    m_grid.Attach(this, IDC_AGENTS_GRID, TRUE);
    LoadAgents();
    FillGrid();
    if (m_grid.GetRowCount() > 0) m_grid.SetActiveCell(1, 1);
    return TRUE;
}

void DAdidos::LoadAgents() { LoadAgentEntries(m_agents); }

void DAdidos::FillGrid() {
    // An empty map leaves the grid's row count as it is, so a caller that refills must set it to 0
    // first, as OnRegistryChanged does.
    if (m_agents.IsEmpty()) return;
    m_grid.SetRowCount(m_agents.GetCount());
    long cols = m_grid.GetColCount();
    short row = 0;
    CString key;
    CObject* object;
    for (POSITION pos = m_agents.GetStartPosition(); pos;) {
        m_agents.GetNextAssoc(pos, key, object);
        auto* entry = static_cast<DAdidoEntry*>(object);
        // Rows count from 1 and follow the map's iteration order, which is not sorted.
        entry->SetRow(++row);
        m_grid.SetBlock(1, row, cols, row);
        // The text goes into the block set just before, so one assignment fills the whole row.
        CSpreadProperty<CString>(&m_grid, SPP_CLIPTEXT) = entry->GetGridLine();
        _SpreadSetRowItemData(m_grid.m_hWnd, row, (long)(LONG_PTR)entry);
    }
    m_grid.SizeNameColumn();
}

// Returns a copy, so OnRemove can go on using the key after the entry is deleted. An empty string
// means that no agent is selected, and the callers then do nothing.
CString DAdidos::GetSelectedKey() {
    long row = m_grid.GetSelectedRow();
    DAdidoEntry* entry = row > 0 ? m_grid.GetRowEntry(row) : nullptr;
    return entry ? entry->GetKey() : CString();
}

void DAdidos::OnLaunch() {
    CString key = GetSelectedKey();
    if (!key.IsEmpty()) AgentsPage_App()->LaunchLauncher(key);
}

void DAdidos::OnEdit() {
    CString key = GetSelectedKey();
    if (!key.IsEmpty()) AgentsPage_App()->LaunchEditor(key);
}

void DAdidos::OnRemove() {
    CString key = GetSelectedKey();
    if (key.IsEmpty()) return;
    CRegistryKey agents(CZelMgrApp::AgentRoot());
    // The registry comes first: if the Agents key cannot be opened, map and grid stay as they
    // were.
    if (agents.Open("Agents") != ERROR_SUCCESS) return;
    // With its subkeys: a key that keeps them would come back at the next reload.
    agents.DeleteSubKey(key);
    agents.Close();
    CObject* entry = nullptr;
    if (m_agents.Lookup(key, entry)) {
        m_agents.RemoveKey(key);
        delete entry;
    }
    long rows = m_grid.GetRowCount(), row, col;
    m_grid.GetActiveCell(row, col);
    CSpreadProperty<long>(&m_grid, SPP_ROW) = row;
    m_grid.DoAction(SPA_DELETEROW);
    // Deleting a row only moves the later rows up; the count has to be lowered separately, or an
    // empty row would remain at the end.
    m_grid.SetRowCount(rows - 1);
    // The row that moved up into the removed one's place (or the new last one) is active now.
    long left = rows - 1;
    // Of 5 rows, removing row 2 leaves row 2 active, and removing row 5 makes row 4 active.
    if (left > 0) m_grid.SetActiveCell(row <= left ? row : left, col);
}

void DAdidos::OnRegister() {
    CWnd* frame = GetParentFrame() ? (CWnd*)GetParentFrame() : AfxGetMainWnd();
    if (frame) frame->SendMessage(WM_COMMAND, ID_AGENT_REGISTER, 0);
}

void DAdidos::OnWizard() {
    CWnd* frame = GetParentFrame() ? (CWnd*)GetParentFrame() : AfxGetMainWnd();
    if (frame) frame->SendMessage(WM_COMMAND, ID_AGENT_WIZARD, 0);
}

// Works in two lookups: the agent's record gives the result's file, type and path, then the type
// picks the viewer's key. A resultType of "html" opens Content-Type\html, whose values supply the
// command's program part.
void DAdidos::OnResults() {
    CString key = GetSelectedKey();
    if (key.IsEmpty()) return;
    CRegComponent agent(key, CZelMgrApp::AgentRoot() + "\\Agents");
    CString type, file, path;
    // A record that does not load leaves the file name empty, so it ends in the same message as an
    // agent without a result.
    if (agent.Load()) agent.GetStringProperty("resultFile", file);
    if (file.IsEmpty()) {
        AfxMessageBox("no results available");
        return;
    }
    agent.GetStringProperty("resultType", type);
    agent.GetStringProperty("resultPath", path);
    CRegistryKey viewer(CZelMgrApp::AgentRoot());
    if (viewer.Open("Content-Type\\" + type) != ERROR_SUCCESS) {
        AgentsPage_App()->ReportMissingComponent("Content-Type");
        return;
    }
    CString command = ResultsCommandLine(viewer.QueryValue("path"), viewer.QueryValue("component"),
                                         viewer.QueryValue("prefix"), path, file);
    if (command.IsEmpty()) {
        // A result file that names another directory, or no viewer: nothing to open.
        AfxMessageBox("no results available");
        return;
    }
    AgentsPage_App()->RunProgram(command, SW_SHOW);
}

void DAdidos::OnUpdateNeedsAgent(CCmdUI* pCmdUI) { pCmdUI->Enable(m_grid.GetRowCount() > 0); }

BOOL DAdidos::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    if (nCode == (int)CN_UPDATE_COMMAND_UI && !pHandlerInfo && m_grid.m_hWnd) {
        BOOL any = m_grid.GetRowCount() > 0;
        // The Register button is left out because it needs no agent. Comparing the state first
        // avoids a needless EnableWindow call at each update pass.
        for (CButton* button : {&m_btnLaunch, &m_btnRemove, &m_btnEdit, &m_btnResults})
            if (button->m_hWnd && button->IsWindowEnabled() != any) button->EnableWindow(any);
    }
    if (m_grid.m_hWnd && m_grid.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CTabDlgs::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT DAdidos::OnGridEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<SpreadEvent*>(lParam);
    if (!event || event->grid != m_grid.m_hWnd) return 0;
    if (event->number == CSpreadCtrl::EventDblClick) {
        if (m_grid.GetRowCount() <= 0) return 0;
        // The grid handles the double-click before the page's command runs, so the command sees
        // the selection as the grid left it.
        m_grid.DispatchEvent(event->number, event);
        OnDoubleClick();
        return 0;
    }
    m_grid.DispatchEvent(event->number, event);
    return 0;
}

void DAdidos::OnDoubleClick() {
    CWaitCapture wait;
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    // Shift is tested first, so it wins when both keys are held.
    LPCSTR name = ::GetKeyState(VK_SHIFT) < 0     ? "shiftkey"
                  : ::GetKeyState(VK_CONTROL) < 0 ? "ctrlkey"
                                                  : "nomodkey";
    int command = 0;
    mgr.GetIntProperty(name, command);
    // The cast keeps the high word 0, so the message arrives like a menu command: a value equal to
    // ID_AGENT_EDIT runs OnEdit. A value of 0 sends nothing.
    if (command) SendMessage(WM_COMMAND, (WPARAM)(WORD)command, 0);
}

LRESULT DAdidos::OnEditorMessage(WPARAM, LPARAM) { return 0; }

LRESULT DAdidos::OnRegistryChanged(WPARAM wParam, LPARAM lParam) {
    // Either a nonzero wParam or bit 8 of lParam causes a reload. With wParam 0, an lParam of 12
    // (8 + 4) reloads and an lParam of 4 does not.
    if (!(lParam & kAgentsChangeFlag) && wParam == 0) return 0;
    CWaitCapture wait;
    // The user keeps his place: the active cell and the scrolled view.
    long row, col, top, left;
    m_grid.GetActiveCell(row, col);
    m_grid.GetScrollPos(top, left);
    DeleteAgents();
    m_grid.SetRedraw(FALSE);
    // Without this the old rows would stay when the last agent is gone, since FillGrid returns
    // early on an empty map.
    m_grid.SetRowCount(0);
    LoadAgents();
    FillGrid();
    long rows = m_grid.GetRowCount();
    if (rows > 0) {
        // The old position is held within the new rows: row 7 becomes 5 when only 5 agents are
        // left, and a row below 1 becomes 1.
        m_grid.SetActiveCell(row < 1 ? 1 : (row > rows ? rows : row), col < 1 ? 1 : col);
        m_grid.SetScrollPos(top, left);
    }
    m_grid.SetRedraw(TRUE);
    return 0;
}

void DAdidos::OnShowWindow(BOOL bShow, UINT) {
    Default();
    if (!bShow || !m_grid.m_hWnd) return;
    ApplyFontSettings(m_grid);
}

BOOL DAdidos::PlaceInRect(const CRect& rect) {
    if (!CTabDlgs::PlaceInRect(rect)) return FALSE;
    if (m_grid.m_hWnd && m_btnLaunch.m_hWnd) {
        CRect button;
        m_btnLaunch.GetWindowRect(&button);
        int h = button.Height();
        // Leaves room for two button heights above and 5 pixels below: with h 23 and a height of
        // 400, the grid runs from 61 to 395.
        m_grid.MoveWindow(5, 2 * h + 15, rect.Width() - 10, rect.Height() - 2 * h - 20);
    }
    return TRUE;
}

CVAgents::CVAgents(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_AGENTS_ACTIVE;
    m_nInactivePicture = IDB_AGENTS_INACTIVE;
}

BOOL CVAgents::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    if (!MakePageDialog(new DAdidos(m_pTabStrip))) return FALSE;
    // False until the first Hide, so the first dialog keeps the active cell that OnInitDialog set.
    if (m_bSaved) {
        DAdidoGrid& grid = GetAgentsDialog()->GetGrid();
        // The row order comes back first because the saved top row and active row are numbers
        // counted in that order.
        grid.RestoreRowOrder(m_keys);
        grid.SetScrollPos(m_lTopRow, m_lLeftCol);
        // Agents may have gone while the page was hidden. A saved row 8 with 6 rows left is
        // ignored, and the new dialog's own active row stays.
        if (m_lActiveRow > 0 && m_lActiveRow <= grid.GetRowCount()) {
            long row, col;
            // Read before SetActiveCell, because MoveHighlight needs the row that the highlight is
            // leaving.
            grid.GetActiveCell(row, col);
            grid.MoveHighlight(row, m_lActiveRow);
            grid.SetActiveCell(m_lActiveRow, m_lActiveCol);
        }
    }
    return TRUE;
}

BOOL CVAgents::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    if (DAdidos* page = GetAgentsDialog()) {
        DAdidoGrid& grid = page->GetGrid();
        if (grid.m_hWnd) {
            // The view state has to be read here, while the grid window still exists;
            // DestroyPageDialog below ends it.
            grid.GetScrollPos(m_lTopRow, m_lLeftCol);
            grid.SaveRowKeys(m_keys);
            grid.GetActiveCell(m_lActiveRow, m_lActiveCol);
            m_bSaved = TRUE;
        }
    }
    return DestroyPageDialog();
}
