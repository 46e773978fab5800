// Recording stand-ins for services the frame and document window call that are not built yet:
// the status bar, closing one window, the security modules' menu.
#pragma once
#include <windows.h>

#include <vector>

struct WindowContext;

namespace pendingwindows {
extern bool status_bar_fails;                    // BHBar_Create answers 0
extern std::vector<WindowContext*> plan_closed;  // Plan_close's windows (not freed)
void Reset();
}  // namespace pendingwindows
