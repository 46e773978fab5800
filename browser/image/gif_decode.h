// The resumable GIF decoder: all of its state lives in one record, and each call consumes what
// it is given and returns, so network blocks of any size can be fed as they arrive. It makes no
// window or GDI calls, so it can be fed arbitrary input in bulk.
#pragma once
#include <windows.h>

#include <cstdint>

enum GifState : int16_t {
    GIF_START = 0,
    GIF_SIGNATURE = 1,
    GIF_SCREEN = 2,
    GIF_GLOBAL_TABLE = 3,
    GIF_BLOCK_TYPE = 4,
    GIF_EXT_LABEL = 5,
    GIF_EXT_DATA = 6,
    GIF_DESCRIPTOR = 7,
    GIF_LOCAL_TABLE = 8,
    GIF_IMAGE_SETUP = 9,
    GIF_LZW_SETUP = 10,
    GIF_PIXELS = 11,
    GIF_COMPLETE = 12,
    GIF_DONE = 0x7fff,
    GIF_FAILED = -1,
};

// Colour modes: indices into the display's 6x6x6 cube (8-bit displays), or raw palette indices.
enum { GIF_MODE_CUBE = 0, GIF_MODE_RAW = 2 };
enum { GIF_CUBE_TRANSPARENT = 216 };

struct GifInput {
    const uint8_t* data;
    uint32_t length;
    uint32_t consumed;
    int16_t end_of_data;  // no more data will come
};

struct GifDecoder {
    // Options, set before the first call.
    int16_t display_8bit;  // pixels become cube indices
    int16_t dither;        // Floyd-Steinberg to the cube (8-bit displays only)
    int16_t progressive;   // interlaced rows are replicated into the rows below them
    // Logical screen and colour tables.
    uint8_t global_table[768];
    int32_t global_count;
    int32_t screen_width, screen_height;
    int32_t aspect;
    uint8_t local_table[768];
    int32_t use_global;
    int32_t local_count;
    int32_t images_seen;
    int32_t transparent;  // -1 none
    int32_t interlaced;
    int32_t width, height, stride;
    int16_t color_mode;
    uint8_t* bits;  // bottom-up rows of `stride` bytes
    uint8_t* raw;   // raw indices of an interlaced image being dithered
    int32_t pass, rows_ready;
    int16_t first_pass;
    int16_t state;
    int16_t error;  // why the decoder failed: GIF_ERR_*
    // Collecting a fixed number of bytes across calls.
    uint8_t scratch[768];
    uint32_t need, have;
    // Extension and pixel sub-blocks.
    uint8_t ext_label;
    int16_t ext_index;    // sub-block number within the extension
    uint32_t block_left;  // bytes left in the current sub-block, 0: a count byte is next
    int16_t data_ended;   // the pixel data's zero-length block or end code was seen
    // LZW.
    int32_t min_code_size, code_size, clear_code, end_code, next_code, code_limit;
    int32_t old_code, first_char;
    int16_t expect_first;  // the next code follows a clear
    uint32_t bit_buffer;
    int32_t bit_count;
    uint16_t* prefix;
    uint8_t* suffix;
    uint8_t* stack;
    uint16_t* lengths;  // of each code's string, so strings can be written straight into rows
    // Row position.
    int32_t x, y, rows_done, row_step;
    int16_t replicate;
    int32_t last_dithered;
    // Colours.
    uint8_t colors[256 * 3];
    int32_t color_count;
    RGBQUAD quads[256];
    uint8_t nearest[256];  // each index's cube entry without dithering, for rows not yet final
    int16_t* errors[3];    // one row of width + 2 per colour, addressed from element 1
};

enum GifError : int16_t {
    GIF_ERR_NONE = 0,
    GIF_ERR_FORMAT = 1,  // a data error: bad signature, codes, sizes
    GIF_ERR_MEMORY = 2,  // no memory for the bitmap or the working blocks
    GIF_ERR_SIZE = 3,    // the image claims more pixels than any picture the browser shows
};

// The most pixels an image may claim; a larger one is refused before anything is allocated.
enum : uint32_t { GIF_MAX_PIXELS = 64u * 1024 * 1024 };

// Consumes what it can of the input and returns the state. Working blocks are freed once the
// state is GIF_DONE or GIF_FAILED; the bits stay the caller's (GIF_ReleaseDecoder frees them).
int16_t GIF_Decode(GifInput* input, GifDecoder* decoder);
// Frees the working blocks and, unless they were taken (set to null), the bits.
void GIF_ReleaseDecoder(GifDecoder* decoder);
// The cube index of a colour: ((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51.
uint8_t GIF_CubeIndex(uint8_t r, uint8_t g, uint8_t b);
// Floyd-Steinberg error diffusion of raw-index rows [first, last] (top-down row numbers) from
// `source` into `destination` (both bottom-up DIBs of the decoder's size).
void GIF_DitherRows(const uint8_t* source, uint8_t* destination, GifDecoder* decoder, int32_t first,
                    int32_t last);
