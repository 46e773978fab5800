// The Open and Save As dialogs, their hook and the names they return.
#include "platform/mfc/cfiledialog.h"

#include <cstring>

#include "platform/mfc/cwinapp.h"

// Fills an OPENFILENAMEA whose pointers lead into the object's own buffers and strings, and runs
// the system's Open or Save As dialog on it. The static hook finds the object through lCustData
// when the dialog starts and through the window handle afterwards, and passes the dialog's notices
// to virtual methods. After DoModal the name getters cut their parts out of the path left in
// m_ofn.
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                         DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn(), m_bOpenFileDialog(bOpenFileDialog) {
    m_szFileName[0] = m_szFileTitle[0] = 0;
    // A longer name is cut to MAX_PATH - 1 characters; the copy is terminated either way.
    if (lpszFileName) lstrcpynA(m_szFileName, lpszFileName, MAX_PATH);
    m_strDefExt = lpszDefExt;
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    // Points at the object's copy, so the caller's string need not last until DoModal.
    m_ofn.lpstrDefExt = lpszDefExt ? (LPCSTR)m_strDefExt : nullptr;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK;
    m_ofn.lpfnHook = HookProc;
    m_ofn.lCustData = (LPARAM)this;
    if (lpszFilter) {
        // The system wants the pairs separated by zero bytes and ended by two.
        m_strFilter = lpszFilter;
        // With both bars added, "Text|*.txt" becomes Text, 0, *.txt, 0, 0: the list is ended even
        // if the caller left off the closing bars.
        m_strFilter += '|';
        m_strFilter += '|';
        // The bars are replaced in place and m_ofn keeps this pointer, so m_strFilter must not
        // change while the dialog may use it.
        LPSTR p = m_strFilter.GetBuffer(0);
        for (char* c = p; *c; ++c)
            if (*c == '|') *c = 0;
        m_ofn.lpstrFilter = p;
    }
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = ParentHandle();
    if (m_ofn.Flags & OFN_ENABLETEMPLATE && !m_ofn.hInstance)
        m_ofn.hInstance = AfxGetResourceHandle();
    // The Windows 3.1 dialog serves the hook and the program's templates.
    m_ofn.Flags &= ~OFN_EXPLORER;
    // Set again because m_ofn is public and a caller may have altered it since the constructor
    // ran.
    m_ofn.Flags |= OFN_ENABLEHOOK;
    m_ofn.lpfnHook = HookProc;
    m_ofn.lCustData = (LPARAM)this;
    char cwd[MAX_PATH] = "";
    DWORD haveCwd = ::GetCurrentDirectoryA(MAX_PATH, cwd);
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (haveCwd) ::SetCurrentDirectoryA(cwd);
    // The system has already destroyed the dialog's window, so the handle is only let go.
    if (m_hWnd) Detach();
    return ok ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered message numbers are known only at run time, so they are compared with ifs and not
    // as switch cases.
    static const UINT fileOk = ::RegisterWindowMessageA(FILEOKSTRINGA);
    static const UINT selChange = ::RegisterWindowMessageA(LBSELCHSTRINGA);
    static const UINT shareViolation = ::RegisterWindowMessageA(SHAREVISTRINGA);
    if (message == WM_INITDIALOG) {
        auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
        auto* dlg = reinterpret_cast<CFileDialog*>(ofn->lCustData);
        return dlg ? dlg->HookInitDialog(hWnd) : TRUE;
    }
    // Messages that come before WM_INITDIALOG find no object yet; 0 leaves them to the dialog's
    // own handling.
    auto* dlg = dynamic_cast<CFileDialog*>(FromHandlePermanent(hWnd));
    if (!dlg) return 0;
    if (message == fileOk) return dlg->OnFileNameOK();
    if (message == selChange) {
        dlg->OnLBSelChangedNotify((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == shareViolation) return dlg->OnShareViolation(reinterpret_cast<LPCSTR>(lParam));
    return 0;
}

BOOL CFileDialog::OnFileNameOK() { return FALSE; }

void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {}

UINT CFileDialog::OnShareViolation(LPCSTR) { return OFN_SHAREWARN; }

// Read through m_ofn, so it also works when the caller has set a larger buffer of its own there.
CString CFileDialog::GetPathName() const { return m_ofn.lpstrFile; }

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    // Stays -1 when there is no separator, so Mid(0) gives the whole string. In "C:\docs\a.txt"
    // the last separator is at 7 and the name starts at 8.
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i;
    return path.Mid(cut + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    // The last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar". Without a dot
    // the extension is empty and the title is the whole name.
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
