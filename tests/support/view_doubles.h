// Recorders in place of the document window, the toolbar strip, the image viewer and the images
// task, for the tests of the modules that call them.
#pragma once
#include <string>
#include <vector>

struct WindowContext;

namespace viewdoubles {
extern int positioned;   // GDOC_PositionFormControls calls, counted through its hook
extern int doc_changed;  // TBar_NotifyDocChanged calls
extern std::vector<std::string> url_bar;       // URLBar_AddToHistory's URLs
extern std::vector<WindowContext*> closed;     // App_CloseContext's windows
extern std::vector<std::string> viewer_shows;  // URLs an image viewer already shows
extern std::vector<int> image_loads;           // the mode of each images task
void Reset();
}  // namespace viewdoubles
