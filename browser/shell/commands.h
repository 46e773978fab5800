// Command dispatch of the browser frames: what each menu item, accelerator and bar button does,
// the greying of the menu while a window is busy, the menu help line, the custom URL menu and
// the help file.
#pragma once
#include <windows.h>

struct WindowContext;

// Command ids of menu 32512, the accelerators and the bars.
enum {
    CMD_NEW_WINDOW = 2,
    CMD_OPEN_URL = 3,
    CMD_OPEN_LOCAL = 4,
    CMD_CLOSE = 5,
    CMD_SAVE_AS = 6,
    CMD_PRINT = 7,
    CMD_PAGE_SETUP = 8,
    CMD_EXIT = 10,
    CMD_CUT = 11,
    CMD_COPY = 12,
    CMD_PASTE = 13,
    CMD_SELECT_ALL = 14,
    CMD_FIND = 15,
    CMD_FIND_AGAIN = 16,
    CMD_VIEW_SOURCE = 17,
    CMD_PREFERENCES = 18,
    CMD_HELPERS = 19,
    CMD_BACK = 20,
    CMD_FORWARD = 21,
    CMD_HOME = 22,
    CMD_HISTORY = 23,
    CMD_HOTLIST = 24,
    CMD_ADD_CURRENT = 25,
    CMD_LOAD_IMAGES = 26,
    CMD_RELOAD = 27,
    CMD_TILE = 28,
    CMD_CASCADE = 29,
    CMD_HELP = 30,
    CMD_ABOUT = 31,
    CMD_POPUP_FIRST = 32,  // 32 to 42: the document window's popup menu
    CMD_CLONE_WINDOW = 41,
    CMD_MAKE_HOME = 42,
    CMD_POPUP_LAST = 42,
    CMD_STOP = 43,
    CMD_NEXT_WINDOW = 44,
    CMD_SELECT_WINDOW = 56,
    CMD_WINDOW_FIRST = 57,  // 57 to 65: the Window menu's entries
    CMD_WINDOW_LAST = 65,
    CMD_UNDO = 153,
    CMD_VIEW_BACKGROUND = 155,
    CMD_BACKGROUND_WALLPAPER = 156,
    CMD_GLOBE_FIRST = 336,  // 336 to 351: the globe (Stop, then Home)
    CMD_GLOBE_LAST = 351,
    CMD_CUSTOM_FIRST = 32544,  // 32544 + item index: the custom URL menu
    CMD_CUSTOM_LAST = 32576,
    CMD_SECURITY_FIRST = 32577,  // security modules' menu commands
    CMD_SECURITY_LAST = 32608,
    IDS_MENU_HELP_NONE = 32630,  // the empty help line
};

enum { IDM_FRAME_MENU = 32512, IDA_FRAME_ACCELERATORS = 32513 };

enum {
    IDS_ENTER_URL = 110,
    IDS_LAUNCH_NOT_IN_PATH = 130,
    IDS_LAUNCH_NOT_IN_DIRECTORY = 131,
    IDS_CANNOT_FORWARD = 152,
};

// WM_COMMAND of a frame: carries out the frame's own commands and forwards the document's.
// Always 0.
LRESULT Cmd_Dispatch(HWND frame, int id, LPARAM lParam);
// Sends WM_COMMAND with the id to the frame's document window and returns its answer; reports
// message 152 when there is none.
LRESULT CC_Forward(HWND frame, int id);
// Loads App.url_text into the frame's window (completion of the Open URL prompt).
void Cmd_OpenUrlPromptDone(HWND frame);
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
// Test seam: the WinHelp call (null restores WinHelpA).
typedef BOOL(WINAPI* Cmd_WinHelpFunction)(HWND, LPCSTR, UINT, ULONG_PTR);
void App_SetWinHelp(Cmd_WinHelpFunction function);

// WM_COMMAND that reached a text field through the accelerators (the URL bar's edit field or a
// form field): Cut, Copy, Paste, Select All and Undo act on the field; every other command goes
// on to the field's frame. Returns the answer to give.
LRESULT Cmd_EditFieldCommand(HWND field, WNDPROC own_procedure, WPARAM wParam, LPARAM lParam);
