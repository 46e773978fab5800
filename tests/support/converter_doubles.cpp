// Recording stand-ins for converters of modules that are not built yet: the image streams and
// the global-history and hotlist readers.
#include "browser/core/ghist.h"
#include "browser/core/hotlist.h"
#include "browser/image/image.h"
#include "support/present_doubles.h"

// The converters here pass their own name and all their arguments to one recorder and return the
// stream it yields, so a test tells them apart by that name. They define the real function names,
// so a program cannot also link the modules that define them.
Stream* GIF_NewStream(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                      Stream* sink) {
    return presentdoubles::Record("GIF_NewStream", w, r, extra, type, format, sink);
}
Stream* JPEG_NewStream(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                       Stream* sink) {
    return presentdoubles::Record("JPEG_NewStream", w, r, extra, type, format, sink);
}
Stream* XBM_NewStream(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                      Stream* sink) {
    return presentdoubles::Record("XBM_NewStream", w, r, extra, type, format, sink);
}
// The history and hotlist readers have the same signature as the image streams, so the same
// recorder serves them and nothing is parsed here.
Stream* HTMLToGlobalHistory_New(WindowContext* w, Request* r, void* extra, Atom type,
                                Atom format, Stream* sink) {
    return presentdoubles::Record("HTMLToGlobalHistory_New", w, r, extra, type, format, sink);
}
Stream* HTMLToHotList_New(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                          Stream* sink) {
    return presentdoubles::Record("HTMLToHotList_New", w, r, extra, type, format, sink);
}
