#include "browser/shell/shell_services.h"

#include "browser/shell/app.h"
#include "browser/shell/winlist.h"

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
    return services;
}

void Shell_RegisterServices() {
    ShellServices services = Shell_BuildServices();
    Shell_SetServices(&services);
}
