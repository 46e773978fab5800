// Reads what the GUI scenarios of the manager's grid pages need from outside the manager:
//   gridctl clip                      the clipboard's text, as it is
//   gridctl rect <id>                 the screen rectangle of the manager's visible window with
//                                     that control id (a grid, a button of a page)
//   gridctl item <caption> <id> <text>  the screen point in the middle of the list box item
//                                     with that text, in the top-level dialog with the caption
//   gridctl items <caption> <id>      the list box's items, one a line
//   gridctl enabled <id>              1 or 0: whether that window of the manager is enabled
// Exit code 0, or 1 when the window or item is not there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HWND Descendant(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id && IsWindowVisible(child)) return child;
        if (HWND found = Descendant(child, id)) return found;
    }
    return nullptr;
}

int Clip() {
    for (int tries = 0; tries < 20 && !OpenClipboard(nullptr); ++tries) Sleep(100);
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (text) fwrite(text, 1, strlen(text), stdout);
    if (data) GlobalUnlock(data);
    CloseClipboard();
    return text ? 0 : 1;
}

int Enabled(int id) {
    HWND frame = FindWindowA("TARVIK_ZEL_MGR", nullptr);
    HWND window = frame ? Descendant(frame, id) : nullptr;
    if (!window) return 1;
    printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
    return 0;
}

int Rect(int id) {
    HWND frame = FindWindowA("TARVIK_ZEL_MGR", nullptr);
    HWND window = frame ? Descendant(frame, id) : nullptr;
    if (!window) return 1;
    RECT r;
    GetWindowRect(window, &r);
    printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

// Asked in Unicode: Wine passes another process's list box texts as Unicode.
std::string ItemText(HWND list, int i) {
    int length = (int)SendMessageW(list, LB_GETTEXTLEN, i, 0);
    if (length < 0 || length > 1000) return "";
    std::wstring wide((size_t)length + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, (LPARAM)&wide[0]);
    char text[2048] = "";
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof text, nullptr, nullptr);
    return text;
}

HWND List(const char* caption, int id) {
    HWND dlg = FindWindowA("#32770", caption);
    return dlg ? GetDlgItem(dlg, id) : nullptr;
}

int Item(const char* caption, int id, const char* wanted) {
    HWND list = List(caption, id);
    if (!list) return 1;
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    int top = (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    int height = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    for (int i = 0; i < count; ++i) {
        if (ItemText(list, i) != wanted) continue;
        RECT client;
        GetClientRect(list, &client);
        POINT pt = {client.left + 10, client.top + (i - top) * height + height / 2};
        if (pt.y < client.top || pt.y >= client.bottom) return 1;  // scrolled out of view
        ClientToScreen(list, &pt);
        printf("%ld %ld\n", pt.x, pt.y);
        return 0;
    }
    return 1;
}

int Items(const char* caption, int id) {
    HWND list = List(caption, id);
    if (!list) return 1;
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) printf("%s\n", ItemText(list, i).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], "clip") == 0) return Clip();
    if (argc >= 3 && strcmp(argv[1], "rect") == 0) return Rect(atoi(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "enabled") == 0) return Enabled(atoi(argv[2]));
    if (argc >= 5 && strcmp(argv[1], "item") == 0) return Item(argv[2], atoi(argv[3]), argv[4]);
    if (argc >= 4 && strcmp(argv[1], "items") == 0) return Items(argv[2], atoi(argv[3]));
    fprintf(stderr, "usage: gridctl clip | rect <id> | item <caption> <id> <text> | items ...\n");
    return 2;
}
