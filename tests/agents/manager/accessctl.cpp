// Reads the running manager's Access page for the GUI scenarios (tests/gui/manager_access_gui.py):
//   accessctl state    one line per control of the page shown in the main strip:
//                      control <id> <class> <enabled> <visible> <screen rectangle> <text>
//                      (a drop-down list's text is its selection), and "page <caption>" first
// Exit code 0, or 1 when there is no manager window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Text(HWND h) {
    char text[512] = "";
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, nullptr);
    for (char* c = text; *c; ++c)
        if (*c == '\n' || *c == '\r' || *c == '\t') *c = '|';
    return text;
}

std::string ClassOf(HWND h) {
    char name[128] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

HWND Descendant(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id) return child;
        if (HWND found = Descendant(child, id)) return found;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    HWND frame = FindWindowA("TARVIK_ZEL_MGR", nullptr);
    if (!frame || argc < 2 || std::string(argv[1]) != "state") return 1;
    HWND strip = Descendant(frame, 1000);
    HWND page = nullptr;
    for (HWND c = strip ? GetWindow(strip, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && ClassOf(c) == "#32770") page = c;
    printf("page %s\n", page ? Text(page).c_str() : "-");
    for (HWND c = page ? GetWindow(page, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::string cls = ClassOf(c), text = Text(c);  // a drop-down list's is its selection
        RECT r = {};
        GetWindowRect(c, &r);
        printf("control %d %s %d %d %ld %ld %ld %ld %s\n", GetDlgCtrlID(c), cls.c_str(),
               IsWindowEnabled(c) ? 1 : 0, IsWindowVisible(c) ? 1 : 0, r.left, r.top, r.right,
               r.bottom, text.c_str());
    }
    return 0;
}
