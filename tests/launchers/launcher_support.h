// Running the launchers from tests: Windows paths of build files and bounded waits.
#pragma once
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

// A path of the build tree (a Unix path given by CMake) as Wine's Z: path.
inline std::string WinePath(const std::string& unixPath) {
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// Runs a command line in a directory; its exit code, or -1 when it did not start or end in time.
inline int RunAndWait(const std::string& commandLine, const char* directory,
                      DWORD timeoutMs = 30000) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = commandLine;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, directory, &si, &pi))
        return -1;
    DWORD code = (DWORD)-1;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return (int)code;
}

// The same with the program's standard error written to `errors` (its exit code as above).
inline int RunAndWait(const std::string& commandLine, const char* directory, std::string* errors,
                      DWORD timeoutMs = 30000) {
    char dir[MAX_PATH], name[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    GetTempFileNameA(dir, "err", 0, name);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = INVALID_HANDLE_VALUE;
    si.hStdOutput = file;
    si.hStdError = file;
    PROCESS_INFORMATION pi = {};
    std::string cmd = commandLine;
    DWORD code = (DWORD)-1;
    if (CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, directory, &si, &pi)) {
        if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(file);
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    f.close();
    *errors = s.str();
    DeleteFileA(name);
    return (int)code;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Waits until the file exists (bounded); its text, or empty.
inline std::string WaitForFile(const std::string& path, DWORD timeoutMs = 20000) {
    DWORD end = GetTickCount() + timeoutMs;
    while ((LONG)(end - GetTickCount()) > 0) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return ReadText(path);
        Sleep(20);
    }
    return std::string();
}
