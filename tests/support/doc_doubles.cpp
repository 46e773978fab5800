#include "support/doc_doubles.h"

#include "browser/core/conv.h"
#include "browser/shell/toolwin.h"
#include "browser/core/mem.h"
#include "browser/core/list.h"
#include "browser/html/forms.h"
#include "browser/html/map.h"
#include "browser/html/table.h"
#include "browser/net/closers.h"

namespace docdoubles {
int history_refreshes;
int cursor_refreshes;
int hotlist_refreshes;
std::vector<std::pair<Document*, int>> shown;
int released_maps;
int freed_tables;
std::string title;
void Reset() {
    title.clear();
    history_refreshes = 0;
    cursor_refreshes = 0;
    hotlist_refreshes = 0;
    shown.clear();
    released_maps = 0;
    freed_tables = 0;
}
}  // namespace docdoubles

void HistWin_RefreshIfOpen() { ++docdoubles::history_refreshes; }
int HotWin_IsOpen() { return 1; }
void HotWin_Refresh() { ++docdoubles::hotlist_refreshes; }
void Form_ShowControls(Document* doc, int show) { docdoubles::shown.push_back({doc, show}); }
void Map_ReleaseIfIdle(ImageMap*) { ++docdoubles::released_maps; }
void Table_FreeDocTables(Document*) { ++docdoubles::freed_tables; }
int Table_CopyDocTables(Document*, const Document*) { return 1; }
void FTP_CloseConnection(CachedConnection*) {}
void News_CloseConnection(CachedConnection*) {}

#include "browser/shell/frame.h"
void Frame_SetTitle(WindowContext*, const char* text) { docdoubles::title = text; }
void Frame_RefreshCursor(WindowContext*) { ++docdoubles::cursor_refreshes; }
