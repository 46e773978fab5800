// The toolbar tooltip bubble: its window class and font, the delay, placing and painting.
#include "agents/common/bubble.h"

#include "agents/common/agentmessages.h"
#include "platform/mfc/cpaintdc.h"
#include "platform/mfc/stdids.h"

// Shows a toolbar tip in two timed stages and tells the owner window of it. Show stores the
// position and command and sets the text, which resizes the window through OnSetText; the settle
// timer then leads to Place. Place shows the tip at once while m_bActive is set, and otherwise
// starts the delay timer, whose end shows the tip and sets m_bActive. Hide stops both stages but
// keeps m_bActive, so the next tip comes without the delay; Cancel clears it. The font, its height
// and the class name are shared by all bubbles and made on first use.
IMPLEMENT_DYNAMIC(CBubble, CWnd)

BEGIN_MESSAGE_MAP(CBubble, CWnd)
ON_WM_TIMER()
ON_WM_PAINT()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {
// Shared by every bubble of the program.
CString g_strClassName;
HFONT g_hFont = nullptr;
int g_nHeight = 0;

const char kBubbleClass[] = "AgentToolTip";

BOOL RegisterBubbleClass() {
    // The class name doubles as the flag that registration is done, so it is set only after
    // success.
    if (!g_strClassName.IsEmpty()) return TRUE;
    WNDCLASSA wc = {};
    wc.style = CS_BYTEALIGNCLIENT | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = ::CreateSolidBrush(CBubble::kBackground);
    wc.lpszClassName = kBubbleClass;
    // A class that already exists under this name counts as success.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        ::DeleteObject(wc.hbrBackground);
        return FALSE;
    }
    g_strClassName = kBubbleClass;
    return TRUE;
}

void MakeFont() {
    if (g_hFont) return;
    HDC screen = ::GetDC(nullptr);
    LOGFONTA lf = {};
    // Eight points in pixels, negative to ask for character height: at 96 dpi, 8 * 96 / 72 rounds
    // to 11, giving -11.
    lf.lfHeight = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = 0x12;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS | DEFAULT_PITCH;
    g_hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ old = ::SelectObject(screen, g_hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(screen, &tm);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    // One text line plus six border widths, which leaves room above and below the text in OnPaint.
    g_nHeight = tm.tmHeight + tm.tmExternalLeading + 6 * ::GetSystemMetrics(SM_CYBORDER);
}
}  // namespace

CBubble::CBubble() { m_nTooltipActivated = AgentMessage(AgentMsgTooltipActivated); }

CBubble::~CBubble() {
    if (m_hWnd) DestroyWindow();
}

int CBubble::GetBubbleHeight() {
    MakeFont();
    return g_nHeight;
}

HFONT CBubble::GetBubbleFont() {
    MakeFont();
    return g_hFont;
}

BOOL CBubble::Create(CWnd* pOwnerWnd) {
    if (!RegisterBubbleClass()) return FALSE;
    MakeFont();
    // Created with no size; OnSetText gives the window its size whenever a text is set.
    m_bCreated = CreateEx(0, g_strClassName, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                          pOwnerWnd ? pOwnerWnd->GetSafeHwnd() : nullptr, nullptr);
    return m_bCreated;
}

// Resets the timing state along with the window, so that a bubble created again starts idle.
// m_bActive is left as it is.
BOOL CBubble::DestroyWindow() {
    m_bCreated = FALSE;
    m_nDelayState = -1;
    m_bSettling = FALSE;
    return CWnd::DestroyWindow();
}

BOOL CBubble::IsRunning() const {
    // Counts both waits as running, although nothing is visible yet.
    return m_hWnd && (IsWindowVisible() || m_nDelayState == 1 || m_bSettling);
}

void CBubble::SetOwner(CWnd* pOwnerWnd) {
    if (!m_hWnd) return;
    // A pop-up's owner is its GWLP_HWNDPARENT.
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)(pOwnerWnd ? pOwnerWnd->m_hWnd : 0));
}

void CBubble::NotifyOwner(UINT nMessageId) {
    // The owner is read from the window each time, so a change made by SetOwner takes effect at
    // once.
    HWND owner = m_hWnd ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
    if (!owner) return;
    ::SendMessageA(owner, WM_SETMESSAGESTRING, nMessageId, 0);
    ::SendMessageA(owner, m_nTooltipActivated, 0, 0);
}

