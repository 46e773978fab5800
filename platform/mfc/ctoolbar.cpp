// Toolbars: button layout and drawing, the mouse, idle updates of the buttons' states.
#include "platform/mfc/ctoolbar.h"

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cwinapp.h"

// Shows a row of buttons and separators, draws the images from one bitmap strip and turns clicks
// into WM_COMMAND messages to the owner. The state of each button lives in its style bits in
// m_buttons: the mouse handlers and the idle updates change them through SetButtonStyle, which
// invalidates the button, and DoPaint draws from them. A press runs from OnLButtonDown to
// OnLButtonUp or OnCancelMode, with the button's index in m_iButtonCapture; a negative index means
// no press.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CANCELMODE()
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {
// In pixels. A separator has no image, so its width is kept in iImage.
const int kSeparatorWidth = 8;

// A button's update handlers change the bar's styles.
}  // namespace

// Needs m_pOther to be the bar and m_nIndex the button's position, as OnUpdateCmdUI sets them. The
// overrides read the current style and replace just their own bits, so an update during a press
// keeps TBBS_PRESSED.
class CToolCmdUI : public CCmdUI {
  public:
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
        if (!bOn) style |= TBBS_DISABLED;
        bar->SetButtonStyle((int)m_nIndex, style);
    }
    void SetCheck(int nCheck) override {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        // Both bits go first, so that a change from checked to indeterminate does not leave the
        // two set together.
        UINT style = bar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        if (nCheck == 2) style |= TBBS_INDETERMINATE;
        // The check box style is added even for a check of 0, so from then on OnLButtonUp toggles
        // this button when it is clicked.
        bar->SetButtonStyle((int)m_nIndex, style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR) override {}
};

// With these sizes and borders CalcFixedLayout gives a height of 22 + 3 + 3 = 28.
CToolBar::CToolBar() : m_sizeButton(24, 22), m_sizeImage(16, 15) {
    m_cyTopBorder = 3;
    m_cyBottomBorder = 3;
}

CToolBar::~CToolBar() { FreeBitmap(); }

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, dwStyle, nID);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd) Invalidate();
}

// A height of 0 lets CalcFixedLayout derive it from the button height and the borders.
void CToolBar::SetHeight(int cyHeight) { m_cyHeight = cyHeight; }

// Deletes a bitmap that LoadBitmap loaded; one given to SetBitmap still belongs to the caller and
// is just forgotten.
void CToolBar::FreeBitmap() {
    if (m_bOwnsBitmap && m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = nullptr;
    m_bOwnsBitmap = FALSE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    HINSTANCE hRes = AfxGetResourceHandle();
    // LR_LOADMAP3DCOLORS replaces the standard greys by the current system colours, which lets
    // DrawButton recognise the image's background by COLOR_BTNFACE.
    auto bm = (HBITMAP)::LoadImageA(hRes, lpszResourceName, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    if (!bm) bm = ::LoadBitmapA(hRes, lpszResourceName);
    if (!bm) return FALSE;
    // The old bitmap goes only after the new one has loaded, so a failed load leaves the bar
    // unchanged.
    FreeBitmap();
    m_hbmImageWell = bm;
    m_bOwnsBitmap = TRUE;
    if (m_hWnd) Invalidate();
    return TRUE;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    FreeBitmap();
    m_hbmImageWell = hbmImageWell;
    if (m_hWnd) Invalidate();
    return hbmImageWell != nullptr;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    m_buttons.clear();
    // Counts buttons only, as the strip has no cell for a separator: button, separator, button get
    // iImage 0, 8 (the width) and 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        UINT id = lpIDArray ? lpIDArray[i] : 0;
        if (id == ID_SEPARATOR)
            m_buttons.push_back({0, TBBS_SEPARATOR, kSeparatorWidth});
        else
            m_buttons.push_back({id, TBBS_BUTTON, image++});
    }
    m_nCount = (int)m_buttons.size();
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Real buttons are searched first, so a separator with the same id cannot hide one. The second
// pass finds separators that carry the id of a control.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].nID == nIDFind && !(m_buttons[i].nStyle & TBBS_SEPARATOR)) return (int)i;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].nID == nIDFind) return (int)i;
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_buttons.size() ? m_buttons[nIndex].nID : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SetRectEmpty(lpRect);
    if (nIndex < 0 || nIndex >= (int)m_buttons.size()) return;
    // Items have no stored positions; the widths before this one are added up. With 24-pixel
    // buttons, the item after a button and a separator starts at the left border + 24 + 8.
    int x = m_cxLeftBorder;
    for (int i = 0; i < nIndex; ++i)
        x += (m_buttons[i].nStyle & TBBS_SEPARATOR) ? m_buttons[i].iImage : m_sizeButton.cx;
    int cx =
        (m_buttons[nIndex].nStyle & TBBS_SEPARATOR) ? m_buttons[nIndex].iImage : m_sizeButton.cx;
    ::SetRect(lpRect, x, m_cyTopBorder, x + cx, m_cyTopBorder + m_sizeButton.cy);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_buttons.size() ? m_buttons[nIndex].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size()) return;
    // Idle updates write the same style again and again; without this test each of them would
    // repaint the button.
    if (m_buttons[nIndex].nStyle == nStyle) return;
    m_buttons[nIndex].nStyle = nStyle;
    InvalidateButton(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    nID = GetItemID(nIndex);
    nStyle = GetButtonStyle(nIndex);
    iImage = nIndex >= 0 && nIndex < (int)m_buttons.size() ? m_buttons[nIndex].iImage : 0;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= (int)m_buttons.size()) return;
    m_buttons[nIndex] = {nID, nStyle, iImage};
    if (m_hWnd) Invalidate();  // the buttons after it may move
}

