// The Agents preferences sub-page (template 127): the viewers of agents' results by content
// type, the launcher's destinations, and what a double click on an agent's row number does
// with each modifier key.
#pragma once
#include "agents/common/numericedit.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/mfc/ccombobox.h"

class CPreferencesAgents : public CTabDlgs {
    DECLARE_DYNAMIC(CPreferencesAgents)
  public:
    // Loads the spin control's library; says so when the viewers' key is missing.
    explicit CPreferencesAgents(CWnd* pParentWnd);
    ~CPreferencesAgents() override;

    BOOL OnInitDialog() override;

    void OnContentType();
    void OnBrowseViewer();
    void OnSkipFirst();
    void OnMaxDestinationsKillFocus();
    void OnModifierKey();
    void OnKeyAction();
    void OnFont();

    // The AgentMgr property of a modifier key item: "nomodkey", "ctrlkey" or "shiftkey".
    static LPCSTR KeyProperty(int nKey);
    // The content type of a type item: "text/plain" or "text/html".
    static LPCSTR ContentType(int nType);

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowViewer();
    void SelectKeyAction();

    CComboBox m_cbKey;
    CComboBox m_cbAction;
    CComboBox m_cbType;
    CEdit m_editViewer;
    int m_nType = 0;
    CString m_strViewer;
    int m_bSkipFirst = FALSE;
    int m_nDestinations = 1;
    int m_nKey = -1;
    HMODULE m_hSpin = nullptr;
    CNumericEdit m_editDestinations;

    DECLARE_MESSAGE_MAP()
};

class CVPreferencesAgents : public CVTabDlgs {
    DECLARE_DYNAMIC(CVPreferencesAgents)
  public:
    explicit CVPreferencesAgents(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};
