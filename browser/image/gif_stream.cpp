// The GIF image stream: feeds network blocks to the decoder and publishes the image into the
// Request's cache entry; and the whole-file decode of the image viewer.
#include "browser/image/gif_stream.h"

#include <cstring>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/html/palette.h"
#include "browser/image/image.h"
#include "browser/image/image_stream.h"
#include "browser/image/image_strings.h"
#include "browser/image/redraw.h"
#include "browser/services.h"

namespace {

// Turns GIF data into a cache entry's bitmap as network blocks arrive, and decodes a file held
// whole in memory in one call. Each block goes through GIF_PutBlock and Run into GIF_Decode, which
// writes rows into the decoder's bits. GIF_PublishImage hands bits and palette to the Request's
// entry, and later rows go into memory the entry owns. GIF_Free or GIF_Abort ends the stream, and
// Destroy tells by `published` who frees the bits.
struct GifStream {
    Stream base;
    Request* request;
    WindowContext* window;
    GifInput input;
    GifDecoder* decoder;
    int16_t last_result;
    HPALETTE palette;  // until handed to the entry
    ImageEntry* published;
};

// The cast relies on `base` being the first member of GifStream, so both pointers hold the same
// address.
GifStream* Self(Stream* s) { return reinterpret_cast<GifStream*>(s); }

HPALETTE MakePalette(const RGBQUAD* quads) {
    LOGPALETTE* lp = Palette_AllocLogPalette(256);
    if (!lp) return nullptr;
    for (int i = 0; i < 256; ++i)
        lp->palPalEntry[i] = {quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue, 0};
    // CreatePalette copies the entries, so the LOGPALETTE can be freed whether or not it
    // succeeded.
    HPALETTE p = CreatePalette(lp);
    Mem_Free(lp);
    return p;
}

// Must run before the decoder's first GIF_Decode. A preference changed later leaves a running
// decode alone, though GIF_PutBlock and GIF_Free read the progressive preference again.
void SetOptions(GifDecoder* d) {
    d->display_8bit = App.display_depth == 8;
    d->dither = Prefs.dither_colors;
    d->progressive = Prefs.display_images_progressively;
}

void ReportFailure(const GifDecoder* d) {
    if (d->error == GIF_ERR_MEMORY) Err_Report(nullptr, IDS_IMAGE_LOW_MEMORY, nullptr, nullptr);
}

// Runs the decoder over the input and makes the palette once the colour table is known.
int16_t Run(GifStream* s) {
    GifDecoder* d = s->decoder;
    int16_t state = GIF_Decode(&s->input, d);
    if (!s->palette && d->bits && state != GIF_FAILED) s->palette = MakePalette(d->quads);
    if (state == GIF_FAILED) ReportFailure(d);
    return state;
}

ImageEntry* GIF_PublishImage(GifStream* s) {
    GifDecoder* d = s->decoder;
    ImageEntry* e =
        Image_SetResult(s->request, d->bits, d->width, d->height, s->palette, d->transparent, 0);
    // With a null entry both stay with the stream, and Destroy frees them.
    if (e) {  // the entry owns them now; the decoder goes on writing the rows
        s->palette = nullptr;
        s->published = e;
    }
    return e;
}

void GIF_ProgressiveRedraw(GifStream* s) {
    GifDecoder* d = s->decoder;
    // States from GIF_LZW_SETUP (10) on pass, while GIF_FAILED, being -1, does not.
    if (!s->published && d->state > GIF_IMAGE_SETUP && d->bits) GIF_PublishImage(s);
    if (s->published) Image_ProgressiveRedraw(s->published, d->rows_ready, d->pass, d->first_pass);
}

void Destroy(GifStream* s) {
    // GIF_ReleaseDecoder frees the bits it still finds, so the pointer must be cleared first.
    if (s->published) s->decoder->bits = nullptr;  // the entry's
    GIF_ReleaseDecoder(s->decoder);
    Mem_Free(s->decoder);
    if (s->palette) DeleteObject(s->palette);
    Mem_Free(s);
}

int16_t GIF_PutBlock(Stream* stream, const char* data, int32_t length) {
    GifStream* s = Self(stream);
    // A negative length counts as an empty block. The end of the data is left for GIF_Free to
    // flag.
    s->input = {reinterpret_cast<const uint8_t*>(data), (uint32_t)(length > 0 ? length : 0), 0, 0};
    s->last_result = Run(s);
    if (s->last_result != GIF_FAILED && Prefs.display_images_progressively)
        GIF_ProgressiveRedraw(s);
    return s->last_result == GIF_FAILED ? 0 : 1;
}

int16_t GIF_PutCharacter(Stream* stream, char c) { return GIF_PutBlock(stream, &c, 1); }
int16_t GIF_PutString(Stream*, const char*) { return 0; }

void GIF_Free(Stream* stream) {
    GifStream* s = Self(stream);
    GifDecoder* d = s->decoder;
    s->input = {nullptr, 0, 0, 1};
    if (d->state != GIF_DONE) s->last_result = Run(s);
    // A file cut short in its pixels is still shown with the rows it has; one that ended earlier,
    // or failed, is marked failed.
    bool decoding = d->state == GIF_PIXELS || d->state == GIF_COMPLETE || d->state == GIF_DONE;
    if (!decoding) {
        ImageStream_MarkEntry(s->request, s->published, IMG_FAILED);
    } else {
        int32_t rows = d->rows_ready;
        if (!s->published) GIF_PublishImage(s);
        if (s->published) {
            if (Prefs.display_images_progressively)
                Image_ProgressiveRedraw(s->published, rows, d->pass, d->first_pass);
            else
                s->published->rows_ready = rows;
        }
    }
    Destroy(s);
}

// Stops without another GIF_Decode, so an image not yet published stays unpublished. Like GIF_Free
// it frees the stream, so neither may be called after the other.
void GIF_Abort(Stream* stream, int16_t reason) {
    GifStream* s = Self(stream);
    GifDecoder* d = s->decoder;
    d->state = GIF_FAILED;
    ImageStream_Stop(s->request, s->published, reason, d->pass > 0 || d->rows_ready > 0);
    Destroy(s);
}

const StreamClass kGifClass = {
    "GIF",
    "Receiving inline GIF image: %s",
    "Receiving inline GIF image (%s): %s",
    nullptr,
    GIF_Free,
    GIF_Abort,
    GIF_PutCharacter,
    GIF_PutString,
    GIF_PutBlock,
};

}  // namespace

