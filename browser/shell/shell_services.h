// The shell's side of the services table (browser/services.h): each module fills in the
// entries it serves.
#pragma once
#include "browser/services.h"

void Strings_AddServices(ShellServices* services);
void Errors_AddServices(ShellServices* services);
void Progress_AddServices(ShellServices* services);
void Frame_AddServices(ShellServices* services);
void TBar_AddServices(ShellServices* services);
void URLBar_AddServices(ShellServices* services);
void GDOC_AddServices(ShellServices* services);
void Close_AddServices(ShellServices* services);
void GDOCForms_AddServices(ShellServices* services);
void AppModal_AddServices(ShellServices* services);
void Prefs_AddServices(ShellServices* services);
void Unhandled_AddServices(ShellServices* services);
void Viewers_AddServices(ShellServices* services);

// The table of everything the shell serves; entries it does not serve yet stay empty.
ShellServices Shell_BuildServices();
// Registers that table: the first thing the program does.
void Shell_RegisterServices();
