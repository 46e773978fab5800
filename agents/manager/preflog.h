// The Log preferences sub-page (template 124): how many audit messages the Log page keeps, and
// its special scroll bar.
#pragma once
#include "agents/common/numericedit.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"

class CPreferencesLog : public CTabDlgs {
    DECLARE_DYNAMIC(CPreferencesLog)
  public:
    // Loads the spin control's library.
    explicit CPreferencesLog(CWnd* pParentWnd);
    ~CPreferencesLog() override;

    BOOL OnInitDialog() override;

    void OnKeepMessagesKillFocus();
    void OnSpecialScrollBar();
    void OnFont();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nMessages = 100;
    int m_bSpecialScrollBar = FALSE;
    HMODULE m_hSpin = nullptr;
    CNumericEdit m_editMessages;

    DECLARE_MESSAGE_MAP()
};

class CVPreferencesLog : public CVTabDlgs {
    DECLARE_DYNAMIC(CVPreferencesLog)
  public:
    explicit CVPreferencesLog(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};
