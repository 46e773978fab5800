// The manager's start-up, exit, program starts, required files and idle work.
#include "agents/manager/zelmgrapp.h"

#include <string>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/registrykey.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/aboutdlg.h"
#include "agents/manager/backups.h"
#include "agents/manager/commandline.h"
#include "agents/manager/freeresources.h"
#include "agents/manager/mainframe.h"
#include "agents/manager/missingdlg.h"
#include "agents/manager/resource.h"
#include "agents/manager/splashdlg.h"
#include "agents/manager/zelmgrdoc.h"
#include "agents/manager/zelmgrview.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/coleinit.h"
#include "platform/mfc/csingledoctemplate.h"
#include "platform/mfc/msgbox.h"

// Runs the manager from start to exit: it holds the program to one copy, checks the registry tree
// and the files the manager needs, opens the main window and starts other programs on request.
// InitInstance fixes the order of these steps, and a failure after the splash appears leaves
// through fail. m_bStarted is set only near the end of a normal start, and the destructor writes
// the last backup only then. Program starts look up a component record, build a command line from
// it and pass that to RunProgram. During idle time OnIdle counts passes and calls CheckResources.
IMPLEMENT_DYNAMIC(CZelMgrApp, CWinApp)

BEGIN_MESSAGE_MAP(CZelMgrApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

const char CZelMgrApp::kMainWindowClass[] = "TARVIK_ZEL_MGR";
// {6B1E3C2A-7D54-4F0B-9E21-3A8C5D7F1B40}
const CLSID CZelMgrApp::clsid = {
    0x6b1e3c2a, 0x7d54, 0x4f0b, {0x9e, 0x21, 0x3a, 0x8c, 0x5d, 0x7f, 0x1b, 0x40}};

namespace {
const char kInstanceMutex[] = "TARVIK_ZEL_MGR_INSTANCE";
const char kEngineWindowClass[] = "ZelEng";
// The controls the program carries itself: their files are not needed.
const char* const kBuiltInComponents[] = {"SSPP20.VBX", "MT_LED.VBX", "TABDLL11.DLL"};

CString Formatted(UINT nID, LPCSTR lpszArgument) {
    CString text;
    AfxFormatString1(text, nID, lpszArgument);
    return text;
}

// Keeps what follows the last separator, so C:\WIN\A.DLL and C:A.DLL both give A.DLL; a path that
// ends in a separator gives an empty name.
CString FileNamePart(LPCSTR lpszFile) {
    const char* name = lpszFile;
    for (const char* p = lpszFile; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    return CString(name);
}

BOOL FoundOnPath(LPCSTR lpszFile) {
    char found[MAX_PATH];
    // A result above MAX_PATH means the buffer was too small, but the file was still found; the
    // path itself is not used.
    return ::SearchPathA(nullptr, lpszFile, nullptr, MAX_PATH, found, nullptr) > 0;
}

// The first copy's window brought to the top, restored when it is an icon, its pop-up too.
void ActivateWindow(HWND hWnd) {
    ::BringWindowToTop(hWnd);
    if (::IsIconic(hWnd)) ::ShowWindow(hWnd, SW_RESTORE);
    // Without an open pop-up this returns hWnd itself, hence the comparison below.
    HWND popup = ::GetLastActivePopup(hWnd);
    if (popup && popup != hWnd) ::BringWindowToTop(popup);
    ::SetForegroundWindow(popup ? popup : hWnd);
}
}  // namespace

CZelMgrApp::CZelMgrApp() : CWinApp("Wispen Manager") {}

CZelMgrApp::~CZelMgrApp() {
    // A second copy, a failed start and a start by OLE leave the flag unset, so none of them
    // writes the backup or changes "Running".
    if (m_bStarted) {
        CWaitCapture wait;
        WriteLastBackup(AgentRoot());
        CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
        mgr.SetProperty("Running", "N");
    }
    // Closed last: until then a new copy still finds the mutex and stays away from the registry
    // tree.
    if (m_hInstanceMutex) ::CloseHandle(m_hInstanceMutex);
}

CString CZelMgrApp::AgentRoot() { return LoadAgentString(IDS_AGENT_ROOT, kAgentRootKey); }

BOOL CZelMgrApp::InitApplication() {
    if (!CWinApp::InitApplication()) return FALSE;
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(AfxGetInstanceHandle(), AfxFrameOrViewClass(), &wc)) return FALSE;
    // Copies MFC's frame class under a name of its own, by which TakeSingleInstance finds the
    // first copy's window.
    wc.lpszClassName = kMainWindowClass;
    wc.hIcon = LoadIcon(IDR_MAINFRAME);
    return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL CZelMgrApp::TakeSingleInstance() {
    m_hInstanceMutex = ::CreateMutexA(nullptr, FALSE, kInstanceMutex);
    // GetLastError must be read straight after CreateMutexA, which returns a valid handle even
    // when the mutex already existed. A null handle is treated like a second copy.
    if (m_hInstanceMutex && ::GetLastError() != ERROR_ALREADY_EXISTS) return TRUE;
    // The first copy may still be starting: its window comes a moment later.
    for (int i = 0; i < 50; ++i) {
        // With 50 tries 100 ms apart the search gives up after about five seconds, and this copy
        // ends either way.
        if (HWND first = ::FindWindowA(kMainWindowClass, nullptr)) {
            ActivateWindow(first);
            break;
        }
        ::Sleep(100);
    }
    return FALSE;
}

BOOL CZelMgrApp::InitInstance() {
    // A second copy ends before it touches the registry tree of the first.
    if (!TakeSingleInstance()) return FALSE;
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    if (!CheckRegDat()) {
        AfxMessageBox(IDP_NEEDS_SHARE, MB_ICONSTOP);
        return FALSE;
    }
    // Failures from here on must also take the splash down, which a plain return would leave on
    // the screen.
    auto fail = [this]() {
        DestroySplash();
        return FALSE;
    };
    {
        CWaitCapture wait;
        m_pSplash = new CSplashDlg;
        // The splash is optional: if it cannot be made, the pointer goes back to null and the
        // start goes on without it.
        if (!m_pSplash->CreateAndShow()) {
            delete m_pSplash;
            m_pSplash = nullptr;
        }
    }
    CString root = AgentRoot();
    WriteFirstBackup(root);

    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    if (!mgr.Load()) {
        if (AfxMessageBox(IDP_REGISTRY_ENTRIES, MB_RETRYCANCEL | MB_ICONQUESTION) != IDRETRY)
            return fail();
        RestoreRegistry(kLastBackup);
        // This second Load is the test of the restore, since RestoreRegistry answers TRUE in every
        // case.
        if (!mgr.Load()) return fail();
        if (m_pSplash) m_pSplash->Repaint();
    }
    int idleWait = 0;
    mgr.GetIntProperty("idleWait", idleWait);
    // A missing, zero or negative "idleWait" becomes 0, so the conversion to unsigned cannot turn
    // -1 into a huge interval.
    m_nIdleInterval = (UINT)(idleWait > 0 ? idleWait : 0);

    // A Win32 thread's own key state follows the key messages it has read, and at start-up it has
    // read none: the keys held down now are the asynchronous state.
    if (::GetAsyncKeyState(VK_SHIFT) < 0 && ::GetAsyncKeyState(VK_CONTROL) < 0) {
        if (AfxMessageBox(IDP_REINITIALIZE, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            RestoreRegistry(kFirstBackup);
            if (m_pSplash) m_pSplash->Repaint();
        }
    }
    // OLE has to be running before the server object and its class registration below can work.
    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED, MB_ICONSTOP);
        return fail();
    }
    // The grids and LED displays are controls the program carries; nothing to switch on.
    if (!CheckRequiredFiles(mgr.GetComponentList())) return fail();

    auto* pTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CZelMgrDoc),
                                             RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZelMgrView));
    pTemplate->SetContainerInfo(IDR_CNTR_INPLACE);
    // The application owns the template from here on and deletes it at exit.
    // RegisterShellFileTypes goes through the added templates, so it has to come later.
    AddDocTemplate(pTemplate);
    m_server.ConnectTemplate(clsid, pTemplate, FALSE);
    EnableShellOpen();
    RegisterShellFileTypes();

    // Started by OLE to serve a container, the program registers its class objects and opens no
    // document of its own; the container's requests do that.
    if (RunEmbedded() || RunAutomated()) {
        COleTemplateServer::RegisterAll();
    } else {
        m_server.UpdateRegistry();
        if (!OpenCommandLineDocument() || !m_pMainWnd) return fail();
        m_pMainWnd->DragAcceptFiles();
        CRegComponent running("AgentMgr", IDS_AGENT_ROOT);
        running.SetProperty("Running", "Y");
        m_bStarted = TRUE;
    }
    DestroySplash();
    return TRUE;
}

