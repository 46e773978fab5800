// What the image viewers need of the shell: the window commands they share with the frames, the
// Window menu, and the Save As dialog.
#include <windows.h>

#include "bookmark/bookmark.h"
#include "browser/core/window.h"
#include "browser/html/print.h"
#include "browser/resource.h"
#include "browser/shell/commands.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/docwin.h"
#include "browser/shell/histwin.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/winlist.h"

namespace {

// The help page opens in the topmost browser window, which comes forward.
void ShowHelp() {
    WindowContext* top = WinList_TopFrameContext();
    // With viewers open but no browser frame there is nowhere to show the page, so nothing
    // happens.
    if (!top || !top->frame) return;
    App_ShowHelp(top->frame);
    WinList_ActivateWindow(top->frame);
}

// Returns 1 when the id was one of these commands, even if it had no effect, and 0 to leave it to
// the caller.
int WindowCommand(HWND window, int id) {
    if (id >= CMD_WINDOW_FIRST && id <= CMD_WINDOW_LAST) {
        // Mode -1 means the id comes from a window's own menu, where the first entry is that
        // window. CMD_WINDOW_FIRST + 2 thus picks the second of the other windows.
        WinList_SwitchTo(id, -1, window);
        return 1;
    }
    switch (id) {
        case CMD_NEW_WINDOW:
            GDOC_OpenURLInNewWindow(nullptr, nullptr);
            return 1;
        case CMD_PAGE_SETUP:
            Print_PageSetupDialog(window, &Prefs.page_setup);
            return 1;
        case CMD_EXIT:
            // Posted, so the command returns before the exit begins.
            if (App.hidden_window) PostMessageA(App.hidden_window, WM_CLOSE, 0, 0);
            return 1;
        case CMD_HISTORY:
            HistWin_Show(HISTWIN_HISTORY);
            return 1;
        case CMD_HOTLIST:
            HOTACTIVATE(window, SW_SHOW, nullptr, nullptr);
            return 1;
        case CMD_TILE:
            WinList_Tile();
            return 1;
        case CMD_CASCADE:
            WinList_Cascade();
            return 1;
        case CMD_HELP:
            ShowHelp();
            return 1;
        case CMD_ABOUT:
            Dlg_ShowAbout(window);
            return 1;
        case CMD_NEXT_WINDOW:
            // After the last window the first follows; a window alone in the list gets itself.
            WinList_ActivateWindow(WinList_Next(window));
            return 1;
        case CMD_SELECT_WINDOW:
            Dlg_SelectWindow(window);
            return 1;
        default:
            return 0;
    }
}

// The null list makes WinList_BuildMenu fill the menu instead of a list box.
void FillWindowMenu(HWND window, HMENU menu_bar) { WinList_BuildMenu(window, menu_bar, nullptr); }

int SaveFileAs(HWND owner, const char* directory, char* file_name, uint32_t size, int kind,
               const char* title) {
    return Dlg_SaveAs(owner, directory, file_name, size, kind, title);
}

}  // namespace

// Fills only these entries of the table, through which the viewers reach the functions above.
void Viewers_AddServices(ShellServices* services) {
    services->WinList_WindowCommand = WindowCommand;
    services->WinList_FillWindowMenu = FillWindowMenu;
    services->WinList_ActivateOwned = WinList_ActivateNextEnabled;
    services->WinList_TopFrame = WinList_TopFrameContext;
    services->Dlg_SaveFileAs = SaveFileAs;
}
