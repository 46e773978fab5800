#include "browser/image/viewer.h"
#include "support/present_doubles.h"

Stream* Viewer_Present(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                       Stream* sink) {
    return presentdoubles::Record("Viewer_Present", w, r, extra, type, format, sink);
}
