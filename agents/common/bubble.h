// The tooltip bubble of the agent programs' toolbars: a borderless pop-up with the tip text on
// a light yellow background. A tip shows after a delay (timer 2010, one second) unless a tip has
// been shown since the mouse came onto the bars; the owner hears of every tip shown or hidden.
#pragma once
#include "platform/mfc/cwnd.h"

class CBubble : public CWnd {
    DECLARE_DYNAMIC(CBubble)
  public:
    static constexpr UINT_PTR kDelayTimer = 2010;
    static constexpr UINT kDelayMs = 1000;
    // The short wait after the text is set, before the tip is placed.
    static constexpr UINT_PTR kSettleTimer = 2011;
    static constexpr UINT kSettleMs = 100;
    static constexpr COLORREF kBackground = RGB(255, 255, 112);

    CBubble();
    ~CBubble() override;

    BOOL Create(CWnd* pOwnerWnd);
    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsActive() const { return m_bActive; }
    BOOL IsDelayRunning() const { return m_nDelayState == 1; }
    // Shown, or on its way to being shown.
    BOOL IsRunning() const;
    UINT GetCommandId() const { return m_nCommandId; }
    // A negative x centres the bubble under |x|.
    void Show(CPoint point, LPCSTR lpszText, UINT nCommandId);
    void StartDelay();
    void KillDelay();
    void Hide();
    void Cancel();
    // Another window hears of the tips from now on.
    void SetOwner(CWnd* pOwnerWnd);
    BOOL DestroyWindow() override;

    static int GetBubbleHeight();
    static HFONT GetBubbleFont();

    void OnTimer(UINT nIDEvent);
    void OnPaint();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  protected:
    // The delay timer; tests make it fail.
    virtual BOOL SetDelayTimer();
    // WM_SETMESSAGESTRING with the id and "TOOLTIP_ACTIVATED" to the owner.
    void NotifyOwner(UINT nMessageId);
    void Place();

    BOOL m_bCreated = FALSE;
    BOOL m_bActive = FALSE;
    int m_nDelayState = -1;
    UINT m_nCommandId = 0;
    UINT m_nTooltipActivated = 0;
    CPoint m_ptPending;
    BOOL m_bSettling = FALSE;

    DECLARE_MESSAGE_MAP()
};
