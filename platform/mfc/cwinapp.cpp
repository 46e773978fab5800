// The application object: the message loop and idle work, documents and their templates,
// recent files, settings, shell registration, the printer and dialog colours.
#include "platform/mfc/cwinapp.h"

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cdoctemplate.h"
#include "platform/mfc/cdocument.h"
#include "platform/mfc/cfiledialog.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cmenu.h"
#include "platform/mfc/coleinit.h"
#include "platform/mfc/cprintdialog.h"
#include "platform/mfc/crecentfilelist.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cview.h"
#include "platform/mfc/cwnd.h"
#include "platform/mfc/handlemap.h"
#include "platform/mfc/stdids.h"
#include "platform/syscalls/syscalls.h"

// Starts the program, runs its message loop and holds what the whole program shares: templates,
// recent files, settings and the chosen printer. AfxWinMain fills in the names and paths the
// settings and help calls rely on, then calls InitApplication, InitInstance and Run. Run
// alternates idle steps with messages until WM_QUIT leads to ExitInstance. Files are opened by
// asking the templates in m_templates, which the object owns, for the best match. The printer is
// one pair of global handles, lent to print dialogs that must not free them.
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {
CWinApp* g_pApp = nullptr;
// Null means that resources come from the program's own instance.
HINSTANCE g_hResource = nullptr;

const char kAllFilter[] = "All Files (*.*)";
const char kOpenTitle[] = "Open";
const char kSaveTitle[] = "Save As";

CString ModulePath() {
    // Starts empty, so a failed call gives an empty path.
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The string, or the built-in text when the program has none.
CString StringOr(UINT nID, LPCSTR lpszDefault) {
    CString s;
    if (!nID || !s.LoadString(nID)) s = lpszDefault;
    return s;
}

// RegSetValue sets the key's unnamed value and creates missing keys on the way, so a nested path
// needs no calls of its own.
void SetClassesRootValue(const CString& key, const CString& value) {
    ::RegSetValueA(HKEY_CLASSES_ROOT, key, REG_SZ, value, (DWORD)value.GetLength());
}
}  // namespace

// Pointers to temporary wrapper objects die here, so they must not be kept past a return to the
// message loop.
void AfxDeleteTempMaps() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() {
    // The fallback serves code that runs before AfxWinMain has stored the handle, such as static
    // constructors.
    return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

CWinApp::CWinApp(LPCSTR lpszAppName) {
    // Remembered so that the destructor can make the earlier application current again.
    m_pPrevApp = g_pApp;
    g_pApp = this;
    if (lpszAppName) {
        // m_pszAppName points into this copy, so the caller's string may go away but the copy must
        // last as long as the object.
        m_pAppNameStore = new CString(lpszAppName);
        m_pszAppName = *m_pAppNameStore;
    }
}

CWinApp::~CWinApp() {
    // Templates go while g_pApp still points here, so their destructors can still reach the
    // application.
    for (CDocTemplate* t : m_templates) delete t;
    m_templates.clear();
    delete m_pRecentFileList;
    if (m_hDlgBkBrush) ::DeleteObject(m_hDlgBkBrush);
    if (m_hDevMode) ::GlobalFree(m_hDevMode);
    if (m_hDevNames) ::GlobalFree(m_hDevNames);
    if (g_pApp == this) g_pApp = m_pPrevApp;
    delete m_pAppNameStore;
}

BOOL CWinApp::InitApplication() {
    AfxFrameOrViewClass();
    return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    // After WM_QUIT, wParam is the code given to PostQuitMessage. An override that skips the base
    // loses the changes to the recent files.
    return (int)m_msgCur.wParam;
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

// Idle work has two steps: count 0 updates the command state and returns TRUE to ask for more,
// count 1 deletes temporary objects and returns FALSE to end the round.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        if (m_pMainWnd && m_pMainWnd->m_hWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            // The call above reaches the main window itself; this one reaches the windows inside
            // it.
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // Code below a modal loop may still hold temporary objects.
    if (lCount == 1 && !m_bInModalIdle) AfxDeleteTempMaps();
    return FALSE;
}

void CWinApp::RunModalIdle() {
    // An idle handler may open a modal loop of its own, which must not start a second round. The
    // flag also makes OnIdle keep the temporary objects.
    if (m_bInModalIdle) return;
    m_bInModalIdle = TRUE;
    MSG peek;
    // Bounded: a modal loop must get back to its own waiting.
    for (LONG n = 0; n < 100; ++n) {
        if (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) break;
        if (!OnIdle(n)) break;
    }
    m_bInModalIdle = FALSE;
}

// Paint messages are left out because an update handler may cause repainting, which would
// otherwise start the next idle round, and so on without end.
BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
    // Mouse moves and the caret's blinking do not restart the idle work.
    return pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_NCMOUSEMOVE &&
           pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* the caret timer */;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    HWND hMain = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    // Each window from the target up to the main window may take the message, innermost first;
    // windows without a permanent object are passed over.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* p = CWnd::FromHandlePermanent(h)) {
            if (p->PreTranslateMessage(pMsg)) return TRUE;
        }
        if (h == hMain) return FALSE;
    }
    // Reached when the parent chain does not meet the main window, or the message has no window;
    // the main window still gets its chance, for instance for accelerators.
    if (hMain && pMsg->hwnd != hMain) return m_pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinApp::PumpMessage() {
    // GetMessage gives 0 for WM_QUIT, which stays in m_msgCur for ExitInstance to read.
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run() {
    // A program that made no main window has nothing to wait for.
    if (!m_pMainWnd) ::PostQuitMessage(0);
    LONG lIdleCount = 0;
    BOOL bIdle = TRUE;
    for (;;) {
        MSG peek;
        // Stops between steps as soon as a message waits, so one OnIdle step should be short. An
        // undisturbed round is OnIdle(0), TRUE, then OnIdle(1), FALSE, after which PumpMessage
        // blocks.
        while (bIdle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        // Empties the queue before any idle work; a message such as a mouse move leaves bIdle as
        // it was.
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    // An open dialog is preferred as owner, so that it is the window disabled while the box is up.
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd) owner = m_pMainWnd->m_hWnd;
    return Sys.MessageBoxA(owner, lpszPrompt, m_pszAppName, nType);
}

// ---- documents

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    pTemplate->LoadTemplate();
    // The application now owns the template and deletes it, so it must come from new and be added
    // once. The first one added also serves File New.
    m_templates.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    // A position is the index plus 1, which leaves null free to mean the end.
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>((INT_PTR)1);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const {
    // With two templates, position 1 gives index 0 and moves on to 2; position 2 gives index 1 and
    // moves on to null.
    size_t i = (size_t) reinterpret_cast<INT_PTR>(rPosition) - 1;
    CDocTemplate* t = i < m_templates.size() ? m_templates[i] : nullptr;
    rPosition = i + 1 < m_templates.size() ? reinterpret_cast<POSITION>((INT_PTR)(i + 2)) : nullptr;
    return t;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    if (m_templates.empty() || !lpszFileName) return nullptr;
    char full[MAX_PATH];
    // The full path lets templates recognise one file under different relative names; if it cannot
    // be formed, the name is used as given.
    if (!::GetFullPathNameA(lpszFileName, MAX_PATH, full, nullptr))
        lstrcpynA(full, lpszFileName, MAX_PATH);
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templates) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(full, match);
        // Strictly greater, so on equal confidence the template added first wins.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            open = match;
        }
    }
    if (bestMatch == CDocTemplate::yesAlreadyOpen && open) {
        // The file is open already: its frame comes forward.
        POSITION pos = open->GetFirstViewPosition();
        // A document without views has no frame to bring forward but is still returned, not opened
        // twice.
        if (pos) {
            if (CFrameWnd* frame = open->GetNextView(pos)->GetParentFrame()) frame->ActivateFrame();
        }
        return open;
    }
    // When no template claims the file, the first one tries it.
    if (!best) best = m_templates.front();
    return best->OpenDocumentFile(full);
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
    // The list exists only after LoadStdProfileSettings was called with a nonzero count.
    if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
    // The filters: the template's (or every template's) type, then all files.
    CString filter, defExt;
    for (CDocTemplate* t : m_templates) {
        if (pTemplate && t != pTemplate) continue;
        CString name, ext;
        if (!t->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
            !t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty())
            continue;
        // The name "Text Files" with the extension ".txt" adds "Text Files|*.txt|".
        filter += name + "|*" + ext + "|";
        // The first type listed gives the default extension, without its dot, as the file dialog
        // expects: ".txt" becomes "txt".
        if (defExt.IsEmpty()) defExt = ext.Mid(ext[0] == '.' ? 1 : 0);
    }
    filter += StringOr(AFX_IDS_ALLFILTER, kAllFilter) + "|*.*||";
    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : (LPCSTR)defExt, fileName,
                    lFlags | OFN_HIDEREADONLY, filter, m_pMainWnd);
    CString title = StringOr(
        nIDSTitle, bOpenFileDialog || nIDSTitle == AFX_IDS_OPENFILE ? kOpenTitle : kSaveTitle);
    // The dialog keeps only the pointer, so title must live until DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    // On cancel the caller's fileName stays unchanged.
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

