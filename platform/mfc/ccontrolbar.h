// A control bar: a child of a frame laid out along its top or bottom edge (CFrameWnd::
// RecalcLayout), updated at idle time through the frame's command routing, passing its child
// controls' notifications on to its owner.
#pragma once
#include "platform/mfc/cwnd.h"
#include "platform/mfc/stdids.h"

class CFrameWnd;

// Bar styles, kept in CControlBar::m_dwStyle (not in the window style).
#define CBRS_ALIGN_TOP 0x1000L
#define CBRS_ALIGN_BOTTOM 0x2000L
#define CBRS_BORDER_TOP 0x0100L
#define CBRS_BORDER_BOTTOM 0x0200L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_NOALIGN 0x0000L
#define CBRS_ALL 0xFFFFL

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
  public:
    // The bar's size: with bStretch as wide (bHorz) as the frame's client area.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the bar's items through pTarget's update handlers (at idle time).
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    int GetCount() const { return m_nCount; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnPaint();

    DWORD m_dwStyle = 0;
    BOOL m_bAutoDelete = FALSE;  // deleted with its window
    int m_cxLeftBorder = 4;
    int m_cxRightBorder = 4;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;

  protected:
    CControlBar() = default;
    // Makes the bar's window: the CBRS_ bits go to m_dwStyle, the rest to the window.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // Draws the bar's contents; the base draws its border lines.
    virtual void DoPaint(CDC* pDC);
    void PostNcDestroy() override;

    int m_nCount = 0;

    DECLARE_MESSAGE_MAP()
};

// The window class of the library's bars ("AfxControlBar", the face colour behind them).
LPCSTR AfxControlBarClass();
