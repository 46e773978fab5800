// Stands in for zeleng.exe: writes its arguments, one a line, and its current directory to
// zeleng.log beside itself.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe, strrchr(exe, '\\') + 1);
    std::string text = "cwd=";
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    text += cwd;
    text += "\n";
    for (int i = 1; i < argc; ++i) text += std::string("arg=") + argv[i] + "\n";
    // Written under another name first, so that a reader never sees half of it.
    std::string tmp = dir + "zeleng.tmp", log = dir + "zeleng.log";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return 1;
    fputs(text.c_str(), f);
    fclose(f);
    MoveFileExA(tmp.c_str(), log.c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
