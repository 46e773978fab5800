// The editor's windows under test: the recording application, the test view, the broadcast
// recorder and the Editor record.
#include "editor_fixture.h"

#include "agents/common/agentmessages.h"
#include "agents/editor/editlock.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/resource.h"

// Runs the editor's windows inside the test process and lets a test steer them through queued
// answers and read back what they asked. EditorApp's constructor puts shared state back to a known
// start, StartNew or StartOn then opens the frame through the document template, and Command
// drives it. The view's answers are static because the template creates the view from its runtime
// class, so a test can queue them before a view exists. The broadcast list is static as well,
// since a plain window procedure fills it. The remaining helpers prepare and read scratch files,
// the registry record and the message queue.
std::deque<CString> TestQuillView::s_prompts;
std::vector<std::string> TestQuillView::s_asked;
BOOL TestQuillView::s_noTimer = FALSE;
UINT TestQuillView::s_period = 0;

IMPLEMENT_DYNCREATE(TestQuillView, CQuillView)

BOOL TestQuillView::PromptScriptName(BOOL bOpen, CString& rPath) {
    // Recorded before the answer is chosen, so a cancelled prompt is listed too. An empty path
    // leaves two spaces, as in "open  help " and the number.
    s_asked.push_back(std::string(bOpen ? "open " : "save ") + (LPCSTR)rPath + " help " +
                      std::to_string(GetDialogHelp()));
    // With no answer queued the path stays as the caller passed it.
    if (s_prompts.empty()) return FALSE;
    rPath = s_prompts.front();
    s_prompts.pop_front();
    return TRUE;
}

// Notes the requested period even when the timer is refused. With s_noTimer set, the caller sees
// the failure it would get if no timer could be had; otherwise the real timer runs.
BOOL TestQuillView::SetHighlightTimer(UINT nPeriod) {
    s_period = nPeriod;
    if (s_noTimer) return FALSE;
    return CQuillView::SetHighlightTimer(nPeriod);
}

EditorApp::EditorApp() : CWinApp("Wispen Visual Editor") {
    m_hInstance = ::GetModuleHandleA(nullptr);
    m_nCmdShow = SW_SHOWNORMAL;
    iniPath = (ScratchDir() + "\\quilltest.ini").c_str();
    ::DeleteFileA(iniPath);
    // The profile name is set, and the file of an earlier test deleted, before the standard
    // settings are loaded. The recent-file list therefore starts empty, with room for four
    // entries.
    m_pszProfileName = iniPath;
    InitApplication();
    LoadStdProfileSettings(4);
    // TestQuillView stands where the editor's own view class would, which is how the prompts and
    // the timer come under the test's control.
    pTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuillDoc),
                                       RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(TestQuillView));
    AddDocTemplate(pTemplate);
    // These statics, and the colouring and font settings below, live outside the application
    // object. Without the reset, one test's leftovers would reach the next.
    TestQuillView::s_prompts.clear();
    TestQuillView::s_asked.clear();
    TestQuillView::s_noTimer = FALSE;
    QuillSetRecolour(FALSE);
    QuillSetStoredFont(QuillDisplayFont(), "", 0);
    QuillSetStoredFont(QuillPrinterFont(), "", 0);
}

// Closing here, while the derived object still exists, lets message boxes or help raised during
// the close reach the overrides and their lists.
EditorApp::~EditorApp() { CloseMainFrame(); }

// Logs the box, then takes the next queued answer as it is, without checking that the box has such
// a button. An empty queue falls back to a default, so no test waits for a user.
int EditorApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    boxes.push_back(lpszPrompt);
    boxTypes.push_back(nType);
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The mask strips icon and default-button flags: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24
    // & 0x0F is 4, MB_YESNO. OK/Cancel boxes get IDOK.
    UINT buttons = nType & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
}

void EditorApp::WinHelp(DWORD_PTR dwData, UINT nCmd) { help.push_back({dwData, nCmd}); }

// Colouring gets its turn only when the base class has no idle work left. TRUE asks for another
// round.
BOOL EditorApp::OnIdle(LONG lCount) {
    if (CWinApp::OnIdle(lCount)) return TRUE;
    return QuillIdleColouring(m_pMainWnd);
}

BOOL EditorApp::StartNew() {
    OnFileNew();
    return m_pMainWnd != nullptr;
}

