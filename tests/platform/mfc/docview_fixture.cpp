// The framework tests' documents, views, frames and application object.
#include "docview_fixture.h"

// Supplies a small but complete program for the framework tests: an application object with canned
// answers, and a document, view, frame and template whose command handlers write to g_log.
// AddTestTemplate registers the classes, File New creates the objects from them, and commands then
// travel through the message maps below, leaving their trace in the log. The log is global and
// outlives each application object, so a test clears it before the step it wants to observe.
std::vector<std::string> g_log;

// One handler serves four ids, so "app" in the log tells that no earlier stop finished the
// command.
BEGIN_MESSAGE_MAP(DocApp, CWinApp)
ON_COMMAND(ID_TEST_ALL, OnAppCommand)
ON_COMMAND(ID_TEST_DOC, OnAppCommand)
ON_COMMAND(ID_TEST_FRAME, OnAppCommand)
ON_COMMAND(ID_TEST_APP, OnAppCommand)
END_MESSAGE_MAP()

DocApp::DocApp() : CWinApp("Test App") {
    m_hInstance = GetModuleHandleA(nullptr);
    m_nCmdShow = SW_SHOWNORMAL;
    // The settings file is deleted before start-up so that entries written by an earlier test are
    // not read back.
    iniPath = ScratchPath("mfctest.ini").c_str();
    ::DeleteFileA(iniPath);
    m_pszProfileName = iniPath;
    InitApplication();
}

// The frame goes while the application object is still whole, as its window messages may still
// need it.
DocApp::~DocApp() { CloseMainFrame(); }

// boxes and boxTypes grow together, so one index describes one box.
int DocApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    boxes.push_back(lpszPrompt);
    boxTypes.push_back(nType);
    return answer;
}

BOOL DocApp::DoPromptFileName(CString& fileName, UINT, DWORD, BOOL bOpen, CDocTemplate*) {
    // Recorded before the answer is looked at, so a cancelled prompt counts too, along with the
    // name it offered.
    prompts.push_back(std::string(bOpen ? "open " : "save ") + (LPCSTR)fileName);
    if (promptPath.IsEmpty()) return FALSE;
    fileName = promptPath;
    return TRUE;
}

void DocApp::WinHelp(DWORD_PTR dwData, UINT) { helpContexts.push_back(dwData); }

BOOL DocApp::OnIdle(LONG lCount) {
    idleInModal.push_back(IsInModalIdle());
    // The cancel is posted, so the modal loop picks it up after this call returns. Clearing the
    // handle makes it happen once per dialog.
    if (IsInModalIdle() && closeOnModalIdle) {
        ::PostMessageA(closeOnModalIdle, WM_COMMAND, IDCANCEL, 0);
        closeOnModalIdle = nullptr;
    }
    return CWinApp::OnIdle(lCount);
}

CSingleDocTemplate* DocApp::AddTestTemplate(const CRuntimeClass* pDoc, const CRuntimeClass* pFrame,
                                            const CRuntimeClass* pView) {
    // Each class falls back on its own, so a test can replace just the view and keep the rest.
    auto* t = new TestTemplate(IDR_TESTFRAME, pDoc ? pDoc : RUNTIME_CLASS(TestDoc),
                               pFrame ? pFrame : RUNTIME_CLASS(TestFrame),
                               pView ? pView : RUNTIME_CLASS(TestView));
    AddDocTemplate(t);
    return t;
}

void DocApp::CloseMainFrame() {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->DestroyWindow();
    // The frame object goes with its window, so the pointer must not be used again.
    m_pMainWnd = nullptr;
    PumpMessages();
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message left in the queue would end the next message loop that a test starts.
        if (msg.message == WM_QUIT) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A file that refuses writes beyond a number of bytes, as a full disk does.
class FailingFile : public CFile {
  public:
    explicit FailingFile(int limit) : m_limit(limit) {}
    void Write(const void* lpBuf, UINT nCount) override {
        // The part that still fits is written before the throw, which leaves a truncated file
        // behind. With a limit of 6, a first write of 10 bytes stores 6 and fails, while one of
        // exactly 6 succeeds.
        if (m_written + (int)nCount > m_limit) {
            CFile::Write(lpBuf, (UINT)(m_limit - m_written));
            throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
        }
        m_written += (int)nCount;
        CFile::Write(lpBuf, nCount);
    }

  private:
    int m_limit;
    int m_written = 0;
};

IMPLEMENT_DYNCREATE(TestDoc, CDocument)

BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(ID_TEST_ALL, OnAll)
ON_COMMAND(ID_TEST_DOC, OnDocCommand)
ON_UPDATE_COMMAND_UI(ID_TEST_OFF, OnUpdateOff)
END_MESSAGE_MAP()

TestDoc::TestDoc() { EnableAutomation(); }

// Both branches must use the same order, as the file carries no field names. "hello" and a number
// take 10 bytes: a length byte, five letters and four bytes.
void TestDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << text << number;
    else
        ar >> text >> number;
}

