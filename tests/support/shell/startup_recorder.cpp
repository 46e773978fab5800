// Recorders in place of the tool windows, the image viewers, the palette rebuild and the hotlist
// DLL's entry points, for the shell's tests of start-up and exit.
#include "support/shell/startup_recorder.h"

#include "bookmark/bookmark.h"
#include "browser/shell/toolwin.h"
#include "support/tables.h"

namespace startuprecorder {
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
}  // namespace startuprecorder

static HWND HotlistWindow() { return startuprecorder::hotlist_window; }
static HWND HistoryWindow() { return startuprecorder::history_window; }

static HWND EnumViewers(int restart) {
    static size_t next;
    if (restart) next = 0;
    // Windows destroyed since are skipped, as the real table drops them.
    while (next < startuprecorder::viewers.size()) {
        HWND h = startuprecorder::viewers[next++];
        if (IsWindow(h)) return h;
    }
    return nullptr;
}
static void DestroyViewers() { ++startuprecorder::viewers_destroyed; }

extern "C" int WINAPI HOTACTIVATE(HWND owner, int, LPSTR, LPSTR) {
    startuprecorder::hotactivate.push_back(owner);
    return 1;
}
extern "C" int WINAPI HOTADDCURRENT(HWND owner, int show, LPSTR title, LPSTR url) {
    startuprecorder::hotadd.push_back({owner, show, title, url});
    return 1;
}

namespace startuprecorder {
int palettes_rebuilt;
}
static void RebuildPalettes() { ++startuprecorder::palettes_rebuilt; }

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