// Success is judged by the main window, not by the document pointer that the open returns.
BOOL EditorApp::StartOn(LPCSTR lpszPath) {
    OpenDocumentFile(lpszPath);
    return m_pMainWnd != nullptr;
}

// Can be called again after the frame is gone, as the destructor does when a test has closed it or
// sent Exit. Pumping afterwards clears messages the close left in the queue, which the next test
// would otherwise receive.
void EditorApp::CloseMainFrame() {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    PumpMessages();
}

void EditorApp::Idle() {
    PumpMessages();
    // Stops at the first round that reports no more work, and after 20 rounds at the latest, so
    // idle work that keeps asking for more cannot hang the test.
    for (LONG n = 0; n < 20 && OnIdle(n); ++n) {
    }
}

CQuillView* EditorApp::View() const { return Frame() ? Frame()->GetQuillView() : nullptr; }

CQuillDoc* EditorApp::Doc() const { return View() ? View()->GetDocument() : nullptr; }

// Sent rather than posted, so the command has finished when this returns. Without a frame it does
// nothing.
void EditorApp::Command(UINT nID) {
    if (Frame()) Frame()->SendMessage(WM_COMMAND, nID, 0);
}

// ---- broadcasts

std::vector<BroadcastRecorder::Message> BroadcastRecorder::s_messages;

namespace {
LRESULT CALLBACK RecorderProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    std::string name;
    if (msg == AgentMessage(AgentMsgEditorStart))
        name = "START";
    else if (msg == AgentMessage(AgentMsgEditorEnd))
        name = "END";
    else if (msg == AgentMessage(AgentMsgRegistryChanged))
        name = "REGISTRY";
    // Everything else needs the default handling, creation messages included: if WM_NCCREATE were
    // answered with 0, the window would not be created.
    if (name.empty()) return ::DefWindowProcA(h, msg, w, l);
    BroadcastRecorder::Message m{name, w, l, ""};
    // The atom is resolved on arrival, because the sender may delete it once the broadcast is
    // over. The low word holds the atom and the high word the open flag.
    if (name == "START") m.atomText = AtomText(LOWORD(l));
    BroadcastRecorder::s_messages.push_back(m);
    return 0;
}
}  // namespace

// The window class is registered once per process, as a second registration under the same name
// would fail. The message list is shared, so a new recorder discards what an earlier one
// collected; use one at a time.
BroadcastRecorder::BroadcastRecorder() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = "QuillTestRecorder";
        ::RegisterClassA(&wc);
        registered = true;
    }
    s_messages.clear();
    // Hidden, but a real top-level window: a message-only window would not receive broadcasts.
    m_hWnd = ::CreateWindowExA(0, "QuillTestRecorder", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
}

BroadcastRecorder::~BroadcastRecorder() {
    ::DestroyWindow(m_hWnd);
    s_messages.clear();
}

// The wParam of START and END is the sending editor's window, which separates one editor's
// messages from another's.
std::vector<BroadcastRecorder::Message> BroadcastRecorder::From(HWND hEditor) const {
    std::vector<Message> out;
    for (const Message& m : s_messages)
        if (m.name != "REGISTRY" && (HWND)m.wParam == hEditor) out.push_back(m);
    return out;
}

std::vector<BroadcastRecorder::Message> BroadcastRecorder::Registry() const {
    std::vector<Message> out;
    for (const Message& m : s_messages)
        if (m.name == "REGISTRY") out.push_back(m);
    return out;
}

std::vector<std::string> Describe(const std::vector<BroadcastRecorder::Message>& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) {
        // START with high word 1 becomes "START path 1". Other messages show lParam only when it
        // is not zero, so a plain END is just "END".
        if (m.name == "START")
            out.push_back("START " + m.atomText + " " + std::to_string(HIWORD(m.lParam)));
        else
            out.push_back(m.name + (m.lParam ? " " + std::to_string(m.lParam) : ""));
    }
    return out;
}

// ---- files

std::string ScratchDir() {
    static std::string dir = [] {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // The temporary path already ends in a backslash. The process id keeps parallel runs
        // apart.
        std::string d = std::string(temp) + "quilltests" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(d.c_str(), nullptr);
        char longName[MAX_PATH];
        // Possible only once the directory exists. The long form matters because tests compare
        // paths as text, and the temporary path may contain short 8.3 names; if the call fails,
        // the path stays as built.
        if (::GetLongPathNameA(d.c_str(), longName, MAX_PATH)) d = longName;
        return d;
    }();
    return dir;
}

