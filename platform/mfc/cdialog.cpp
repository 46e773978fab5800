#include "platform/mfc/cdialog.h"

#include "platform/mfc/cwinapp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate),
      m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)),
      m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

HWND CDialog::ParentHandle() const {
    if (m_pParentWnd) return m_pParentWnd->GetSafeHwnd();
    CWnd* main = AfxGetMainWnd();
    return main && main != this ? main->GetSafeHwnd() : nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // Every other message reaches the object through its window procedure (the dialog is
    // subclassed as it is created); only WM_INITDIALOG's answer has to come from here.
    if (message != WM_INITDIALOG) return FALSE;
    auto* pDlg = dynamic_cast<CDialog*>(FromHandlePermanent(hWnd));
    return pDlg ? pDlg->OnInitDialog() : TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    HookWindowCreate(this);
    HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), lpszTemplateName, ParentHandle(),
                                  DialogProc, 0);
    UnhookWindowCreate();
    if (!h && m_hWnd) Detach();
    return h != nullptr;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    HookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate, ParentHandle(),
                                          DialogProc, 0);
    UnhookWindowCreate();
    if (!h && m_hWnd) Detach();
    return h != nullptr;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    m_bModal = TRUE;
    HookWindowCreate(this);
    INT_PTR result;
    if (m_lpDialogTemplate)
        result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), m_lpDialogTemplate,
                                           ParentHandle(), DialogProc, 0);
    else
        result = ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, ParentHandle(),
                                   DialogProc, 0);
    UnhookWindowCreate();
    if (m_hWnd) Detach();
    m_bModal = FALSE;
    return result;
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Modeless dialogs get the keyboard interface of dialog boxes here; modal ones have their own
    // loop.
    if (!m_bModal && m_hWnd && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Control notifications stay with the dialog; commands go on.
    if (nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) return FALSE;
    if (CWnd* parent = FromHandlePermanent(
            ::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd))) {
        if (parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
