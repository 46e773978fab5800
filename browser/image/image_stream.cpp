// The records and endings that the GIF and JPEG image streams share.
#include "browser/image/image_stream.h"

#include "browser/core/mem.h"
#include "browser/image/image.h"
#include "browser/services.h"

// Allocates an image stream's two records together, and settles the cache entry when the stream
// ends badly. ImageStream_Stop either keeps a partial image or leaves the entry to
// ImageStream_MarkEntry, which drops its bits.
bool ImageStream_Alloc(Request* request, uint32_t stream_size, void** stream, uint32_t decoder_size,
                       void** decoder) {
    *stream = Mem_Alloc(stream_size);
    *decoder = Mem_Alloc(decoder_size);
    if (*stream && *decoder) return true;
    Mem_Free(*stream);
    Mem_Free(*decoder);
    *stream = *decoder = nullptr;
    Image_SetResult(request, nullptr, 0, IMG_NOT_LOADED, nullptr, -1, 0);
    return false;
}

void ImageStream_MarkEntry(Request* request, ImageEntry* published, uint16_t flags) {
    if (!published) {
        Image_SetResult(request, nullptr, 0, flags, nullptr, -1, 0);
        return;
    }
    published->flags = flags;
    if (flags & (IMG_FAILED | IMG_NOT_LOADED)) {
        // The decoder may still point at these bits, so its stream must clear that pointer before
        // releasing the decoder.
        Image_FreeBits(published);
        published->width = published->height = 0;
        published->transparent = -1;
    }
}

void ImageStream_Stop(Request* request, ImageEntry* published, int16_t reason, bool some_rows) {
    // Keeping the rows takes all four conditions; a user stop before publication, for example,
    // goes to ImageStream_MarkEntry with IMG_NOT_LOADED.
    if (Prefs.display_images_progressively && reason == STREAM_USER_STOP && some_rows && published)
        published->flags |= IMG_PARTIAL;
    else
        ImageStream_MarkEntry(request, published,
                              reason == STREAM_USER_STOP ? IMG_NOT_LOADED : IMG_FAILED);
}
