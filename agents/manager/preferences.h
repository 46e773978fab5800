// The Preferences tab page: a dialog without controls of its own that holds the strip of the
// preference sub-pages, and its page data, which remembers the sub-page to open on.
#pragma once
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"

class CPreferencesTab;

class CPreferences : public CTabDlgs {
    DECLARE_DYNAMIC(CPreferences)
  public:
    CPreferences(CWnd* pParentWnd, int nFirstSubPage);

    BOOL OnInitDialog() override;
    BOOL CanLeave() override;
    CPreferencesTab* GetSubTab() const { return m_pSubTab; }

    LRESULT OnTabChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

  protected:
    CPreferencesTab* m_pSubTab = nullptr;
    int m_nFirstSubPage;

    DECLARE_MESSAGE_MAP()
};

class CVPreferences : public CVTabDlgs {
    DECLARE_DYNAMIC(CVPreferences)
  public:
    explicit CVPreferences(CWnd* pTabStrip);

    BOOL Show() override;
    BOOL Hide() override;
    // The sub-page to open on when the Preferences dialog is made; shows the page.
    void SelectSubPage(int nIndex);
    void SetSubPage(int nIndex) { m_nSubPage = nIndex; }
    int GetSubPage() const { return m_nSubPage; }

  protected:
    int m_nSubPage = 0;
};
