// The JPEG decoder's state machine, its two source managers and the row store.
#include "browser/image/jpeg_decode.h"

#include <cstring>

#include "browser/core/mem.h"
#include "browser/image/display_info.h"
#include "browser/image/gif_decode.h"

namespace {

// What a source hands the library once the data has ended: an EOI marker, so a truncated
// image finishes with what it had.
const JOCTET kEoi[2] = {0xFF, JPEG_EOI};

JpegDecoder* Owner(j_common_ptr library) { return static_cast<JpegDecoder*>(library->client_data); }

// The library's fatal errors come back to JPEG_DecodeStep; nothing is shown.
void JPEG_ErrorExit(j_common_ptr library) {
    JpegDecoder* d = Owner(library);
    d->error = library->err->msg_code == JERR_OUT_OF_MEMORY ? JPEG_ERR_MEMORY : JPEG_ERR_FORMAT;
    longjmp(d->jump, 1);
}

// Warnings (corrupt or short data) and traces stay quiet: the image shows what it could decode.
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Output rows that the coefficients decoded so far reach into: the iMCU row being decoded
// counts whole.
int32_t JPEG_RowsThrough(j_decompress_ptr c) {
    return (int32_t)(c->input_iMCU_row + 1) * c->max_v_samp_factor * c->min_DCT_scaled_size;
}

// No data yet: suspend the library until the next block, or end the image at the end of data.
boolean JPEG_FillSuspending(j_decompress_ptr library) {
    JpegSource* src = reinterpret_cast<JpegSource*>(library->src);
    if (!src->end_of_data) return FALSE;
    if (!src->ran_out) src->end_row = JPEG_RowsThrough(library);
    src->ran_out = 1;
    src->pub.next_input_byte = kEoi;
    src->pub.bytes_in_buffer = sizeof kEoi;
    return TRUE;
}

// A skip past the buffered bytes (a long marker segment) goes on into the blocks to come.
void JPEG_SkipSuspending(j_decompress_ptr library, long count) {
    JpegSource* src = reinterpret_cast<JpegSource*>(library->src);
    if (count <= 0) return;
    if ((size_t)count <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= (size_t)count;
        return;
    }
    src->skip += (uint32_t)(count - (long)src->pub.bytes_in_buffer);
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = 0;
}

void JPEG_SetUpSource(JpegDecoder* d) {
    JpegSource* src = &d->source;
    src->skip = 0;
    src->ran_out = 0;
    src->end_row = 0;
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = JPEG_FillSuspending;
    src->pub.skip_input_data = JPEG_SkipSuspending;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    d->library.src = &src->pub;
}

bool JPEG_SuspendingSource(JpegDecoder* d, uint32_t expected) {
    JpegSource* src = &d->source;
    uint32_t size = expected + 2048 < 4096 ? 4096 : expected + 2048;
    src->buffer = static_cast<JOCTET*>(Mem_AllocRaw(size));
    if (!src->buffer) return false;
    src->size = size;
    JPEG_SetUpSource(d);
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = 0;
    return true;
}

// Output colours by colour mode; grey images keep one component and are quantised to grey
// levels of the cube (6) or of the 16-colour map (3).
void ChooseOutput(JpegDecoder* d) {
    j_decompress_ptr c = &d->library;
    const bool grey = c->jpeg_color_space == JCS_GRAYSCALE;
    c->dct_method = JDCT_IFAST;
    c->two_pass_quantize = FALSE;
    c->out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (d->color_mode == JPEG_MODE_RGB) {
        c->quantize_colors = FALSE;
        if (!grey) c->out_color_space = JCS_EXT_BGR;
        return;
    }
    c->quantize_colors = TRUE;
    c->dither_mode = JDITHER_FS;
    if (d->color_mode == JPEG_MODE_CUBE) {
        c->desired_number_of_colors = grey ? 6 : 216;
    } else if (grey) {
        c->desired_number_of_colors = 3;
    } else {
        JSAMPARRAY map =
            c->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(c), JPOOL_IMAGE, 16, 3);
        for (int i = 0; i < 16; ++i) {
            map[0][i] = kImageVgaColors[i].rgbRed;
            map[1][i] = kImageVgaColors[i].rgbGreen;
            map[2][i] = kImageVgaColors[i].rgbBlue;
        }
        c->colormap = map;
        c->actual_number_of_colors = 16;
    }
}

// The stored index of each colour of the library's map: the cube entry of its colour (the
// library's 216 map already is the cube, its grey levels become the cube's greys), or the
// 16-colour map's black, grey and white.
void BuildIndexMap(JpegDecoder* d) {
    j_decompress_ptr c = &d->library;
    if (d->color_mode == JPEG_MODE_RGB) return;
    const int count = c->actual_number_of_colors;
    for (int i = 0; i < count && i < 256; ++i) {
        if (d->color_mode == JPEG_MODE_VGA) {
            static const uint8_t kGreys[3] = {0, 7, 15};
            d->index_map[i] = c->out_color_components == 1 ? kGreys[i < 3 ? i : 2] : (uint8_t)i;
            continue;
        }
        const int g = c->out_color_components == 1 ? 0 : 1, b = g * 2;
        d->index_map[i] = GIF_CubeIndex(c->colormap[0][i], c->colormap[g][i], c->colormap[b][i]);
    }
}

