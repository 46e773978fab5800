// Recorders in place of the services that documents and the image cache call in other modules.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Document;
struct WindowContext;

namespace docdoubles {
extern int history_refreshes;  // HistWin_RefreshIfOpen calls
extern int cursor_refreshes;   // Frame_RefreshCursor calls
extern int hotlist_refreshes;  // HotWin_Refresh calls
extern int released_maps;
extern std::string title;  // the last frame caption
void Reset();
// (Again) record Frame_SetTitle and Frame_RefreshCursor calls instead of touching a frame.
void HookFrame();
}  // namespace docdoubles
