// The Preferences dialog.
#pragma once
#include <windows.h>

// Opens the dialog over every window (all others disabled while it is open), or brings the
// open one forward; nothing while another modal operation holds the modal lock.
void Prefs_OpenDialog(HWND owner);
INT_PTR CALLBACK Prefs_DlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The open dialog, or null.
HWND Prefs_DialogWindow();
