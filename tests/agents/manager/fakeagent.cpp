// The stand-in for the programs the manager starts (engine components, editor, launcher, wizard,
// viewers): every start appends one line to "calls.log" beside the program,
//   <program file name> TAB <current directory> TAB <argument 1> TAB <argument 2> ...
// with the arguments as CommandLineToArgvW splits the command line. Copied as zeleng.exe it also
// stands for the engine: a window of class "ZelEng" that stays until KESTOR_SHUTDOWN.
//   fakeagent --listen <file>   a top-level window that appends the agent messages it receives
//                               to the file ("<name> <wParam> <lParam>"), until killed or an hour
//                               has passed
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
const char* const kMessages[] = {
    "KESTOR_RESUME",       "KESTOR_PAUSE",      "KESTOR_SHUTDOWN",    "KESTOR_REGISTRY_CHANGED",
    "KESTOR_EDITOR_START", "KESTOR_EDITOR_END", "KESTOR_AUDIT_CHANGE"};
UINT g_numbers[sizeof kMessages / sizeof kMessages[0]];
std::string g_listenLog;
bool g_engine = false;

std::string Narrow(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s((size_t)(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &s[0], n, nullptr, nullptr);
    s.resize(strlen(s.c_str()));
    return s;
}

std::string ProgramPath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

void AppendLine(const std::string& file, const std::string& line) {
    // Several copies may start at once: they take turns, so that lines never mix.
    HANDLE turn = CreateMutexA(nullptr, FALSE, "FakeAgentLogTurn");
    if (turn) WaitForSingleObject(turn, 10000);
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        SetFilePointer(h, 0, nullptr, FILE_END);
        std::string text = line + "\n";
        DWORD written = 0;
        WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
        CloseHandle(h);
    }
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    for (size_t i = 0; i < sizeof kMessages / sizeof kMessages[0]; ++i) {
        if (msg != g_numbers[i] || !msg) continue;
        if (!g_listenLog.empty()) {
            char line[160];
            snprintf(line, sizeof line, "%s %u %ld", kMessages[i], (unsigned)wParam, (long)lParam);
            AppendLine(g_listenLog, line);
        }
        if (g_engine && strcmp(kMessages[i], "KESTOR_SHUTDOWN") == 0) PostQuitMessage(0);
        return 0;
    }
    if (msg == WM_TIMER) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int Serve(const char* className, DWORD lifetimeMs) {
    for (size_t i = 0; i < sizeof kMessages / sizeof kMessages[0]; ++i)
        g_numbers[i] = RegisterWindowMessageA(kMessages[i]);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    // Top-level (not message-only), so that broadcasts reach it; never shown.
    HWND hwnd = CreateWindowA(className, className, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
    if (!hwnd) return 1;
    SetTimer(hwnd, 1, lifetimeMs, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    DestroyWindow(hwnd);
    return 0;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(Narrow(argv[i]));
    LocalFree(argv);

    if (args.size() == 3 && args[1] == "--listen") {
        g_listenLog = args[2];
        return Serve("FakeAgentListener", 3600 * 1000);
    }

    std::string program = ProgramPath();
    size_t slash = program.find_last_of('\\');
    std::string dir = program.substr(0, slash + 1), name = program.substr(slash + 1);
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    std::string line = name + "\t" + cwd;
    for (size_t i = 1; i < args.size(); ++i) line += "\t" + args[i];
    AppendLine(dir + "calls.log", line);

    if (_stricmp(name.c_str(), "zeleng.exe") == 0) {
        g_engine = true;
        return Serve("ZelEng", 3600 * 1000);
    }
    return 0;
}
