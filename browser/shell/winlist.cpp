// The window list over the browser frames (App.window_list, newest first) and the image viewers.
#include "browser/shell/winlist.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/image/viewer.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/toolwin.h"

int WinList_ActivateWindow(HWND window) {
    if (!window || !IsWindow(window)) return 0;
    SetActiveWindow(window);
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
        return 1;
    }
    return 0;
}

// The first enabled window owned by `owner`, from the top of the Z order; disabled owned windows
// are searched in turn (depth bounded, ownership cannot cycle but a broken chain must not hang).
static HWND WinList_FindEnabledOwned(HWND owner, int depth) {
    if (!owner || depth > 16) return nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindow(w, GW_OWNER) != owner) continue;
        if (IsWindowEnabled(w)) return w;
        if (HWND inner = WinList_FindEnabledOwned(w, depth + 1)) return inner;
    }
    return nullptr;
}

int WinList_ActivateNextEnabled(HWND window) {
    HWND found = WinList_FindEnabledOwned(window, 0);
    if (!found) found = WinList_FindEnabledOwned(Hotlist_GetWindow(), 0);
    if (!found) found = WinList_FindEnabledOwned(History_GetWindow(), 0);
    if (!found) return 0;
    SetActiveWindow(found);
    return 1;
}

// ---- Recognising the windows.

static bool IsFrameClass(HWND window) {
    // Window classes belong to their process on Win32: a frame of another running copy, or of
    // another program that registers the same name, is none of this window list's.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return false;
    char cls[80], want[80];
    if (!GetClassNameA(window, cls, sizeof cls)) return false;
    snprintf(want, sizeof want, "%s_Frame", App.short_name ? App.short_name : "");
    return _stricmp(cls, want) == 0;
}

static bool IsViewer(HWND window) {
    if (!window) return false;
    for (HWND v = Viewer_EnumWindows(1); v; v = Viewer_EnumWindows(0))
        if (v == window) return true;
    return false;
}

bool WinList_IsAppWindow(HWND window) {
    if (!window || !IsWindow(window) || window == App.hidden_window) return false;
    return IsFrameClass(window) || IsViewer(window);
}

static WindowContext* ContextOf(HWND frame) {
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->frame == frame) return w;
    return nullptr;
}

// Every switchable window in entry order: the frames of the window list, then the viewers.
static std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->frame) all.push_back(w->frame);
    for (HWND v = Viewer_EnumWindows(1); v; v = Viewer_EnumWindows(0)) all.push_back(v);
    return all;
}

// The entries after the own one: every window other than `current`, in entry order.
static std::vector<HWND> OtherWindows(HWND current) {
    std::vector<HWND> others;
    for (HWND w : AllWindows())
        if (w != current) others.push_back(w);
    return others;
}

static void CaptionOf(HWND window, char* out, size_t size) {
    out[0] = 0;
    if (WindowContext* w = ContextOf(window)) {
        const char* text = Win_CaptionText(w);
        snprintf(out, size, "%s", text ? text : "");
    } else {
        GetWindowTextA(window, out, (int)size);
    }
}

// ---- The Window menu.

HMENU Frame_FindWindowMenu(HMENU menu_bar) {
    if (!menu_bar) return nullptr;
    int count = GetMenuItemCount(menu_bar);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(menu_bar, i);
        if (popup && GetMenuItemID(popup, 0) == CMD_TILE) return popup;
    }
    return nullptr;
}

static void ClearEntries(HMENU popup) {
    for (int id = CMD_WINDOW_FIRST; id <= CMD_WINDOW_LAST; ++id)
        DeleteMenu(popup, id, MF_BYCOMMAND);
    DeleteMenu(popup, CMD_SELECT_WINDOW, MF_BYCOMMAND);
}

static void AppendEntry(HMENU popup, int number, HWND window, UINT flags) {
    char caption[1100], text[1120];
    CaptionOf(window, caption, sizeof caption);
    snprintf(text, sizeof text, "&%d %s", number, caption);
    AppendMenuA(popup, MF_STRING | flags, (UINT_PTR)(CMD_SELECT_WINDOW + number), text);
}

