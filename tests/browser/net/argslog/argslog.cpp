// A helper application for the tests: appends its command line, one line per start, to the
// file named by ARGSLOG_FILE.
#include <windows.h>

#include <cstdio>

int main() {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("ARGSLOG_FILE", path, sizeof path)) return 1;
    FILE* f = fopen(path, "ab");
    if (!f) return 1;
    fprintf(f, "%s\n", GetCommandLineA());
    fclose(f);
    return 0;
}
