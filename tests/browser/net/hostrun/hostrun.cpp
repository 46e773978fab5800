// Starts the Unix program named by its command line and exits. The network tests start their
// host peers through it: Wine starts a Unix program from a Windows one, but the starting
// process's socket handles can go wrong afterwards, so that happens in this process instead.
#include <windows.h>

#include <cstring>

int main() {
    const char* line = GetCommandLineA();
    // Skip our own name, quoted or not.
    if (*line == '"') {
        line = strchr(line + 1, '"');
        line = line ? line + 1 : "";
    } else {
        while (*line && *line != ' ') ++line;
    }
    while (*line == ' ') ++line;
    if (!*line) return 2;
    char command[4096];
    strncpy(command, line, sizeof command - 1);
    command[sizeof command - 1] = 0;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 1;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    return 0;
}
