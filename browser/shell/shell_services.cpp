#include "browser/shell/shell_services.h"

#include "browser/shell/histwin.h"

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
    HistWin_AddServices(&services);
    return services;
}

void Shell_RegisterServices() {
    ShellServices services = Shell_BuildServices();
    Shell_SetServices(&services);
    HistWin_RegisterTable();
}
