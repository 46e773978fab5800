// Decodes a GIF or a JPEG held in memory ROUNDS times and reports the best round in megapixels
// per second:
//   gif    the GIF decoder on the whole file, raw palette indices (a display of more than 8 bits)
//   jpeg   the JPEG image stream fed in 4 KB blocks, as a network transfer feeds it, into an
//          image cache entry in 24-bit form, with progressive redraw on
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browser/core/dest.h"
#include "browser/core/request.h"
#include "browser/image/gif_decode.h"
#include "browser/image/image.h"
#include "browser/image/jpeg_stream.h"
#include "browser/services.h"
#include "support/files.h"

static double Seconds() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// Pixels of one decode, or 0 when it failed.
static double DecodeGif(const std::string& data) {
    static GifDecoder d;
    d = {};
    GifInput in = {reinterpret_cast<const uint8_t*>(data.data()), (uint32_t)data.size(), 0, 1};
    int16_t state = GIF_Decode(&in, &d);
    double pixels = state == GIF_FAILED ? 0 : (double)d.width * d.height;
    GIF_ReleaseDecoder(&d);
    return pixels;
}

static double DecodeJpeg(const std::string& data) {
    const char* url = "http://bench/i.jpg";
    ImageEntry* entry = Image_Get(url, 0, 0, nullptr, 0);
    Destination dest = {};
    dest.url = dest.working_url = const_cast<char*>(url);
    Request request = {};
    request.dest = &dest;
    Stream* s = JPEGNewStream(nullptr, &request, nullptr, 0, 0, nullptr);
    if (!s) return 0;
    for (size_t at = 0; at < data.size(); at += 4096) {
        const int32_t n = (int32_t)std::min<size_t>(4096, data.size() - at);
        if (!s->isa->put_block(s, data.data() + at, n)) break;
    }
    s->isa->free(s);
    double pixels = (entry->flags & IMG_FAILED) ? 0 : (double)entry->width * entry->height;
    Image_CacheFlush();
    return pixels;
}

int main(int argc, char** argv) {
    if (argc < 4 || (strcmp(argv[1], "gif") && strcmp(argv[1], "jpeg"))) {
        fprintf(stderr, "usage: image_bench gif|jpeg FILE ROUNDS\n");
        return 2;
    }
    std::string data = ReadFileBytes(argv[2]);
    int rounds = atoi(argv[3]);
    if (data.empty() || rounds < 1) {
        fprintf(stderr, "image_bench: cannot read %s\n", argv[2]);
        return 2;
    }
    const bool gif = !strcmp(argv[1], "gif");
    App.display_depth = 32;
    Prefs.image_cache_number = 50;
    Prefs.display_images_progressively = 1;
    Image_Register();
    double best = 1e30, pixels = 0;
    for (int r = 0; r < rounds; ++r) {
        double start = Seconds();
        pixels = gif ? DecodeGif(data) : DecodeJpeg(data);
        double took = Seconds() - start;
        if (pixels == 0) {
            fprintf(stderr, "image_bench: cannot decode %s\n", argv[2]);
            return 1;
        }
        best = std::min(best, took);
    }
    printf("navora: %.2f Mpx/s\n", pixels / best / 1e6);
    return 0;
}
