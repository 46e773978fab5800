// A status bar: a row of panes, the first (ID_SEPARATOR) stretching to show the prompts, the
// others sized to their indicator strings and updated at idle time through the frame's update
// handlers (Enable shows or blanks a pane's text, SetText replaces it). Its window text is the
// first pane's.
#pragma once
#include <vector>

#include "platform/mfc/ccontrolbar.h"

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x0400  // the text is not shown
#define SBPS_STRETCH 0x0800   // takes the room the other panes leave

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
  public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; each pane but the first is as wide as its string (the standard
    // indicators have built-in texts). FALSE when a string is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

  protected:
    void DoPaint(CDC* pDC) override;
    void InvalidatePane(int nIndex);

    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString text;
    };
    std::vector<Pane> m_panes;
    HFONT m_hFont;
    int m_cyText = 0;

    DECLARE_MESSAGE_MAP()
};
