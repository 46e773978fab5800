// The Log page: reading the audit log into its grid, the trim, the LED clock, and the view
// state that outlives the page dialog.
#include "agents/manager/logpage.h"

#include "agents/common/agentmessages.h"
#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/auditdata.h"
#include "agents/manager/gridres.h"
#include "agents/manager/resource.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

// Shows the audit log and the running time, and carries the view across the life of the dialog.
// CLog is the dialog: it fills its grid once at the start and again on each audit change message,
// and passes grid events on to the grid. CVLog outlives it: Hide copies the scroll position,
// selection, row keys and LED reading out before the dialog is destroyed, and Show puts them into
// the next one. The log itself is not kept but read again by the new dialog.
IMPLEMENT_DYNAMIC(CLog, CTabDlgs)
IMPLEMENT_DYNAMIC(CVLog, CVTabDlgs)

namespace {
const UINT g_nAuditChangeMsg = AgentMessage(AgentMsgAuditChange);
const UINT g_nGridEventMsg = Spread_EventMessage();
}  // namespace

BEGIN_MESSAGE_MAP(CLog, CTabDlgs)
ON_REGISTERED_MESSAGE(g_nAuditChangeMsg, OnAuditChange)
ON_REGISTERED_MESSAGE(g_nGridEventMsg, OnGridEvent)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CLog::CLog(CWnd* pParentWnd, const CTime& start)
    : CTabDlgs(IDD_LOG_PAGE, pParentWnd), m_clock(start), m_pAudit(new CAuditData) {}

CLog::~CLog() { delete m_pAudit; }

void CLog::DoDataExchange(CDataExchange* pDX) {
    CTabDlgs::DoDataExchange(pDX);
    // The three LED members go through UpdateData: FALSE writes them to the controls, TRUE reads
    // them back. SetReading relies on the first and CVLog::Hide on the second.
    DDX_VBFloat(pDX, IDC_LED_DAYS, LED_PROP_VALUE, m_fDays);
    DDX_VBInt(pDX, IDC_LED_TIME, LED_PROP_HOURS, m_nHours);
    DDX_VBInt(pDX, IDC_LED_TIME, LED_PROP_MINUTES, m_nMinutes);
}

BOOL CLog::OnInitDialog() {
    m_strPrefix = "log";
    CTabDlgs::OnInitDialog();
    m_stElapsed.SubclassDlgItem(IDC_ELAPSED, this);
    m_ledDays.Attach(this, IDC_LED_DAYS, TRUE);
    m_ledTime.Attach(this, IDC_LED_TIME, TRUE);
    m_grid.Attach(this, IDC_LOG_GRID, TRUE);
    // The entries must be read before the trim, which works from the number of rows in the grid.
    ReadNewEntries();
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    CRegComponent audit("Audit", IDS_AGENT_ROOT);
    audit.Load();
    CString logFile;
    audit.GetStringProperty("LogFile", logFile);
    m_grid.TrimAndSave(mgr, logFile);
    UpdateData(FALSE);
    return TRUE;
}

void CLog::ReadNewEntries() {
    // Without a grid window the audit reader is left alone, so its entries are still there for the
    // next read.
    if (m_grid.m_hWnd) m_grid.ReadNewEntries(*m_pAudit);
}

LRESULT CLog::OnAuditChange(WPARAM, LPARAM) {
    ReadNewEntries();
    return 0;
}

LRESULT CLog::OnGridEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<SpreadEvent*>(lParam);
    // The event message is registered and shared by spread grids, so events of any other grid are
    // ignored here.
    if (event && event->grid == m_grid.m_hWnd) m_grid.DispatchEvent(event->number, event);
    return 0;
}

void CLog::OnShowWindow(BOOL bShow, UINT) {
    Default();
    if (!bShow || !m_grid.m_hWnd) return;
    // Font and scroll bar settings are loaded at each showing, so changed preferences take effect
    // when the page comes back.
    ApplyFontSettings(m_grid);
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    int special = 0;
    mgr.GetIntProperty("logspecsb", special);
    CSpreadProperty<bool>(&m_grid, SPP_BARSASNEEDED) = special != 0;
}

BOOL CLog::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    if (m_grid.m_hWnd && m_grid.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CTabDlgs::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CLog::PlaceInRect(const CRect& rect) {
    if (!CTabDlgs::PlaceInRect(rect)) return FALSE;
    if (m_grid.m_hWnd && m_stElapsed.m_hWnd) {
        CRect label;
        m_stElapsed.GetWindowRect(&label);
        int h = label.Height();
        // The grid fills the space below the label with margins of 5. A label 20 high in a 400 by
        // 300 page puts the grid at 5, 30 with size 390 by 265, so it ends at 295.
        m_grid.MoveWindow(5, h + 10, rect.Width() - 10, rect.Height() - h - 15);
    }
    return TRUE;
}

void CLog::OnTick() {
    if (!m_clock.Update(CTime::GetCurrentTime())) return;
    SetReading(m_clock.GetReading());
}

LedReading CLog::GetReading() const {
    LedReading reading;
    reading.fDays = m_fDays;
    reading.nHours = m_nHours;
    reading.nMinutes = m_nMinutes;
    return reading;
}

void CLog::SetReading(const LedReading& reading) {
    m_fDays = reading.fDays;
    m_nHours = (short)reading.nHours;
    m_nMinutes = (short)reading.nMinutes;
    // Only the display changes here, not m_clock. A restored reading stays until the clock's next
    // update, which counts from the start time again.
    UpdateData(FALSE);
}

CVLog::CVLog(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_LOG_ACTIVE;
    m_nInactivePicture = IDB_LOG_INACTIVE;
}

BOOL CVLog::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    // m_timeCreated belongs to the page data, so the elapsed time does not begin again with each
    // new dialog.
    if (!MakePageDialog(new CLog(m_pTabStrip, m_timeCreated))) return FALSE;
    if (m_bSaved) {
        CLog* log = GetLogDialog();
        CLogSheet& grid = log->GetGrid();
        // The new grid holds the rows as they were read. They go back into their saved order
        // first, because the scroll position set next is a row number.
        grid.RestoreRowOrder(m_keys);
        grid.SetScrollPos(m_lTopRow, m_lLeftCol);
        grid.RestoreSelectedRows(m_selected);
        log->SetReading(m_reading);
    }
    return TRUE;
}

BOOL CVLog::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    if (CLog* log = GetLogDialog()) {
        CLogSheet& grid = log->GetGrid();
        if (grid.m_hWnd) {
            grid.GetScrollPos(m_lTopRow, m_lLeftCol);
            grid.SaveSelectedRows(m_selected);
            grid.SaveRowKeys(m_keys);
            // Brings the LED values into the members, from which GetReading takes them.
            log->UpdateData(TRUE);
            m_reading = log->GetReading();
            // Set only once everything has been saved, so the first Show leaves a new dialog's own
            // view alone.
            m_bSaved = TRUE;
        }
    }
    return DestroyPageDialog();
}
