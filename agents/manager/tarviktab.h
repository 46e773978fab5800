// A tab strip whose tabs are pages: each tab's identifier is its page data (CVTabDlgs), and the
// strip shows the current page's dialog in its page area, leaving a page only when the page
// agrees.
#pragma once
#include "agents/manager/tab.h"
#include "platform/mfc/cfont.h"

class CVTabDlgs;

class CTarvikTab : public CTab {
    DECLARE_DYNAMIC(CTarvikTab)
  public:
    ~CTarvikTab() override;

    // Called once the strip's window exists.
    virtual void SetupTabs();
    // Before the active tab changes: FALSE keeps the tab (the page refused, or there is none).
    BOOL LeavePage();
    // After the change: the tab's page becomes current and is shown. A page whose dialog cannot
    // be made leaves the page that was shown before.
    BOOL ShowPage(int nIndex);
    // The current page dialog in the strip's page area.
    BOOL PlacePage();

    CVTabDlgs* GetCurrentPage() const { return m_pCurrentPage; }
    // The tab whose identifier is the page data; -1 when none is.
    int IndexOfPage(CVTabDlgs* pPage);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);

  protected:
    CTarvikTab() = default;
    void PostNcDestroy() override;
    // A page data made and set as the tab's caption, inactive picture and identifier.
    void AddTab(int nIndex, UINT nIDCaption, CVTabDlgs* pPage);

    CVTabDlgs* m_pCurrentPage = nullptr;
    CFont m_font;
    // While the strip goes back to the page shown before, the notifications of that change
    // are not pages to show.
    BOOL m_bRestoring = FALSE;

    DECLARE_MESSAGE_MAP()
};
