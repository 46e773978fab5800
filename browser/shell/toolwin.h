// The History and Hotlist tool windows, served by their module once it registers; until then
// neither is ever open.
#pragma once
#include <windows.h>

#include "browser/services.h"

#define TOOLWIN_SERVICES(X)                                                                    \
    /* The tool windows' handles, or null when closed (exit, window list).                  */ \
    X(HWND, Hotlist_GetWindow, (), ())                                                         \
    X(HWND, History_GetWindow, (), ())                                                         \
    /* Enables or disables each open tool window (while every window is disabled).          */ \
    X(void, HistWin_EnableBoth, (int enable), (enable))

SERVICE_DECLARE_TABLE(ToolWinServices, TOOLWIN_SERVICES, ToolWin_SetServices)

// Registers the tool windows' table (start-up).
void ToolWin_Register();
