// The register dialog's checks and its Browse button, and the directory dialog's OK.
#include "agents/manager/registerdlg.h"

#include <dlgs.h>

#include <array>

#include "agents/common/regcomponent.h"
#include "agents/common/validatedirectory.h"
#include "agents/manager/agententry.h"
#include "agents/manager/gridres.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/ddx.h"
#include "platform/mfc/msgbox.h"

// Registers an agent by extending the common file dialog with a description, a name and a results
// directory. On OK, OnFileNameOK takes the fields, completes the file name, then refuses a script
// already registered or not found; returning TRUE keeps the dialog open. The directory dialog
// bends a save dialog to return a folder: its OnOK enters or makes the folder and puts the path
// where GetPathName finds it. That moves the current directory of the whole process, so OnBrowse
// saves it before and sets it back after.
IMPLEMENT_DYNAMIC(CRegisterAgentDlg, CFileDialog)
IMPLEMENT_DYNAMIC(CBrowseDirDlg, CFileDialog)

namespace {
const int kMaxDescription = 255;  // the description file's field

CString RegisterDlg_CurrentDirectory() {
    char dir[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, dir);
    return dir;
}
}  // namespace

BEGIN_MESSAGE_MAP(CRegisterAgentDlg, CFileDialog)
ON_BN_CLICKED(IDC_REG_BROWSE, OnBrowse)
ON_EN_KILLFOCUS(IDC_REG_DESCRIPTION, OnKillFocusText)
ON_EN_KILLFOCUS(IDC_REG_AGENT_NAME, OnKillFocusText)
END_MESSAGE_MAP()

CRegisterAgentDlg::CRegisterAgentDlg(CWnd* pParent)
    : CFileDialog(TRUE, "stp", nullptr,
                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_ENABLETEMPLATE,
                  "Agents (*.stp)|*.stp||", pParent),
      m_strResultsDir(RegisterDlg_CurrentDirectory()) {
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_REGISTER_AGENT);
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrTitle = "Register an agent";
    m_ofn.nFilterIndex = 1;
}

void CRegisterAgentDlg::DoDataExchange(CDataExchange* pDX) {
    CFileDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REG_DESCRIPTION, m_strDescription);
    if (!pDX->m_bSaveAndValidate)
        ::SendDlgItemMessageA(m_hWnd, IDC_REG_DESCRIPTION, EM_LIMITTEXT, kMaxDescription, 0);
    // The edit control's limit stops typing but does not cut text set by the program, so the
    // length is checked again here: 255 characters pass, 256 fail.
    if (pDX->m_bSaveAndValidate && m_strDescription.GetLength() > kMaxDescription) {
        CString message, count;
        count.Format("%d", kMaxDescription);
        AfxFormatStrings(message, "Please enter no more than %1 characters.",
                         std::array<LPCSTR, 1>{count}.data(), 1);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        // Fail throws, so the name and the results directory below are not read and keep their
        // former values.
        pDX->Fail();
    }
    DDX_Text(pDX, IDC_REG_AGENT_NAME, m_strName);
    DDX_Text(pDX, IDC_REG_RESULTS_DIR, m_strResultsDir);
}

BOOL CRegisterAgentDlg::TakeValues() {
    // A nested call answers FALSE like a failed check, so its caller does nothing further.
    if (m_bExchanging) return FALSE;
    m_bExchanging = TRUE;
    BOOL ok = UpdateData(TRUE);
    // UpdateData catches the exception of a failed check, so the flag is cleared after a failure
    // too.
    m_bExchanging = FALSE;
    return ok;
}

void CRegisterAgentDlg::OnKillFocusText() {
    // Only a move within the dialog takes the values: not the dialog closing, Cancel, or a
    // message box of a check that failed.
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(m_hWnd, focus) || ::GetDlgCtrlID(focus) == IDCANCEL) return;
    TakeValues();
}

void CRegisterAgentDlg::OnBrowse() {
    CString before = RegisterDlg_CurrentDirectory();
    CBrowseDirDlg browse(this);
    if (browse.DoModal() == IDOK) {
        m_strResultsDir = browse.GetPathName();
        // This refills all the fields from the members. Typed text survives because
        // OnKillFocusText took it when the focus moved to the Browse button.
        UpdateData(FALSE);
    }
    ::SetCurrentDirectoryA(before);
}

BOOL CRegisterAgentDlg::OnFileNameOK() {
    if (!TakeValues()) return TRUE;
    // The Windows 3.1 dialog as Wine serves it does not add the default extension.
    if (GetFileName().Find('.') < 0 &&
        ::GetFileAttributesA(GetPathName()) == INVALID_FILE_ATTRIBUTES) {
        // A name such as "RUN" becomes "RUN.stp", while a name with a dot, or one that exists as
        // typed, is left alone. It goes into the dialog's buffer before the key and path are read,
        // so the checks below see the completed name.
        CString withExtension = GetPathName() + ".stp";
        // The strict comparison leaves room for the closing null; a path too long keeps its old
        // form and is refused below as not found.
        if ((DWORD)withExtension.GetLength() < m_ofn.nMaxFile)
            lstrcpynA(m_ofn.lpstrFile, withExtension, m_ofn.nMaxFile);
    }
    CString key = GetFileName();
    // The key is the file name without its directory, so two scripts called RUN.STP in different
    // directories count as the same agent.
    CRegComponent record(key, DAdidoEntry::AgentsRoot(), FALSE);
    if (record.Load()) {
        CString message;
        AfxFormatString1(message, IDS_ALREADY_REGISTERED, key);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return TRUE;
    }
    CString path = GetPathName();
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CString message;
        AfxFormatString1(message, IDS_UNABLE_TO_OPEN_FILE, path);
        AfxMessageBox(message);
        if (HWND files = ::GetDlgItem(m_hWnd, lst1)) ::SetFocus(files);
        return TRUE;
    }
    // An empty name falls back to the key, extension included.
    if (m_strName.IsEmpty()) m_strName = key;
    return FALSE;
}

CBrowseDirDlg::CBrowseDirDlg(CWnd* pParent)
    : CFileDialog(FALSE, nullptr, nullptr,
                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLETEMPLATE,
                  "All Files (*.*)|*.*||", pParent) {
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_BROWSE_DIR);
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrTitle = "Browse for directory";
}

void CBrowseDirDlg::DoDataExchange(CDataExchange* pDX) {
    CFileDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_DIRECTORY, m_strNewDirectory);
    ValidateDirectoryName(pDX, m_strNewDirectory);
}

// The base class's OnOK is not called, so no file name has to be chosen. An empty field takes the
// folder shown; "NEW" typed while C:\DATA is current gives C:\DATA\NEW.
void CBrowseDirDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The dialog keeps the folder it shows as the current directory; the caller's is put
    // back when the dialog ends.
    if (!m_strNewDirectory.IsEmpty() && !::SetCurrentDirectoryA(m_strNewDirectory)) {
        // Entering is tried first, so an existing directory is simply used. CreateDirectoryA makes
        // just the last level, so a path whose parent is missing ends in the message and the
        // dialog stays open.
        if (!::CreateDirectoryA(m_strNewDirectory, nullptr) ||
            !::SetCurrentDirectoryA(m_strNewDirectory)) {
            AfxMessageBox(IDS_DIR_IS_A_FILE, MB_ICONEXCLAMATION);
            return;
        }
    }
    // Reading the current directory back gives a full path even when a relative name was typed.
    lstrcpynA(m_szFileName, RegisterDlg_CurrentDirectory(), MAX_PATH);
    EndDialog(IDOK);
}
