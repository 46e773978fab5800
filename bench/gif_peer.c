/* The GIF benchmark's peer: giflib's decoder on the same files, natively. Decodes the file from
   memory ROUNDS times (every frame into raster, as DGifSlurp does) and reports megapixels per
   second of the first frame's size. */
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct Input {
    const unsigned char* data;
    size_t length, at;
};

static int ReadMemory(GifFileType* gif, GifByteType* out, int wanted) {
    struct Input* in = gif->UserData;
    size_t n = in->length - in->at < (size_t)wanted ? in->length - in->at : (size_t)wanted;
    memcpy(out, in->data + in->at, n);
    in->at += n;
    return (int)n;
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: gif_peer FILE ROUNDS\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 2;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char* data = malloc((size_t)size);
    if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) return 2;
    fclose(f);
    int rounds = atoi(argv[2]);
    double pixels = 0, best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        struct Input in = {data, (size_t)size, 0};
        int error = 0;
        double start = Now();
        GifFileType* gif = DGifOpen(&in, ReadMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
            fprintf(stderr, "gif_peer: cannot decode %s\n", argv[1]);
            return 1;
        }
        pixels = (double)gif->SavedImages[0].ImageDesc.Width * gif->SavedImages[0].ImageDesc.Height;
        DGifCloseFile(gif, &error);
        double took = Now() - start;
        if (took < best) best = took;
    }
    printf("giflib: %.2f Mpx/s\n", pixels / best / 1e6);
    free(data);
    return 0;
}
