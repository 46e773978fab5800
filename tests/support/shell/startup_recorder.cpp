// Stand-ins for the tool windows, the image viewers and the hotlist DLL's entry points.
#include "support/shell/pending_startup.h"

#include "bookmark/bookmark.h"
#include "browser/shell/toolwin.h"
#include "support/tables.h"

namespace pendingstartup {
HWND hotlist_window;
HWND history_window;
std::vector<HWND> viewers;
int viewers_destroyed;
std::vector<HWND> hotactivate;
std::vector<HotAdd> hotadd;
void Reset() {
    hotlist_window = history_window = nullptr;
    viewers.clear();
    viewers_destroyed = 0;
    hotactivate.clear();
    hotadd.clear();
    palettes_rebuilt = 0;
}
}  // namespace pendingstartup

static HWND HotlistWindow() { return pendingstartup::hotlist_window; }
static HWND HistoryWindow() { return pendingstartup::history_window; }

static HWND EnumViewers(int restart) {
    static size_t next;
    if (restart) next = 0;
    // Windows destroyed since are skipped, as the real table drops them.
    while (next < pendingstartup::viewers.size()) {
        HWND h = pendingstartup::viewers[next++];
        if (IsWindow(h)) return h;
    }
    return nullptr;
}
static void DestroyViewers() { ++pendingstartup::viewers_destroyed; }

extern "C" int WINAPI HOTACTIVATE(HWND owner, int, LPSTR, LPSTR) {
    pendingstartup::hotactivate.push_back(owner);
    return 1;
}
extern "C" int WINAPI HOTADDCURRENT(HWND owner, int show, LPSTR title, LPSTR url) {
    pendingstartup::hotadd.push_back({owner, show, title, url});
    return 1;
}

namespace pendingstartup {
int palettes_rebuilt;
}
static void RebuildPalettes() { ++pendingstartup::palettes_rebuilt; }

static const bool s_recorded = [] {
    static ToolWinServices tool_windows = {};
    tool_windows.Hotlist_GetWindow = HotlistWindow;
    tool_windows.History_GetWindow = HistoryWindow;
    ToolWin_SetServices(&tool_windows);
    tables::Viewer().Viewer_EnumWindows = EnumViewers;
    tables::Viewer().Viewer_DestroyAll = DestroyViewers;
    tables::Image().Image_RebuildPalettes = RebuildPalettes;
    tables::Apply();
    return true;
}();
