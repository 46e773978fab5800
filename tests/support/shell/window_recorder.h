// What the recorders of window_recorder.cpp answer and were asked in the tests that build
// browser windows: the status bar made plain (or refused) and the closing of one window.
#pragma once
#include <windows.h>

#include <vector>

struct WindowContext;

namespace windowrecorder {
extern bool status_bar_fails;                    // BHBar_Create answers 0
extern std::vector<WindowContext*> plan_closed;  // Plan_close's windows (not freed)
void Reset();
}  // namespace windowrecorder
