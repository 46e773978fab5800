// Command dispatch of the browser frames: menu items, accelerators and bar buttons, menu greying
// by busy level, the menu help line, the custom URL menu and the help file.
#include "browser/shell/commands.h"

#include <cstdio>
#include <cstring>

#include "bookmark/bookmark.h"
#include "browser/core/err.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/print.h"
#include "browser/net/spm.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/docwin.h"
#include "browser/shell/helpers.h"
#include "browser/shell/helpersdlg.h"
#include "browser/shell/histwin.h"
#include "browser/shell/prefs.h"
#include "browser/shell/prefsdlg.h"
#include "browser/shell/progress.h"
#include "browser/shell/winlist.h"
#include "platform/syscalls/syscalls.h"

// Turns the command ids of a browser frame into actions and keeps its menus and help line in step.
// Cmd_Dispatch tests an id in a fixed order: the kiosk list, the document's commands, which
// CC_Forward sends to the document window, the id ranges, then the frame's own commands. The
// window context is read from the frame's extra bytes at offset 0 and can be null. Custom menu ids
// are CMD_CUSTOM_FIRST plus the index in Prefs.custom_url_menu, and building, running and help
// text all rely on that.
static WindowContext* FrameContext(HWND frame) {
    return frame ? reinterpret_cast<WindowContext*>(GetWindowLongPtrA(frame, 0)) : nullptr;
}

// Win32 has no free-resources figure; the nearer of the process's GDI and USER object counts to
// the default quota of 10000 stands in for it.
static int FreeResourcesPercent() {
    DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    DWORD used = gdi > user ? gdi : user;
    // Keeps the unsigned subtraction below from wrapping once the count passes the quota.
    if (used >= 10000) return 0;
    // The division rounds down: 9099 objects give 100 - 90 = 10, which still lets CMD_NEW_WINDOW
    // through, while 9100 give 100 - 91 = 9, which does not.
    return (int)(100 - used * 100 / 10000);
}

// The exit question is asked only while a thread runs: 1 to go on.
static int ConfirmExit() { return Thread_AnyRunning() ? App_ConfirmExit() : 1; }

// A list of what is permitted, so a new command stays blocked in kiosk mode until it is added
// here.
static bool KioskAllows(int id) {
    switch (id) {
        case CMD_PRINT:
        case CMD_EXIT:
        case CMD_CUT:
        case CMD_COPY:
        case CMD_PASTE:
        case CMD_BACK:
        case CMD_CLONE_WINDOW:
        case CMD_MAKE_HOME:
            return true;
        default:
            return false;
    }
}

// Commands the document window carries out. Cmd_Dispatch asks this before its switch, so a case
// there for one of these ids would not be reached.
static bool IsForwarded(int id) {
    switch (id) {
        case CMD_SAVE_AS:
        case CMD_PRINT:
        case CMD_CUT:
        case CMD_COPY:
        case CMD_PASTE:
        case CMD_SELECT_ALL:
        case CMD_FIND:
        case CMD_FIND_AGAIN:
        case CMD_VIEW_SOURCE:
        case CMD_BACK:
        case CMD_FORWARD:
        case CMD_HOME:
        case CMD_ADD_CURRENT:
        case CMD_LOAD_IMAGES:
        case CMD_RELOAD:
        case CMD_UNDO:
        case CMD_VIEW_BACKGROUND:
        case CMD_BACKGROUND_WALLPAPER:
            return true;
        default:
            return id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST;
    }
}

