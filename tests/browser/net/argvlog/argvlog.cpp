// Stands in for a helper program: writes its arguments, one a line, to the file that the
// environment variable ARGVLOG_FILE names (through a temporary name, so a reader never sees
// half a list).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

int main(int argc, char** argv) {
    const char* target = getenv("ARGVLOG_FILE");
    if (!target) return 2;
    std::string temp = std::string(target) + ".tmp";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return 1;
    for (int i = 1; i < argc; ++i) fprintf(f, "%s\n", argv[i]);
    fclose(f);
    return MoveFileExA(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
