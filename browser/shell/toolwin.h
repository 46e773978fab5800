// The History and Hotlist tool windows.
#pragma once

// Refreshes the History tool window's list when that window is open.
void HistWin_RefreshIfOpen();
// 1 when the Hotlist tool window is open.
int HotWin_IsOpen();
// Refills the Hotlist tool window's list from the root folder, keeping the selection.
void HotWin_Refresh();