LRESULT Cmd_Dispatch(HWND frame, int id, LPARAM lParam) {
    WindowContext* window = FrameContext(frame);
    // Comes before the forwarding, so that document commands such as CMD_RELOAD are held back in
    // kiosk mode too.
    if (Prefs.kiosk && !KioskAllows(id)) {
        DefWindowProcA(frame, WM_COMMAND, (WPARAM)id, lParam);
        return 0;
    }
    if (IsForwarded(id)) {
        CC_Forward(frame, id);
        return 0;
    }
    if (id >= CMD_GLOBE_FIRST && id <= CMD_GLOBE_LAST) {
        // The window's running load is stopped before the home page is asked for.
        Thread_KillWindow(window);
        CC_Forward(frame, CMD_HOME);
        return 0;
    }
    if (id >= CMD_CUSTOM_FIRST && id <= CMD_CUSTOM_LAST) {
        CustomMenu_Run(window, id - CMD_CUSTOM_FIRST);
        return 0;
    }
    switch (id) {
        case CMD_NEW_WINDOW:
            if (FreeResourcesPercent() < 10)
                Sys.MessageBoxA(nullptr, "Running low on resources. Unable to open new window.",
                                App.product_name, MB_OK);
            else
                GDOC_OpenURLInNewWindow(nullptr, nullptr, 0, 0, nullptr);
            break;
        case CMD_CLOSE:
            SendMessageA(frame, WM_CLOSE, 0, 0);
            break;
        case CMD_EXIT:
            // Closing all windows destroys this frame and frees its context, so neither frame nor
            // window may be used after this call.
            if (ConfirmExit()) App_CloseAll();
            break;
        case CMD_STOP:
            Thread_KillWindow(window);
            break;
        case CMD_HELP:
            App_ShowHelp(frame);
            break;
        case CMD_OPEN_URL:
            // App.url_text is both the initial text and the answer buffer, so the prompt opens
            // with the previous entry. The prompt is modeless: this call returns at once, and
            // Cmd_OpenUrlPromptDone loads the URL later.
            Dlg_Prompt(frame, "Open URL", App_LoadString(IDS_ENTER_URL), App.url_text, App.url_text,
                       sizeof App.url_text, Cmd_OpenUrlPromptDone);
            break;
        case CMD_OPEN_LOCAL:
            Dlg_OpenLocal(frame);
            break;
        case CMD_HOTLIST:
            HOTACTIVATE(frame, SW_SHOW, nullptr, nullptr);
            break;
        case CMD_TILE:
            WinList_Tile();
            break;
        case CMD_CASCADE:
            WinList_Cascade();
            break;
        case CMD_NEXT_WINDOW:
            WinList_Activate(WinList_Next(frame));
            break;
        case CMD_SELECT_WINDOW:
            Dlg_SelectWindow(frame);
            break;
        case CMD_ABOUT:
            Dlg_ShowAbout(frame);
            break;
        case CMD_PAGE_SETUP:
            Print_PageSetupDialog(frame, &Prefs.page_setup);
            break;
        case CMD_HISTORY:
            HistWin_Show(HISTWIN_HISTORY);
            break;
        case CMD_PREFERENCES:
            Prefs_OpenDialog(frame);
            break;
        case CMD_HELPERS:
            Prefs_OpenHelpers(frame);
            break;
        default:
            // Ranges cannot be case labels, so these two are tested here; an id that fits neither
            // goes to the default procedure.
            if (id >= CMD_WINDOW_FIRST && id <= CMD_WINDOW_LAST) {
                WinList_SwitchTo(id, -1, frame);
                break;
            }
            if (id >= CMD_SECURITY_FIRST && id <= CMD_SECURITY_LAST) {
                Cmd_SecurityCommand(window, id);
                break;
            }
            DefWindowProcA(frame, WM_COMMAND, (WPARAM)id, lParam);
    }
    return 0;
}

LRESULT CC_Forward(HWND frame, int id) {
    WindowContext* window = FrameContext(frame);
    // The handle is tested as well as the pointer, because a document window may already be
    // destroyed while its handle is still stored.
    if (!window || !window->doc_window || !IsWindow(window->doc_window)) {
        char number[16];
        snprintf(number, sizeof number, "%x", (unsigned)id);
        char text[256];
        // The message's "0x%x" is filled here: Err_Format takes only "%s".
        const char* format = App_LoadString(IDS_CANNOT_FORWARD);
        // The text is put together from the part before "%x", the hex digits and the part after
        // it. With id 400 the digits are "190", so "0x%x" becomes "0x190". A string without "%x"
        // is shown as it is.
        const char* at = strstr(format, "%x");
        if (at)
            snprintf(text, sizeof text, "%.*s%s%s", (int)(at - format), format, number, at + 2);
        else
            snprintf(text, sizeof text, "%s", format);
        App_ReportError(window, ERR_TEXT, text, "");
        return 0;
    }
    // SendMessage waits for the document window, so its answer can be returned; Cmd_Dispatch drops
    // it and returns 0.
    return SendMessageA(window->doc_window, WM_COMMAND, (WPARAM)id, 0);
}

// A module's menu command runs with every window disabled; a URL it hands back is loaded.
void Cmd_SecurityCommand(WindowContext* window, int id) {
    // When the lock is refused the command is dropped. Once it is taken, each path must reach the
    // matching call that enables the windows again.
    if (!App_EnableAllWindows(0, 1)) return;
    SecurityContext context = {window, nullptr};
    char* url = nullptr;
    uint16_t answer = SPM_MenuCommand(&context, id, &url);
    App_EnableAllWindows(1, 1);
    // The windows are enabled again by now, so the load starts in a usable window. The string is
    // freed whatever the answer was, which means the module must hand back memory that Mem_Free
    // accepts.
    if (answer == SPM_LOAD_URL && url && url[0]) GDOC_LoadURL(window, url, nullptr);
    if (url) Mem_Free(url);
}

