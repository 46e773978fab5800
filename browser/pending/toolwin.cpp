// The History and Hotlist tool windows are not built: they are never open.
#include "browser/shell/toolwin.h"

void HistWin_RefreshIfOpen() {}
int HotWin_IsOpen() { return 0; }
void HotWin_Refresh() {}
HWND Hotlist_GetWindow() { return nullptr; }
HWND History_GetWindow() { return nullptr; }
void HistWin_EnableBoth(int) {}
