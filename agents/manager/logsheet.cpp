// The log grid: its columns, its filling from the audit log and its trim.
#include "agents/manager/logsheet.h"

#include "agents/common/waitcapture.h"
#include "agents/manager/auditdata.h"
#include "agents/manager/gridres.h"
#include "agents/manager/logtrim.h"
#include "agents/manager/managerfiles.h"
#include "platform/spread/spreadprops.h"

// Fills the log grid from the audit reader and cuts it down from the top. Attach empties the grid,
// ReadNewEntries then appends a row per entry, and TrimAndSave deletes the oldest rows and saves
// the rest as a table file. Drawing is off during both loops.
IMPLEMENT_DYNAMIC(CLogSheet, CSpreadCtrl)

CLogSheet::CLogSheet() : CSpreadCtrl(IDR_GRID_POPUP) {}

BOOL CLogSheet::Attach(CWnd* pDialog, UINT nID, BOOL bFlag) {
    SetLayoutFile("log.zlm");
    if (!CSpreadCtrl::Attach(pDialog, nID, bFlag)) return FALSE;
    SetRowCount(0);
    CSpreadProperty<bool>(this, SPP_KEPT_35) = false;
    CSpreadProperty<short>(this, SPP_SELECTMODE) = 5;  // whole rows, several at a time
    CSpreadProperty<bool>(this, SPP_KEPT_172) = false;
    return TRUE;
}

void CLogSheet::AddColumns() {
    static const WORD widths[] = {9, 7, 10, 9, 35, 15, 18, 16, 16};
    // The nine header strings must keep consecutive ids from IDS_LOG_DATE on.
    for (WORD i = 0; i < 9; ++i) AddColumn(IDS_LOG_DATE + i, widths[i], (WORD)(i + 1));
}

void CLogSheet::AddRow(LPCSTR lpszText) {
    CSpreadCtrl::AddRow(lpszText);
    // Numbers the rows in the order they were added; a trim does not set the counter back.
    _SpreadSetRowItemData(m_hWnd, GetDataRowCount(), ++m_lRowsAdded);
}

long CLogSheet::ReadNewEntries(CAuditData& audit) {
    long added = 0;
    CString entry = audit.ReadNextEntry();
    SetRedraw(FALSE);
    for (; !entry.IsEmpty(); entry = audit.ReadNextEntry()) {
        AddRow(entry);
        ++added;
    }
    SetRedraw(TRUE);
    return added;
}

BOOL CLogSheet::TrimAndSave(const CRegComponent& agentMgr, LPCSTR lpszLogFile) {
    CWaitCapture wait;
    long rows = GetRowCount();
    CString table = LogTableFile(lpszLogFile, ManagerStartDirectory());
    // Without a table file name nothing is trimmed.
    int drop = table.IsEmpty() ? 0 : LogTrimCount((int)rows, agentMgr);
    if (drop <= 0) return FALSE;
    SetCell(1, 1);
    DoAction(SPA_ACTIVATE);
    SetRedraw(FALSE);
    for (int i = 0; i < drop; ++i) {
        // The rows below move up after each deletion, so row 1 is always the next to go.
        CSpreadProperty<long>(this, SPP_ROW) = 1;
        DoAction(SPA_DELETEROW);
    }
    // Deleting leaves blank rows at the end. With 1000 rows and a drop of 200, the count is set to
    // 800.
    SetRowCount(rows - drop);
    SetRedraw(TRUE);
    return _SpreadSaveTabFile(m_hWnd, table);
}
