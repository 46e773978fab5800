// Dialog bars: a modeless child dialog that lays out as a control bar.
#include "platform/mfc/cdialogbar.h"

#include <cstring>

#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cwinapp.h"

// Makes a dialog template serve as a control bar in a frame. Create loads the template and hands
// it to CreateIndirect, which attaches the object through the creation hook and saves the window's
// size in m_sizeDefault. CalcFixedLayout later reads that size, so the bar keeps the height it was
// created with. Idle updates go to the child controls, and ClickMnemonic presses a button by its
// marked letter.
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
END_MESSAGE_MAP()

namespace {
INT_PTR CALLBACK DialogBarProc(HWND, UINT message, WPARAM, LPARAM) {
    // The bar is subclassed as it is made; only WM_INITDIALOG's answer comes from here.
    return message == WM_INITDIALOG;
}
}  // namespace

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    HRSRC res =
        ::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDTemplate), (LPCSTR)RT_DIALOG);
    HGLOBAL data = res ? ::LoadResource(AfxGetResourceHandle(), res) : nullptr;
    auto* tmpl = data ? static_cast<LPCDLGTEMPLATE>(::LockResource(data)) : nullptr;
    return tmpl && CreateIndirect(pParentWnd, tmpl, nStyle, nID);
}

BOOL CDialogBar::CreateIndirect(CWnd* pParentWnd, LPCDLGTEMPLATE lpTemplate, UINT nStyle,
                                UINT nID) {
    // Only the CBRS_ bits of nStyle are used; the window's own styles come from the template.
    m_dwStyle = nStyle & CBRS_ALL;
    HookWindowCreate(this);
    HWND h =
        ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpTemplate,
                                     pParentWnd ? pParentWnd->m_hWnd : nullptr, DialogBarProc, 0);
    BOOL attached = UnhookWindowCreate();
    if (!h) {
        if (!attached && m_hWnd) Detach();
        return FALSE;
    }
    ::SetWindowLongPtrA(h, GWLP_ID, (LONG_PTR)nID);
    CRect rc;
    GetWindowRect(&rc);
    m_sizeDefault = rc.Size();
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

// A 300 by 28 bar in a frame 800 wide gives 800 by 28 when stretched horizontally and 300 by 28
// when not stretched.
CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    size.cy = m_sizeDefault.cy;
    if (!bStretch) size.cx = m_sizeDefault.cx;
    return size;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

BOOL CDialogBar::ClickMnemonic(UINT nChar) {
    // With a zero high word, CharLowerA converts a single character; the BYTE cast keeps
    // characters above 127 from being sign-extended into it.
    char wanted = (char)(UINT_PTR)::CharLowerA((LPSTR)(UINT_PTR)(BYTE)nChar);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowEnabled(child) || !::IsWindowVisible(child)) continue;
        // Check boxes and radio buttons report neither code, so they are passed over.
        if (!(::SendMessageA(child, WM_GETDLGCODE, 0, 0) &
              (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        char text[64] = "";
        ::GetWindowTextA(child, text, sizeof text);
        const char* amp = strchr(text, '&');
        if (!amp || !amp[1]) continue;
        if ((char)(UINT_PTR)::CharLowerA((LPSTR)(UINT_PTR)(BYTE)amp[1]) != wanted) continue;
        ::SendMessageA(child, BM_CLICK, 0, 0);
        return TRUE;
    }
    return FALSE;
}
