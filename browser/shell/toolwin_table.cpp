// The tool windows' table: neither window is open until their module registers.
#include "browser/shell/toolwin.h"

namespace {
constexpr ToolWinServices Defaults() { return {TOOLWIN_SERVICES(SERVICE_DEFAULT)}; }
ToolWinServices s_table = Defaults();
}  // namespace

SERVICE_SETTER(ToolWinServices, TOOLWIN_SERVICES, ToolWin_SetServices)

TOOLWIN_SERVICES(SERVICE_FORWARD)
