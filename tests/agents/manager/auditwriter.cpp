// The tests' stand-in for the agent engine's audit writer: it appends audit lines to a log as
// the engine would, holding the log open for writing (sharing it both ways), and then tells
// every program with KESTOR_AUDIT_CHANGE.
//   auditwriter <log> <first> <count> [--hold MS] [--quiet]
//     appends lines <first> .. <first>+<count>-1, each of nine TAB-separated fields
//       09/03/96  10:MM:SS  Engine  Info  event N  id-N  agent-N  from-N  origin-N
//     --hold MS   keeps the log open (for writing) that long after the notification
//     --quiet     appends without the notification
// Exit code 0 when every line was written.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: auditwriter <log> <first> <count> [--hold MS] [--quiet]\n");
        return 2;
    }
    const char* log = argv[1];
    long first = atol(argv[2]), count = atol(argv[3]);
    DWORD hold = 0;
    bool quiet = false;
    for (int i = 4; i < argc; ++i) {
        if (strcmp(argv[i], "--hold") == 0 && i + 1 < argc)
            hold = (DWORD)atol(argv[++i]);
        else if (strcmp(argv[i], "--quiet") == 0)
            quiet = true;
    }
    HANDLE h = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "auditwriter: cannot open %s\n", log);
        return 1;
    }
    bool ok = true;
    for (long n = first; n < first + count; ++n) {
        char line[256];
        int len = snprintf(line, sizeof line,
                           "09/03/96\t10:%02ld:%02ld\tEngine\tInfo\tevent %ld\tid-%ld\tagent-%ld"
                           "\tfrom-%ld\torigin-%ld\r\n",
                           (n / 60) % 60, n % 60, n, n, n, n, n);
        DWORD written = 0;
        ok = WriteFile(h, line, (DWORD)len, &written, nullptr) && written == (DWORD)len && ok;
    }
    FlushFileBuffers(h);
    if (!quiet) PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("KESTOR_AUDIT_CHANGE"), 0, 0);
    if (hold) Sleep(hold);
    CloseHandle(h);
    return ok ? 0 : 1;
}