BOOL CWinApp::SaveAllModified() {
    // The first refusal ends the round; later templates are not asked.
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* t : m_templates) t->CloseAllDocuments(bEndSession);
}

CString CWinApp::GetCommandLineDocument() const {
    CString s(m_lpCmdLine);
    s.TrimLeft();
    s.TrimRight();
    // Quotes go only as a pair around the whole text. The length test keeps a lone quote from
    // counting as both ends.
    if (s.GetLength() >= 2 && s[0] == '"' && s[s.GetLength() - 1] == '"')
        s = s.Mid(1, s.GetLength() - 2);
    return s;
}

BOOL CWinApp::OpenCommandLineDocument() {
    CString path = GetCommandLineDocument();
    if (path.IsEmpty())
        OnFileNew();
    else
        OpenDocumentFile(path);
    // Tells whether a main window exists by now, not whether the document opened.
    return m_pMainWnd != nullptr;
}

namespace {
// Takes the switch (with / or -) out of the command line; TRUE when it was there.
BOOL TakeSwitch(LPSTR cmdLine, LPCSTR name) {
    if (!cmdLine) return FALSE;
    size_t n = strlen(name);
    for (char* p = cmdLine; *p; ++p) {
        // The switch must start the line or follow a space, and end at a space or the end:
        // "/Embedding" matches, "/EmbeddingX" does not.
        if ((*p == '/' || *p == '-') && (p == cmdLine || p[-1] == ' ') &&
            _strnicmp(p + 1, name, n) == 0 && (p[n + 1] == 0 || p[n + 1] == ' ')) {
            char* rest = p + n + 1;
            while (*rest == ' ') ++rest;
            // Source and target overlap, hence memmove; the 1 carries the terminator along.
            // "/Embedding a.txt" becomes "a.txt".
            memmove(p, rest, strlen(rest) + 1);
            return TRUE;
        }
    }
    return FALSE;
}
}  // namespace

