#include "support/doc_doubles.h"

#include "browser/core/conv.h"
#include "browser/shell/toolwin.h"
#include "browser/core/mem.h"
#include "browser/core/list.h"
#include "browser/html/map.h"
#include "browser/net/closers.h"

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

void HistWin_RefreshIfOpen() { ++docdoubles::history_refreshes; }
int HotWin_IsOpen() { return 1; }
void HotWin_Refresh() { ++docdoubles::hotlist_refreshes; }
void Map_ReleaseIfIdle(ImageMap*) { ++docdoubles::released_maps; }
void FTP_CloseConnection(CachedConnection*) {}
void News_CloseConnection(CachedConnection*) {}

#include "browser/shell/frame.h"
static void RecordTitle(WindowContext*, const char* text) { docdoubles::title = text ? text : ""; }
static void RecordCursorRefresh(WindowContext*) { ++docdoubles::cursor_refreshes; }
static const Frame_Hooks s_frameHooks = {RecordTitle, RecordCursorRefresh};
void docdoubles::HookFrame() { Frame_SetHooks(&s_frameHooks); }
static const bool s_frameHooked = (docdoubles::HookFrame(), true);
