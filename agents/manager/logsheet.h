// The Log page's grid: the nine columns of the audit log, whole rows selected several at a
// time, filled from the audit reader and trimmed to the newest rows.
#pragma once
#include "agents/manager/spreadctrl.h"

class CAuditData;
class CRegComponent;

class CLogSheet : public CSpreadCtrl {
    DECLARE_DYNAMIC(CLogSheet)
  public:
    CLogSheet();
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag) override;
    void AddColumns() override;
    // The base's row, keyed by the number of rows added so far: a row keeps a key of its own
    // after the trim, which the row number of a later row would repeat.
    void AddRow(LPCSTR lpszText) override;

    // Every entry the reader has from its position on, added as rows with redraw off; the
    // number of rows added.
    long ReadNewEntries(CAuditData& audit);
    // Drops the oldest rows so that logtotmsg of the AgentMgr record remain and writes the rest
    // to the table file of the log (LogFile's name with ".tbl" in the manager's start
    // directory). Nothing is dropped or written when logtotmsg is missing or below 100, or
    // LogFile is empty; the log itself is never touched. TRUE when rows were dropped and saved.
    BOOL TrimAndSave(const CRegComponent& agentMgr, LPCSTR lpszLogFile);

  private:
    long m_lRowsAdded = 0;
};
