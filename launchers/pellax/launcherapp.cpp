#include "launchers/pellax/launcherapp.h"

#include "agents/common/agentstrings.h"
#include "agents/common/registrykey.h"
#include "launchers/pellax/launchcommand.h"

namespace {
CLauncherApp theApp;
}

CLauncherApp::~CLauncherApp() {
    if (m_hInstanceMutex) CloseHandle(m_hInstanceMutex);
}

void CLauncherApp::Serialize(CArchive&) {}

BOOL CLauncherApp::InitInstance() {
    m_hInstanceMutex = CreateMutexA(nullptr, FALSE, kPellaxMutexName);
    if (!m_hInstanceMutex || GetLastError() == ERROR_ALREADY_EXISTS) return FALSE;

    CRegistryKey key(kAgentRootKey);
    if (key.Open("ZelEng") != ERROR_SUCCESS) return FALSE;
    CString dir = key.QueryPathValue("path");
    key.Close();
    if (dir.IsEmpty()) return FALSE;
    // The engine finds its files relative to its own directory, on its own drive.
    if (!SetCurrentDirectoryA(dir)) return FALSE;

    CString arguments;
    if (!BuildEngineArguments(m_lpCmdLine, arguments)) return FALSE;
    CString engine = CRegistryKey::ComposePath(dir, "zeleng.exe");
    CString command = "\"" + engine + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(engine, command.GetBuffer(command.GetLength()), nullptr, nullptr, FALSE, 0,
                        nullptr, dir, &si, &pi))
        return FALSE;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return TRUE;
}

int CLauncherApp::ExitInstance() { return CWinApp::ExitInstance(); }
