// The image modules' registration: the decoders and drawing stand behind the image table.
#include "browser/image/image_module.h"

#include "browser/image/draw.h"
#include "browser/image/fetch.h"
#include "browser/image/gif_stream.h"
#include "browser/image/image.h"
#include "browser/image/jpeg_stream.h"
#include "browser/image/xbm_stream.h"

// Fills one table with the image stream constructors, fetch tasks and drawing functions, and
// installs it in a single Image_SetServices call. Until then the default table stands, whose image
// tasks end at once.
void Image_RegisterModule() {
    // Starts zeroed, so a service added to IMAGE_SERVICES but not assigned below would go in as
    // null.
    ImageServices s = {};
    s.GIF_NewStream = GIF_NewStreamImpl;
    s.XBM_NewStream = XBM_NewStreamImpl;
    s.JPEG_NewStream = JPEG_NewStreamImpl;
    s.Image_LoadDocumentImagesTask = Image_LoadDocumentImagesTaskImpl;
    s.Image_FetchOneTask = Image_FetchOneTaskImpl;
    s.Image_Draw = Image_DrawImpl;
    s.Image_StretchDraw = Image_StretchDrawImpl;
    s.Image_TileBackground = Image_TileBackgroundImpl;
    s.Image_DrawBitmap = Image_DrawBitmapImpl;
    s.Image_DrawBitmapTransparent = Image_DrawBitmapTransparentImpl;
    s.Image_RebuildPalettes = Image_RebuildPalettesImpl;
    Image_SetServices(&s);
}