void CZelMgrApp::DestroySplash() {
    if (!m_pSplash) return;
    m_pSplash->DestroyWindow();
    delete m_pSplash;
    m_pSplash = nullptr;
}

BOOL CZelMgrApp::CheckRegDat() {
    // The low byte is the major version and the next byte the minor, so 3.10 has the low word
    // 0x0A03. Other versions pass without touching the disk.
    DWORD version = ::GetVersion();
    // Only Windows 3.1 without Win32 needs file sharing for its registration database.
    if (LOBYTE(LOWORD(version)) != 3 || HIBYTE(LOWORD(version)) != 10 || HIWORD(version) == 0x8000)
        return TRUE;
    char dir[MAX_PATH] = "";
    ::GetWindowsDirectoryA(dir, MAX_PATH);
    CString path(dir);
    if (path.Right(1) != "\\") path += '\\';
    path += "reg.dat";
    HANDLE h =
        ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    // A trial lock on the first 8 bytes shows whether locking works; nothing is written to the
    // file.
    BOOL ok = ::LockFile(h, 0, 0, 8, 0) && ::UnlockFile(h, 0, 0, 8, 0);
    ::CloseHandle(h);
    return ok;
}

BOOL CZelMgrApp::RunProgram(LPCSTR lpszCommandLine, int nCmdShow) {
    CString command(lpszCommandLine);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = (WORD)nCmdShow;
    PROCESS_INFORMATION pi = {};
    // CreateProcess may write into the command line.
    std::string buffer((LPCSTR)command);
    // With no application name given, the program is taken from the first part of the command
    // line, which is why callers quote the path.
    if (::CreateProcessA(nullptr, &buffer[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                         &pi)) {
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        // TRUE means the process was created; its end is not awaited.
        return TRUE;
    }
    AfxMessageBox(Formatted(IDP_FAILED_TO_RUN, command), MB_ICONSTOP);
    return FALSE;
}

// An empty result means the user has already been told, so callers just return. Otherwise the
// trailing space lets them append an argument directly.
CString CZelMgrApp::GetComponentCommand(LPCSTR lpszKey) {
    CRegComponent record(lpszKey, IDS_AGENT_ROOT);
    if (!record.Load()) {
        ReportMissingComponent(lpszKey);
        return CString();
    }
    return QuoteArgument(record.GetProgramPath()) + " ";
}

void CZelMgrApp::ReportMissingComponent(LPCSTR lpszName) {
    AfxMessageBox(Formatted(IDP_MISSING_INFORMATION, lpszName), MB_OK);
}

void CZelMgrApp::LaunchEditor(LPCSTR lpszAgent) {
    CString command = GetComponentCommand("Editor");
    if (command.IsEmpty()) return;
    if (lpszAgent && *lpszAgent) {
        // Agents have their records under the "Agents" subkey, while components such as "Editor"
        // sit directly under the root.
        CRegComponent agent(lpszAgent, AgentRoot() + "\\Agents");
        if (!agent.Load()) {
            ReportMissingComponent(lpszAgent);
            return;
        }
        command += QuoteArgument(agent.GetProgramPath());
    }
    RunProgram(command, SW_SHOW);
}

void CZelMgrApp::LaunchLauncher(LPCSTR lpszAgent) {
    CWaitCapture wait;
    CString command = GetComponentCommand("Launcher");
    if (command.IsEmpty()) return;
    // The agent's name is passed on without a lookup, and a null one becomes an empty argument.
    command += QuoteArgument("-tLauncher") + " " + QuoteArgument(lpszAgent ? lpszAgent : "");
    RunProgram(command, SW_SHOW);
}

BOOL CZelMgrApp::StartEngine() {
    if (::FindWindowA(kEngineWindowClass, nullptr)) return TRUE;
    CRegistryKey startup(AgentRoot());
    if (startup.Open("Startup") != ERROR_SUCCESS) {
        AfxMessageBox(IDP_NO_STARTUP, MB_ICONSTOP);
        return FALSE;
    }
    // Each subkey's name is also the name of a component record. A missing record is reported and
    // skipped so the remaining entries still start; an empty name ends the list.
    for (CString key = startup.EnumSubKey(0); !key.IsEmpty(); key = startup.EnumNextSubKey()) {
        CRegComponent record(key, IDS_AGENT_ROOT);
        if (!record.Load()) {
            AfxMessageBox(Formatted(IDP_NO_STARTUP_ENTRY, key), MB_ICONSTOP);
            continue;
        }
        CString command = QuoteArgument(record.GetProgramPath());
        // Only a record with a component list gets its own name as an argument: key "Launcher"
        // adds -tLauncher.
        if (!record.GetComponentList().IsEmpty()) command += " " + QuoteArgument("-t" + key);
        RunProgram(command, SW_SHOW);
    }
    return TRUE;
}

BOOL CZelMgrApp::RestoreRegistry(LPCSTR lpszFile) {
    RestoreBackup(lpszFile, AgentRoot());
    return TRUE;
}

BOOL CZelMgrApp::CheckRequiredFile(LPCSTR lpszFile) {
    CString file(lpszFile);
    // Built-in controls are matched by bare name and without regard to case, so a full path to
    // sspp20.vbx passes even when no such file exists.
    CString name = FileNamePart(file);
    for (const char* builtIn : kBuiltInComponents)
        if (name.CompareNoCase(builtIn) == 0) return TRUE;
    CString ending = file.Right(3);
    ending.MakeUpper();
    if (file.GetLength() < 3) return FALSE;
    if (ending == "VBX" || ending == "EXE") return FoundOnPath(file);
    if (ending == "DLL") {
        // Loaded as data: its code never runs.
        HMODULE h = ::LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!h) return FALSE;
        ::FreeLibrary(h);
        return TRUE;
    }
    // A file with any other ending counts as missing.
    return FALSE;
}