bool AllocateBits(JpegDecoder* d) {
    const uint64_t row_bytes = (uint64_t)d->width * (d->color_mode == JPEG_MODE_RGB ? 3 : 1);
    const uint64_t stride = (row_bytes + 3) & ~(uint64_t)3;
    const uint64_t size = stride * (uint64_t)d->height + 8;
    if (d->width <= 0 || d->height <= 0 || size > 0x7fffffff) return false;
    d->stride = (int32_t)stride;
    d->bits = static_cast<uint8_t*>(Mem_AllocRaw((uint32_t)size));
    return d->bits != nullptr;
}

void StoreRow(JpegDecoder* d, const JSAMPLE* in, int32_t row) {
    uint8_t* out = d->bits + (size_t)(d->height - 1 - row) * (size_t)d->stride;
    const int32_t w = d->width;
    if (d->color_mode != JPEG_MODE_RGB) {
        for (int32_t x = 0; x < w; ++x) out[x] = d->index_map[in[x]];
    } else if (d->library.out_color_components == 1) {
        for (int32_t x = 0; x < w; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
    } else {
        memcpy(out, in, (size_t)w * 3);
    }
}

// 24-bit colour rows are already in the bitmap's form: the library writes them in place.
bool RowsInPlace(const JpegDecoder* d) {
    return d->color_mode == JPEG_MODE_RGB && d->library.out_color_components == 3;
}

// The stored value of the library's mid grey, which the rows after a picture's data end get.
uint8_t BlankValue(const JpegDecoder* d) {
    if (d->color_mode == JPEG_MODE_RGB) return 128;
    if (d->color_mode == JPEG_MODE_CUBE) return GIF_CubeIndex(128, 128, 128);
    int best = 0, best_distance = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        const RGBQUAD& q = kImageVgaColors[i];
        int distance = (q.rgbRed - 128) * (q.rgbRed - 128) +
                       (q.rgbGreen - 128) * (q.rgbGreen - 128) +
                       (q.rgbBlue - 128) * (q.rgbBlue - 128);
        if (distance < best_distance) best = i, best_distance = distance;
    }
    return (uint8_t)best;
}

// A single-scan picture whose data has ended gets no made-up rows: the library would decode
// every remaining row from nothing (seconds for a small file that claims a huge size), so the
// rows left are blanked and decoding stops.
bool JPEG_StopAtDataEnd(JpegDecoder* d) {
    j_decompress_ptr c = &d->library;
    JpegSource* src = &d->source;
    if (jpeg_has_multiple_scans(c)) return false;
    // The data ends where the source ran dry, or where the scan met the end marker early.
    if (src->end_row == 0 && (src->ran_out || c->unread_marker == JPEG_EOI))
        src->end_row = JPEG_RowsThrough(c);
    if (src->end_row == 0 || d->row < src->end_row) return false;
    if (d->row < d->height)
        Mem_HugeSet(d->bits, BlankValue(d), (uint32_t)((d->height - d->row) * d->stride));
    return true;  // `row` stays the count of rows decoded
}

// 1 when every row is stored, 0 when the library suspended.
int JPEG_ReadRows(JpegDecoder* d) {
    while (d->row < d->height) {
        if (JPEG_StopAtDataEnd(d)) break;
        if (RowsInPlace(d)) {
            JSAMPROW rows[8];
            JDIMENSION wanted = (JDIMENSION)(d->height - d->row) < 8 ? d->height - d->row : 8;
            for (JDIMENSION i = 0; i < wanted; ++i)
                rows[i] = d->bits + (size_t)(d->height - 1 - (d->row + (int32_t)i)) * d->stride;
            JDIMENSION n = jpeg_read_scanlines(&d->library, rows, wanted);
            if (n == 0) return 0;
            d->row += (int32_t)n;
        } else {
            JDIMENSION n = jpeg_read_scanlines(&d->library, d->rows, 8);
            if (n == 0) return 0;
            for (JDIMENSION i = 0; i < n && d->row < d->height; ++i)
                StoreRow(d, d->rows[i], d->row++);
        }
        d->rows_ready = d->row - 1;
    }
    return 1;
}

void DestroyLibrary(JpegDecoder* d) {
    if (d->created) jpeg_destroy_decompress(&d->library);
    d->created = 0;
}

// The bits stay: a stream may have handed them to an entry already.
int16_t Fail(JpegDecoder* d, int16_t error) {
    if (error != JPEG_ERR_NONE) d->error = error;
    DestroyLibrary(d);
    d->state = JPEG_FAILED;
    return JPEG_FAILED;
}

}  // namespace