// Disabled buttons are found as well, so callers must test for them. PtInRect leaves out the right
// and bottom edges, so a point between two neighbours belongs to one of them.
int CToolBar::HitTest(CPoint point) const {
    for (int i = 0; i < (int)m_buttons.size(); ++i) {
        if (m_buttons[i].nStyle & TBBS_SEPARATOR) continue;
        CRect rc;
        GetItemRect(i, &rc);
        if (rc.PtInRect(point)) return i;
    }
    return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    size.cy = m_cyHeight ? m_cyHeight : m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder;
    return size;
}

void CToolBar::InvalidateButton(int nIndex) {
    if (!m_hWnd) return;
    CRect rc;
    GetItemRect(nIndex, &rc);
    InvalidateRect(&rc, TRUE);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_buttons.size();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& b = m_buttons[state.m_nIndex];
        if (b.nStyle & TBBS_SEPARATOR) continue;
        state.m_nID = b.nID;
        // The bar's own update handlers first, then the frame's routing.
        state.m_bEnableChanged = FALSE;
        // A nonzero result means that a handler in the bar itself took the update, so the frame is
        // not asked.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // The controls in the bar (an edit on a separator).
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CToolBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    for (int i = 0; i < (int)m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.nStyle & TBBS_SEPARATOR) continue;
        CRect rc;
        GetItemRect(i, &rc);
        DrawButton(pDC, rc, b.iImage, b.nStyle);
    }
}

