// Reads and drives the running manager for the GUI scenarios (tests/gui/manager_gui.py):
//   mgrctl state                 the frame, the pages shown, the tooltip and the controls of the
//                                sub-page shown, one "key words..." line each (see State):
//                                control <id> <class> <enabled> <visible> <checked> <screen
//                                rectangle> <text, or a combo's selection "index:text">
//   mgrctl command <id>          posts the command to the main window
//   mgrctl tab main|sub <index>  the screen point in the middle of a tab of a strip
//   mgrctl button <index>        the screen point in the middle of a toolbar button
//   mgrctl popup                 the screen rectangle of the popup menu shown
//   mgrctl minimize              makes the main window an icon
//   mgrctl hold <file> <seconds> holds the file open without sharing, then lets it go
//   mgrctl box                   the text of the manager's message box ("-" for none) and its
//                                rectangle
//   mgrctl answer <id>           presses the message box's button (IDOK 1, IDCANCEL 2, ...)
//   mgrctl dialog <caption>      the controls of a top-level dialog with that caption (a list
//                                box's text: its items, "|" between them)
//   mgrctl press <caption> <id>  presses a button of a top-level dialog with that caption
//   mgrctl move <caption> <x> <y> moves a top-level dialog with that caption
//   mgrctl splash                the screen rectangle of the splash window ("-" for none)
// Exit code 0, or 1 when there is no manager window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "agents/manager/resource.h"
#include "platform/tabpro/tabdraw.h"

namespace {
const char kMainClass[] = "TARVIK_ZEL_MGR";

std::string Text(HWND h) {
    char text[1024] = "";
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

std::string ClassOf(HWND h) {
    char name[128] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

// Line breaks and tabs as words do not split the line.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = '|';
    return s;
}

HWND Descendant(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id) return child;
        if (HWND found = Descendant(child, id)) return found;
    }
    return nullptr;
}

// The visible page dialog of a strip.
HWND ShownPage(HWND strip) {
    for (HWND child = strip ? GetWindow(strip, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && ClassOf(child) == "#32770") return child;
    return nullptr;
}

void Rect(const char* key, HWND h) {
    RECT r = {};
    GetWindowRect(h, &r);
    printf("%s %ld %ld %ld %ld\n", key, r.left, r.top, r.right, r.bottom);
}

void Controls(HWND page) {
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        std::string cls = ClassOf(c);
        std::string text = Text(c);
        if (cls == "ComboBox") {
            int sel = (int)SendMessageA(c, CB_GETCURSEL, 0, 0);
            char item[256] = "";
            if (sel >= 0 && (GetWindowLongA(c, GWL_STYLE) & CBS_HASSTRINGS))
                SendMessageA(c, CB_GETLBTEXT, sel, (LPARAM)item);
            text = sel >= 0 ? std::to_string(sel) + ":" + item : "-1:";
        } else if (cls == "ListBox") {
            int count = (int)SendMessageA(c, LB_GETCOUNT, 0, 0);
            // Asked in Unicode: Wine hands another process's items to LB_GETTEXT's ANSI form
            // unconverted.
            for (int i = 0; i < count; ++i) {
                wchar_t item[256] = L"";
                char narrow[512] = "";
                if (SendMessageW(c, LB_GETTEXTLEN, i, 0) < 256)
                    SendMessageW(c, LB_GETTEXT, i, (LPARAM)item);
                WideCharToMultiByte(CP_ACP, 0, item, -1, narrow, sizeof narrow, nullptr, nullptr);
                text += (i ? "|" : "") + std::string(narrow);
            }
        }
        int checked = cls == "Button" ? (int)SendMessageA(c, BM_GETCHECK, 0, 0) : 0;
        RECT r = {};
        GetWindowRect(c, &r);
        printf("control %d %s %d %d %d %ld %ld %ld %ld %s\n", id, cls.c_str(),
               IsWindowEnabled(c) ? 1 : 0, IsWindowVisible(c) ? 1 : 0, checked, r.left, r.top,
               r.right, r.bottom, OneLine(text).c_str());
    }
}

