#include "browser/image/viewer.h"
#include "support/present_doubles.h"

Stream* Viewer_Present(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                       Stream* sink) {
    return presentdoubles::Record("Viewer_Present", w, r, extra, type, format, sink);
}

#include <algorithm>

#include "support/view_doubles.h"

int Viewer_Activate(const char* url) {
    const auto& shows = viewdoubles::viewer_shows;
    return std::find(shows.begin(), shows.end(), url) != shows.end() ? 1 : 0;
}
