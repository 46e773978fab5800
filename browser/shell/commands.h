// Command dispatch of the browser frames: what each menu item, accelerator and bar button does,
// the greying of the menu while a window is busy, the menu help line, the custom URL menu and
// the help file.
#pragma once
#include <windows.h>

#include "browser/resource.h"

struct WindowContext;

// WM_COMMAND of a frame: carries out the frame's own commands and forwards the document's.
// Always 0.
LRESULT Cmd_Dispatch(HWND frame, int id, LPARAM lParam);
// Sends WM_COMMAND with the id to the frame's document window and returns its answer; reports
// message 152 when there is none.
LRESULT CC_Forward(HWND frame, int id);
// Loads App.url_text into the frame's window (completion of the Open URL prompt).
void Cmd_OpenUrlPromptDone(HWND frame);
// A security module's menu command (32577 to 32608) for the window.
void Cmd_SecurityCommand(WindowContext* window, int id);
// Loads "file:///" and the local path, escaped, into the frame's window.
void Cmd_LoadLocalFile(HWND frame, const char* path);

// WM_INITMENU of a frame: greys by busy level, or lets the document window decide.
void Frame_InitMenu(HWND frame, HMENU menu);
// WM_MENUSELECT of a frame: the help line of the item in the status bar. item is the item's id
// (for a popup its position), popup the popup's handle or null, flags HIWORD(wParam); menu 0
// with flags 0xFFFF means the menu closed. The frame then gives the message to the default
// window procedure.
void Frame_MenuSelect(HWND frame, HMENU menu, UINT item, HMENU popup, UINT flags);

// Inserts the custom URL menu as the menu bar's fourth popup when [Custom_URL_Menu] is enabled.
void CustomMenu_Build(HMENU menu_bar);
// Runs item `index` of the custom URL menu for the window: loads its URL or starts its command.
void CustomMenu_Run(WindowContext* window, int index);

// Opens [Main] Help_File: WinHelp for a ".hlp" file, else the file as a local page.
void App_ShowHelp(HWND frame);
// Closes WinHelp at exit when the help file is a ".hlp" file.
void App_QuitHelp();

// WM_COMMAND that reached a text field through the accelerators (the URL bar's edit field or a
// form field): Cut, Copy, Paste, Select All and Undo act on the field; every other command goes
// on to the field's frame. Returns the answer to give.
LRESULT Cmd_EditFieldCommand(HWND field, WNDPROC own_procedure, WPARAM wParam, LPARAM lParam);
