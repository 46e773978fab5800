// Recorders in place of the image viewer's converter and its window look-up.
#include "browser/image/viewer.h"
#include "support/present_doubles.h"
#include "support/tables.h"

// Static initialization enters both functions in the viewer table; the converter hands its
// arguments to the shared recorder, and the look-up answers from a list that tests fill.
static Stream* Rec_Viewer_Present(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                                  Stream* sink) {
    return presentdoubles::Record("Viewer_Present", w, r, extra, type, format, sink);
}

#include <algorithm>

#include "support/view_doubles.h"

// Matches the whole URL exactly, so an empty list gives 0.
static int Rec_Viewer_Activate(const char* url) {
    const auto& shows = viewdoubles::viewer_shows;
    return std::find(shows.begin(), shows.end(), url) != shows.end() ? 1 : 0;
}

// The bool exists to run this at startup.
static const bool s_registered = [] {
    tables::Viewer().Viewer_Present = Rec_Viewer_Present;
    tables::Viewer().Viewer_Activate = Rec_Viewer_Activate;
    tables::Apply();
    return true;
}();
