// The History and Hotlist tool windows.
#pragma once

// Refreshes the History tool window's list when that window is open.
void HistWin_RefreshIfOpen();
