// Program starts, path helpers, the focus-class test and the directory listing.
#include <windows.h>

#include <cstring>

#include "browser/core/mem.h"
#include "browser/shell/helpers.h"

// Edits paths in place, tests the class of the focused window and lists the plain files of a
// directory. A path that already ends in a backslash, or has no room for one more character, is
// left as it is. For a listing, Dir_Open finds the first plain file and holds it, Dir_Next returns
// that one and then searches on, and Dir_Close frees the search, which Dir_Next does not do even
// at the end.
void App_AddBackslash(char* path, size_t size) {
    if (!path || !size) return;
    size_t n = strlen(path);
    if (n > 0 && path[n - 1] == '\\') return;
    if (n + 1 < size) {
        path[n] = '\\';
        path[n + 1] = 0;
    }
}

// "C:\DIR\A.EXE" becomes "C:\DIR"; a name without a backslash becomes empty.
void App_StripFileName(char* path) {
    if (!path) return;
    char* slash = strrchr(path, '\\');
    if (slash)
        *slash = 0;
    else
        path[0] = 0;
}

bool App_FocusIsClass(const char* name) {
    HWND focus = GetFocus();
    // GetClassNameA cuts the class name to 15 characters here, so a longer name can never match.
    char cls[16];
    return focus && GetClassNameA(focus, cls, sizeof cls) && lstrcmpiA(cls, name) == 0;
}

void App_CloseDroppedCombo() {
    if (App_FocusIsClass("COMBOBOX")) SendMessageA(GetFocus(), CB_SHOWDROPDOWN, FALSE, 0);
}

// The Win32 search stands in for the DOS find-first: plain and read-only files only, never a
// directory, "." or "..".
struct DirSearch {
    HANDLE find;
    WIN32_FIND_DATAA data;
    int16_t pending;  // the first entry is not returned yet
};

static bool Dir_IsPlainFile(const WIN32_FIND_DATAA& d) {
    return !(d.dwFileAttributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

DirSearch* Dir_Open(const char* directory) {
    if (!directory) return nullptr;
    char pattern[MAX_PATH + 4];
    // At most 259 characters are copied, which leaves room in the 264 bytes for the backslash, the
    // star and the final zero.
    lstrcpynA(pattern, directory, MAX_PATH);
    App_AddBackslash(pattern, sizeof pattern);
    strncat(pattern, "*", sizeof pattern - strlen(pattern) - 1);
    DirSearch* s = static_cast<DirSearch*>(Mem_Alloc(sizeof(DirSearch)));
    if (!s) return nullptr;
    s->find = FindFirstFileA(pattern, &s->data);
    while (s->find != INVALID_HANDLE_VALUE && !Dir_IsPlainFile(s->data)) {
        if (!FindNextFileA(s->find, &s->data)) {
            FindClose(s->find);
            s->find = INVALID_HANDLE_VALUE;
        }
    }
    // A directory without a plain file gives null, just as one that cannot be opened.
    if (s->find == INVALID_HANDLE_VALUE) {
        Mem_Free(s);
        return nullptr;
    }
    s->pending = 1;
    return s;
}

int Dir_Next(DirSearch* s, DirEntry* out) {
    if (!s || !out) return 0;
    if (!s->pending) {
        do {
            if (!FindNextFileA(s->find, &s->data)) return 0;
        } while (!Dir_IsPlainFile(s->data));
    }
    s->pending = 0;
    if (!s->data.cFileName[0]) return 0;
    lstrcpynA(out->name, s->data.cFileName, sizeof out->name);
    out->size = (int32_t)s->data.nFileSizeLow;
    out->kind = (s->data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 2;
    out->reserved = 0;
    return 1;
}

void Dir_Close(DirSearch* s) {
    if (!s) return;
    if (s->find != INVALID_HANDLE_VALUE) FindClose(s->find);
    Mem_Free(s);
}
