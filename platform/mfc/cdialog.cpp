// Dialog boxes: modal and modeless, their command routing and their colours.
#include "platform/mfc/cdialog.h"

#include "platform/mfc/cdc.h"
#include "platform/mfc/cwinapp.h"

// Runs dialog boxes from a template resource or one in memory. Each creation path arms
// HookWindowCreate, so the object is attached to the window before WM_INITDIALOG arrives and
// DialogProc can find it and call OnInitDialog. From then on messages take the object's window
// procedure, and OnOK and OnCancel end the dialog. Commands the dialog doesn't handle may go on to
// its owner or parent and then to the application. m_bModal tells the two kinds of dialog apart
// for keyboard handling.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CTLCOLOR()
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
    // A dialog that is itself the main window can't be its own parent, so it gets none.
    return main && main != this ? main->GetSafeHwnd() : nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // Every other message reaches the object through its window procedure (the dialog is
    // subclassed as it is created); only WM_INITDIALOG's answer has to come from here.
    if (message != WM_INITDIALOG) return FALSE;
    auto* pDlg = dynamic_cast<CDialog*>(FromHandlePermanent(hWnd));
    // The return value tells the system whether to set the initial focus; FALSE means OnInitDialog
    // has set it.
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
    // A dialog made and destroyed again has been through PostNcDestroy: no touching it.
    if (!UnhookWindowCreate() && !h && m_hWnd) Detach();
    return h != nullptr;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    HookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate, ParentHandle(),
                                          DialogProc, 0);
    // Unhooking comes first in the condition so that it happens on success too; when it returns
    // TRUE, m_hWnd isn't read, as the object may be gone.
    if (!UnhookWindowCreate() && !h && m_hWnd) Detach();
    return h != nullptr;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    // Only the pointer is kept, so the template must stay in memory until DoModal has returned.
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    // A null parent keeps the one given to the constructor.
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
    // This ends a modal loop but doesn't destroy a modeless dialog; a class used with Create needs
    // its own OnOK and OnCancel.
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
    // Control notifications and the dialog's own controls stay with the dialog; commands go on.
    if (nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) return FALSE;
    // Id 0x8000 passes on, while IDOK (1) and 0xF000 stop here.
    if (nID < 0x8000 || nID >= 0xF000) return FALSE;
    // A popup dialog has an owner and a child dialog a parent, so the owner is tried first.
    if (CWnd* parent = FromHandlePermanent(
            ::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd))) {
        if (parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    CWinApp* app = AfxGetApp();
    HBRUSH brush = app ? app->GetDialogBkBrush() : nullptr;
    if (!brush) return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    switch (nCtlColor) {
        case CTLCOLOR_STATIC: {
            // Read-only and disabled edits ask as static texts; they keep the edit colours.
            char cls[16] = "";
            if (pWnd && ::GetClassNameA(pWnd->m_hWnd, cls, sizeof cls) &&
                lstrcmpiA(cls, "Edit") == 0)
                return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
            break;
        }
        case CTLCOLOR_DLG:
        case CTLCOLOR_BTN:
        case CTLCOLOR_MSGBOX:
            break;
        default:
            return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    // The DC's background colour is set as well as the brush, otherwise text would sit in boxes of
    // another colour.
    pDC->SetTextColor(app->GetDialogTextColor());
    pDC->SetBkColor(app->GetDialogBkColor());
    return brush;
}
