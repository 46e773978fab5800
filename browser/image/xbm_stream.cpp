// The XBM stream collects the whole text, parses it at the end and stores a 1-bit image; with
// -grab it also keeps a copy of every XBM received, for debugging.
#include "browser/image/xbm_stream.h"

#include <cstdio>
#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/image/image.h"
#include "browser/image/xbm_parse.h"
#include "browser/services.h"

namespace {

// Gathers a document, arriving in blocks or single bytes, into one growing buffer and turns it
// into an image when the stream is freed. XBMNewStream sizes the buffer, the put calls append
// through Reserve, and XBM_Free ends the text with a zero, parses it and reports the result to the
// request; XBM_Abort reports without parsing. A null buffer marks a failed allocation: later put
// calls return 0 and XBM_Free reports IMG_NOT_LOADED. Both endings release the buffer and the
// stream.
constexpr uint32_t kGrowth = 32768;
long s_dumps;  // the -grab dump counter

struct XbmStream {
    // Must stay the first member: Self casts the Stream pointer straight back to the whole record.
    Stream base;
    Request* request;
    uint32_t received;
    uint32_t length;  // content length, 0 unknown
    uint32_t size;
    char* buffer;
    WindowContext* window;
};

XbmStream* Self(Stream* s) { return reinterpret_cast<XbmStream*>(s); }

// Room for `more` bytes and a terminating zero; drops the buffer when it cannot grow.
bool Reserve(XbmStream* s, uint32_t more, uint32_t growth) {
    // The extra 1 keeps a byte free for the zero that XBM_Free writes. With size 32768, 32000
    // bytes received and a block of 1000, 33001 does not fit, so the block's growth of 1001 makes
    // the buffer 33769.
    if (s->received + more + 1 <= s->size) return true;
    char* bigger = static_cast<char*>(Mem_Resize(s->buffer, s->size + growth));
    if (!bigger) {
        Mem_Free(s->buffer);
        s->buffer = nullptr;
        return false;
    }
    s->buffer = bigger;
    s->size += growth;
    return true;
}

void Progress(XbmStream* s) {
    // The progress range is set up only for a known length, so without one there is nothing to
    // update.
    if (s->length) Progress_Update(s->window, (int32_t)s->received);
}

int16_t XBM_PutBlock(Stream* stream, const char* data, int32_t count) {
    XbmStream* s = Self(stream);
    if (!s->buffer) return 0;
    if (count <= 0) return 1;
    if (!Reserve(s, (uint32_t)count, (uint32_t)count + 1)) return 0;
    memcpy(s->buffer + s->received, data, (size_t)count);
    s->received += (uint32_t)count;
    Progress(s);
    return 1;
}

int16_t XBM_PutCharacter(Stream* stream, char c) {
    XbmStream* s = Self(stream);
    if (!s->buffer) return 0;
    if (!Reserve(s, 1, kGrowth)) return 0;
    s->buffer[s->received++] = c;
    Progress(s);
    return 1;
}

int16_t XBM_PutString(Stream*, const char*) { return 0; }

void Grab(const XbmStream* s) {
    char name[64];
    snprintf(name, sizeof name, "c:\\temp\\img%li.xbm", s_dumps);
    if (FILE* f = fopen(name, "wb")) {
        fwrite(s->buffer, 1, s->received, f);
        fclose(f);
    }
    if (FILE* f = fopen("c:\\temp\\images.txt", "w")) {
        fprintf(f, "img%li.xbm\n", s_dumps);
        fclose(f);
    }
    ++s_dumps;
}

void XBM_Free(Stream* stream) {
    XbmStream* s = Self(stream);
    if (!s->buffer) {
        Image_SetResult(s->request, nullptr, 0, IMG_NOT_LOADED, nullptr, -1, 0);
    } else {
        s->buffer[s->received] = 0;
        if (App.grab) Grab(s);
        int32_t width = 0, height = 0;
        void* bits = XBM_Parse(s->buffer, &width, &height);
        if (!bits) {
            Image_SetResult(s->request, nullptr, 0, IMG_FAILED, nullptr, -1, 0);
        } else if (!Image_SetResult(s->request, bits, width, height, nullptr, -1, IMG_ONE_BIT)) {
            // A zero result leaves the bitmap with this stream, so it is released here and in no
            // other case.
            Mem_Free(bits);
        }
    }
    Mem_Free(s->buffer);
    Mem_Free(s);
}

void XBM_Abort(Stream* stream, int16_t reason) {
    XbmStream* s = Self(stream);
    Image_SetResult(s->request, nullptr, 0,
                    reason == STREAM_USER_STOP ? IMG_NOT_LOADED : IMG_FAILED, nullptr, -1, 0);
    Mem_Free(s->buffer);
    Mem_Free(s);
}

const StreamClass kXbmClass = {
    "XBM",
    "Receiving inline XBM image: %s",
    "Receiving inline XBM image (%s): %s",
    nullptr,
    XBM_Free,
    XBM_Abort,
    XBM_PutCharacter,
    XBM_PutString,
    XBM_PutBlock,
};

}  // namespace

Stream* XBMNewStream(WindowContext* window, Request* request, void*, Atom, Atom, Stream*) {
    XbmStream* s = static_cast<XbmStream*>(Mem_Alloc(sizeof(XbmStream)));
    if (!s) return nullptr;
    // `received` is not set in this function; appending from offset 0 relies on Mem_Alloc
    // returning zeroed memory.
    s->base.isa = &kXbmClass;
    s->request = request;
    s->window = window;
    s->length = request && request->content_length > 0 ? (uint32_t)request->content_length : 0;
    // A content length of 5000 gives 5001 bytes, so a body of the announced size fits without
    // growing.
    s->size = s->length ? s->length + 1 : kGrowth;
    s->buffer = static_cast<char*>(Mem_AllocRaw(s->size));
    if (s->length) Progress_SetRange(window, 0, 100, (int32_t)s->length);
    return &s->base;
}
