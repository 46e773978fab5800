// waitexec <window> <message> <command line>[~ignored]
// Starts the command, waits until it has ended and posts the message to the window: wParam 0
// when the program ran and ended, 1 when it could not be started. The exit code is always 0.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Posting fails while the window's queue is full; give it time to drain.
const DWORD kPostRetryMs = 50;

// No window of its own: what went wrong goes to the standard error, for whoever started it from
// a console; the caller's window learns only the wParam.
void Report(const std::string& text) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (!err || err == INVALID_HANDLE_VALUE) return;
    std::string line = "waitexec: " + text + "\n";
    DWORD written = 0;
    WriteFile(err, line.data(), (DWORD)line.size(), &written, nullptr);
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    const char* line = lpCmdLine ? lpCmdLine : "";
    std::vector<char> command(strlen(line) + 1, '\0');
    unsigned long window = 0;
    unsigned int message = 0;
    int fields = sscanf(line, "%lu %u %[^~]", &window, &message, command.data());
    if (fields < 2) {  // nobody to tell
        Report(
            "usage: waitexec WINDOW MESSAGE COMMAND-LINE (the window handle and the message"
            " number in decimal); nothing was started");
        return 0;
    }

    WPARAM result = 1;
    if (fields == 3) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                           nullptr, nullptr, &si, &pi)) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
            WaitForSingleObject(pi.hProcess, INFINITE);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            result = 0;
        } else {
            Report("\"" + std::string(command.data()) + "\" could not be started (error " +
                   std::to_string(GetLastError()) + ")");
        }
    } else {
        Report("no command line after the window and the message; nothing was started");
    }
    HWND hWnd = (HWND)(UINT_PTR)window;
    while (!PostMessageA(hWnd, message, result, 0)) {
        if (!IsWindow(hWnd)) break;  // the caller is gone
        Sleep(kPostRetryMs);
    }
    return 0;
}
