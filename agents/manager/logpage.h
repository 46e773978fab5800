// The Log tab page: the audit log in a grid, read whole when the page dialog is made and then
// as the engine announces new lines, trimmed to the newest rows; above it the LED displays of
// how long the manager has run. The page data keeps the view state while the dialog does not
// exist.
#pragma once
#include "agents/manager/ledclock.h"
#include "agents/manager/ledctrl.h"
#include "agents/manager/logsheet.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/mfc/cdwordarray.h"
#include "platform/mfc/cstatic.h"

class CAuditData;

class CLog : public CTabDlgs {
    DECLARE_DYNAMIC(CLog)
  public:
    // The elapsed time counts from start (the page data's creation).
    CLog(CWnd* pParentWnd, const CTime& start);
    ~CLog() override;

    BOOL OnInitDialog() override;
    BOOL PlaceInRect(const CRect& rect) override;
    // The LEDs, at most once a minute.
    void OnTick() override;
    // The grid's commands first, then the page's own.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    // The lines appended to the log since the last read, as new rows.
    void ReadNewEntries();
    LRESULT OnAuditChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnGridEvent(WPARAM wParam, LPARAM lParam);
    void OnShowWindow(BOOL bShow, UINT nStatus);

    CLogSheet& GetGrid() { return m_grid; }
    LedReading GetReading() const;
    void SetReading(const LedReading& reading);

  protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_stElapsed;
    float m_fDays = 0.0f;
    short m_nHours = 0;
    short m_nMinutes = 0;
    CLedClock m_clock;  // the start time and the time of the last LED update
    CLedCtrl m_ledDays;
    CLedTimeCtrl m_ledTime;
    CLogSheet m_grid;
    CAuditData* m_pAudit;

    DECLARE_MESSAGE_MAP()
};

class CVLog : public CVTabDlgs {
    DECLARE_DYNAMIC(CVLog)
  public:
    explicit CVLog(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
    CLog* GetLogDialog() const { return static_cast<CLog*>(m_pDialog); }

  protected:
    long m_lTopRow = 0;
    long m_lLeftCol = 0;
    CDWordArray m_selected;
    CDWordArray m_keys;
    LedReading m_reading;
    BOOL m_bSaved = FALSE;  // a dialog was destroyed with its state kept here
};
