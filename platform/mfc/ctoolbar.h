// A toolbar: a row of buttons drawn from one bitmap strip (one image per button, left to
// right) with separators between groups. A click sends the button's command to the owner frame
// (disabled buttons take none); buttons are enabled and checked at idle time by the commands'
// update handlers. Child windows (an edit field) may sit on separators. HitTest, GetItemID and
// GetItemRect tell which button is under the mouse, for a tooltip of the program's own.
#pragma once
#include <vector>

#include "platform/mfc/ccontrolbar.h"

// Button styles.
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002  // a click toggles its check
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_PRESSED 0x0100
#define TBBS_CHECKED 0x0200
#define TBBS_INDETERMINATE 0x0400
#define TBBS_DISABLED 0x0800

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
  public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // Button and image sizes (24 x 22 and 16 x 15 unless set).
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The bar's height (0: as its buttons need).
    void SetHeight(int cyHeight);
    // The image strip from a bitmap resource: its light grey, grey, white and black take the
    // system's button colours.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // A strip the program made; the bar does not delete it.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    // One button per id, ID_SEPARATOR a separator (8 pixels wide unless SetButtonInfo gives
    // another width); the buttons take the images in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // For a separator iImage is its width.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // The button (not separator) at a point of the client area, or -1.
    int HitTest(CPoint point) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Mouse handling: the base of a derived bar's own handlers.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

  protected:
    void DoPaint(CDC* pDC) override;
    void DrawButton(CDC* pDC, const CRect& rect, int iImage, UINT nStyle);
    void InvalidateButton(int nIndex);
    void FreeBitmap();

    struct Button {
        UINT nID;
        UINT nStyle;
        int iImage;  // the image's index, or a separator's width
    };
    std::vector<Button> m_buttons;
    HBITMAP m_hbmImageWell = nullptr;
    BOOL m_bOwnsBitmap = FALSE;
    CSize m_sizeButton;
    CSize m_sizeImage;
    int m_cyHeight = 0;         // 0: as the buttons need
    int m_iButtonCapture = -1;  // the button pressed with the mouse

    friend class CToolCmdUI;
    DECLARE_MESSAGE_MAP()
};
