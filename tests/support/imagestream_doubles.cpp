// Recording stand-ins for the image streams, which are not built yet.
#include "browser/image/image.h"
#include "support/present_doubles.h"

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

#include "browser/core/thread.h"
#include "support/view_doubles.h"

// The images task ends at once, recording the mode it was given.
int Image_LoadDocumentImagesTask(WindowContext*, int32_t state, void** data) {
    if (state == 0 && *data)
        viewdoubles::image_loads.push_back(static_cast<ImageLoadParams*>(*data)->mode);
    return THREAD_DONE;
}
