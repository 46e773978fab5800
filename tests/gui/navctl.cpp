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
//   navctl focus          prints the control id of the window that has the keyboard focus in
//                         the frame's thread, "frame" for the frame itself, 0 for none
//   navctl controls       prints a line for each form control of the document window: its
//                         id, class, state (check 0/1, a list's selection as 0s and
//                         1s, a combo's current item) and text (line ends as \n)
//   navctl dlgtext CAPTION ID  prints the text of control ID of the dialog titled CAPTION
//   navctl printing [MS]  prints the print job's cancel dialog: its screen rectangle, then its
//                         document and page texts on lines of their own, waiting up to MS
//                         milliseconds for it (exit code 1 when there is none)
//   navctl status         prints the status bar's text
//   navctl clipboard      prints the clipboard's text (exit code 1 when it holds none)
//   navctl clipboard dib  prints the width, height and bits per pixel of its DIB
//   navctl shown CLASS    prints whether the top-level window of class CLASS is visible (1 or
//                         0) and its screen rectangle (exit code 1 when there is none)
//   navctl syscommand ID  posts WM_SYSCOMMAND ID to the hidden main window (its icon's menu)
//   navctl clipformats    prints the number of each format on the clipboard, one a line
//   navctl windows        opens the frame's Select Window dialog, prints its list of windows
//                         one a line, and cancels it
// Scroll positions cannot be read from here: Wine keeps a window's scroll bar state in the
// process that owns the window. The scenarios read the thumb from screenshots instead.
// Exit code 0, or 1 when there is no frame.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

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

// The text of a window of another process: WM_GETTEXT is carried across, GetWindowText is not.
static void PrintControlText(HWND window) {
    static char text[4096];
    DWORD_PTR got = 0;
    text[0] = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                             &got))
        text[0] = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n')
            fputs("\\n", stdout);
        else
            putchar(*p);
    }
}

static LRESULT Ask(HWND window, UINT msg, WPARAM wParam) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, msg, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return (LRESULT)answer;
}

