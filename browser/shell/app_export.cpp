// The function that bookmark.dll calls to have a URL loaded.
#include "bookmark/bookmark.h"
#include "browser/core/nav.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/histwin.h"
#include "browser/shell/winlist.h"

extern "C" int WINAPI GOTO_SELECTED_HOTLIST_FROMDLL(LPSTR url) {
    WindowContext* window = HistWin_FindBrowserWindow();
    if (!window || !url) return 0;
    WinList_Activate(window->frame);
    return Nav_LoadURL(window, url, 1, 0, 0, 0, nullptr, nullptr);
}
