// The History and Hotlist tool windows: one dialog, one procedure, two kinds.
#pragma once
#include <windows.h>

#include "browser/shell/shell_services.h"

struct WindowContext;

enum { HISTWIN_HOTLIST = 0, HISTWIN_HISTORY = 1 };

// Opens the tool window of the kind, or brings the open one forward.
void HistWin_Show(int kind);
int History_IsOpen();
void History_Refresh();
INT_PTR CALLBACK HistWin_DlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The browser window that Go To, Export and the hotlist DLL's loads go to: the last active
// frame's, else the first browser frame below the Hotlist window; null for none.
WindowContext* HistWin_FindBrowserWindow();

// Fills the shell's refresh entries.
void HistWin_AddServices(ShellServices* services);

// The Edit Hotlist Entry dialog over `owner`: 0, or -1 when it cannot be made (reported). Its
// answer reaches the owner as WM_DIALOG_RESULT, wParam 1 (OK, the buffers filled) or 0.
int HotWin_EditEntry(HWND owner, const char* title, const char* url, char* title_out, char* url_out,
                     int title_size, int url_size);
