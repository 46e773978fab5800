// What the stand-ins of pending_commands.cpp were asked to do.
#pragma once
#include <string>
#include <vector>

struct WindowContext;

namespace pendingcmd {
extern std::vector<std::string> status_texts;
extern int close_all;  // App_CloseAll calls
void Reset();
}  // namespace pendingcmd