std::string ScratchFile(const std::string& name, const std::string& contents) {
    // Attributes are reset before the file is created, since CREATE_ALWAYS is refused on an
    // existing read-only or hidden file.
    std::string path = ScratchDir() + "\\" + name;
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (h != INVALID_HANDLE_VALUE) {
        if (!contents.empty())
            ::WriteFile(h, contents.data(), (DWORD)contents.size(), &written, nullptr);
        ::CloseHandle(h);
    }
    return path;
}

// A file that cannot be opened gives "<missing>", which a test can tell from the empty string of
// an empty file. Sharing for writing lets the read succeed while another handle has the file open
// for writing.
std::string ReadFileBytes(const std::string& path) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string data(::GetFileSize(h, nullptr), '\0');
    DWORD got = 0;
    if (!data.empty()) ::ReadFile(h, &data[0], (DWORD)data.size(), &got, nullptr);
    ::CloseHandle(h);
    return data;
}

std::string LockNameOf(const std::string& path) { return QuillLockName(path.c_str()).str(); }

std::string AtomText(ATOM atom) {
    // Large enough for any global atom, whose name has at most 255 characters. A zero or unknown
    // atom gives an empty string.
    char text[300] = "";
    if (!atom || !::GlobalGetAtomNameA(atom, text, sizeof text)) return "";
    return text;
}

// ---- the Editor record

namespace {
const char kEditorKey[] = "Software\\TarvikSoftware\\Wisplet\\Editor";

// A key with subkeys cannot be deleted by RegDeleteKey, so the children go first. The enumeration
// stays at index 0 because deleting a child moves the next one there. A missing key is simply
// left.
void DeleteTree(HKEY parent, const std::string& name) {
    HKEY key;
    if (::RegOpenKeyA(parent, name.c_str(), &key) != ERROR_SUCCESS) return;
    char sub[256];
    while (::RegEnumKeyA(key, 0, sub, sizeof sub) == ERROR_SUCCESS) DeleteTree(key, sub);
    ::RegCloseKey(key);
    ::RegDeleteKeyA(parent, name.c_str());
}

// Writes the unnamed value of the key and creates the key if needed. The record is built this way:
// names are keys, and their contents are default values.
void SetDefault(const std::string& path, const std::string& value) {
    ::RegSetValueA(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, value.c_str(), (DWORD)value.size());
}
}  // namespace

void RemoveEditorRecord() { DeleteTree(HKEY_CLASSES_ROOT, kEditorKey); }

void WriteEditorRecord(const std::vector<std::pair<std::string, std::string>>& properties) {
    RemoveEditorRecord();
    std::string key = kEditorKey;
    SetDefault(key + "\\name", "Wispen Visual Editor");
    SetDefault(key + "\\path", "C:\\Wispen");
    SetDefault(key + "\\component", "quill.exe");
    // Created explicitly, so that the properties key exists even when the list is empty.
    HKEY props;
    ::RegCreateKeyA(HKEY_CLASSES_ROOT, (key + "\\properties").c_str(), &props);
    ::RegCloseKey(props);
    for (const auto& p : properties) SetDefault(key + "\\properties\\" + p.first, p.second);
}

std::vector<std::pair<std::string, std::string>> ReadEditorProperties() {
    std::vector<std::pair<std::string, std::string>> out;
    HKEY key;
    if (::RegOpenKeyA(HKEY_CLASSES_ROOT, (std::string(kEditorKey) + "\\properties").c_str(),
                      &key) != ERROR_SUCCESS)
        return out;
    char name[256];
    for (DWORD i = 0; ::RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
        char value[512] = "";
        // The query overwrites the size with the length it found, so it must be set again for each
        // value.
        LONG size = sizeof value;
        ::RegQueryValueA(key, name, value, &size);
        out.push_back({name, value});
    }
    ::RegCloseKey(key);
    return out;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message left by a closed frame would end the next modal or message loop at once,
        // so it is discarded.
        if (msg.message == WM_QUIT) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string StringOf(UINT id) {
    CString s;
    s.LoadString(id);
    return s.str();
}

// The record goes first, so that the editor starts without one. If the start fails, the assertion
// keeps the test body from running with null pointers. Both pointers are good only until the frame
// closes.
void NewScriptTest::SetUp() {
    RemoveEditorRecord();
    ASSERT_TRUE(app.StartNew());
    view = app.View();
    frame = app.Frame();
}
