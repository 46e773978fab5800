// The page dialog base: a modeless child dialog shown in its strip's page area, with the
// page's font settings (AgentMgr properties named by the page's settings prefix) and controls
// that appear only when the AgentMgr property "unsupported" is set.
#pragma once
#include "platform/mfc/cdialog.h"

class CSpreadCtrl;

class CTabDlgs : public CDialog {
    DECLARE_DYNAMIC(CTabDlgs)
  public:
    // Members take their defaults; the page class makes the dialog with CreatePage.
    CTabDlgs(UINT nIDTemplate, CWnd* pParentWnd);

    // The modeless dialog on the parent; FALSE, with no window, when it cannot be made.
    BOOL CreatePage();

    virtual BOOL PlaceInRect(const CRect& rect);
    virtual void OnTick();
    virtual void RefreshControls();
    // The controls' values validated and taken; FALSE keeps the page.
    virtual BOOL CanLeave();

    void GetFontSettings(CString& face, int& size, long& colour, int& style);
    // The page's font settings given to one of its grids.
    void ApplyFontSettings(CSpreadCtrl& grid);
    // The page font dialog ("&Font..." of the preference sub-pages).
    void ChooseFont();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnRegistryChanged(WPARAM wParam, LPARAM lParam);

    CString m_strPrefix;
    CString m_strFaceName = "MS Sans Serif";
    int m_nFontSize = 8;

  protected:
    void PostNcDestroy() override;
    // Data exchange started by a control's change: TRUE when the values validated. A change
    // that comes while another exchange reports a value is left alone.
    BOOL TakeValues();

    UINT m_nIDTemplate;
    BOOL m_bCreating = FALSE;
    BOOL m_bDestroyedInCreate = FALSE;
    BOOL m_bExchanging = FALSE;

    DECLARE_MESSAGE_MAP()
};
