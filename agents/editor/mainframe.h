// The editor's main frame: the environment toolbar, the families and primitives toolbars, the
// status bar with the caret's line and column, the edit view in the rest, and the colour the
// edit control draws in.
#pragma once
#include "agents/common/framewndex.h"
#include "agents/editor/primitivebars.h"
#include "platform/mfc/cstatusbar.h"

class CQuillView;

class CMainFrame : public CFrameWndEx {
    DECLARE_DYNCREATE(CMainFrame)
  public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The primitive's syntax line in status pane 0 and in the caption field; it becomes the
    // current primitive.
    void ShowPrimitive(UINT nID);
    // The caret's line and column in their panes, now.
    void SetLineColumn(LPCSTR lpszLine, LPCSTR lpszColumn);
    BOOL OnSelectFamily(UINT nID);
    // The caption field laid out again for the frame's width.
    void LayoutPrimitiveCaption();
    void SetHelpPath(LPCSTR lpszPath) { m_strHelpPath = lpszPath; }
    const CString& GetHelpPath() const { return m_strHelpPath; }
    // Set once WM_CLOSE arrived: closing the script then ends the program.
    BOOL IsClosing() const { return m_bClosing; }

    CQuillView* GetQuillView() const;
    UINT GetCurrentFamily() const { return m_nCurrentFamily; }
    UINT GetCurrentPrimitive() const { return m_nCurrentPrimitive; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBarEx& GetToolBar() { return m_wndToolBar; }
    CFamilyBar& GetFamilyBar() { return m_wndFamilyBar; }
    CPrimitiveBar& GetPrimitiveBar() { return m_wndPrimitiveBar; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnUpdateFamily(CCmdUI* pCmdUI);
    void OnUpdatePrimitive(CCmdUI* pCmdUI);
    void OnUpdateOverwrite(CCmdUI* pCmdUI);
    void OnUpdateLine(CCmdUI* pCmdUI);
    void OnUpdateColumn(CCmdUI* pCmdUI);
    void OnViewFamilyBar();
    void OnViewPrimitiveBar();
    void OnUpdateViewFamilyBar(CCmdUI* pCmdUI);
    void OnUpdateViewPrimitiveBar(CCmdUI* pCmdUI);
    void OnUpdateAppExit(CCmdUI* pCmdUI);
    LRESULT OnTooltipActivated(WPARAM wParam, LPARAM lParam);
    LRESULT OnLockQuery(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpKey(WPARAM wParam, LPARAM lParam);

  protected:
    // Shows the bar when it is hidden, else hides it, and lays the frame out again.
    void ToggleBar(CControlBar& bar);

    CStatusBar m_wndStatusBar;
    CToolBarEx m_wndToolBar;
    CFamilyBar m_wndFamilyBar;
    CPrimitiveBar m_wndPrimitiveBar;
    UINT m_nCurrentFamily = 6001;
    UINT m_nCurrentPrimitive = 0;
    BOOL m_bClosing = FALSE;
    CString m_strLine = "0";
    CString m_strColumn = "0";
    BOOL m_bFamilyBarVisible = TRUE;
    BOOL m_bPrimitiveBarVisible = TRUE;
    CString m_strHelpPath;

    DECLARE_MESSAGE_MAP()
};