BOOL CZelMgrApp::CheckRequiredFiles(const CStringList& files) {
    CStringList missing;
    for (POSITION pos = files.GetHeadPosition(); pos;) {
        const CString& file = files.GetNext(pos);
        // The loop goes on after a miss so that one dialog can show all the missing files; an
        // empty list passes.
        if (!CheckRequiredFile(file)) missing.AddTail(file);
    }
    if (missing.IsEmpty()) return TRUE;
    CMissingComponentsDlg dlg(&missing);
    dlg.DoModal();
    return FALSE;
}

void CZelMgrApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

BOOL CZelMgrApp::OnIdle(LONG lCount) {
    BOOL more = CWinApp::OnIdle(lCount);
    // The count rises within one idle period, so a lower count than last time means a new period
    // and the first check is set again. With an interval of 100, passes 0 to 99 return TRUE to ask
    // for more, and pass 100 runs the check.
    if (m_lLastIdleCount > lCount) m_lNextIdleCheck = (LONG)m_nIdleInterval;
    m_lLastIdleCount = lCount;
    if (more || lCount < m_lNextIdleCheck) return TRUE;
    m_lNextIdleCheck += (LONG)m_nIdleInterval;
    CheckResources();
    // Done for this idle period; the main window's timer starts the next one.
    return FALSE;
}

void CZelMgrApp::CheckResources() {
    UINT user = GetFreeSystemResources(GFSR_USERRESOURCES);
    // The threshold sinks to the value just reported, so the warning does not repeat at each
    // check: from a threshold of 20, a reading of 15 warns, later readings of 15 or 18 stay
    // silent, and 14 warns again.
    if (user < m_nUserThreshold) {
        m_nUserThreshold = user;
        CString value;
        value.Format("%u", user);
        AfxMessageBox(Formatted(IDP_USER_HEAP_LOW, value), MB_ICONSTOP);
    }
    UINT gdi = GetFreeSystemResources(GFSR_GDIRESOURCES);
    if (gdi < m_nGdiThreshold) {
        m_nGdiThreshold = gdi;
        CString value;
        value.Format("%u", gdi);
        AfxMessageBox(Formatted(IDP_GDI_HEAP_LOW, value), MB_ICONSTOP);
    }
    // The main window's direct children get a WM_TIMER at each check, whether or not a warning was
    // shown. SendMessage returns only after the child has handled it.
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        for (HWND child = ::GetWindow(m_pMainWnd->m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageA(child, WM_TIMER, 0, 0);
    }
}
