// A small helper for the hotlist scenarios: it runs in navora's Wine prefix and talks to the
// hotlist window ("HotList") and its dialogs through window messages.
//   hotctl visible                 exit code 0 when the hotlist window is shown, 1 when not
//   hotctl command ID              posts WM_COMMAND ID to the hotlist window
//   hotctl rect ID                 screen rectangle of its child ID (1 folders, 2 contents)
//   hotctl rows ID                 number of rows of its tree control ID
//   hotctl selected ID             number of selected rows of its tree control ID
//   hotctl text ID                 text of its child ID (3 the status edit)
//   hotctl dlgtext CAPTION ID      text of control ID of the dialog with that caption
//   hotctl press CAPTION ID        clicks button ID of the dialog with that caption
//   hotctl settext CAPTION ID TEXT sets the text of control ID of that dialog
//   hotctl combo CAPTION ID N      selects entry N of combo box ID of that dialog
// Exit code 0, 1 when the window or control is missing, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const int kCount = WM_USER + 35, kSelCount = WM_USER + 44;

static HWND Dialog(const char* caption) { return FindWindowA("#32770", caption); }

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    HWND hot = FindWindowA("HotList", nullptr);
    const char* what = argv[1];
    if (strcmp(what, "visible") == 0) return hot && IsWindowVisible(hot) ? 0 : 1;
    if (argc >= 4 && (strcmp(what, "dlgtext") == 0 || strcmp(what, "press") == 0 ||
                      strcmp(what, "settext") == 0 || strcmp(what, "combo") == 0)) {
        HWND d = Dialog(argv[2]);
        HWND c = d ? GetDlgItem(d, atoi(argv[3])) : nullptr;
        if (!c) return 1;
        if (what[0] == 'd') {
            char text[1024] = "";
            SendMessageA(c, WM_GETTEXT, sizeof text,
                         (LPARAM)text);  // GetWindowText reads no other process's control
            printf("%s\n", text);
            return 0;
        }
        if (what[0] == 'p')
            return PostMessageA(d, WM_COMMAND, MAKEWPARAM(atoi(argv[3]), BN_CLICKED), (LPARAM)c)
                       ? 0
                       : 1;
        if (argc < 5) return 2;
        if (what[0] == 'c') return SendMessageA(c, CB_SETCURSEL, atoi(argv[4]), 0) >= 0 ? 0 : 1;
        SendMessageA(c, WM_SETTEXT, 0, (LPARAM)argv[4]);
        return 0;
    }
    if (!hot) return 1;
    if (argc < 3) return 2;
    int id = atoi(argv[2]);
    if (strcmp(what, "command") == 0) return PostMessageA(hot, WM_COMMAND, id, 0) ? 0 : 1;
    HWND child = GetDlgItem(hot, id);
    if (!child) return 1;
    if (strcmp(what, "rect") == 0) {
        RECT r;
        GetWindowRect(child, &r);
        printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (strcmp(what, "rows") == 0 || strcmp(what, "selected") == 0) {
        printf("%ld\n", (long)SendMessageA(child, what[0] == 'r' ? kCount : kSelCount, 0, 0));
        return 0;
    }
    if (strcmp(what, "text") == 0) {
        char text[1024] = "";
        SendMessageA(child, WM_GETTEXT, sizeof text, (LPARAM)text);
        printf("%s\n", text);
        return 0;
    }
    return 2;
}
