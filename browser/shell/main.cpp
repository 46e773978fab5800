// navora.exe's entry point.
#include "browser/core/modules.h"
#include "browser/shell/app.h"
#include "browser/shell/shell_services.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    // The engine reaches the shell through this table, so it comes before anything else.
    Shell_RegisterServices();
    Engine_RegisterModules();
    return App_WinMain(instance, previous, command_line, show);
}
