// What the recorder of close_recorder.cpp counted: the commands' closing of every window.
#pragma once

namespace closerecorder {
extern int close_all;  // App_CloseAll calls
void Reset();
}  // namespace closerecorder
