// The function that bookmark.dll calls to have a URL loaded.
#include "bookmark/bookmark.h"
#include "browser/core/nav.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/toolwin.h"
#include "browser/shell/winlist.h"

static WindowContext* Export_ContextOfFrame(HWND frame) {
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->frame && w->frame == frame) return w;
    return nullptr;
}

extern "C" int WINAPI GOTO_SELECTED_HOTLIST_FROMDLL(LPSTR url) {
    WindowContext* window = nullptr;
    if (App.last_active_frame && IsWindow(App.last_active_frame))
        window = Export_ContextOfFrame(App.last_active_frame);
    if (!window) {
        // The frames below the Hotlist tool window, from the top down.
        HWND hotlist = Hotlist_GetWindow();
        for (HWND h = hotlist ? GetWindow(hotlist, GW_HWNDNEXT) : nullptr; h && !window;
             h = GetWindow(h, GW_HWNDNEXT))
            window = Export_ContextOfFrame(h);
    }
    if (!window || !url) return 0;
    WinList_Activate(window->frame);
    return Nav_LoadURL(window, url, 1, 0, 0, 0, nullptr, nullptr);
}