void CBubble::Show(CPoint point, LPCSTR lpszText, UINT nCommandId) {
    if (!m_hWnd) return;
    // Hidden first, so the old tip is not seen changing its text and size.
    ShowWindow(SW_HIDE);
    UpdateWindow();
    SetWindowText(lpszText);
    m_ptPending = point;
    m_nCommandId = nCommandId;
    // The tip is placed after a short wait, without holding up the program meanwhile.
    m_bSettling = TRUE;
    // Without a timer the settling wait is skipped and the tip is placed directly.
    if (!SetTimer(kSettleTimer, kSettleMs)) {
        m_bSettling = FALSE;
        Place();
    }
}

void CBubble::Place() {
    CRect rc;
    GetWindowRect(&rc);
    int x = m_ptPending.x;
    // The width is already that of the new text. With x = -200 and a width of 60 the left edge
    // becomes 200 - 30 = 170. An x of 0 is taken as a plain left edge.
    if (x < 0) x = -x - rc.Width() / 2;
    ::SetWindowPos(m_hWnd, HWND_TOP, x, m_ptPending.y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE);
    if (m_bActive) {
        ShowWindow(SW_SHOWNOACTIVATE);
        NotifyOwner(m_nCommandId);
    } else {
        StartDelay();
    }
}

BOOL CBubble::SetDelayTimer() { return SetTimer(kDelayTimer, kDelayMs) != 0; }

void CBubble::StartDelay() {
    // The state is -1 when idle and 1 while the timer runs. A running delay is not restarted, so a
    // tip changed meanwhile still counts from the first start.
    if (m_nDelayState != -1) return;
    if (SetDelayTimer()) {
        m_nDelayState = 1;
        return;
    }
    // If no timer can be had, the tip is shown now and the bubble becomes active, just as when the
    // delay ends.
    ShowWindow(SW_SHOWNOACTIVATE);
    NotifyOwner(m_nCommandId);
    m_bActive = TRUE;
}

void CBubble::KillDelay() {
    if (m_nDelayState == 1) {
        KillTimer(kDelayTimer);
        m_nDelayState = -1;
    }
}

void CBubble::Hide() {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    KillDelay();
    if (m_bSettling) {
        KillTimer(kSettleTimer);
        m_bSettling = FALSE;
    }
    // The owner gets its idle prompt back even if the tip was still waiting and had never been
    // shown.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner) {
        ::SendMessageA(owner, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
        ::SendMessageA(owner, m_nTooltipActivated, 0, 0);
    }
}

void CBubble::Cancel() {
    Hide();
    // Cleared after hiding, so the next tip waits the full delay again.
    m_bActive = FALSE;
}

void CBubble::OnTimer(UINT nIDEvent) {
    if (nIDEvent == kSettleTimer) {
        KillTimer(kSettleTimer);
        // KillTimer does not remove a WM_TIMER already in the queue, so the flag decides whether a
        // late one still counts.
        if (m_bSettling) {
            m_bSettling = FALSE;
            Place();
        }
        return;
    }
    if (nIDEvent == kDelayTimer) {
        KillTimer(kDelayTimer);
        // The same guard as for settling: after KillDelay the state is -1 and a late message shows
        // nothing.
        if (m_nDelayState == 1) {
            m_nDelayState = -1;
            ShowWindow(SW_SHOWNOACTIVATE);
            NotifyOwner(m_nCommandId);
            m_bActive = TRUE;
        }
    }
    Default();
}

LRESULT CBubble::OnSetText(WPARAM wParam, LPARAM lParam) {
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    HDC dc = ::GetDC(m_hWnd);
    // Measured in the font that OnPaint uses, since a fresh DC carries the system font and would
    // give another width.
    HGDIOBJ old = ::SelectObject(dc, GetBubbleFont());
    SIZE extent = {0, 0};
    if (text) ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, extent.cx + 6 * ::GetSystemMetrics(SM_CXBORDER),
                   GetBubbleHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The default procedure stores the text, which OnPaint later reads back with GetWindowText.
    return ::DefWindowProcA(m_hWnd, WM_SETTEXT, wParam, lParam);
}

void CBubble::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    HGDIOBJ old = dc.SelectObject(GetBubbleFont());
    ::SetTextAlign(dc, TA_CENTER | TA_TOP);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    // With TA_CENTER the x given is the middle of the text, so half the client width centres it.
    dc.TextOut(rc.Width() / 2, (rc.Height() - tm.tmHeight) / 2, text);
    dc.SelectObject(old);
}