void Cmd_OpenUrlPromptDone(HWND frame) { GDOC_LoadURL(FrameContext(frame), App.url_text, nullptr); }

void Cmd_LoadLocalFile(HWND frame, const char* path) {
    if (!path) return;
    char escaped[1025];
    snprintf(escaped, sizeof escaped, "%s", path);
    // snprintf cuts silently, so the length of the original path is tested: 1024 characters fit
    // with the terminator, 1025 are reported instead of loading a shortened name. The escaping
    // works in place and can also run out of room.
    if (strlen(path) >= sizeof escaped || URL_FromLocalPath(escaped, sizeof escaped) != 0) {
        Err_Report(FrameContext(frame), ERR_NO_MEMORY, nullptr, nullptr);
        return;
    }
    char url[1040];
    snprintf(url, sizeof url, "file:///%s", escaped);
    GDOC_LoadURL(FrameContext(frame), url, nullptr);
}

// ---- Menu state and help line.

static const int kGreyedWhenBusy[] = {14, 22, 20, 21, 12, 13, 15, 16, 26, 27, 6,  7, 17,
                                      25, 5,  2,  3,  4,  8,  10, 18, 23, 24, 30, 31};

void Frame_InitMenu(HWND frame, HMENU menu) {
    WindowContext* window = FrameContext(frame);
    // The menu is brought up to date before any greying, so the state set below applies to the
    // items about to be shown.
    WinList_BuildMenu(frame, menu, nullptr);
    DrawMenuBar(frame);
    // Up to level 2 the document window decides the state of the items. Above that it is not
    // asked, and the fixed list is greyed.
    if (Progress_GetLevel(window) <= 2) {
        if (window && window->doc_window)
            SendMessageA(window->doc_window, WM_INITMENU, (WPARAM)menu, 0);
        return;
    }
    // MF_BYCOMMAND also finds items inside submenus, so the ids need no positions.
    for (int id : kGreyedWhenBusy) EnableMenuItem(menu, (UINT)id, MF_BYCOMMAND | MF_GRAYED);
}

static int s_lastHelpId = -1;  // the help line shown last, for every frame

// The custom menu's item value (a URL or "+" and a command), or null.
static const char* CustomValue(int index) {
    const char* value = nullptr;
    // Tests the index against the table's present size, since it comes from a command id and not
    // from the table.
    if (!Prefs.custom_url_menu || index < 0 || index >= Hash_Count(Prefs.custom_url_menu))
        return nullptr;
    if (Hash_GetByIndex(Prefs.custom_url_menu, index, nullptr, &value, nullptr) != 0)
        return nullptr;
    return value;
}

void Frame_MenuSelect(HWND frame, HMENU menu, UINT item, HMENU, UINT flags) {
    int id;
    // For a popup, item is a position and must not be taken for a command id. Popups, the system
    // menu and a closed menu therefore share the empty help line, and the window list items share
    // the text of their first id.
    if ((!menu && flags == 0xFFFF) || (flags & (MF_SYSMENU | MF_POPUP)))
        id = IDS_MENU_HELP_NONE;
    else if (item >= CMD_WINDOW_FIRST && item <= CMD_WINDOW_LAST)
        id = CMD_WINDOW_FIRST;
    else
        id = (int)item;
    // WM_MENUSELECT can repeat for one item; an unchanged id does not write the status bar again.
    if (id == s_lastHelpId) return;
    s_lastHelpId = id;
    WindowContext* window = FrameContext(frame);
    if (id == IDS_MENU_HELP_NONE) {
        Status_SetText(window, "");
    } else if (id >= CMD_CUSTOM_FIRST && id <= CMD_CUSTOM_LAST) {
        const char* value = CustomValue(id - CMD_CUSTOM_FIRST);
        if (value && *value) Status_SetText(window, value);
    } else if (id >= CMD_SECURITY_FIRST && id <= CMD_SECURITY_LAST) {
        const char* help = SPM_MenuHelpText(id);
        Status_SetText(window, help ? help : "");
    } else {
        // Help strings are stored under the command's own id, so a new menu command needs a string
        // resource with the same number.
        Status_SetText(window, App_LoadString(id));
    }
}

// ---- Custom URL menu.