static BOOL CALLBACK PrintControl(HWND window, LPARAM doc) {
    int id = GetDlgCtrlID(window);
    char name[64];
    if (GetParent(window) != (HWND)doc || id < 8192 || !GetClassNameA(window, name, sizeof name))
        return TRUE;
    printf("%d %s ", id, name);
    if (lstrcmpiA(name, "Button") == 0) {
        printf("%d ", (int)Ask(window, BM_GETCHECK, 0));
    } else if (lstrcmpiA(name, "ListBox") == 0) {
        for (LRESULT i = 0, n = Ask(window, LB_GETCOUNT, 0); i < n; ++i)
            putchar(Ask(window, LB_GETSEL, (WPARAM)i) > 0 ? '1' : '0');
        putchar(' ');
    } else if (lstrcmpiA(name, "ComboBox") == 0) {
        printf("%d ", (int)Ask(window, CB_GETCURSEL, 0));
    } else {
        printf("- ");
    }
    PrintControlText(window);
    putchar('\n');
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
        fprintf(stderr,
                "usage: navctl close | command ID | count | errors | title |"
                " rect ID | key VK | lists | status | clipboard | text CLASS [MS] |"
                " focus | controls | dlgtext CAPTION ID | printing [MS] | shown CLASS |"
                " syscommand ID | clipformats | windows\n");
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
    if (strcmp(argv[1], "dlgtext") == 0 && argc > 3) {
        HWND dialog = FindWindowA("#32770", argv[2]);
        if (!dialog) return 1;
        char text[1024] = "";
        GetDlgItemTextA(dialog, atoi(argv[3]), text, sizeof text);
        printf("%s\n", text);
        return 0;
    }
    if (strcmp(argv[1], "printing") == 0) {
        const DWORD wait = argc > 2 ? (DWORD)atol(argv[2]) : 0;
        const DWORD start = GetTickCount();
        HWND dialog = nullptr;
        do {
            for (HWND w = FindWindowA("#32770", nullptr); w && !dialog;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr))
                if (IsWindowVisible(w) && GetDlgItem(w, IDC_PRINT_PAGE)) dialog = w;
            if (!dialog) Sleep(20);
        } while (!dialog && GetTickCount() - start < wait);
        if (!dialog) return 1;
        RECT r;
        GetWindowRect(dialog, &r);
        char document[300] = "", page[300] = "";
        // Read without sending messages: the job may be busy in the printer driver.
        GetWindowTextA(GetDlgItem(dialog, IDC_PRINT_DOCUMENT), document, sizeof document);
        GetWindowTextA(GetDlgItem(dialog, IDC_PRINT_PAGE), page, sizeof page);
        printf("%ld %ld %ld %ld\n%s\n%s\n", r.left, r.top, r.right, r.bottom, document, page);
        return 0;
    }
    if (strcmp(argv[1], "clipboard") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);  // the text's CR LF as they are
        if (!OpenClipboard(nullptr)) return 1;
        if (argc > 2 && strcmp(argv[2], "dib") == 0) {
            HANDLE dib = GetClipboardData(CF_DIB);
            const BITMAPINFOHEADER* h =
                dib ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
            if (h) printf("%ld %ld %d\n", (long)h->biWidth, (long)h->biHeight, h->biBitCount);
            if (dib) GlobalUnlock(dib);
            CloseClipboard();
            return h ? 0 : 1;
        }
        HANDLE data = GetClipboardData(CF_TEXT);
        const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
        if (text) fwrite(text, 1, strlen(text), stdout);
        if (data) GlobalUnlock(data);
        CloseClipboard();
        return text ? 0 : 1;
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
    if (strcmp(argv[1], "clipformats") == 0) {
        if (!OpenClipboard(nullptr)) return 1;
        for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) printf("%u\n", f);
        CloseClipboard();
        return 0;
    }
    HWND frame = FindWindowA(kFrameClass, nullptr);
    if (!frame) return 1;
    if (strcmp(argv[1], "windows") == 0) {
        // The Select Window dialog lists every window of the window list.
        PostMessageA(frame, WM_COMMAND, CMD_SELECT_WINDOW, 0);
        HWND dialog = nullptr, list = nullptr;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(50)) {
            dialog = FindWindowA("#32770", "Select Window");
            list = dialog ? GetDlgItem(dialog, IDC_SELECT_WINDOW_LIST) : nullptr;
            if (list) break;
        }
        if (!list) return 1;
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // The text crosses the process boundary as Unicode.
            wchar_t wide[1200] = L"";
            char text[1200] = "";
            if (SendMessageW(list, LB_GETTEXTLEN, (WPARAM)i, 0) < 1200)
                SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)wide);
            WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            printf("%s\n", text);
        }
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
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
    if (strcmp(argv[1], "status") == 0) {
        HWND bar = Descendant(frame, ID_STATUSBAR);
        char text[1024] = "";
        if (!bar) return 1;
        SendMessageA(bar, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        printf("%s\n", text);
        return 0;
    }
    if (strcmp(argv[1], "lists") == 0) {
        HWND doc = Descendant(frame, ID_DOCWINDOW);
        if (!doc) return 1;
        EnumChildWindows(doc, PrintList, 0);
        return 0;
    }
    if (strcmp(argv[1], "focus") == 0) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info) || !info.hwndFocus)
            printf("0\n");
        else if (info.hwndFocus == frame)
            printf("frame\n");
        else
            printf("%d\n", GetDlgCtrlID(info.hwndFocus));
        return 0;
    }
    if (strcmp(argv[1], "controls") == 0) {
        HWND doc = Descendant(frame, ID_DOCWINDOW);
        if (!doc) return 1;
        EnumChildWindows(doc, PrintControl, (LPARAM)doc);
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