int State(HWND frame) {
    printf("frame %d %d %s\n", IsWindowVisible(frame) ? 1 : 0, IsIconic(frame) ? 1 : 0,
           OneLine(Text(frame)).c_str());
    Rect("framerect", frame);
    printf("status %s\n", OneLine(Text(GetDlgItem(frame, 0xE801))).c_str());
    HWND main = Descendant(frame, IDC_MAIN_TAB);
    HWND page = ShownPage(main);
    printf("page %s\n", page ? Text(page).c_str() : "-");
    HWND sub = Descendant(frame, IDC_PREFERENCES_TAB);
    HWND subpage = sub && IsWindowVisible(sub) ? ShownPage(sub) : nullptr;
    printf("subpage %s\n", subpage ? Text(subpage).c_str() : "-");
    if (main) Rect("mainrect", main);
    if (page) Rect("pagerect", page);
    HWND bubble = FindWindowA("AgentToolTip", nullptr);
    printf("tooltip %d %s\n", bubble && IsWindowVisible(bubble) ? 1 : 0,
           bubble ? OneLine(Text(bubble)).c_str() : "");
    if (bubble) Rect("tooltiprect", bubble);
    if (subpage) Controls(subpage);
    return 0;
}

// The strip's layout, as the manager's strips set theirs up, measured alike.
int TabPoint(HWND frame, bool mainStrip, int index) {
    HWND strip = Descendant(frame, mainStrip ? IDC_MAIN_TAB : IDC_PREFERENCES_TAB);
    if (!strip) return 1;
    static const char* const mainCaptions[] = {"Log", "Agents", "Access", "Preferences"};
    static const char* const subCaptions[] = {"Global", "Log", "Agents", "Access"};
    static const char* const mainPages[] = {"Log", "Agents", "Access", "Preferences"};
    static const char* const subPages[] = {"Global Preferences", "Log Preferences",
                                           "Agents Preferences", "Access Preferences"};
    TabModel m;
    m.SetCount(4);
    m.SetTabsPerRow(4);
    m.SetAlignTextV(mainStrip ? 1 : 0);
    m.SetAlignPicture(mainStrip ? TAB_PICTURE_ABOVE : TAB_PICTURE_BEFORE);
    if (!mainStrip) {
        m.SetOrientation(1);
        m.flip_text = true;
        m.rotate_text = true;
        m.SetTabHeight(120);
        m.SetAlignTextH(0);
    }
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    std::string shown = Text(ShownPage(strip));
    for (int i = 0; i < 4; ++i) {
        m.Address(i);
        m.SetCaption(mainStrip ? mainCaptions[i] : subCaptions[i]);
        m.SetPicture(picture);
        if (shown == (mainStrip ? mainPages[i] : subPages[i])) m.SetActive(i);
    }
    LOGFONTA lf = {};
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lstrcpyA(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    HFONT measured = m.Turn() == TAB_TURN_NONE ? font : TabDraw_TurnedFont(screen, font, m.Turn());
    TabMetrics metrics = TabDraw_Measure(screen, m, measured);
    RECT rc;
    GetClientRect(strip, &rc);
    TabBox box = m.TabRect(index, metrics, rc.right, rc.bottom);
    POINT pt = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ClientToScreen(strip, &pt);
    printf("%ld %ld\n", pt.x, pt.y);
    if (measured != font) DeleteObject(measured);
    DeleteObject(font);
    DeleteObject(picture);
    ReleaseDC(nullptr, screen);
    return 0;
}

// The manager's toolbar: 24 x 22 buttons and 8-pixel separators from 4, 3.
int ButtonPoint(HWND frame, int index) {
    static const bool separator[] = {false, true, false, true, false, false,
                                     false, true, true,  true, false, false};
    HWND bar = GetDlgItem(frame, 0xE800);
    if (!bar || index < 0 || index >= 12) return 1;
    int x = 4;
    for (int i = 0; i < index; ++i) x += separator[i] ? 8 : 24;
    POINT pt = {x + 12, 3 + 11};
    ClientToScreen(bar, &pt);
    printf("%ld %ld\n", pt.x, pt.y);
    return 0;
}

int Popup() {
    HWND popup = nullptr;
    while ((popup = FindWindowExA(nullptr, popup, "#32768", nullptr)) != nullptr) {
        if (!IsWindowVisible(popup)) continue;
        Rect("popuprect", popup);
        return 0;
    }
    return 1;
}

// Message boxes carry the program's name as caption.
HWND MessageBoxWindow() {
    HWND box = nullptr;
    while ((box = FindWindowExA(nullptr, box, "#32770", "Wispen Manager")) != nullptr)
        if (IsWindowVisible(box)) return box;
    return nullptr;
}

int Box() {
    HWND box = MessageBoxWindow();
    printf("%s\n", box ? OneLine(Text(GetDlgItem(box, 0xFFFF))).c_str() : "-");
    if (box) Rect("boxrect", box);
    return 0;
}

int Answer(int id) {
    HWND box = MessageBoxWindow();
    if (!box) return 1;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(box, id));
    return 0;
}

