// The shell's table of services: the entries each shell module serves, registered at start-up.
#include "browser/shell/shell_services.h"

#include "browser/shell/app.h"
#include "browser/shell/helpersdlg.h"
#include "browser/shell/histwin.h"
#include "browser/shell/toolwin.h"
#include "browser/shell/unhandled.h"
#include "browser/shell/winlist.h"

// Builds one table of function pointers and hands it to Shell_SetServices at start-up. The table
// starts zeroed, so an entry that nobody fills stays null; each module then writes into it through
// its own AddServices call, and two entries are set directly. Shell_RegisterServices first passes
// on the file-type opener, then builds and sets the table, and registers the tool window last.
ShellServices Shell_BuildServices() {
    ShellServices services = {};
    Strings_AddServices(&services);
    Errors_AddServices(&services);
    Progress_AddServices(&services);
    Frame_AddServices(&services);
    TBar_AddServices(&services);
    URLBar_AddServices(&services);
    GDOC_AddServices(&services);
    Close_AddServices(&services);
    GDOCForms_AddServices(&services);
    AppModal_AddServices(&services);
    Prefs_AddServices(&services);
    services.App_AddCleanup = AppLoop_AddCleanup;
    services.WinList_Activate = WinList_ActivateWindow;
    Unhandled_AddServices(&services);
    HistWin_AddServices(&services);
    Viewers_AddServices(&services);
    return services;
}

// The Unhandled File Type dialog's "Configure Helper..." opens Configure File Type.
static void OpenFileTypeDialog(HWND owner, FileTypeRecord* record, int is_new) {
    Prefs_OpenFileType(owner, record, is_new);
}

void Shell_RegisterServices() {
    Unhandled_SetFileTypeOpener(OpenFileTypeDialog);
    ShellServices services = Shell_BuildServices();
    Shell_SetServices(&services);
    ToolWin_Register();
}
