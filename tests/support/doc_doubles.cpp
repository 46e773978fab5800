// Recorders in place of the services that documents and the image cache call in other modules.
#include "support/doc_doubles.h"

#include "browser/core/conv.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/html/map.h"
#include "support/tables.h"

namespace docdoubles {
int history_refreshes;
int cursor_refreshes;
int hotlist_refreshes;
int released_maps;
std::string title;
void Reset() {
    title.clear();
    history_refreshes = 0;
    cursor_refreshes = 0;
    hotlist_refreshes = 0;
    released_maps = 0;
}
}  // namespace docdoubles

static void HistoryRefresh() { ++docdoubles::history_refreshes; }
// Answers that the window is open, so a caller that asks first goes on to the refresh, which is
// counted.
static int HotlistOpen() { return 1; }
static void HotlistRefresh() { ++docdoubles::hotlist_refreshes; }
static void ReleaseMap(ImageMap*) { ++docdoubles::released_maps; }
// As the frame does, kiosk mode keeps the caption.
static int RecordTitle(WindowContext*, const char* text) {
    // Returns before title is touched, so the last recorded caption stays. Otherwise a null text
    // is stored as an empty one.
    if (Prefs.kiosk) return 0;
    docdoubles::title = text ? text : "";
    return 1;
}
static void RecordCursorRefresh(WindowContext*) { ++docdoubles::cursor_refreshes; }

// Can be called again after a test has put its own procedures in these two entries.
void docdoubles::HookFrame() {
    tables::Shell().Frame_SetTitle = RecordTitle;
    tables::Shell().Frame_RefreshCursor = RecordCursorRefresh;
    tables::Apply();
}
// Runs during static initialization, so no test has to install the recorders. HookFrame comes last
// because its tables::Apply call must follow the entries set here.
static const bool s_recorded = [] {
    ShellServices& s = tables::Shell();
    s.HistWin_RefreshIfOpen = HistoryRefresh;
    s.HotWin_IsOpen = HotlistOpen;
    s.HotWin_Refresh = HotlistRefresh;
    tables::Map().Map_ReleaseIfIdle = ReleaseMap;
    docdoubles::HookFrame();
    return true;
}();