int JPEG_AppendSourceData(JpegDecoder* d, const uint8_t* data, uint32_t length,
                          int16_t end_of_data) {
    JpegSource* src = &d->source;
    src->end_of_data = end_of_data;
    const size_t unread = src->pub.bytes_in_buffer;
    if (unread && src->pub.next_input_byte != src->buffer)
        memmove(src->buffer, src->pub.next_input_byte, unread);
    src->pub.next_input_byte = src->buffer;
    if (!data) length = 0;
    if (src->skip) {
        if (src->skip >= length) {
            src->skip -= length;
            return 1;
        }
        data += src->skip;
        length -= src->skip;
        src->skip = 0;
    }
    if (length > src->size - unread) {
        // The library still needs every unread byte, so the buffer grows rather than drop one.
        uint64_t need = (uint64_t)unread + length, grown = (uint64_t)src->size * 2;
        if (grown < need) grown = need;
        if (grown > 0x7fffffff) return 0;
        JOCTET* bigger = static_cast<JOCTET*>(Mem_Resize(src->buffer, (uint32_t)grown));
        if (!bigger) return 0;
        src->buffer = bigger;
        src->size = (uint32_t)grown;
        src->pub.next_input_byte = bigger;
    }
    if (length) memcpy(src->buffer + unread, data, length);
    src->pub.bytes_in_buffer = unread + length;
    return 1;
}

// The whole-buffer source: the complete image, with the EOI marker past its end.
static void JPEG_MemorySource(JpegDecoder* d, const uint8_t* data, uint32_t length) {
    JPEG_SetUpSource(d);
    d->source.end_of_data = 1;
    d->source.pub.next_input_byte = data;
    d->source.pub.bytes_in_buffer = data ? length : 0;
}

// Nothing with a destructor may live in this frame: the library's error exit jumps back here.
int16_t JPEG_DecodeStep(const uint8_t* data, uint32_t length, JpegDecoder* d) {
    if (d->state == JPEG_FAILED) return JPEG_FAILED;
    if (d->state == JPEG_DONE) return JPEG_DONE;
    if (d->state == JPEG_START) {
        jpeg_std_error(&d->errors);
        d->errors.error_exit = JPEG_ErrorExit;
        d->errors.output_message = OutputMessage;
        d->state = JPEG_LIBRARY;
        if (!data && !d->whole_buffer) return d->state;
    }
    if (setjmp(d->jump)) return Fail(d, JPEG_ERR_NONE);
    j_decompress_ptr c = &d->library;
    if (d->state == JPEG_LIBRARY) {
        c->err = &d->errors;
        c->client_data = d;
        jpeg_create_decompress(c);
        d->created = 1;
        if (d->whole_buffer)
            JPEG_MemorySource(d, d->memory, d->memory_length);
        else if (!JPEG_SuspendingSource(d, 4096))
            return Fail(d, JPEG_ERR_BUFFER);
        d->state = JPEG_HEADER;
    }
    if (!d->whole_buffer && !JPEG_AppendSourceData(d, data, length, d->end_of_data))
        return Fail(d, JPEG_ERR_BUFFER);
    if ((d->hold || d->whole_wanted) && !d->whole_buffer && !d->end_of_data) return d->state;
    if (d->state == JPEG_HEADER) {
        if (jpeg_read_header(c, TRUE) == JPEG_SUSPENDED) return d->state;
        if ((uint64_t)c->image_width * c->image_height > JPEG_MAX_PIXELS)
            return Fail(d, JPEG_ERR_SIZE);
        ChooseOutput(d);
        d->state = JPEG_STARTED;
        // The library's arithmetic decoder does not resume inside the data: it is run once the
        // whole file is at hand.
        d->whole_wanted = c->arith_code && !d->whole_buffer;
        if (d->whole_wanted && !d->end_of_data) return d->state;
    }
    if (d->state == JPEG_STARTED) {
        if (!jpeg_start_decompress(c)) return d->state;
        d->width = (int32_t)c->output_width;
        d->height = (int32_t)c->output_height;
        d->state = JPEG_BITMAP;
    }
    if (d->state == JPEG_BITMAP) {
        if (!AllocateBits(d)) return Fail(d, JPEG_ERR_MEMORY);
        BuildIndexMap(d);
        d->rows = c->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(c), JPOOL_IMAGE,
                                       c->output_width * (JDIMENSION)c->output_components, 8);
        d->row = d->pass = d->rows_ready = 0;
        d->first_pass = 1;
        d->state = JPEG_SCANLINES;
    }
    if (d->state == JPEG_SCANLINES) {
        if (!JPEG_ReadRows(d)) return d->state;
        d->rows_ready = d->height;
        d->state = JPEG_FINISHING;
    }
    if (d->state == JPEG_FINISHING) {
        // Stopped at the data end: the library would refuse to finish short of its rows.
        if (c->output_scanline < c->output_height) {
            d->state = JPEG_DONE;
            DestroyLibrary(d);
            return d->state;
        }
        if (!jpeg_finish_decompress(c)) return d->state;
        d->state = JPEG_DONE;
        DestroyLibrary(d);
    }
    return d->state;
}

void JPEG_ReleaseDecoder(JpegDecoder* d) {
    DestroyLibrary(d);
    Mem_Free(d->source.buffer);
    d->source.buffer = nullptr;
    Mem_Free(d->bits);
    d->bits = nullptr;
}