// The document object is reused by New and Open, so whatever is not reset here would show up in
// the next document.
void TestDoc::DeleteContents() {
    text.Empty();
    number = 0;
}

// Only opening for writing with a limit set gets the failing file. The caller owns the result; if
// the open fails, the object is freed here and null is returned.
CFile* TestDoc::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (failWriteAfter < 0 || !(nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite)))
        return CDocument::GetFile(lpszFileName, nOpenFlags, pError);
    auto* file = new FailingFile(failWriteAfter);
    if (!file->Open(lpszFileName, nOpenFlags, pError)) {
        delete file;
        return nullptr;
    }
    return file;
}

IMPLEMENT_DYNCREATE(TestView, CView)

BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(ID_TEST_ALL, OnAll)
ON_UPDATE_COMMAND_UI(ID_TEST_CHECK, OnUpdateCheck)
ON_COMMAND_EX(ID_TEST_APP, OnPassOn)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_TEST_ALL, OnAll)
ON_COMMAND(ID_TEST_DOC, OnDocCommand)
ON_COMMAND(ID_TEST_FRAME, OnFrameCommand)
ON_COMMAND(ID_TEST_OFF, OnOff)
ON_UPDATE_COMMAND_UI(ID_TEST_PANE, OnUpdatePane)
ON_EN_CHANGE(ID_TEST_BAR_EDIT, OnBarEditChange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int TestFrame::OnCreate(LPCREATESTRUCT lpcs) {
    // -1 refuses the creation of the window, here and for each bar that cannot be set up.
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    // Five entries need only four images, because the separator takes none from the strip.
    static const UINT buttons[] = {ID_TEST_ALL, ID_TEST_OFF, ID_TEST_CHECK, ID_SEPARATOR,
                                   ID_TEST_NONE};
    static const UINT panes[] = {ID_SEPARATOR, ID_TEST_PANE, ID_INDICATOR_CAPS, ID_INDICATOR_OVR};
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.SetBitmap(MakeToolbarStrip(4)) ||
        !m_wndToolBar.SetButtons(buttons, 5))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(panes, 4)) return -1;
    return 0;
}

BEGIN_MESSAGE_MAP(TestTemplate, CSingleDocTemplate)
ON_COMMAND(ID_TEST_TEMPLATE, OnTemplateCommand)
END_MESSAGE_MAP()

HBITMAP MakeToolbarStrip(int n) {
    // Kept for the whole run: toolbars do not own a strip they are given.
    HDC screen = ::GetDC(nullptr);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with it would have no colours.
    HBITMAP strip = ::CreateCompatibleBitmap(screen, 16 * n, 15);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, strip);
    RECT all = {0, 0, 16 * n, 15};
    ::FillRect(mem, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    // Each image gets a wider bar than the one before: image 0 spans 3 to 5, image 3 spans 51 to
    // 59. They stay within their 16 pixels for up to six images.
    for (int i = 0; i < n; ++i) {
        RECT r = {16 * i + 3, 3, 16 * i + 3 + 2 + 2 * i, 12};
        ::FillRect(mem, &r, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return strip;
}

std::string ScratchPath(const std::string& name) {
    // The initialiser runs on the first call only. A directory left by an earlier run is simply
    // used again, since the result of creating it is not checked.
    static std::string dir = [] {
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        std::string d = std::string(temp) + "mfc-tests";
        ::CreateDirectoryA(d.c_str(), nullptr);
        return d;
    }();
    return dir + "\\" + name;
}
