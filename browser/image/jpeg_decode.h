// The resumable JPEG decoder on the JPEG library: all of its state lives in one record, each
// call takes one block and returns when the library runs out of data, and the picture is kept
// in the form the display draws directly. It makes no window or GDI calls.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

enum JpegState : int16_t {
    JPEG_START = 0,
    JPEG_LIBRARY = 1,  // the library object exists
    JPEG_HEADER = 2,
    JPEG_STARTED = 3,  // decompression started
    JPEG_BITMAP = 4,   // the bits are set up next
    JPEG_SCANLINES = 5,
    JPEG_FINISHING = 6,
    JPEG_DONE = 0x7fff,
    JPEG_FAILED = -1,
};

// Colour modes: indices into the display's 6x6x6 cube (8-bit displays), indices into the
// 16-colour map (4-bit displays), or 24-bit blue-green-red.
enum : int16_t { JPEG_MODE_CUBE = 0, JPEG_MODE_VGA = 1, JPEG_MODE_RGB = 2 };

enum JpegError : int16_t {
    JPEG_ERR_NONE = 0,
    JPEG_ERR_FORMAT = 1,  // the library gave up on the data
    JPEG_ERR_MEMORY = 2,  // no memory for the bits
    JPEG_ERR_BUFFER = 3,  // no memory to take a block into the source buffer
    JPEG_ERR_SIZE = 4,    // the claimed size is beyond any picture the browser shows
};

// The most pixels a picture may claim; a larger one is refused before anything is allocated.
enum : uint32_t { JPEG_MAX_PIXELS = 64u * 1024 * 1024 };

// The source manager over the network blocks. Its buffer always starts with the bytes the
// library has not taken yet, and grows when a block does not fit behind them.
struct JpegSource {
    jpeg_source_mgr pub;
    JOCTET* buffer;
    uint32_t size;
    uint32_t skip;  // bytes still to skip from the blocks to come
    int16_t end_of_data;
    int16_t ran_out;  // the library asked for data past the end and was given an EOI marker
    int32_t end_row;  // past it the rows have no data (0: not known yet)
};

struct JpegDecoder {
    jpeg_decompress_struct library;
    jpeg_error_mgr errors;
    jmp_buf jump;          // where the library's error exit returns to
    JSAMPARRAY rows;       // the sample rows of one batch, from the library's image pool
    int16_t whole_buffer;  // one complete image in memory
    int16_t end_of_data;
    int16_t hold;  // take the block into the source but leave the library until more has come
    int16_t whole_wanted;  // arithmetic-coded: the library cannot suspend inside its data
    int16_t color_mode;    // JPEG_MODE_*, set before the first call
    int32_t width, height, stride;
    uint8_t* bits;  // bottom-up rows of `stride` bytes
    int32_t pass, rows_ready;
    int16_t first_pass;
    int16_t state;
    int32_t row;             // rows stored so far
    int16_t error;           // why the decoder failed: JPEG_ERR_*
    int16_t created;         // the library object must be destroyed
    uint8_t index_map[256];  // the library's colour-map index -> stored index
    const uint8_t* memory;   // the whole image, for whole-buffer decodes
    uint32_t memory_length;
    JpegSource source;
};

// Feeds one block (none: nothing new, e.g. at the end of the data) and returns the state. A
// whole-buffer decode takes its data from `memory` instead. The library object is destroyed
// once the state is JPEG_DONE or JPEG_FAILED; the bits stay the caller's.
int16_t JPEG_DecodeStep(const uint8_t* data, uint32_t length, JpegDecoder* decoder);
// Destroys the library object, frees the source buffer and, unless taken (set to null), the bits.
void JPEG_ReleaseDecoder(JpegDecoder* decoder);
// Takes a block into the suspending source: 1, or 0 when no room could be had for it.
int JPEG_AppendSourceData(JpegDecoder* decoder, const uint8_t* data, uint32_t length,
                          int16_t end_of_data);