void CToolBar::DrawButton(CDC* pDC, const CRect& rect, int iImage, UINT nStyle) {
    HDC dc = pDC->m_hDC;
    CRect rc = rect;
    // Checked and pressed buttons both look sunken, with the image moved one pixel right and down.
    BOOL down = (nStyle & (TBBS_PRESSED | TBBS_CHECKED)) != 0;
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    if ((nStyle & TBBS_CHECKED) && !(nStyle & TBBS_PRESSED)) {
        // A checked button's face is dithered with the highlight colour.
        WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, bits);
        HBRUSH brush = ::CreatePatternBrush(pattern);
        // A monochrome pattern brush takes its two colours from the text and background colours of
        // the DC when it is used, so they are set before the fill and put back after it.
        COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNFACE));
        COLORREF oldBk = ::SetBkColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect inner = rc;
        inner.DeflateRect(2, 2);
        ::FillRect(dc, &inner, brush);
        ::SetTextColor(dc, oldText);
        ::SetBkColor(dc, oldBk);
        ::DeleteObject(brush);
        ::DeleteObject(pattern);
    }
    ::DrawEdge(dc, &rc, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (!m_hbmImageWell) return;
    // Centres the image: in a 24 by 22 button, a 16 by 15 image starts at 4, 3, or at 5, 4 when
    // down.
    int x = rc.left + (rc.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0);
    int y = rc.top + (rc.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0);
    HDC mem = ::CreateCompatibleDC(dc);
    // The previous bitmap must be selected back before the DC is deleted, since the image strip
    // outlives this call and is selected again for the next button.
    HGDIOBJ oldBm = ::SelectObject(mem, m_hbmImageWell);
    if (!(nStyle & TBBS_DISABLED)) {
        ::BitBlt(dc, x, y, m_sizeImage.cx, m_sizeImage.cy, mem, iImage * m_sizeImage.cx, 0,
                 SRCCOPY);
    } else {
        // Disabled: the image's outline embossed in highlight and shadow. The mask is 1 where
        // the image shows the face or the highlight colour.
        HDC maskDC = ::CreateCompatibleDC(dc);
        // Copying colour to monochrome gives 1 where a pixel equals the source DC's background
        // colour and 0 elsewhere. The first copy marks the face colour; the second, with SRCPAINT,
        // adds the highlight colour to it.
        HBITMAP mask = ::CreateBitmap(m_sizeImage.cx, m_sizeImage.cy, 1, 1, nullptr);
        HGDIOBJ oldMask = ::SelectObject(maskDC, mask);
        ::PatBlt(maskDC, 0, 0, m_sizeImage.cx, m_sizeImage.cy, WHITENESS);
        ::SetBkColor(mem, ::GetSysColor(COLOR_BTNFACE));
        ::BitBlt(maskDC, 0, 0, m_sizeImage.cx, m_sizeImage.cy, mem, iImage * m_sizeImage.cx, 0,
                 SRCCOPY);
        ::SetBkColor(mem, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::BitBlt(maskDC, 0, 0, m_sizeImage.cx, m_sizeImage.cy, mem, iImage * m_sizeImage.cx, 0,
                 SRCPAINT);
        // Copying monochrome to colour turns 0 into the text colour and 1 into the background
        // colour. Black and white make the image's own pixels arrive as black, where the raster
        // operation paints the brush.
        COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
        COLORREF oldBk = ::SetBkColor(dc, RGB(255, 255, 255));
        const DWORD kPatWhereSourceBlack = 0x00B8074A;
        // The highlight copy is drawn first, one pixel right and down, and the shadow copy over
        // it, so the shadow wins where they overlap. System colour brushes belong to Windows and
        // are not deleted.
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        ::BitBlt(dc, x + 1, y + 1, m_sizeImage.cx, m_sizeImage.cy, maskDC, 0, 0,
                 kPatWhereSourceBlack);
        ::SelectObject(dc, ::GetSysColorBrush(COLOR_BTNSHADOW));
        ::BitBlt(dc, x, y, m_sizeImage.cx, m_sizeImage.cy, maskDC, 0, 0, kPatWhereSourceBlack);
        ::SelectObject(dc, oldBrush);
        ::SetTextColor(dc, oldText);
        ::SetBkColor(dc, oldBk);
        ::SelectObject(maskDC, oldMask);
        ::DeleteObject(mask);
        ::DeleteDC(maskDC);
    }
    ::SelectObject(mem, oldBm);
    ::DeleteDC(mem);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
    int i = HitTest(point);
    // No press starts on a separator, the border or a disabled button; the base class gets the
    // click.
    if (i < 0 || (m_buttons[i].nStyle & TBBS_DISABLED)) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    m_iButtonCapture = i;
    // With the capture, moves and the release reach the bar even when the mouse has left it.
    SetCapture();
    SetButtonStyle(i, m_buttons[i].nStyle | TBBS_PRESSED);
    // Paints the pressed look at once instead of waiting for the queue to run empty.
    UpdateWindow();
    // The command's prompt while the button is held.
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_SETMESSAGESTRING, m_buttons[i].nID);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_iButtonCapture >= 0) {
        // Pressed while the mouse is over it.
        UINT style = m_buttons[m_iButtonCapture].nStyle & ~TBBS_PRESSED;
        // Dragging off the button raises it and dragging back presses it again; SetButtonStyle
        // repaints only when that changes.
        if (HitTest(point) == m_iButtonCapture) style |= TBBS_PRESSED;
        SetButtonStyle(m_iButtonCapture, style);
        UpdateWindow();
        return;
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_iButtonCapture < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    int i = m_iButtonCapture;
    // Reset before the capture is released, so that messages sent by the release find no press in
    // progress.
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Reads the pressed bit before it is cleared below. Letting go elsewhere is no click and sends
    // no command.
    BOOL clicked = (m_buttons[i].nStyle & TBBS_PRESSED) && HitTest(point) == i;
    UINT style = m_buttons[i].nStyle & ~TBBS_PRESSED;
    // The check flips before the command is sent, so the command's handler already sees the new
    // state.
    if (clicked && (style & TBBS_CHECKBOX)) style ^= TBBS_CHECKED;
    SetButtonStyle(i, style);
    UpdateWindow();
    CWnd* owner = GetOwner();
    if (!owner) return;
    // Replaces the prompt shown by OnLButtonDown, whether or not the press became a click.
    owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // As a menu command: one that its update handler disables is not run.
    if (clicked) owner->SendMessage(WM_COMMAND, m_buttons[i].nID, 0);
}

void CToolBar::OnCancelMode() {
    if (m_iButtonCapture >= 0) {
        int i = m_iButtonCapture;
        m_iButtonCapture = -1;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        // A cancelled press just raises the button: its check stays as it was and no command is
        // sent.
        SetButtonStyle(i, m_buttons[i].nStyle & ~TBBS_PRESSED);
    }
    CControlBar::OnCancelMode();
}

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    // lParam packs both coordinates. The result is the help id of the command under the point, for
    // disabled buttons too, or 0 when there is no button.
    int i = HitTest(CPoint((DWORD)lParam));
    return i >= 0 ? (LRESULT)(HID_BASE_COMMAND + m_buttons[i].nID) : 0;
}
