// The Log tab page: its dialog (template 120) and its page data, which outlives the dialog
// and keeps the time the manager's pages were set up.
#pragma once
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"

class CLog : public CTabDlgs {
    DECLARE_DYNAMIC(CLog)
  public:
    CLog(CWnd* pParentWnd, const CTime& start);
    BOOL OnInitDialog() override;

  protected:
    CTime m_timeStart;
};

class CVLog : public CVTabDlgs {
    DECLARE_DYNAMIC(CVLog)
  public:
    explicit CVLog(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};
