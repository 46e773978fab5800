// The hotlist DLL's entry points and the browser function it calls back. Both sides bind them
// by name at load time (import libraries built from .def files); texts are zero-terminated.
#pragma once
#include <windows.h>

extern "C" {
// Opens or re-activates the hotlist window: 1 when it was created, 0 when it existed (it is
// then restored and focused) or could not be made.
int WINAPI HOTACTIVATE(HWND owner, int show, LPSTR root_title, LPSTR root_text);
// Opens the hotlist window with its add-URL dialog filled in. Always 1.
int WINAPI HOTADDCURRENT(HWND owner, int show, LPSTR title, LPSTR url);

// Exported by navora.exe (ordinal 1): loads the URL into the last active browser window, else
// into the topmost frame below the Hotlist tool window; 0 and nothing done with neither.
int WINAPI GOTO_SELECTED_HOTLIST_FROMDLL(LPSTR url);
}
