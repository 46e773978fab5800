// Recording stand-ins for the services the frame and document window call that are not built
// yet: the toolbar strip, the status bar, the menus and command dispatch, closing windows.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct WindowContext;

namespace pendingwindows {
extern bool toolbar_fails, status_bar_fails;  // TBar_Create / BHBar_Create answer 0
extern int strip_height;                      // the stand-in strip's height
extern std::vector<UINT> strip_messages;      // private messages the strip received
extern std::vector<std::string> status_texts;  // Status_SetText's texts
extern std::vector<WindowContext*> plan_closed;  // Plan_close's windows (not freed)
extern int close_all;                            // App_CloseAll calls
extern std::vector<int> dispatched;              // Cmd_Dispatch's ids
void Reset();
}  // namespace pendingwindows