BOOL CWinApp::RunEmbedded() {
    // Changes the command line in place, so call it before OpenCommandLineDocument, which would
    // take the switch for a file name.
    if (!TakeSwitch(m_lpCmdLine, "Embedding")) return FALSE;
    AfxOleSetUserCtrl(FALSE);
    return TRUE;
}

BOOL CWinApp::RunAutomated() {
    if (!TakeSwitch(m_lpCmdLine, "Automation")) return FALSE;
    AfxOleSetUserCtrl(FALSE);
    return TRUE;
}

// ---- settings

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    // A profile name without a path is looked for in the Windows directory.
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    CString s;
    s.Format("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, s, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    char buf[4096];
    ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", buf,
                               sizeof buf, m_pszProfileName);
    return buf;
}

// A null value deletes the entry, and a null entry deletes the whole section, as the Windows call
// defines.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    if (nMaxMRU) {
        // A second call replaces the list; a count of 0 leaves any list as it is.
        delete m_pRecentFileList;
        m_pRecentFileList =
            new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    // Values other than 2 count as 1, so a stored 3 gives one page.
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 1) == 2 ? 2 : 1;
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::RegisterShellFileTypes() {
    CString exe = ModulePath();
    // The quotes keep paths with spaces together, both the program's and the file's.
    CString open = "\"" + exe + "\" \"%1\"";
    for (CDocTemplate* t : m_templates) {
        CString id, name, ext;
        // A template without a type id has no key to register under and is skipped.
        if (!t->GetDocString(id, CDocTemplate::regFileTypeId) || id.IsEmpty()) continue;
        t->GetDocString(name, CDocTemplate::regFileTypeName);
        SetClassesRootValue(id, name);
        SetClassesRootValue(id + "\\shell\\open\\command", open);
        // Links the extension to the type id, under which the open command was stored.
        if (t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() && ext[0] == '.')
            SetClassesRootValue(ext, id);
    }
}

void CWinApp::EnableShellOpen() { m_bShellOpen = TRUE; }

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
    if (m_hDlgBkBrush) ::DeleteObject(m_hDlgBkBrush);
    m_hDlgBkBrush = ::CreateSolidBrush(clrCtlBk);
    m_crDlgBk = clrCtlBk;
    m_crDlgText = clrCtlText;
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    ::WinHelpA(owner, m_pszHelpFilePath, nCmd, dwData);
}

