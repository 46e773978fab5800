// The print abort dialog and the abort procedure behind it.
#include "platform/mfc/cprintingdialog.h"

#include "platform/mfc/dlgtemplate.h"

IMPLEMENT_DYNAMIC(CPrintingDialog, CDialog)

namespace {
// One print runs at a time; the abort procedure has no other way to its dialog.
BOOL g_bUserAbort = FALSE;
HWND g_hWndPrinting = nullptr;

const DialogTemplateBuilder& Template() {
    static const DialogTemplateBuilder t = [] {
        DialogTemplateBuilder b("Printing", 160, 82,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
        b.Add("STATIC", 0xFFFF, SS_CENTER, 4, 6, 152, 8, "Printing");
        b.Add("STATIC", CPrintingDialog::IDC_PRINT_DOCNAME, SS_CENTER | SS_NOPREFIX, 4, 16, 152, 8);
        b.Add("STATIC", CPrintingDialog::IDC_PRINT_PRINTERNAME, SS_CENTER | SS_NOPREFIX, 4, 26, 152,
              8);
        b.Add("STATIC", CPrintingDialog::IDC_PRINT_PAGENUM, SS_CENTER, 4, 40, 152, 8);
        b.Add("BUTTON", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 58, 50, 14, "Cancel");
        return b;
    }();
    return t;
}
}  // namespace

CPrintingDialog::CPrintingDialog(CWnd* pOwner) : m_pOwner(pOwner) {}

CPrintingDialog::~CPrintingDialog() { Finish(); }

BOOL CPrintingDialog::Start(LPCSTR lpszDocName, LPCSTR lpszPrinter, LPCSTR lpszPort) {
    g_bUserAbort = FALSE;
    if (!CreateIndirect(Template().Get(), m_pOwner)) return FALSE;
    g_hWndPrinting = m_hWnd;
    SetDlgItemText(IDC_PRINT_DOCNAME, lpszDocName);
    CString where = CString("on the ") + lpszPrinter + " on " + lpszPort;
    SetDlgItemText(IDC_PRINT_PRINTERNAME, where);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    if (m_pOwner && m_pOwner->m_hWnd && m_pOwner->IsWindowEnabled()) {
        m_pOwner->EnableWindow(FALSE);
        m_bOwnerDisabled = TRUE;
    }
    return TRUE;
}

void CPrintingDialog::SetPage(UINT nPage) {
    if (!m_hWnd) return;
    CString text;
    text.Format("Page %u", nPage);
    SetDlgItemText(IDC_PRINT_PAGENUM, text);
}

void CPrintingDialog::Finish() {
    // The owner comes back first, so that it gets the activation when the dialog goes.
    if (m_bOwnerDisabled && m_pOwner && m_pOwner->m_hWnd) m_pOwner->EnableWindow(TRUE);
    m_bOwnerDisabled = FALSE;
    if (m_hWnd) DestroyWindow();
    g_hWndPrinting = nullptr;
}

BOOL CPrintingDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CPrintingDialog::OnCancel() {
    g_bUserAbort = TRUE;
    EnableWindow(FALSE);  // one Cancel is enough
}

BOOL CALLBACK CPrintingDialog::AbortProc(HDC, int) {
    MSG msg;
    while (!g_bUserAbort && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit for the main loop and stop printing.
            ::PostQuitMessage((int)msg.wParam);
            g_bUserAbort = TRUE;
            break;
        }
        if (!g_hWndPrinting || !::IsDialogMessageA(g_hWndPrinting, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return !g_bUserAbort;
}

BOOL CPrintingDialog::UserAborted() { return g_bUserAbort; }
