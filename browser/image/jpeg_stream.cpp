// The JPEG image stream: feeds network blocks to the decoder and publishes the image into the
// Request's cache entry; and the whole-file decodes of the image viewer.
#include "browser/image/jpeg_stream.h"

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/image/image.h"
#include "browser/image/image_stream.h"
#include "browser/image/image_strings.h"
#include "browser/image/jpeg_decode.h"
#include "browser/image/redraw.h"
#include "browser/services.h"

namespace {

// Decodes a JPEG while its network blocks arrive and shows the picture as it grows. JPEGNewStream
// starts the decoder, JPEG_PutBlock feeds it, and JPEG_Free or JPEG_Abort ends the stream and
// destroys both records. Once the size is known and the bits exist, they pass to the cache entry
// while the decoder goes on writing rows into them. The published pointer therefore tells who owns
// the bits, and Destroy depends on it. DecodeMemory drives the same decoder over a whole file in
// one step, with no stream or entry.
struct JpegStream {
    Stream base;
    Request* request;
    WindowContext* window;
    JpegDecoder* decoder;
    int16_t last_result;
    ImageEntry* published;
    uint32_t held;     // bytes taken into the source since the library last ran
    DWORD decoded_at;  // when it last ran
};

// The library decodes fastest with plenty of data at hand. Full blocks that follow one another
// quickly come from a fast transfer: they are gathered up to this much and decoded together. A
// short block, or one after a pause, is decoded at once, so the picture grows as slow data
// arrives.
enum { JPEG_GATHER_BYTES = 64 * 1024, JPEG_FULL_BLOCK = 4096, JPEG_BURST_MS = 50 };

// The cast holds only while base is the first member, since callers are given &s->base.
JpegStream* Self(Stream* s) { return reinterpret_cast<JpegStream*>(s); }

int16_t DisplayMode() {
    if (App.display_depth == 8) return JPEG_MODE_CUBE;
    if (App.display_depth == 4) return JPEG_MODE_VGA;
    return JPEG_MODE_RGB;
}

// A negative length reaches the decoder as 0, meaning nothing new. A decoder that has failed is
// not run again, so a lack of buffer memory is reported once and not for each later block.
int16_t Step(JpegDecoder* d, const char* data, int32_t length) {
    if (d->state == JPEG_FAILED) return JPEG_FAILED;  // reported when it failed
    int16_t state = JPEG_DecodeStep(reinterpret_cast<const uint8_t*>(data),
                                    (uint32_t)(length > 0 ? length : 0), d);
    if (state == JPEG_FAILED && d->error == JPEG_ERR_BUFFER)
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    return state;
}

ImageEntry* JPEG_PublishImage(JpegStream* s) {
    JpegDecoder* d = s->decoder;
    ImageEntry* e =
        Image_SetResult(s->request, d->bits, d->width, d->height, nullptr, -1, IMG_DISPLAY_FORM);
    if (e) s->published = e;  // the entry owns the bits now; the decoder goes on writing them
    return e;
}

// Publishing waits until the state has passed JPEG_BITMAP, when the size and bits are set;
// JPEG_FAILED is -1 and fails the same test. If no entry came back, the next call tries again.
void JPEG_ProgressiveRedraw(JpegStream* s) {
    JpegDecoder* d = s->decoder;
    if (!s->published && d->state > JPEG_BITMAP && d->bits) JPEG_PublishImage(s);
    if (s->published) Image_ProgressiveRedraw(s->published, d->rows_ready, d->pass, d->first_pass);
}

void Destroy(JpegStream* s) {
    // Without this, JPEG_ReleaseDecoder would free bits that the entry still uses.
    if (s->published) s->decoder->bits = nullptr;  // the entry's
    JPEG_ReleaseDecoder(s->decoder);
    Mem_Free(s->decoder);
    Mem_Free(s);
}

int16_t JPEG_PutBlock(Stream* stream, const char* data, int32_t length) {
    JpegStream* s = Self(stream);
    JpegDecoder* d = s->decoder;
    d->end_of_data = 0;
    const DWORD now = GetTickCount();
    // The pause is measured from the last library run, not from the last block, so even a steady
    // fast transfer is decoded by the first block that comes 50 ms or more after it. The unsigned
    // difference stays right when the tick count wraps.
    const bool burst = length >= JPEG_FULL_BLOCK && now - s->decoded_at < JPEG_BURST_MS;
    s->held += length > 0 ? (uint32_t)length : 0;
    // With 4096-byte blocks inside the 50 ms, 15 of them make held 61440 and are kept back; the
    // 16th makes it 65536, no longer below the limit, and the library runs on them all.
    d->hold = burst && s->held < JPEG_GATHER_BYTES;
    s->last_result = Step(d, data, length);
    // Clearing hold lets JPEG_Free run the library on the gathered bytes if no other block comes.
    // held and decoded_at keep their values, so both limits still count from the last run.
    if (d->hold) {
        d->hold = 0;
        return s->last_result == JPEG_FAILED ? 0 : 1;
    }
    s->held = 0;
    s->decoded_at = now;
    if (s->last_result != JPEG_FAILED && Prefs.display_images_progressively)
        JPEG_ProgressiveRedraw(s);
    return s->last_result == JPEG_FAILED ? 0 : 1;
}

int16_t JPEG_PutCharacter(Stream* stream, char c) { return JPEG_PutBlock(stream, &c, 1); }
int16_t JPEG_PutString(Stream*, const char*) { return 0; }

void JPEG_Free(Stream* stream) {
    JpegStream* s = Self(stream);
    JpegDecoder* d = s->decoder;
    d->end_of_data = 1;
    // This last run takes in bytes still held back and tells the library that no more will come.
    if (d->state != JPEG_DONE) s->last_result = Step(d, nullptr, 0);
    // Data cut short among the scanlines still gives a picture from the rows stored so far; ending
    // before them, or failing, marks the entry as failed.
    if (d->state != JPEG_SCANLINES && d->state != JPEG_FINISHING && d->state != JPEG_DONE) {
        ImageStream_MarkEntry(s->request, s->published, IMG_FAILED);
    } else if (Prefs.display_images_progressively) {
        JPEG_ProgressiveRedraw(s);
    } else {
        if (!s->published) JPEG_PublishImage(s);
        if (s->published) s->published->rows_ready = d->rows_ready;
    }
    Destroy(s);
}

void JPEG_Abort(Stream* stream, int16_t reason) {
    JpegStream* s = Self(stream);
    JpegDecoder* d = s->decoder;
    d->end_of_data = 1;
    d->state = JPEG_FAILED;
    // A pass above 0 counts as progress even while rows_ready is 0.
    ImageStream_Stop(s->request, s->published, reason, d->rows_ready > 0 || d->pass > 0);
    Destroy(s);
}

const StreamClass kJpegClass = {
    "JPEG",
    "Receiving inline JPEG image: %s",
    "Receiving inline JPEG image (%s): %s",
    nullptr,
    JPEG_Free,
    JPEG_Abort,
    JPEG_PutCharacter,
    JPEG_PutString,
    JPEG_PutBlock,
};

void* DecodeMemory(const void* data, uint32_t length, int16_t mode, int32_t* width,
                   int32_t* height) {
    JpegDecoder* d = static_cast<JpegDecoder*>(Mem_Alloc(sizeof(JpegDecoder)));
    if (!d) {
        Err_Report(nullptr, IDS_IMAGE_LOW_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    // Only a few fields are set here; the others, such as state and bits, rely on the block
    // arriving zeroed.
    d->color_mode = mode;
    d->whole_buffer = d->end_of_data = 1;
    d->memory = static_cast<const uint8_t*>(data);
    d->memory_length = length;
    void* bits = nullptr;
    // Only a finished decode yields bits. They are detached before the release, which would free
    // them, and on failure width and height are left untouched.
    if (JPEG_DecodeStep(d->memory, length, d) == JPEG_DONE) {
        bits = d->bits;
        d->bits = nullptr;
        if (width) *width = d->width;
        if (height) *height = d->height;
    }
    JPEG_ReleaseDecoder(d);
    Mem_Free(d);
    return bits;
}

}  // namespace

Stream* JPEGNewStream(WindowContext* window, Request* request, void*, Atom, Atom, Stream*) {
    void *stream, *decoder;
    if (!ImageStream_Alloc(request, sizeof(JpegStream), &stream, sizeof(JpegDecoder), &decoder))
        return nullptr;
    JpegStream* s = static_cast<JpegStream*>(stream);
    JpegDecoder* d = static_cast<JpegDecoder*>(decoder);
    s->base.isa = &kJpegClass;
    s->request = request;
    s->window = window;
    s->decoder = d;
    d->color_mode = DisplayMode();
    // This first call starts the decoder without data, so color_mode must already be set. A
    // failure here still returns a stream, whose JPEG_PutBlock then answers 0.
    s->last_result = Step(d, nullptr, 0);
    return &s->base;
}

void* JPEG_DecodeMemory256(const void* data, uint32_t length, int32_t* width, int32_t* height) {
    return DecodeMemory(data, length, JPEG_MODE_CUBE, width, height);
}

void* JPEG_DecodeMemory16(const void* data, uint32_t length, int32_t* width, int32_t* height) {
    return DecodeMemory(data, length, JPEG_MODE_VGA, width, height);
}

void* JPEG_DecodeMemoryRgb(const void* data, uint32_t length, int32_t* width, int32_t* height) {
    return DecodeMemory(data, length, JPEG_MODE_RGB, width, height);
}
