// The History and Hotlist tool windows.
#pragma once
#include <windows.h>

// Refreshes the History tool window's list when that window is open.
void HistWin_RefreshIfOpen();
// 1 when the Hotlist tool window is open.
int HotWin_IsOpen();
// Refills the Hotlist tool window's list from the root folder, keeping the selection.
void HotWin_Refresh();
// The tool windows' handles, or null when closed (exit, window list).
HWND Hotlist_GetWindow();
HWND History_GetWindow();
// Enables or disables each open tool window (while every window is disabled).
void HistWin_EnableBoth(int enable);
