// The browser's window list: finding and activating frames and the windows they own.
#pragma once
#include <windows.h>

// Makes the window active, restoring it when iconic; 1 when it was restored.
int WinList_ActivateWindow(HWND window);  // WinList_Activate's own
// Activates the first enabled window owned by `window` (searching through disabled owned
// windows); 1 when one was activated.
int WinList_ActivateNextEnabled(HWND window);
