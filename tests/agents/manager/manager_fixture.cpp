// The manager's test application, tree installer and message pumping.
#include "manager_fixture.h"

#include <shellapi.h>

#include "agents/common/agentstrings.h"
#include "agents/common/registrykey.h"
#include "agents/manager/commandline.h"
#include "platform/mfc/cwnd.h"

// With realRuns false the command line is only recorded, and TRUE tells the caller that the start
// worked. With realRuns true the base class starts the program and nothing is added to runs.
BOOL ManagerTestApp::RunProgram(LPCSTR lpszCommandLine, int nCmdShow) {
    if (realRuns) return CZelMgrApp::RunProgram(lpszCommandLine, nCmdShow);
    runs.push_back(lpszCommandLine);
    return TRUE;
}

// Keeps the prompt and returns the preset answer at once, so no modal box holds up a test. A test
// that needs another button sets answer beforehand.
int ManagerTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) {
    boxes.push_back(lpszPrompt);
    return answer;
}

CString ManagerRoot() { return LoadAgentString(IDS_AGENT_ROOT, kAgentRootKey); }

// Cuts the module path just after its last backslash, so a file name can be appended directly.
CString TestProgramDirectory() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *(strrchr(path, '\\') + 1) = 0;
    return CString(path);
}

// The installer gets the root, the test directory and the programs directory in this order, then
// the options. Each argument is quoted by itself, so a path with spaces stays one word.
bool InstallTree(const CString& programs, const std::vector<std::string>& options) {
    std::string command = (LPCSTR)QuoteArgument(TestProgramDirectory() + "zelinstall.exe");
    for (const CString& arg : {ManagerRoot(), TestProgramDirectory(), programs})
        command += " " + std::string((LPCSTR)QuoteArgument(arg));
    for (const std::string& option : options)
        command += " " + std::string((LPCSTR)QuoteArgument(option.c_str()));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    // An installer still running after 60 seconds reports STILL_ACTIVE (259), which is not 0 and
    // so counts as failure. The initial code of 1 does the same if the exit code cannot be read.
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code == 0;
}

void RemoveTree() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ManagerRoot());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ManagerRoot());
}

CString TreeValue(const CString& path) {
    char value[1024] = "";
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, ManagerRoot() + "\\" + path, value, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return CString(value);
}

// Widens byte by byte, so the command line must be plain ASCII. For example, "a b.exe" in quotes
// followed by c gives the two words a b.exe and c.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::wstring wide(commandLine.begin(), commandLine.end());
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &n);
    for (int i = 0; argv && i < n; ++i) {
        std::wstring w(argv[i]);
        words.emplace_back(w.begin(), w.end());
    }
    // The array and its strings are one block, freed by one call; a null argv is harmless here.
    LocalFree(argv);
    return words;
}

// Empties the message queue before each test of the condition, so the condition sees the effects
// of messages already posted.
bool PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start > dwTimeoutMs) return condition();
        // Wakes for new input or after 20 ms, so a condition that changes without a message is
        // still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void PumpFor(DWORD dwMs) {
    PumpUntil([] { return false; }, dwMs);
}
