// What the stand-ins of pending_commands.cpp were asked to do.
#pragma once
#include <string>
#include <vector>

struct WindowContext;

namespace pendingcmd {
struct Load {
    WindowContext* window;  // null for a new window
    std::string url;        // "(home)" for a new window on the home page
    std::string referrer;
    bool new_window;
};
extern std::vector<Load> loads;
extern int close_all;  // App_CloseAll calls
void Reset();
}  // namespace pendingcmd
