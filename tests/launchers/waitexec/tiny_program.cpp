// A tiny program for waitexec: tiny_program <log> [<event name>] [args...] writes its
// arguments to the log, waits for the named event when one is given, and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (argc >= 3 && std::string(argv[2]) != "-") {
        HANDLE e = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
        if (e) WaitForSingleObject(e, 60000);
    }
    std::string text;
    for (int i = 3; i < argc; ++i) text += std::string(argv[i]) + "\n";
    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return 1;
    fputs(text.c_str(), f);
    fclose(f);
    MoveFileExA(tmp.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING);
    return 0;
}
