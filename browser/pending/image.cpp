// Images are not decoded: the image streams refuse every image, so each stays "not loaded" and
// is drawn as its placeholder; there is nothing to draw or to recolour.
#include "browser/core/thread.h"
#include "browser/image/draw.h"
#include "browser/image/image.h"

Stream* GIF_NewStream(WindowContext*, Request*, void*, Atom, Atom, Stream*) { return nullptr; }
Stream* JPEG_NewStream(WindowContext*, Request*, void*, Atom, Atom, Stream*) { return nullptr; }
Stream* XBM_NewStream(WindowContext*, Request*, void*, Atom, Atom, Stream*) { return nullptr; }
// No images are fetched for a page.
int Image_LoadDocumentImagesTask(WindowContext*, int32_t, void**) { return THREAD_DONE; }
int32_t Image_Draw(WindowContext*, HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                   int32_t, int32_t, int32_t, const void*, BITMAPINFO*, UINT, DWORD,
                   int32_t) {
    return 0;
}
int32_t Image_StretchDraw(HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                          int32_t, ImageEntry*) {
    return 0;
}
void Image_RebuildPalettes() {}
