// The image modules' registration: the decoders and drawing stand behind the image table.
#include "browser/image/image_module.h"

#include "browser/image/gif_stream.h"
#include "browser/image/image.h"
#include "browser/image/xbm_stream.h"

void Image_RegisterModule() {
    ImageServices s = {};
    s.GIF_NewStream = GIF_NewStreamImpl;
    s.XBM_NewStream = XBM_NewStreamImpl;
    Image_SetServices(&s);
}
