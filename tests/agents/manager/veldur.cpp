// The tests' stand-in for the password library VELDUR.DLL, built in variants: with both exports
// (VELDUR_ESTABLISH and VELDUR_EXISTS defined), with one of them, or with neither. Its start-up
// code appends "loaded" and a call of Establish_PW "Establish_PW <window>" to "veldur.log"
// beside the library.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
HMODULE g_module;

void Note(const char* line) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(g_module, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (!slash) return;
    strcpy(slash + 1, "veldur.log");
    FILE* f = fopen(path, "ab");
    if (!f) return;
    fprintf(f, "%s\n", line);
    fclose(f);
}
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        Note("loaded");
    }
    return TRUE;
}

#ifdef VELDUR_ESTABLISH
extern "C" __declspec(dllexport) int WINAPI Establish_PW(HWND owner) {
    char line[64];
    snprintf(line, sizeof line, "Establish_PW %lu", (unsigned long)(ULONG_PTR)owner);
    Note(line);
    return 1;
}
#endif

#ifdef VELDUR_EXISTS
extern "C" __declspec(dllexport) BOOL WINAPI Does_X_Exist() {
    Note("Does_X_Exist");
    return FALSE;
}
#endif

// A variant without either export still exports something, as a library does.
extern "C" __declspec(dllexport) int WINAPI VeldurVersion() { return 1; }
