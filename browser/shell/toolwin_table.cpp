// The tool windows' table: neither window is open until their module registers.
#include "browser/shell/toolwin.h"

SERVICE_PLAIN_DEFAULTS(ToolWinServices, TOOLWIN_SERVICES)

SERVICE_DEFINE_TABLE(ToolWinServices, TOOLWIN_SERVICES, ToolWin_SetServices)
