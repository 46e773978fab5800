// The toolbar with tooltips: following the mouse over the bars, the tips of buttons and child
// controls, and the keyboard hook that ends a tip at any key.
#include "agents/common/toolbarex.h"

#include "agents/common/bubble.h"

// Shows one shared tooltip bubble for whichever toolbar the mouse is over. OnMouseMove handles the
// bar's own buttons, while PreTranslateMessage catches the messages of child controls, which do
// not reach the bar's handlers. Both start tracking by taking the mouse capture, so that a move
// off the window is still seen, and end it through EndTracking or CancelTip. The tracking flag,
// tip numbers, bubble and keyboard hook are globals, so a change made through one bar affects the
// others.
IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {
// Shared by all toolbars of the program.
CBubble g_bubble;
int g_nToolBars = 0;
HHOOK g_hKeyboardHook = nullptr;
BOOL g_bTracking = FALSE;
// An index from HitTest, not a command ID; -1 means no button. g_nTipControl, in contrast, holds a
// control ID.
int g_nTipButton = -1;
int g_nTipControl = -1;

BOOL IsSomeToolBar(HWND hWnd) {
    for (HWND h = hWnd; h; h = ::GetParent(h)) {
        // FromHandlePermanent finds only windows that already have a lasting CWnd object, so other
        // windows are passed over on the way up.
        CWnd* p = CWnd::FromHandlePermanent(h);
        if (p && p->IsKindOf(RUNTIME_CLASS(CToolBarEx))) return TRUE;
    }
    return FALSE;
}
}  // namespace

CToolBarEx::CToolBarEx() {
    if (!g_hKeyboardHook) InstallKeyboardHook();
    ++g_nToolBars;
}

CToolBarEx::~CToolBarEx() {
    // The last bar takes down what all of them share; while another bar lives, the hook and bubble
    // must stay.
    if (--g_nToolBars == 0) {
        RemoveKeyboardHook();
        if (g_bubble.m_hWnd) g_bubble.DestroyWindow();
    }
}

CBubble& CToolBarEx::GetBubble() { return g_bubble; }
BOOL CToolBarEx::IsTracking() { return g_bTracking; }
int CToolBarEx::GetTipButton() { return g_nTipButton; }
HHOOK CToolBarEx::GetKeyboardHook() { return g_hKeyboardHook; }

BOOL CToolBarEx::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (!CToolBar::Create(pParentWnd, dwStyle, nID)) return FALSE;
    if (!g_bubble.IsCreated() && !g_bubble.Create(GetOwner())) return FALSE;
    return TRUE;
}

CString CToolBarEx::TipOf(const CString& commandString) {
    // "Save the file\nSave" gives "Save".
    int brk = commandString.Find('\n');
    return brk < 0 ? commandString : commandString.Mid(brk + 1);
}

void CToolBarEx::ShowTip(BOOL bAtCursor) {
    CPoint pt;
    UINT nID;
    if (bAtCursor) {
        ::GetCursorPos(&pt);
        pt.y += ::GetSystemMetrics(SM_CYCURSOR) / 2;
        nID = GetItemID(g_nTipButton);
    } else {
        HWND child = ::GetDlgItem(m_hWnd, g_nTipControl);
        if (!child) return;
        CRect rc;
        ::GetWindowRect(child, &rc);
        // The control's centre is passed negated: edges 100 and 140 give x = -120, whereas the
        // cursor branch passes a plain position.
        pt = CPoint(-(rc.left + rc.right) / 2, rc.bottom);
        nID = (UINT)g_nTipControl;
    }
    CString text;
    text.LoadString(nID);
    g_bubble.Show(pt, TipOf(text), nID);
}

void CToolBarEx::CancelTip() {
    // ReleaseCapture frees the capture of any window of this thread, so it is called only when
    // tracking took it; this method also runs with tracking off.
    if (g_bTracking) ::ReleaseCapture();
    g_bTracking = FALSE;
    g_nTipButton = -1;
    g_nTipControl = -1;
    g_bubble.Cancel();
}

void CToolBarEx::EndTracking(BOOL bHide) {
    ::ReleaseCapture();
    g_bTracking = FALSE;
    // With bHide FALSE the bubble and its numbers stay, so that tracking can pass to another
    // window of the same control without showing the tip anew.
    if (bHide) {
        g_nTipButton = -1;
        g_nTipControl = -1;
        g_bubble.Hide();
    }
}

BOOL CToolBarEx::IsWithinBar(HWND hWnd) const {
    return IsSomeToolBar(hWnd) || (m_hWnd && ::IsChild(m_hWnd, hWnd));
}

HWND CToolBarEx::ChildOfBar(HWND hWnd) const {
    // For an edit field inside a combo box this climbs to the combo box, whose ID ShowTip can find
    // with GetDlgItem. The bar itself yields null.
    for (HWND h = hWnd; h; h = ::GetParent(h))
        if (::GetParent(h) == m_hWnd) return h;
    return nullptr;
}

