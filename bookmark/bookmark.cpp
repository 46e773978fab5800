// The hotlist DLL. Its window, dialogs and files are later work: for now the entry points
// only answer, so that the browser, which binds them at load time, starts.
#include "bookmark/bookmark.h"

// The browser's export, through which the window hands a chosen URL over; bound at load time.
__attribute__((used)) static int(WINAPI* const s_gotoSelected)(LPSTR) =
    GOTO_SELECTED_HOTLIST_FROMDLL;

extern "C" int WINAPI HOTACTIVATE(HWND, int, LPSTR, LPSTR) { return 0; }

extern "C" int WINAPI HOTADDCURRENT(HWND, int, LPSTR, LPSTR) { return 1; }