int Dialog(const char* caption) {
    HWND dlg = FindWindowA("#32770", caption);
    if (!dlg) return 1;
    Rect("dialogrect", dlg);
    Controls(dlg);
    return 0;
}

int Press(const char* caption, int id) {
    HWND dlg = FindWindowA("#32770", caption);
    if (!dlg) return 1;
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
    return 0;
}

int Move(const char* caption, int x, int y) {
    HWND dlg = FindWindowA("#32770", caption);
    if (!dlg) return 1;
    return SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0
                                                                                              : 3;
}

// The splash window: a captionless top-level dialog that holds the splash bitmap's button.
int Splash() {
    HWND dlg = nullptr;
    while ((dlg = FindWindowExA(nullptr, dlg, "#32770", nullptr)) != nullptr) {
        if (IsWindowVisible(dlg) && Text(dlg).empty() && GetDlgItem(dlg, IDC_SPLASH_BITMAP)) {
            Rect("splashrect", dlg);
            return 0;
        }
    }
    printf("-\n");
    return 0;
}

int Hold(const char* file, int seconds) {
    HANDLE h = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 3;
    printf("held\n");
    fflush(stdout);
    Sleep((DWORD)seconds * 1000);
    CloseHandle(h);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "hold") == 0) return Hold(argv[2], atoi(argv[3]));
    if (argc >= 2 && strcmp(argv[1], "box") == 0) return Box();
    if (argc >= 3 && strcmp(argv[1], "answer") == 0) return Answer(atoi(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "dialog") == 0) return Dialog(argv[2]);
    if (argc >= 4 && strcmp(argv[1], "press") == 0) return Press(argv[2], atoi(argv[3]));
    if (argc >= 2 && strcmp(argv[1], "splash") == 0) return Splash();
    if (argc >= 5 && strcmp(argv[1], "move") == 0)
        return Move(argv[2], atoi(argv[3]), atoi(argv[4]));
    HWND frame = FindWindowA(kMainClass, nullptr);
    if (!frame || argc < 2) return 1;
    std::string what = argv[1];
    if (what == "state") return State(frame);
    if (what == "command" && argc >= 3) {
        PostMessageA(frame, WM_COMMAND, (WPARAM)atoi(argv[2]), 0);
        return 0;
    }
    if (what == "tab" && argc >= 4)
        return TabPoint(frame, strcmp(argv[2], "main") == 0, atoi(argv[3]));
    if (what == "button" && argc >= 3) return ButtonPoint(frame, atoi(argv[2]));
    if (what == "popup") return Popup();
    if (what == "minimize") return ShowWindowAsync(frame, SW_MINIMIZE) ? 0 : 3;
    return 2;
}
