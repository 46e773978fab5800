// Reads the state of the GUI test program's window for its scenario:
//   mfcctl status    the status bar's prompt pane
//   mfcctl text      the edit view's text
//   mfcctl preview   "preview" while print preview shows, else "view"
// Exit code 0, or 1 when there is no window of the program.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/mfc/stdids.h"

namespace {
BOOL CALLBACK FindFrame(HWND hWnd, LPARAM lParam) {
    char title[256] = "";
    GetWindowTextA(hWnd, title, sizeof title);
    if (strncmp(title, "MfcPad", 6) == 0 && IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

std::string Text(HWND hWnd) {
    if (!hWnd) return "";
    int n = (int)SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0);
    std::string s((size_t)n + 1, '\0');
    SendMessageA(hWnd, WM_GETTEXT, (WPARAM)n + 1, (LPARAM)&s[0]);
    s.resize(strlen(s.c_str()));
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    HWND frame = nullptr;
    EnumWindows(FindFrame, (LPARAM)&frame);
    if (!frame || argc < 2) return 1;
    _setmode(_fileno(stdout), _O_BINARY);  // the text's bytes as they are
    if (strcmp(argv[1], "status") == 0) {
        printf("%s\n", Text(GetDlgItem(frame, AFX_IDW_STATUS_BAR)).c_str());
    } else if (strcmp(argv[1], "text") == 0) {
        std::string text = Text(GetDlgItem(frame, AFX_IDW_PANE_FIRST));
        fwrite(text.data(), 1, text.size(), stdout);
    } else if (strcmp(argv[1], "preview") == 0) {
        HWND bar = GetDlgItem(frame, AFX_IDW_PREVIEW_BAR);
        printf("%s\n", bar && IsWindowVisible(bar) ? "preview" : "view");
    } else {
        return 2;
    }
    return 0;
}
