// navora.exe's entry point.
#include "browser/shell/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    return App_WinMain(instance, previous, command_line, show);
}
