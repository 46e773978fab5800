// What the stand-ins of pending_commands.cpp were asked to do.
#pragma once

namespace pendingcmd {
extern int close_all;  // App_CloseAll calls
void Reset();
}  // namespace pendingcmd
