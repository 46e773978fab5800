// The agent programs' toolbar: the tooltip bubble for the button or child control under the
// mouse. The bar follows the mouse with the capture while it is over the bars; a click, a key
// or leaving the bars ends the tip.
#pragma once
#include "platform/mfc/ctoolbar.h"

class CBubble;

class CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)
  public:
    CToolBarEx();
    ~CToolBarEx() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);

    // The tip of the button under the mouse (bAtCursor) or of the child control under it.
    void ShowTip(BOOL bAtCursor);
    static void CancelTip();
    static void EndTracking(BOOL bHide);
    // TRUE when the window or one of its ancestors is a CToolBarEx, or it lies in this bar.
    BOOL IsWithinBar(HWND hWnd) const;
    // The ancestor of the window (or the window) whose parent is this bar.
    HWND ChildOfBar(HWND hWnd) const;

    // The tip text of a command string: after its first line break, the whole string without.
    static CString TipOf(const CString& commandString);
    static CBubble& GetBubble();
    static BOOL IsTracking();
    static int GetTipButton();

    static void InstallKeyboardHook();
    static void RemoveKeyboardHook();
    static HHOOK GetKeyboardHook();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnCancelMode();

  protected:
    static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    // No active window, the bar outside it, or the focus inside the bar: no tips now.
    BOOL TipsAllowed() const;
    void StartTracking(HWND hCapture);

    DECLARE_MESSAGE_MAP()
};