// ---- the printer

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaultPrinter) {
    // A printer already chosen stays unless the default is forced.
    if (m_hDevNames && !bForceDefaultPrinter) return;
    CPrintDialog pd(TRUE);
    if (!pd.GetDefaults()) return;
    SelectPrinter(pd.m_pd.hDevNames, pd.m_pd.hDevMode);
    // The handles were just stored in the application; without this pd would free them on leaving.
    pd.m_bOwnsDevices = FALSE;
}

void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld) {
    if (bFreeOld) {
        // The comparison spares a handle that is passed in again. With bFreeOld FALSE the old
        // handles stay allocated.
        if (m_hDevNames && m_hDevNames != hDevNames) ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode) ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg) {
    UpdatePrinterSelection(FALSE);
    if (!m_hDevNames) return FALSE;
    // The handles are lent: the caller must not free them.
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    INT_PTR result = pPD->DoModal();
    // The dialog may have replaced the handles; they are the application's now.
    m_hDevMode = pPD->m_pd.hDevMode;
    // Taken back whatever the result, since even a cancelled dialog may have changed them.
    m_hDevNames = pPD->m_pd.hDevNames;
    pPD->m_bOwnsDevices = FALSE;
    return result;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    UpdatePrinterSelection(FALSE);
    HDC h = AfxCreateDC(m_hDevNames, m_hDevMode);
    if (!h) return FALSE;
    // From here the caller's dc owns the printer DC.
    dc.Attach(h);
    dc.m_bPrinting = TRUE;
    return TRUE;
}

// ---- commands

void CWinApp::OnFileNew() {
    // A null name asks the template for a new, empty document.
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                          nullptr))
        return;
    OpenDocumentFile(name);
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog pd(TRUE);
    // The result is not needed, as DoPrintDialog has already stored the choice.
    DoPrintDialog(&pd);
}

void CWinApp::OnAppExit() {
    // Takes the same way as closing the window by hand, so the frame can still ask about unsaved
    // work or refuse.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    // The menu ids are consecutive: the third entry gives index 2.
    int index = (int)(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize()) return FALSE;
    // Copied, because opening the file may reorder the list.
    CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty()) return FALSE;
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
    // A failed opening still counts as handled; the FALSE returns above let the command go on to
    // other handlers.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = hInstance;
    app->m_hPrevInstance = nullptr;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    // Static, because the application object keeps pointers into these buffers.
    static char exeName[MAX_PATH];
    static char helpPath[MAX_PATH];
    static char profileName[MAX_PATH];
    CString module = ModulePath();
    // Names the program has set itself are left alone, here and below.
    if (!app->m_pszExeName) {
        const char* base = module;
        for (const char* p = module; *p; ++p)
            if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
        // Only the part after the last separator counts: "C:\Tools\Draw.exe" gives "Draw.exe", and
        // the next line cuts it to "Draw".
        lstrcpynA(exeName, base, MAX_PATH);
        if (char* dot = strrchr(exeName, '.')) *dot = 0;
        app->m_pszExeName = exeName;
    }
    if (!app->m_pszAppName) app->m_pszAppName = app->m_pszExeName;
    if (!app->m_pszHelpFilePath) {
        // The program's path with the extension .HLP.
        lstrcpynA(helpPath, module, MAX_PATH - 4);
        char* dot = strrchr(helpPath, '.');
        char* slash = strrchr(helpPath, '\\');
        // A dot in a folder name is not an extension: "C:\v1.2\draw" becomes "C:\v1.2\draw.HLP".
        if (dot && (!slash || dot > slash)) *dot = 0;
        lstrcatA(helpPath, ".HLP");
        app->m_pszHelpFilePath = helpPath;
    }
    if (!app->m_pszProfileName) {
        // Leaves room for the four characters of ".INI" added next.
        lstrcpynA(profileName, app->m_pszExeName, MAX_PATH - 4);
        lstrcatA(profileName, ".INI");
        app->m_pszProfileName = profileName;
    }
    int code;
    // InitInstance is not called when InitApplication fails; ExitInstance runs in either case.
    if (!app->InitApplication() || !app->InitInstance()) {
        // A program that refuses to start ends with a failure code.
        code = app->ExitInstance();
        // Zero would look like success to whoever started the program.
        if (!code) code = -1;
    } else {
        code = app->Run();
    }
    AfxOleTerm();
    return code;
}
