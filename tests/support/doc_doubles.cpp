#include "support/doc_doubles.h"

#include "browser/core/conv.h"
#include "browser/shell/toolwin.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/list.h"
#include "browser/html/forms.h"
#include "browser/html/map.h"
#include "browser/html/scroll.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/net/closers.h"
#include "support/fmt_doubles.h"

namespace docdoubles {
int history_refreshes;
int32_t scrolled_to;
int hotlist_refreshes;
std::vector<NavLoad> loads;
std::vector<std::pair<Document*, int>> shown;
int released_maps;
int freed_tables;
std::string title;
int reformats;
void Reset() {
    title.clear();
    reformats = 0;
    history_refreshes = 0;
    scrolled_to = -2;
    hotlist_refreshes = 0;
    loads.clear();
    shown.clear();
    released_maps = 0;
    freed_tables = 0;
}
}  // namespace docdoubles

void HistWin_RefreshIfOpen() { ++docdoubles::history_refreshes; }
int HotWin_IsOpen() { return 1; }
void HotWin_Refresh() { ++docdoubles::hotlist_refreshes; }
int Nav_LoadURL(WindowContext*, const char* url, int record, int is_post, int, int, char* post,
                const char*) {
    docdoubles::loads.push_back({url, record, is_post, post ? post : ""});
    if (post) Mem_Free(post);
    return 0;
}
void Form_ShowControls(Document* doc, int show) { docdoubles::shown.push_back({doc, show}); }
void Map_ReleaseIfIdle(ImageMap*) { ++docdoubles::released_maps; }
void Scroll_DocChanged(WindowContext*) {}
int Scroll_ToElement(WindowContext*, int32_t element) {
    docdoubles::scrolled_to = element;
    fmtdoubles::calls.push_back("Scroll_ToElement " + std::to_string(element));
    return fmtdoubles::scroll_result;
}
StyleSheet* Style_GetSheet() { return nullptr; }
void Table_FreeDocTables(Document*) { ++docdoubles::freed_tables; }
int Table_CopyDocTables(Document*, const Document*) { return 1; }
void Conv_RegisterDefaults(Request*) {}
void FTP_CloseConnection(CachedConnection*) {}
void News_CloseConnection(CachedConnection*) {}

#include "browser/html/layout.h"
#include "browser/shell/frame.h"
void Frame_SetTitle(WindowContext*, const char* text) { docdoubles::title = text; }
void Frame_RefreshCursor(WindowContext*) {}
void Layout_ForceReformat(WindowContext*) { ++docdoubles::reformats; }
