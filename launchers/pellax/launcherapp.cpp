// pellax's application object: finds the agent engine through the registry and starts it on the
// agent file of the command line; whatever stops it is said on the standard error.
#include "launchers/pellax/launcherapp.h"

#include <cstdio>

#include "agents/common/agentstrings.h"
#include "agents/common/registrykey.h"
#include "launchers/pellax/launchcommand.h"

namespace {
CLauncherApp theApp;

// pellax has no window: a message box would stand in the way of whatever started it, so the
// reason goes to the standard error (a console that started it, when it has no other).
void ReportFailure(const CString& text) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (!err || err == INVALID_HANDLE_VALUE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        err = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
        if (err == INVALID_HANDLE_VALUE) return;
    }
    CString line = "pellax: " + text + "\n";
    DWORD written = 0;
    WriteFile(err, (LPCSTR)line, (DWORD)line.GetLength(), &written, nullptr);
}
}  // namespace

CLauncherApp::~CLauncherApp() {
    if (m_hInstanceMutex) CloseHandle(m_hInstanceMutex);
}

void CLauncherApp::Serialize(CArchive&) {}

BOOL CLauncherApp::InitInstance() {
    m_hInstanceMutex = CreateMutexA(nullptr, FALSE, kPellaxMutexName);
    if (!m_hInstanceMutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        ReportFailure("another pellax is running; nothing was started");
        return FALSE;
    }

    const CString engine_key = CString("HKEY_CLASSES_ROOT\\") + kAgentRootKey + "\\ZelEng";
    const CString key_name = engine_key + "\\path";
    CRegistryKey key(kAgentRootKey);
    if (key.Open("ZelEng") != ERROR_SUCCESS) {
        ReportFailure("the agent engine is not installed: the registry has no key " + engine_key);
        return FALSE;
    }
    CString dir = key.QueryPathValue("path");
    key.Close();
    if (dir.IsEmpty()) {
        ReportFailure("the agent engine's directory is not set: " + key_name +
                      " is missing or empty");
        return FALSE;
    }
    // The engine finds its files relative to its own directory, on its own drive.
    if (!SetCurrentDirectoryA(dir)) {
        ReportFailure("the agent engine's directory " + dir + " (from " + key_name +
                      ") does not exist");
        return FALSE;
    }
    CString engine = CRegistryKey::ComposePath(dir, "zeleng.exe");
    if (GetFileAttributesA(engine) == INVALID_FILE_ATTRIBUTES) {
        ReportFailure("the agent engine " + engine + " is missing");
        return FALSE;
    }

    CString arguments;
    if (!BuildEngineArguments(m_lpCmdLine, arguments)) {
        CString file(m_lpCmdLine ? m_lpCmdLine : "");
        file.TrimLeft();
        file.TrimRight();
        ReportFailure(file.IsEmpty() ? CString("no agent file given; usage: pellax FILE.stp")
                                     : "not an agent start-up script (a name ending in"
                                       " \".stp\", in lower case): " +
                                           file);
        return FALSE;
    }
    CString command = "\"" + engine + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(engine, command.GetBuffer(command.GetLength()), nullptr, nullptr, FALSE, 0,
                        nullptr, dir, &si, &pi)) {
        char code[16];
        snprintf(code, sizeof code, "%lu", GetLastError());
        ReportFailure("the agent engine " + engine + " could not be started (error " +
                      CString(code) + ")");
        return FALSE;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return TRUE;
}

int CLauncherApp::ExitInstance() { return CWinApp::ExitInstance(); }
