// The browser's window list: the Window menu's entries, switching, activation, cycling, tiling
// and cascading over the browser frames and the image viewers.
#pragma once
#include <windows.h>

struct WindowContext;

// Makes the window active, restoring it when iconic; 1 when it was restored.
int WinList_ActivateWindow(HWND window);  // WinList_Activate's own
// Activates the first enabled window owned by `window` (searching through disabled owned
// windows, then those owned by the Hotlist and the History tool windows); 1 when one was
// activated.
int WinList_ActivateNextEnabled(HWND window);

// Fills the Window popup of `current`'s menu bar (current and menu), the hidden window's popup
// (no window, the popup) or the Select Window list (the list box: every window, unnumbered).
void WinList_BuildMenu(HWND current, HMENU menu, HWND list);
// Brings the window of an entry to the top: from a frame's menu (mode -1, `window` the frame),
// from the hidden window's popup (mode == id), or from the Select Window list (mode: the list
// position, `window` the dialog's owner frame).
void WinList_SwitchTo(int id, int mode, HWND window);
// The context of the topmost browser frame in the Z order, or null.
WindowContext* WinList_TopFrameContext();
// The window after `window`: the next frame, then the viewers, wrapping to the first frame.
HWND WinList_Next(HWND window);
// True for a browser frame or an image viewer.
bool WinList_IsAppWindow(HWND window);
void WinList_Tile();
void WinList_Cascade();

// The Window popup of a frame's menu bar: the popup whose first item is Tile, or null.
HMENU Frame_FindWindowMenu(HMENU menu_bar);
