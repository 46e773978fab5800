// Recorders in place of the image streams and the images task, for the HTML tests.
#include "browser/image/image.h"
#include "support/present_doubles.h"
#include "support/tables.h"

static Stream* Rec_GIF_NewStream(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                                 Stream* sink) {
    return presentdoubles::Record("GIF_NewStream", w, r, extra, type, format, sink);
}
static Stream* Rec_XBM_NewStream(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                                 Stream* sink) {
    return presentdoubles::Record("XBM_NewStream", w, r, extra, type, format, sink);
}

#include "browser/core/thread.h"
#include "support/view_doubles.h"

// The images task ends at once, recording the mode it was given.
static int Rec_Image_LoadDocumentImagesTask(WindowContext*, int32_t state, void** data) {
    if (state == 0 && *data)
        viewdoubles::image_loads.push_back(static_cast<ImageLoadParams*>(*data)->mode);
    return THREAD_DONE;
}

static const bool s_registered = [] {
    tables::Image().GIF_NewStream = Rec_GIF_NewStream;
    tables::Image().XBM_NewStream = Rec_XBM_NewStream;
    tables::Image().Image_LoadDocumentImagesTask = Rec_Image_LoadDocumentImagesTask;
    tables::Apply();
    return true;
}();