void CustomMenu_Build(HMENU menu_bar) {
    if (!menu_bar || !Prefs.custom_url_menu_enabled || !Prefs.custom_url_menu) return;
    HMENU popup = CreatePopupMenu();
    if (!popup) return;
    int32_t count = Hash_Count(Prefs.custom_url_menu);
    // Further entries are left out, as their ids would run past CMD_CUSTOM_LAST into other
    // commands. The range includes both ends, hence the + 1.
    if (count > CMD_CUSTOM_LAST - CMD_CUSTOM_FIRST + 1)
        count = CMD_CUSTOM_LAST - CMD_CUSTOM_FIRST + 1;
    for (int32_t i = 0; i < count; ++i) {
        const char* title = nullptr;
        const char* value = nullptr;
        Hash_GetByIndex(Prefs.custom_url_menu, i, &title, &value, nullptr);
        // A separator still uses up its index. With the values "a", "-", "b", the third item gets
        // CMD_CUSTOM_FIRST + 2, and CustomMenu_Run finds "b" at index 2.
        if (value && strcmp(value, "-") != 0)
            AppendMenuA(popup, MF_STRING, CMD_CUSTOM_FIRST + i, title ? title : "");
        else
            AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    }
    // Once inserted, the popup belongs to the menu bar and is destroyed along with it.
    InsertMenuA(menu_bar, 3, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)popup,
                Prefs.custom_url_menu_name);
}

void CustomMenu_Run(WindowContext* window, int index) {
    const char* value = CustomValue(index);
    if (!value) return;
    // A leading "+" marks a program to start: "+notepad.exe" runs "notepad.exe". Any other value
    // is loaded as a URL.
    if (value[0] != '+') {
        GDOC_LoadURL(window, value, nullptr);
        return;
    }
    char command[1025];
    snprintf(command, sizeof command, "%s", value + 1);
    // WinExec reports success with a value above 31; smaller values are error codes.
    if (WinExec(command, SW_SHOW) >= 32) return;
    // A backslash in the command means a directory was given, so the message speaks of the
    // directory; a bare "viewer.exe" was searched for along the path.
    int message = strchr(command, '\\') ? IDS_LAUNCH_NOT_IN_DIRECTORY : IDS_LAUNCH_NOT_IN_PATH;
    char text[1400];
    Err_Format(text, sizeof text, App_LoadString(message), command, nullptr);
    Err_Report(nullptr, ERR_TEXT, text, "");
}

// ---- Help.

static bool IsWinHelpFile(const char* name) {
    const char* dot = strrchr(name, '.');
    return dot && _strnicmp(dot, ".hlp", 4) == 0;
}

// Opening and quitting both build the path here, so that WinHelp is told to quit with the same
// file name it was opened with.
static void HelpPath(char* out, size_t size) {
    snprintf(out, size, "%s\\%s", App.program_directory ? App.program_directory : "",
             Prefs.help_file);
}

void App_ShowHelp(HWND frame) {
    if (!Prefs.help_file[0]) return;
    char path[600];
    HelpPath(path, sizeof path);
    // WinHelp is tied to the hidden window and not to the frame, so help does not depend on the
    // frame that asked for it, and App_QuitHelp can name the same window at exit.
    if (!IsWinHelpFile(Prefs.help_file))
        Cmd_LoadLocalFile(frame, path);
    else
        Sys.WinHelpA(App.hidden_window, path, HELP_FINDER, 0);
}

void App_QuitHelp() {
    if (!Prefs.help_file[0] || !IsWinHelpFile(Prefs.help_file)) return;
    char path[600];
    HelpPath(path, sizeof path);
    Sys.WinHelpA(App.hidden_window, path, HELP_QUIT, 0);
}

// ---- Text fields.

LRESULT Cmd_EditFieldCommand(HWND field, WNDPROC own_procedure, WPARAM wParam, LPARAM lParam) {
    // A high word of 1 marks an accelerator. Other WM_COMMAND messages are left to the field's own
    // procedure.
    if (HIWORD(wParam) != 1)
        return CallWindowProcA(own_procedure, field, WM_COMMAND, wParam, lParam);
    switch (LOWORD(wParam)) {
        case CMD_CUT:
            SendMessageA(field, WM_CUT, 0, 0);
            return 0;
        case CMD_COPY:
            SendMessageA(field, WM_COPY, 0, 0);
            return 0;
        case CMD_PASTE:
            SendMessageA(field, WM_PASTE, 0, 0);
            return 0;
        case CMD_SELECT_ALL:
            SendMessageA(field, EM_SETSEL, 0, -1);
            return 0;
        case CMD_UNDO:
            SendMessageA(field, WM_UNDO, 0, 0);
            return 0;
    }
    // Every other accelerator still works while the field has the focus.
    HWND frame = GetAncestor(field, GA_ROOT);
    // The comparison stops a field that is itself the top-level window from sending the command
    // back to itself without end.
    if (frame && frame != field) SendMessageA(frame, WM_COMMAND, wParam, lParam);
    return 0;
}
