// Stand-ins for the tool windows, the image viewers and the hotlist DLL's entry points.
#include "support/pending_startup.h"

#include "bookmark/bookmark.h"
#include "browser/image/draw.h"
#include "browser/image/viewer.h"
#include "browser/shell/toolwin.h"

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

// The window is whatever the test stored, and null after Reset.
HWND Hotlist_GetWindow() { return pendingstartup::hotlist_window; }
HWND History_GetWindow() { return pendingstartup::history_window; }
void HistWin_EnableBoth(int) {}

// The position is kept between calls: a nonzero restart goes back to the first viewer, zero
// carries on. Reset does not rewind it, so a new walk must begin with a restart.
HWND Viewer_EnumWindows(int restart) {
    static size_t next;
    if (restart) next = 0;
    // Windows destroyed since are skipped, as the real table drops them.
    while (next < pendingstartup::viewers.size()) {
        HWND h = pendingstartup::viewers[next++];
        // With three viewers of which the second is destroyed, the calls give the first, the third
        // and then null.
        if (IsWindow(h)) return h;
    }
    return nullptr;
}
// Only counts the call; the windows in viewers stay open, and a test that made them must destroy
// them.
void Viewer_DestroyAll() { ++pendingstartup::viewers_destroyed; }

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
void Image_RebuildPalettes() { ++pendingstartup::palettes_rebuilt; }
