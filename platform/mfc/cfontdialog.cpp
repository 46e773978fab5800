// The Font dialog and its hook.
#include "platform/mfc/cfontdialog.h"

#include "platform/mfc/cdc.h"

// Runs the system's Font dialog on a CHOOSEFONTA that points at the object's own LOGFONT and style
// buffer, so the choice is there to read once DoModal returns. The hook reaches the object through
// lCustData.
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf(), m_lf() {
    m_szStyleName[0] = 0;
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpLogFont = &m_lf;
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags | CF_ENABLEHOOK;
    m_cf.lpfnHook = HookProc;
    m_cf.lCustData = (LPARAM)this;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter) {
        // The DC is borrowed and must stay valid until DoModal returns.
        m_cf.hDC = pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal() {
    m_cf.hwndOwner = ParentHandle();
    m_cf.Flags |= CF_ENABLEHOOK;
    m_cf.lpfnHook = HookProc;
    m_cf.lCustData = (LPARAM)this;
    BOOL ok = ::ChooseFontA(&m_cf);
    // The window is already destroyed; only the handle is let go.
    if (m_hWnd) Detach();
    return ok ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFontDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    // 0 lets the dialog handle the message itself.
    if (message != WM_INITDIALOG) return 0;
    auto* cf = reinterpret_cast<CHOOSEFONTA*>(lParam);
    auto* dlg = reinterpret_cast<CFontDialog*>(cf->lCustData);
    return dlg ? dlg->HookInitDialog(hWnd) : TRUE;
}
