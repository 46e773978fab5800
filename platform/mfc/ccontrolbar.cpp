// Control bars: their window, borders, idle updates and the notifications they pass on.
#include "platform/mfc/ccontrolbar.h"

#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cpaintdc.h"
#include "platform/mfc/cwinapp.h"

// Gives frame bars their common behaviour: a window of a shared class, a stretched size, border
// lines and updates at idle time. CreateBar splits the style bits, and painting later reads the
// bar's half from m_dwStyle. Notifications from child controls go through WindowProc to the bar's
// own map first and then to its owner, while WM_IDLEUPDATECMDUI ends in the OnUpdateCmdUI of the
// derived class.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LPCSTR AfxControlBarClass() {
    static const char name[] = "AfxControlBar";
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // Registers on the first call only; later calls find the class under this instance.
    if (!::GetClassInfoA(hInst, name, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // A system colour used as a class brush is passed as its index plus one.
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = name;
        ::RegisterClassA(&wc);
    }
    return name;
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The low 16 bits stay with the bar and the rest go to the window: WS_VISIBLE | CBRS_TOP
    // (0x10001200) leaves 0x1200 here and, with the two added styles, 0x54000000 for the window.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD style = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    return CreateEx(0, AfxControlBarClass(), nullptr, style, 0, 0, 0, 0,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, (HMENU)(UINT_PTR)nID);
}

void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size;
    CWnd* parent = GetParent();
    if (bStretch && parent) {
        CRect rc;
        parent->GetClientRect(&rc);
        if (bHorz)
            size.cx = rc.Width();
        else
            size.cy = rc.Height();
    }
    return size;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            // The bar's controls talk to the frame, unless the bar answers itself.
            LRESULT result = 0;
            if (OnWndMsg(message, wParam, lParam, &result)) return result;
            // The owner's result is returned as it is, since the WM_CTLCOLOR messages are answered
            // with a brush.
            if (CWnd* owner = GetOwner()) return owner->SendMessage(message, wParam, lParam);
            return DefWindowProc(message, wParam, lParam);
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    // A bar owned by some other window still takes its updates from the frame above it.
    CFrameWnd* pTarget = dynamic_cast<CFrameWnd*>(GetOwner());
    if (!pTarget) pTarget = GetParentFrame();
    if (pTarget) OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CControlBar::DoPaint(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    // A shadow line above a bottom bar, a highlight and a shadow below a top one.
    if (m_dwStyle & CBRS_BORDER_TOP) {
        CRect line(rc.left, rc.top, rc.right, rc.top + 1);
        pDC->FillSolidRect(&line, ::GetSysColor(COLOR_BTNSHADOW));
        line.OffsetRect(0, 1);
        pDC->FillSolidRect(&line, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    // In a client area 28 pixels high, the frame-coloured line is row 27 and the shadow row 26.
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        CRect line(rc.left, rc.bottom - 1, rc.right, rc.bottom);
        pDC->FillSolidRect(&line, ::GetSysColor(COLOR_WINDOWFRAME));
        line.OffsetRect(0, -1);
        pDC->FillSolidRect(&line, ::GetSysColor(COLOR_BTNSHADOW));
    }
}