BOOL CToolBarEx::TipsAllowed() const {
    HWND active = ::GetActiveWindow();
    if (!active || (active != m_hWnd && !::IsChild(active, m_hWnd))) return FALSE;
    HWND focus = ::GetFocus();
    return !(focus && ::IsChild(m_hWnd, focus));
}

void CToolBarEx::StartTracking(HWND hCapture) {
    ::SetCapture(hCapture);
    g_bubble.SetOwner(GetOwner());
    g_bTracking = TRUE;
}

void CToolBarEx::OnMouseMove(UINT nFlags, CPoint point) {
    if (!TipsAllowed()) {
        CancelTip();
    } else if (g_bTracking) {
        CPoint screen = point;
        ClientToScreen(&screen);
        // Under capture the point may lie outside the bar, so the window at the screen position
        // decides.
        HWND under = ::WindowFromPoint(screen);
        if (under == m_hWnd) {
            int i = HitTest(point);
            if (i != g_nTipButton) {
                g_nTipButton = i;
                if (i < 0)
                    g_bubble.Hide();
                else
                    ShowTip(TRUE);
            }
        } else if (IsWithinBar(under)) {
            // Giving up the capture lets the child control or other bar receive its own mouse
            // messages and start its own tip.
            EndTracking(TRUE);
        } else if (under && under == g_bubble.m_hWnd) {
            // Tracking goes on here. With the button number reset, the next move over a button
            // counts as a change and shows its tip again.
            g_bubble.Hide();
            g_nTipButton = -1;
            g_nTipControl = -1;
        } else {
            CancelTip();
        }
    } else if (::GetCapture() != m_hWnd) {
        StartTracking(m_hWnd);
        g_nTipButton = HitTest(point);
        if (g_nTipButton >= 0) ShowTip(TRUE);
    }
    CToolBar::OnMouseMove(nFlags, point);
}

void CToolBarEx::OnLButtonDown(UINT nFlags, CPoint point) {
    // Done before the base handler, so that releasing the capture cannot undo one taken there.
    if (g_bTracking) CancelTip();
    CToolBar::OnLButtonDown(nFlags, point);
}

void CToolBarEx::OnCancelMode() {
    if (g_bTracking) CancelTip();
    CToolBar::OnCancelMode();
}

BOOL CToolBarEx::PreTranslateMessage(MSG* pMsg) {
    HWND hWnd = pMsg->hwnd;
    if (!m_hWnd || hWnd == m_hWnd || !::IsChild(m_hWnd, hWnd))
        return CToolBar::PreTranslateMessage(pMsg);
    switch (pMsg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_CANCELMODE:
            if (g_bTracking) CancelTip();
            break;
        case WM_MOUSEMOVE: {
            if (!TipsAllowed()) {
                CancelTip();
                break;
            }
            // MSG::pt is already in screen coordinates, unlike the point OnMouseMove gets.
            POINT screen = pMsg->pt;
            HWND under = ::WindowFromPoint(screen);
            if (g_bTracking) {
                if (under == hWnd) break;
                if (IsWithinBar(under)) {
                    // Moving within the same child keeps its tip.
                    HWND child = ChildOfBar(hWnd);
                    BOOL same = child && (under == child || ::IsChild(child, under));
                    EndTracking(!same);
                } else if (under && under == g_bubble.m_hWnd) {
                    g_bubble.Hide();
                    g_nTipButton = -1;
                    g_nTipControl = -1;
                } else {
                    CancelTip();
                }
            } else {
                StartTracking(hWnd);
                // Still set after EndTracking(FALSE), in which case the tip is already up and only
                // the capture moves to the new window.
                if (g_nTipControl == -1) {
                    HWND child = ChildOfBar(hWnd);
                    // A control whose ID is -1, as static texts often have, gets no tip.
                    g_nTipControl = child ? ::GetDlgCtrlID(child) : -1;
                    g_bubble.SetOwner(GetOwner());
                    if (g_nTipControl != -1) ShowTip(FALSE);
                }
            }
            break;
        }
    }
    return FALSE;
}

LRESULT CALLBACK CToolBarEx::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    // Any key ends a tip; the key itself goes on to the program.
    if (nCode >= 0 && (g_bTracking || g_bubble.IsRunning())) CancelTip();
    return ::CallNextHookEx(g_hKeyboardHook, nCode, wParam, lParam);
}

void CToolBarEx::InstallKeyboardHook() {
    if (g_hKeyboardHook) return;
    g_hKeyboardHook =
        ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, ::GetCurrentThreadId());
}

void CToolBarEx::RemoveKeyboardHook() {
    if (!g_hKeyboardHook) return;
    ::UnhookWindowsHookEx(g_hKeyboardHook);
    // Null lets a toolbar made later install the hook again.
    g_hKeyboardHook = nullptr;
}
