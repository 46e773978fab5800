// A small helper for the GUI tests: it runs in the same Wine prefix as navora.exe and talks to
// its frame through window messages, where keys sent through X would depend on focus.
//   navctl close          posts WM_CLOSE to the topmost browser frame
//   navctl command ID     posts WM_COMMAND ID to it
//   navctl count          prints the number of browser frames
//   navctl errors         prints the text of the Errors window (exit code 1 when none is open)
//   navctl title          prints the frame's caption
//   navctl rect ID        prints the screen rectangle (left top right bottom) of the frame's
//                         descendant with control id ID (32626 the document window, 43 Stop)
//   navctl key VK         posts WM_KEYDOWN VK to the frame
//   navctl lists          prints, for each visible list box in the document window, the rows
//                         its client area shows whole and its item count
//   navctl text CLASS [MS] prints the caption of the top-level window of class CLASS, waiting
//                         up to MS milliseconds for one to appear (the splash is up for 3 s)
//   navctl shown CLASS    prints whether the top-level window of class CLASS is visible (1 or
//                         0) and its screen rectangle (exit code 1 when there is none)
//   navctl syscommand ID  posts WM_SYSCOMMAND ID to the hidden main window (its icon's menu)
// Scroll positions cannot be read from here: Wine keeps a window's scroll bar state in the
// process that owns the window. The scenarios read the thumb from screenshots instead.
// Exit code 0, or 1 when there is no frame.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browser/resource.h"

static const char kFrameClass[] = "Quellin_Frame";

struct Search {
    int id;
    HWND found;
};

static BOOL CALLBACK FindById(HWND window, LPARAM param) {
    Search* s = reinterpret_cast<Search*>(param);
    if (GetDlgCtrlID(window) == s->id && IsWindowVisible(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND Descendant(HWND frame, int id) {
    Search s = {id, nullptr};
    EnumChildWindows(frame, FindById, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

static BOOL CALLBACK PrintList(HWND window, LPARAM) {
    char name[64];
    if (!IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name) ||
        lstrcmpiA(name, "ListBox") != 0)
        return TRUE;
    LRESULT item = SendMessageA(window, LB_GETITEMHEIGHT, 0, 0);
    RECT client;
    GetClientRect(window, &client);
    printf("%ld %ld\n", item > 0 ? (long)((client.bottom - client.top) / item) : 0L,
           (long)SendMessageA(window, LB_GETCOUNT, 0, 0));
    return TRUE;
}

static BOOL CALLBACK CountFrame(HWND window, LPARAM count) {
    char name[64];
    if (GetClassNameA(window, name, sizeof name) && strcmp(name, kFrameClass) == 0)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: navctl close | command ID | count | errors | title |"
                        " rect ID | key VK | lists | text CLASS [MS]\n");
        return 2;
    }
    if (strcmp(argv[1], "count") == 0) {
        int count = 0;
        EnumWindows(CountFrame, reinterpret_cast<LPARAM>(&count));
        printf("%d\n", count);
        return 0;
    }
    if (strcmp(argv[1], "errors") == 0) {
        HWND errors = FindWindowA("#32770", "Errors");
        if (!errors) return 1;
        static char text[65536];
        GetDlgItemTextA(errors, IDC_ERRORS_TEXT, text, sizeof text);
        fputs(text, stdout);
        return 0;
    }
    if (strcmp(argv[1], "text") == 0 && argc > 2) {
        const DWORD wait = argc > 3 ? (DWORD)atol(argv[3]) : 0;
        const DWORD start = GetTickCount();
        HWND window;
        while (!(window = FindWindowA(argv[2], nullptr)) && GetTickCount() - start < wait)
            Sleep(20);
        if (!window) return 1;
        char text[1024];
        GetWindowTextA(window, text, sizeof text);
        printf("%s\n", text);
        return 0;
    }
    if (strcmp(argv[1], "shown") == 0 && argc > 2) {
        HWND window = FindWindowA(argv[2], nullptr);
        RECT r;
        if (!window || !GetWindowRect(window, &r)) return 1;
        printf("%d %ld %ld %ld %ld\n", IsWindowVisible(window) ? 1 : 0, r.left, r.top, r.right,
               r.bottom);
        return 0;
    }
    if (strcmp(argv[1], "syscommand") == 0 && argc > 2) {
        HWND hidden = FindWindowA("Quellin_Hidden", nullptr);
        return hidden && PostMessageA(hidden, WM_SYSCOMMAND, (WPARAM)atoi(argv[2]), 0) ? 0 : 1;
    }
    HWND frame = FindWindowA(kFrameClass, nullptr);
    if (!frame) return 1;
    if (strcmp(argv[1], "close") == 0) return PostMessageA(frame, WM_CLOSE, 0, 0) ? 0 : 1;
    if (strcmp(argv[1], "command") == 0 && argc > 2)
        return PostMessageA(frame, WM_COMMAND, (WPARAM)atoi(argv[2]), 0) ? 0 : 1;
    if (strcmp(argv[1], "key") == 0 && argc > 2)
        return PostMessageA(frame, WM_KEYDOWN, (WPARAM)atoi(argv[2]), 1) ? 0 : 1;
    if (strcmp(argv[1], "title") == 0) {
        char text[1024];
        GetWindowTextA(frame, text, sizeof text);
        printf("%s\n", text);
        return 0;
    }
    if (strcmp(argv[1], "lists") == 0) {
        HWND doc = Descendant(frame, ID_DOCWINDOW);
        if (!doc) return 1;
        EnumChildWindows(doc, PrintList, 0);
        return 0;
    }
    if (strcmp(argv[1], "rect") == 0 && argc > 2) {
        HWND child = Descendant(frame, atoi(argv[2]));
        RECT r;
        if (!child || !GetWindowRect(child, &r)) return 1;
        printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    return 2;
}
