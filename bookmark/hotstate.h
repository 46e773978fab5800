// The DLL's module state: one tree, at most one hotlist window, its dialogs and options.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "bookmark/hottree.h"

struct HotState {
    HINSTANCE instance = nullptr;
    HotItem* root = nullptr;
    HotItem* current_folder = nullptr;  // selected in the folder tree; every Add goes here
    HotItem* current_item = nullptr;    // selected in the contents list
    bool modified = false;
    int window_count = 0;
    // Options of the Options menu; not stored.
    bool close_dialogs = true;
    bool confirm_delete = true, confirm_move = true, confirm_copy = true;
    bool save_on_exit = true;
    bool lines = true;
    std::string path;          // the hotlist file
    bool path_unread = false;  // it did not read to its end: a save must not replace it
    int import_format = 0;
    HWND window = nullptr;
    HMENU menu = nullptr;
    HWND folder_tree = nullptr, contents = nullptr, status = nullptr;
    HWND add_url = nullptr, add_folder = nullptr, del = nullptr, move = nullptr, copy = nullptr,
         import = nullptr, import_tree = nullptr;
    std::vector<HotItem*> folder_rows, contents_rows;
    HBITMAP expand = nullptr, contract = nullptr, url = nullptr, group = nullptr;
};
extern HotState Hot;

// Strings of the DLL's string table (a rotating set of buffers, so a few can be used at once).
const char* HotStr(UINT id);
// A message box over the owner: caption string 6 and the exclamation icon.
void HotMsg(HWND owner, UINT id);
void HotMsgText(HWND owner, const char* text, UINT caption = 0, UINT icon = MB_ICONEXCLAMATION);
// The reader's error: "Cannot recognize line N in hotlist file \"path\"", or out of memory.
void HotMsgReadError(HWND owner, int result, int line, const char* path);
// A string of at most `max` characters of a dialog's control.
std::string HotDlgText(HWND dialog, int id, int max);
// Sends the hotlist window one of its own commands.
LRESULT HotSendWindow(int command, int high, LPARAM lParam);

// The hotlist file: load into a new root (always 1), and Save.
int HotFile_Load(const char* title, const char* text);
void HotFile_Save();

// The window (hotview.cpp, hotmenu.cpp).
bool HotView_Register();
HWND HotView_Create(HWND owner);
void HotView_FillFolders();
void HotView_FillContents();
void HotView_FolderChanged();
void HotView_UpdateMenus();
void HotView_SetModified(bool modified);
void HotView_SetLines(bool lines);
void HotView_CloseDialogs();

// Tree controls of the dialogs: pictures and a folder row's own picture.
void HotTreeCtl_Setup(HWND tree, HBITMAP leaf);
int HotTreeCtl_AddItem(HWND tree, const HotItem* item, int level);

// Keyboard handling of the three modeless dialogs that take typing.
void HotKeys_Subclass(HWND dialog, const int* ids, int count, WNDPROC proc);
LRESULT HotKeys_Handle(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, const int* ids,
                       int count, bool import_rules);
void HotKeys_AddUrl(HWND dialog);
void HotKeys_AddGroup(HWND dialog);
void HotKeys_Import(HWND dialog);

// Dialog procedures (exported).
extern "C" {
INT_PTR CALLBACK ADDURLDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK ADDGROUPDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK EDITURLDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK EDITGROUPDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK GOTODLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DELETEITEMSDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK MOVEITEMSDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK COPYITEMSDLG(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK IMPORTDLG(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HOTWNDPROC(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HANDLE_ADDURLDLG_TABS(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HANDLE_ADDGROUPDLG_TABS(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HANDLE_IMPORTDLG_TABS(HWND, UINT, WPARAM, LPARAM);
}

// The pair HOTADDCURRENT hands the Add URL dialog.
struct HotUrlPair {
    const char* title;
    const char* url;
};