void WinList_BuildMenu(HWND current, HMENU menu, HWND list) {
    if (list) {
        // The own window first, as in the menu, so that position 0 is the dialog's frame.
        char caption[1100];
        std::vector<HWND> order = OtherWindows(current);
        if (current && IsWindow(current)) order.insert(order.begin(), current);
        for (HWND w : order) {
            CaptionOf(w, caption, sizeof caption);
            SendMessageA(list, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)caption);
        }
        return;
    }
    HMENU popup = current ? Frame_FindWindowMenu(menu) : menu;
    if (!popup) return;
    ClearEntries(popup);
    int number = 0;
    if (current) AppendEntry(popup, ++number, current, MF_CHECKED);
    for (HWND w : OtherWindows(current)) {
        if (CMD_SELECT_WINDOW + number + 1 > CMD_WINDOW_LAST) {
            AppendMenuA(popup, MF_STRING, CMD_SELECT_WINDOW, "&More Windows...");
            return;
        }
        AppendEntry(popup, ++number, w, 0);
    }
}

static void BringForward(HWND window) {
    if (!window || !IsWindow(window)) return;
    BringWindowToTop(window);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
}

void WinList_SwitchTo(int id, int mode, HWND window) {
    if (mode == -1) {
        // A frame's menu: entry 1 is the frame itself.
        if (id <= CMD_WINDOW_FIRST || id > CMD_WINDOW_LAST) return;
        std::vector<HWND> others = OtherWindows(window);
        size_t index = (size_t)(id - CMD_WINDOW_FIRST - 1);
        if (index < others.size()) BringForward(others[index]);
    } else if (mode == id) {
        // The hidden window's popup: no own entry.
        std::vector<HWND> all = AllWindows();
        if (id == CMD_WINDOW_FIRST) {
            if (App.window_list) WinList_Activate(App.window_list->frame);
            return;
        }
        size_t index = (size_t)(id - CMD_WINDOW_FIRST);
        if (id > CMD_WINDOW_FIRST && index < all.size()) BringForward(all[index]);
    } else {
        // The Select Window list: the dialog's own frame at position 0, then the others.
        if (mode <= 0) return;
        std::vector<HWND> others = OtherWindows(window);
        if ((size_t)mode - 1 < others.size()) BringForward(others[(size_t)mode - 1]);
    }
}

WindowContext* WinList_TopFrameContext() {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        if (WindowContext* w = ContextOf(h)) return w;
    return nullptr;
}

HWND WinList_Next(HWND window) {
    std::vector<HWND> all = AllWindows();
    if (all.empty()) return nullptr;
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] == window) return all[i + 1];
    return all.front();
}

// ---- Tile and cascade.

// The non-iconic frames and viewers, lowest in the Z order first.
static std::vector<HWND> ArrangedWindows() {
    std::vector<HWND> found;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        if (WinList_IsAppWindow(h) && !IsIconic(h)) found.insert(found.begin(), h);
    return found;
}

static int AtLeast(int value, int least) { return value < least ? least : value; }

void WinList_Cascade() {
    int m = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE);
    int l = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
    // A screen smaller than seven steps still gets windows of the smallest usable size.
    int width = AtLeast(GetSystemMetrics(SM_CXFULLSCREEN) - 7 * m, GetSystemMetrics(SM_CXMIN));
    int height =
        AtLeast(GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYICONSPACING) - 7 * l,
                GetSystemMetrics(SM_CYMIN));
    int i = 0;
    for (HWND w : ArrangedWindows()) {
        SetWindowPos(w, nullptr, m * i, l * i, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        i = (i + 1) % 8;
    }
}

void WinList_Tile() {
    std::vector<HWND> windows = ArrangedWindows();
    int n = (int)windows.size();
    if (n == 0) return;
    int H = AtLeast(GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYICONSPACING), 1);
    int W = AtLeast(GetSystemMetrics(SM_CXFULLSCREEN), 1);
    int R = AtLeast(H / AtLeast(GetSystemMetrics(SM_CYMIN), 1), 1);
    int columns = 3, rows[3];
    if (n == 1) {
        columns = 1;
        rows[0] = 1;
    } else if (n == 2) {
        columns = 2;
        rows[0] = rows[1] = 1;
    } else if (n < 3 * R) {
        rows[0] = rows[1] = n / 3;
        rows[2] = n - 2 * (n / 3);
    } else {
        rows[0] = rows[1] = rows[2] = R;
    }
    int place = 0, slots = 0;
    for (int j = 0; j < columns; ++j) slots += rows[j];
    for (int k = 0; k < n; ++k, ++place) {
        // Beyond 3R windows start again at the first place, on top of the others.
        int p = place % slots, column = 0;
        while (p >= rows[column]) p -= rows[column++];
        int cell = H / rows[column];
        SetWindowPos(windows[(size_t)k], nullptr, W / columns * column, p * cell, W / columns, cell,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
