// What the recorders of startup_recorder.cpp answer and were asked in the shell's tests of
// start-up and exit: the tool windows, the image viewers, the palettes and the hotlist DLL.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace startuprecorder {
extern HWND hotlist_window;            // Hotlist_GetWindow's answer
extern HWND history_window;            // History_GetWindow's answer
extern std::vector<HWND> viewers;      // the viewer windows Viewer_EnumWindows walks
extern int viewers_destroyed;          // Viewer_DestroyAll calls
extern std::vector<HWND> hotactivate;  // HOTACTIVATE's owners
struct HotAdd {
    HWND owner;
    int show;
    std::string title, url;
};
extern std::vector<HotAdd> hotadd;  // HOTADDCURRENT's calls
extern int palettes_rebuilt;        // Image_RebuildPalettes calls
void Reset();
}  // namespace startuprecorder
