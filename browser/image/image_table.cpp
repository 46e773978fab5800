// The image modules' table: no image is fetched, decoded or drawn until they register.
#include "browser/core/thread.h"
#include "browser/image/image.h"

namespace {
int NoImagesLoaded(WindowContext*, int32_t, void**) { return THREAD_DONE; }

constexpr ImageServices Defaults() {
    ImageServices d = {IMAGE_SERVICES(SERVICE_DEFAULT)};
    d.Image_LoadDocumentImagesTask = NoImagesLoaded;
    d.Image_FetchOneTask = NoImagesLoaded;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(ImageServices, IMAGE_SERVICES, Image_SetServices)
