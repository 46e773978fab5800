// The watch list: windows that show items register here and are told of every change by a
// WM_COMMAND HOTCMD_WATCH (event in HIWORD(wParam), the subject HotItem* in lParam).
#pragma once
#include <windows.h>

struct HotItem;

enum HotEvent { HOT_REMOVED = 1, HOT_CHANGED = 2, HOT_CHILD_ADDED = 4 };

// The watcher is whatever window the variable names when a notification goes out; nothing is
// sent while it holds null.
void HotWatch_Add(HWND* watcher, HotItem* item, unsigned mask);
void HotWatch_Remove(HWND window, const HotItem* item);
void HotWatch_RemoveWindow(HWND window);
void HotWatch_Notify(HotItem* item, int event, HotItem* other);
// Drops every record of a deleted item, so a new item at its address is not told of old watches.
void HotWatch_Forget(const HotItem* item);
void HotWatch_Clear();
int HotWatch_Count();  // live records

// How notifications are delivered; the DLL sends WM_COMMAND, tests record.
using HotWatchSender = void (*)(HWND watcher, WPARAM wParam, LPARAM lParam);
void HotWatch_SetSender(HotWatchSender sender);
