// Status bars: panes, their widths and texts, drawing and idle updates.
#include "platform/mfc/cstatusbar.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cframewnd.h"

// Shows a row of text panes and keeps them current. SetIndicators builds m_panes from an array of
// ids and measures the texts; GetItemRect works out a pane's place from that list at each call,
// and both painting and invalidation rely on it. OnUpdateCmdUI walks the panes and passes each
// command id to the handlers with a CStatusCmdUI, which turns their answers into pane styles and
// texts. The window text messages are answered from pane 0.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
const int kPaneGap = 3;     // between panes
const int kPaneMargin = 3;  // text to the pane's edge

// The standard indicators' texts, for programs that do not carry them.
LPCSTR BuiltInIndicator(UINT nID) {
    switch (nID) {
        case ID_INDICATOR_EXT:
            return "EXT";
        case ID_INDICATOR_CAPS:
            return "CAP";
        case ID_INDICATOR_NUM:
            return "NUM";
        case ID_INDICATOR_SCRL:
            return "SCRL";
        case ID_INDICATOR_OVR:
            return "OVR";
        case ID_INDICATOR_REC:
            return "REC";
        // For other ids null makes SetIndicators report a missing string.
        default:
            return nullptr;
    }
}
}  // namespace

// Applies a handler's answers to one pane. m_pOther must be the status bar and m_nIndex the pane,
// as OnUpdateCmdUI sets them. The style is read, changed in one bit and written back, so the
// pane's other style bits survive.
class CStatusCmdUI : public CCmdUI {
  public:
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
        if (!bOn) style |= SBPS_DISABLED;
        bar->SetPaneStyle((int)m_nIndex, style);
    }
    void SetCheck(int nCheck) override {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
        // A checked pane is drawn with a raised edge, an unchecked one with a sunken edge.
        if (nCheck) style |= SBPS_POPOUT;
        bar->SetPaneStyle((int)m_nIndex, style);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn); }
    void SetText(LPCSTR lpszText) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText((int)m_nIndex, lpszText);
    }
};

// The text height is measured here on the screen's DC, because CalcFixedLayout needs it whether or
// not a window exists. The font is a stock object, so the destructor has nothing to delete.
CStatusBar::CStatusBar() : m_hFont((HFONT)::GetStockObject(DEFAULT_GUI_FONT)) {
    m_cyTopBorder = 3;
    m_cyBottomBorder = 2;
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_hFont);
    TEXTMETRICA tm;
    ::GetTextMetricsA(dc, &tm);
    m_cyText = tm.tmHeight;
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.clear();
    BOOL ok = TRUE;
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_hFont);
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane = {lpIDArray[i], SBPS_NORMAL, 0, CString()};
        if (pane.nID == ID_SEPARATOR) {
            // Only a separator in first place stretches. A later one keeps the normal style and a
            // text width of 0, which leaves just its margins, 6 pixels.
            if (i == 0) pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        } else {
            // The program's own string goes before the built-in one. With neither, the pane is
            // still added with an empty text, so indexes keep matching the id array.
            if (!pane.text.LoadString(pane.nID)) {
                if (LPCSTR builtIn = BuiltInIndicator(pane.nID))
                    pane.text = builtIn;
                else
                    ok = FALSE;
            }
            SIZE size = {};
            ::GetTextExtentPoint32A(dc, pane.text, pane.text.GetLength(), &size);
            // The width is fixed by this first text. SetPaneText does not measure again, so a
            // longer text is later cut with an ellipsis.
            pane.cxText = size.cx;
        }
        m_panes.push_back(pane);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    m_nCount = (int)m_panes.size();
    if (m_hWnd) Invalidate();
    return ok;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SetRectEmpty(lpRect);
    // For a bad index or before the window exists, the caller gets the empty rectangle set above.
    if (nIndex < 0 || nIndex >= (int)m_panes.size() || !m_hWnd) return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    int top = m_cyTopBorder, bottom = client.bottom - m_cyBottomBorder;
    // The fixed panes' widths; the stretching pane takes what is left.
    int fixed = 0, stretching = 0;
    for (const Pane& p : m_panes) {
        if (p.nStyle & SBPS_STRETCH)
            ++stretching;
        else
            fixed += p.cxText + 2 * kPaneMargin;
    }
    // For example, a client width of 400 with a stretching pane and text widths 24 and 30 gives
    // fixed = 30 + 36 = 66 and room = 400 - 2 - 2 - 6 - 66 = 324. The panes then span 2 to 326,
    // 329 to 359 and 362 to 398.
    int room = client.Width() - m_cxLeftBorder - m_cxRightBorder -
               kPaneGap * ((int)m_panes.size() - 1) - fixed;
    // Several stretching panes share the room equally. In a window that is too narrow they shrink
    // to 0, and the fixed panes run on past the right edge.
    int stretch = stretching ? std::max(room / stretching, 0) : 0;
    int x = m_cxLeftBorder;
    for (int i = 0; i < (int)m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        int cx = (p.nStyle & SBPS_STRETCH) ? stretch : p.cxText + 2 * kPaneMargin;
        if (i == nIndex) {
            ::SetRect(lpRect, x, top, x + cx, bottom);
            return;
        }
        x += cx + kPaneGap;
    }
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
    rString = nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].text : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const {
    CString s;
    GetPaneText(nIndex, s);
    return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return FALSE;
    CString text(lpszNewText);
    // Update handlers may set the same text at each idle pass; returning here spares the repaint.
    if (m_panes[nIndex].text == text) return TRUE;
    m_panes[nIndex].text = text;
    InvalidatePane(nIndex);
    // Paints at once, so the text shows even if the program is busy afterwards.
    if (bUpdate && m_hWnd) UpdateWindow();
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    nID = GetItemID(nIndex);
    nStyle = GetPaneStyle(nIndex);
    cxWidth = nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].cxText : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return;
    m_panes[nIndex].nID = nID;
    m_panes[nIndex].nStyle = nStyle;
    // This is the width of the text alone; GetItemRect adds a margin on both sides.
    m_panes[nIndex].cxText = cxWidth;
    if (m_hWnd) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size() || m_panes[nIndex].nStyle == nStyle) return;
    m_panes[nIndex].nStyle = nStyle;
    InvalidatePane(nIndex);
}

