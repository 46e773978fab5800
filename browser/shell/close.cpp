// Closing browser windows: one (Plan_close) or all of them at exit (App_CloseAll).
#include <cstdio>
#include <vector>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/image/viewer.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolwin.h"

// Tears down browser windows one at a time or all together. Closing a window kills its thread,
// takes it off App.window_list, destroys its frame, releases what it holds and frees the context
// last. Exit repeats that until the list is empty, then closes the hotlist, history and viewer
// windows and ends with GHist_SaveAtExit. A hook replaces its function whole, and exit meets the
// per-window hook as well, since it closes windows through Plan_close.
static App_CloseAllHook s_closeAllHook;
static Plan_closeHook s_planCloseHook;

// The hook before it is returned so that a caller can chain to it or put it back; null restores
// the built-in behaviour.
App_CloseAllHook App_SetCloseAllHook(App_CloseAllHook hook) {
    App_CloseAllHook before = s_closeAllHook;
    s_closeAllHook = hook;
    return before;
}

Plan_closeHook App_SetPlanCloseHook(Plan_closeHook hook) {
    Plan_closeHook before = s_planCloseHook;
    s_planCloseHook = hook;
    return before;
}

void WinList_Unlink(WindowContext* window) {
    // link is the address of the pointer that leads to the window, so the head of the list needs
    // no special case. A window not on the list changes nothing.
    for (WindowContext** link = &App.window_list; *link; link = &(*link)->next) {
        if (*link == window) {
            *link = window->next;
            window->next = nullptr;
            return;
        }
    }
}

int Plan_close(WindowContext* window) {
    // A hook also gets the null window, and it has to unlink the window itself: App_CloseAll loops
    // until the list is empty.
    if (s_planCloseHook) return s_planCloseHook(window);
    if (!window) return 0;
    Thread_KillWindow(window);
    WinList_Unlink(window);
    // The frame's WM_DESTROY posts WM_QUIT once the list is empty, so it goes after the unlink.
    if (window->frame && IsWindow(window->frame)) DestroyWindow(window->frame);
    if (window->type == 1 || window->type == 4) {
        if (window->current) Doc_Hide(window->current, window);
        Request_Free(window->present_request);
        Request_Free(window->post_request);
        Request_Free(window->image_request);
        window->present_request = window->post_request = window->image_request = nullptr;
        Nav_HistoryFree(window);
        Win_FreeDocuments(window);
        Win_CloseCachedConnection(&window->kept);
    } else {
        // String 150 has a "%d", which the error formatter does not fill: finish it here.
        char text[256];
        snprintf(text, sizeof text, App_LoadString(IDS_NOT_IMPLEMENTED_FOR_TYPE), "Plan_close",
                 (int)window->type);
        App_ReportError(nullptr, ERR_TEXT, text, nullptr);
    }
    Mem_Free(window);
    return 0;
}

static int AppCloseContext(WindowContext* window) { return Plan_close(window); }

int App_CloseAll() {
    if (s_closeAllHook) return s_closeAllHook();
    HWND frame = App.last_active_frame;
    if (!frame || !IsWindow(frame)) frame = App.window_list ? App.window_list->frame : nullptr;
    // The size is saved before the loop, as the loop destroys the frames.
    if (frame && IsWindow(frame)) Prefs_SaveWindowSize(frame);
    while (App.window_list) Plan_close(App.window_list);
    if (HWND hotlist = Hotlist_GetWindow()) SendMessageA(hotlist, WM_CLOSE, 0, 0);
    if (HWND history = History_GetWindow()) SendMessageA(history, WM_CLOSE, 0, 0);
    // Closing a viewer changes the viewer table, so the windows are listed first.
    std::vector<HWND> viewers;
    for (HWND v = Viewer_EnumWindows(1); v && viewers.size() < 4096; v = Viewer_EnumWindows(0))
        viewers.push_back(v);
    // Closing one viewer may take another with it, so each handle is tested again.
    for (HWND v : viewers)
        if (IsWindow(v)) SendMessageA(v, WM_CLOSE, 0, 0);
    GHist_SaveAtExit();
    return 0;
}

void Close_AddServices(ShellServices* services) { services->App_CloseContext = AppCloseContext; }
