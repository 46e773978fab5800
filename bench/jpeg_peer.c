/* The JPEG benchmark's peer: libjpeg-turbo's decoder on the same files, natively and in-process.
   Decodes the file from memory ROUNDS times with the settings the image stream uses (the fast
   integer DCT, 24-bit blue-green-red output) into a new bitmap, and reports megapixels per
   second of the best round; only the decode is timed, not reading the file. Each round's bitmap
   is new memory, as each image's is in a browser: the allocator is kept from handing the last
   round's pages back. */
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <jpeglib.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: jpeg_peer FILE ROUNDS\n");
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
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    double pixels = 0, best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        struct jpeg_decompress_struct c;
        struct jpeg_error_mgr errors;
        double start = Now();
        c.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&c);
        jpeg_mem_src(&c, data, (unsigned long)size);
        jpeg_read_header(&c, TRUE);
        c.dct_method = JDCT_IFAST;
        c.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&c);
        size_t stride = ((size_t)c.output_width * 3 + 3) & ~(size_t)3;
        unsigned char* bits = malloc(stride * c.output_height);
        if (!bits) return 1;
        while (c.output_scanline < c.output_height) {
            JSAMPROW rows[8];
            JDIMENSION wanted = c.output_height - c.output_scanline;
            if (wanted > 8) wanted = 8;
            for (JDIMENSION i = 0; i < wanted; ++i)
                rows[i] = bits + stride * (c.output_scanline + i);
            jpeg_read_scanlines(&c, rows, wanted);
        }
        pixels = (double)c.output_width * c.output_height;
        jpeg_finish_decompress(&c);
        jpeg_destroy_decompress(&c);
        free(bits);
        double took = Now() - start;
        if (took < best) best = took;
    }
    printf("libjpeg-turbo: %.2f Mpx/s\n", pixels / best / 1e6);
    free(data);
    return 0;
}
