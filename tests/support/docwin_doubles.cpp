#include "browser/shell/app.h"
#include "browser/shell/docwin.h"
#include "support/view_doubles.h"

namespace viewdoubles {
int positioned;
int doc_changed;
std::vector<std::string> url_bar;
bool windows_fail;
std::vector<WindowContext*> created;
std::vector<WindowContext*> closed;
std::vector<std::string> viewer_shows;
std::vector<int> image_loads;
void Reset() {
    positioned = 0;
    doc_changed = 0;
    url_bar.clear();
    windows_fail = false;
    created.clear();
    closed.clear();
    viewer_shows.clear();
    image_loads.clear();
}
}  // namespace viewdoubles

void GDOC_PositionFormControls(WindowContext*) { ++viewdoubles::positioned; }
int GDOC_CreateBrowserWindow(WindowContext* w) {
    if (viewdoubles::windows_fail) return 0;
    viewdoubles::created.push_back(w);
    return 1;
}
// Only records: the caller's test frees the context it made.
void App_CloseContext(WindowContext* w) { viewdoubles::closed.push_back(w); }