Stream* GIFNewStream(WindowContext* window, Request* request, void*, Atom, Atom, Stream*) {
    void *stream, *decoder;
    if (!ImageStream_Alloc(request, sizeof(GifStream), &stream, sizeof(GifDecoder), &decoder))
        return nullptr;
    // The records come zero-filled, so `palette` and `published` start null and the decoder at
    // GIF_START.
    GifStream* s = static_cast<GifStream*>(stream);
    GifDecoder* d = static_cast<GifDecoder*>(decoder);
    s->base.isa = &kGifClass;
    s->request = request;
    s->window = window;
    s->decoder = d;
    SetOptions(d);
    s->input = {nullptr, 0, 0, 0};
    s->last_result = Run(s);
    return &s->base;
}

void* GIF_DecodeMemory(const void* data, uint32_t length, int32_t* width, int32_t* height,
                       RGBQUAD* colors, int32_t* transparent) {
    GifDecoder* d = static_cast<GifDecoder*>(Mem_Alloc(sizeof(GifDecoder)));
    if (!d) {
        Err_Report(nullptr, IDS_IMAGE_LOW_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    SetOptions(d);
    d->progressive = 0;
    GifInput in = {static_cast<const uint8_t*>(data), length, 0, 1};
    int16_t state = GIF_Decode(&in, d);
    void* bits = nullptr;
    if (state == GIF_FAILED) {
        ReportFailure(d);
    } else if (d->bits && state >= GIF_PIXELS) {
        // State 11 or above is enough, so a file cut off in its pixels still gives a bitmap, while
        // one that ends sooner gives null and no message. The caller owns the bits from here on.
        bits = d->bits;
        d->bits = nullptr;
        if (width) *width = d->width;
        if (height) *height = d->height;
        if (colors) memcpy(colors, d->quads, sizeof d->quads);
        if (transparent) *transparent = d->transparent;
    }
    GIF_ReleaseDecoder(d);
    Mem_Free(d);
    return bits;
}