void CStatusBar::InvalidatePane(int nIndex) {
    if (!m_hWnd) return;
    CRect rc;
    GetItemRect(nIndex, &rc);
    // The background must be erased, because DoPaint draws text transparently and the old text
    // would show through.
    InvalidateRect(&rc, TRUE);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // A text height of 13 gives 13 + 4 + 3 + 2 = 22; the width stays as the base class computed
    // it.
    size.cy = m_cyText + 4 + m_cyTopBorder + m_cyBottomBorder;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        if (state.m_nID == ID_SEPARATOR) continue;  // the prompt pane
        // The bar's own handlers are asked first; pTarget gets the update only if they do not take
        // it.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        // A pane without a handler keeps its state.
        state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    HDC dc = pDC->m_hDC;
    HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < (int)m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect rc;
        GetItemRect(i, &rc);
        if (!(p.nStyle & SBPS_NOBORDERS))
            ::DrawEdge(dc, &rc, (p.nStyle & SBPS_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                       BF_RECT);
        // A disabled pane keeps its edge and loses only its text.
        if (p.nStyle & SBPS_DISABLED) continue;
        CRect text = rc;
        text.DeflateRect(kPaneMargin, 1);
        ::DrawTextA(dc, p.text, p.text.GetLength(), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
    }
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    if (m_panes.empty()) return FALSE;
    // FALSE leaves the painting to the next paint message. The text is copied into the pane, so
    // the sender's buffer is not needed afterwards.
    SetPaneText(0, reinterpret_cast<LPCSTR>(lParam), FALSE);
    return TRUE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    CString text = GetPaneText(0);
    if (!wParam || !lParam) return 0;
    // The buffer size in wParam includes the closing zero: a size of 10 takes at most 9
    // characters. The returned count leaves the zero out.
    int n = std::min<int>(text.GetLength(), (int)wParam - 1);
    memcpy(reinterpret_cast<char*>(lParam), (LPCSTR)text, n);
    reinterpret_cast<char*>(lParam)[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(0).GetLength(); }

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    Invalidate();  // the stretching pane changed
}
