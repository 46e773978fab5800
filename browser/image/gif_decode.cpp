// The GIF decoder: signature, screen, colour tables, extensions, LZW pixel data, interlace and
// the dithering of raw indices into the display cube.
#include "browser/image/gif_decode.h"

#include <cstring>

#include "browser/core/mem.h"

namespace {

// Decodes the first image of a GIF, from input that may arrive in pieces of any size, into a
// bottom-up buffer of 8-bit indices. GIF_Decode repeats Step until a pass changes neither the
// state nor the bytes consumed; half-read fields and LZW bits wait in GifDecoder for the next
// call. DecodePixels hands each code to FastCode, or to Code and PutPixels when that declines, and
// both paths finish rows through EndRow. DitherReady then dithers final rows from the top down,
// because each row needs the errors of the one above. The work buffers go at success or failure;
// bits stays until GIF_ReleaseDecoder.
constexpr int32_t kMaxCodes = 4096;

// Only marks the failure. The callers return at once, and GIF_Decode frees the work buffers when
// it sees the state.
void Fail(GifDecoder* d, GifError why) {
    d->state = GIF_FAILED;
    d->error = why;
}

// Collects n bytes into the scratch buffer across calls; true once all n are there.
bool Collect(GifInput* in, GifDecoder* d, uint32_t n) {
    // A zero need means no collection is under way. Otherwise the size from the first call holds,
    // so a 7-byte field that arrives as 3 and 4 bytes resumes at have = 3. The largest request is
    // a 256-colour table, 768 bytes, and scratch must hold that.
    if (d->need == 0) {
        d->need = n;
        d->have = 0;
    }
    uint32_t avail = in->length - in->consumed;
    uint32_t take = d->need - d->have;
    if (take > avail) take = avail;
    memcpy(d->scratch + d->have, in->data + in->consumed, take);
    d->have += take;
    in->consumed += take;
    if (d->have < d->need) return false;
    d->need = 0;
    return true;
}

uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// Leaves bits alone, since that is the picture itself. The pointers are cleared because
// GIF_ReleaseDecoder runs this again after GIF_Decode has already done so.
void FreeWork(GifDecoder* d) {
    Mem_Free(d->prefix);
    Mem_Free(d->suffix);
    Mem_Free(d->stack);
    Mem_Free(d->lengths);
    d->lengths = nullptr;
    d->prefix = nullptr;
    d->suffix = nullptr;
    d->stack = nullptr;
    for (auto& row : d->errors) {
        // The stored pointer is one element past the start of its block (see SetUpLzw), so it is
        // moved back before the free.
        if (row) Mem_Free(row - 1);
        row = nullptr;
    }
    Mem_Free(d->raw);
    d->raw = nullptr;
}

bool Dithering(const GifDecoder* d) { return d->color_mode == GIF_MODE_CUBE && d->dither; }

// The pass in which an interlaced row is decoded.
int32_t PassOf(int32_t y) { return y % 8 == 0 ? 0 : y % 8 == 4 ? 1 : y % 4 == 2 ? 2 : 3; }

// Whether a row holds its final indices (once the data has ended, every row does).
bool RowFinal(const GifDecoder* d, int32_t y) {
    // After the data has ended early, the rows it did not reach count as final too, so dithering
    // still runs to the bottom of the image.
    if (d->rows_done >= d->height || d->data_ended) return true;
    if (!d->interlaced) return y < d->y;
    const int32_t pass = PassOf(y);
    return pass < d->pass || (pass == d->pass && y < d->y);
}

// The error is carried from row to row, so a row is dithered once, when it and every row above
// it are final: the picture is then the same however its data was cut into blocks.
void DitherReady(GifDecoder* d) {
    if (!Dithering(d)) return;
    // In an interlaced image row 1 comes only in the last pass, so dithering waits after row 0
    // until then. Once row 1 is decoded, row 2 is final as well and both are dithered together,
    // stopping before row 3.
    int32_t last = d->last_dithered;
    while (last + 1 < d->height && RowFinal(d, last + 1)) ++last;
    if (last <= d->last_dithered) return;
    // Without a raw buffer source and destination are the same rows. That works because
    // GIF_DitherRows reads each index before it overwrites it, and last_dithered keeps a row from
    // being dithered twice.
    GIF_DitherRows(d->raw ? d->raw : d->bits, d->bits, d, d->last_dithered + 1, last);
    d->last_dithered = last;
}

bool SetUpImage(GifDecoder* d) {
    const uint8_t* table = d->use_global ? d->global_table : d->local_table;
    int32_t count = d->use_global ? d->global_count : d->local_count;
    // Cleared first, so that indices beyond a short table come out black.
    memset(d->colors, 0, sizeof d->colors);
    memcpy(d->colors, table, (size_t)count * 3);
    d->color_count = count;
    for (int i = 0; i < 256; ++i)
        d->quads[i] = {d->colors[i * 3 + 2], d->colors[i * 3 + 1], d->colors[i * 3], 0};
    // The transparent index is -1 when there is none, which matches no i, so then all 256 entries
    // map to a cube colour.
    for (int i = 0; i < 256; ++i)
        d->nearest[i] = i == d->transparent ? (uint8_t)GIF_CUBE_TRANSPARENT
                                            : GIF_CubeIndex(d->colors[i * 3], d->colors[i * 3 + 1],
                                                            d->colors[i * 3 + 2]);
    // Checked in 64 bits and before the allocation, because the size is cut to 32 bits further
    // down.
    if ((uint64_t)d->width * (uint64_t)d->height > GIF_MAX_PIXELS) {
        Fail(d, GIF_ERR_SIZE);
        return false;
    }
    // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
    d->stride = (d->width + 3) & ~3;
    uint64_t size = (uint64_t)d->height * (uint64_t)d->stride + 8;
    uint8_t preset = d->transparent >= 0 ? (uint8_t)d->transparent : 0;
    d->bits = static_cast<uint8_t*>(Mem_AllocRaw((uint32_t)size));
    if (!d->bits) {
        Fail(d, GIF_ERR_MEMORY);
        return false;
    }
    Mem_HugeSet(d->bits, preset, (uint32_t)size);
    // An interlaced image that will be dithered needs two buffers: raw keeps the colour-table
    // indices for the dithering, while bits already holds cube indices that can be shown.
    if (d->interlaced && d->display_8bit && d->dither) {
        d->raw = static_cast<uint8_t*>(Mem_AllocRaw((uint32_t)size));
        if (!d->raw) {
            Fail(d, GIF_ERR_MEMORY);
            return false;
        }
        Mem_HugeSet(d->raw, preset, (uint32_t)size);
    }
    return true;
}

// Empties the table without touching its arrays; entries at or above next_code are not used until
// they are written again. For a minimum size of 2, clear is 4, end is 5, the first free code is 6,
// and codes start 3 bits wide with a limit of 8.
void ResetCodes(GifDecoder* d) {
    d->code_size = d->min_code_size + 1;
    d->code_limit = 1 << d->code_size;
    d->next_code = d->clear_code + 2;
    d->expect_first = 1;
}

bool SetUpLzw(GifDecoder* d, uint8_t min_size) {
    // Codes are at most 12 bits wide, so the first width may be 12 at most.
    if (min_size < 1 || min_size > 11) {
        Fail(d, GIF_ERR_FORMAT);
        return false;
    }
    d->min_code_size = min_size;
    d->clear_code = 1 << min_size;
    d->end_code = d->clear_code + 1;
    ResetCodes(d);
    d->old_code = -1;
    d->bit_buffer = 0;
    d->bit_count = 0;
    d->prefix = static_cast<uint16_t*>(Mem_AllocRaw(kMaxCodes * sizeof(uint16_t)));
    d->suffix = static_cast<uint8_t*>(Mem_AllocRaw(kMaxCodes));
    d->stack = static_cast<uint8_t*>(Mem_AllocRaw(kMaxCodes + 1));
    d->lengths = static_cast<uint16_t*>(Mem_AllocRaw(kMaxCodes * sizeof(uint16_t)));
    // Set once per image: new strings start at clear_code + 2, so a table reset leaves these
    // literal lengths intact.
    if (d->lengths)
        for (int32_t i = 0; i < d->clear_code; ++i) d->lengths[i] = 1;
    d->x = d->y = d->rows_done = d->pass = d->rows_ready = 0;
    d->first_pass = 1;
    d->row_step = d->interlaced ? 8 : 1;
    d->replicate = d->interlaced ? 7 : 0;
    d->last_dithered = -1;
    d->color_mode = d->display_8bit ? GIF_MODE_CUBE : GIF_MODE_RAW;
    bool ok = d->prefix && d->suffix && d->stack && d->lengths;
    // Runs through all the rows even after a failed allocation, so that each pointer is either
    // valid or null when FreeWork looks at it. The extra element in front makes index -1 valid,
    // which the dithering writes for the pixel below and to the left of column 0.
    for (auto& row : d->errors) {
        int16_t* block = static_cast<int16_t*>(Mem_Alloc((uint32_t)(d->width + 2) * 2));
        row = block ? block + 1 : nullptr;
        ok = ok && block;
    }
    if (!ok) Fail(d, GIF_ERR_MEMORY);
    return ok;
}

// Rows are stored bottom-up: with a height of 10, row 0 starts at 9 * stride and row 9 at offset
// 0.
uint8_t* RowOf(GifDecoder* d, uint8_t* buffer, int32_t y) {
    return buffer + (size_t)(d->height - 1 - y) * d->stride;
}

// A finished row: replication, rows ready and the move to the next row or pass.
void EndRow(GifDecoder* d) {
    d->x = 0;
    ++d->rows_done;
    if (!d->interlaced) {
        d->rows_ready = d->y;
        ++d->y;
    } else {
        uint8_t* buffer = d->raw ? d->raw : d->bits;
        int32_t last = d->y;
        // Copies the row down over the gap to the next row of its pass, giving a coarse preview.
        // Row 0 fills rows 1 to 7 and row 4 fills 5 to 7, so no row already final is overwritten.
        if (d->progressive) {
            const uint8_t* row = RowOf(d, buffer, d->y);
            for (int32_t r = 1; r <= d->replicate && d->y + r < d->height; ++r) {
                memcpy(RowOf(d, buffer, d->y + r), row, (size_t)d->width);
                last = d->y + r;
            }
        }
        if (d->raw) {
            // Shown until dithered: the nearest cube entries of the rows just written.
            for (int32_t r = d->y; r <= last; ++r) {
                const uint8_t* from = RowOf(d, d->raw, r);
                uint8_t* to = RowOf(d, d->bits, r);
                for (int32_t x = 0; x < d->width; ++x) to[x] = d->nearest[from[x]];
            }
        }
        d->rows_ready = last;
        d->y += d->row_step;
        static const int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2},
                             kRepl[4] = {7, 3, 1, 0};
        // A loop, because small images have passes without rows. With a height of 3, row 0 is
        // followed by y = 8, then by row 4 of pass 1, which is also outside, and then by row 2 of
        // pass 2. The rows_done test stops it once the image is complete.
        while (d->y >= d->height && d->pass < 3 && d->rows_done < d->height) {
            ++d->pass;
            d->first_pass = 0;
            d->y = kStart[d->pass];
            d->row_step = kStep[d->pass];
            d->replicate = (int16_t)kRepl[d->pass];
        }
    }
    // Until this point rows_ready is the index of the last row written; with all rows done it
    // becomes the height.
    if (d->rows_done >= d->height) d->rows_ready = d->height;
}

// Writes one decoded string (held reversed on the stack); false on pixels past the image.
// Locals keep the hot state in registers: stores through the byte pointers could alias the record.
bool PutPixels(GifDecoder* d, const uint8_t* map, int32_t top) {
    uint8_t* const buffer = d->raw ? d->raw : d->bits;
    const uint8_t* const stack = d->stack;
    const int32_t width = d->width;
    while (top > 0) {
        if (d->rows_done >= d->height) return false;
        const int32_t x = d->x;
        // A string may run over several rows. With a width of 10 and x at 8, five pixels put two
        // in this row, and after EndRow has moved y the other three go into the next.
        const int32_t n = top < width - x ? top : width - x;
        uint8_t* out = RowOf(d, buffer, d->y) + x;
        const uint8_t* from = stack + top;
        for (int32_t i = 0; i < n; ++i) out[i] = map[*--from];
        top -= n;
        d->x = x + n;
        if (d->x == width) EndRow(d);
    }
    return true;
}

// One LZW code. Returns false when the decoder failed or the pixel data ended.
bool Code(GifDecoder* d, int32_t code, const uint8_t* map) {
    if (code == d->clear_code) {
        // old_code is left as it was; expect_first makes the next code replace it before it is
        // used.
        ResetCodes(d);
        return true;
    }
    if (code == d->end_code) {
        d->data_ended = 1;
        return false;
    }
    if (d->rows_done >= d->height) {  // more pixels than the image holds
        Fail(d, GIF_ERR_FORMAT);
        return false;
    }
    // The first code after a clear has no predecessor, so it writes its one pixel and adds no
    // table entry.
    if (d->expect_first) {
        if (code > d->clear_code) {  // a clear must be followed by a literal
            Fail(d, GIF_ERR_FORMAT);
            return false;
        }
        d->expect_first = 0;
        d->old_code = d->first_char = code;
        d->stack[0] = (uint8_t)code;
        if (!PutPixels(d, map, 1)) {
            Fail(d, GIF_ERR_FORMAT);
            return false;
        }
        return true;
    }
    // next_code itself is allowed, being the entry this very call is about to add. Anything higher
    // refers to a string that does not exist yet.
    if (code > d->next_code || code >= kMaxCodes) {
        Fail(d, GIF_ERR_FORMAT);
        return false;
    }
    int32_t in_code = code, top = 0;
    uint8_t* const stack = d->stack;
    const uint8_t* const suffix = d->suffix;
    const uint16_t* const prefix = d->prefix;
    const int32_t clear = d->clear_code;
    // The string is the previous one followed by its own first character. With a minimum size of
    // 2, codes 4, 1, 6 show it: 1 writes one pixel, then 6 equals next_code, so first_char 1 goes
    // on the stack ahead of the string of code 1, two more pixels of 1 are written, and entry 6
    // becomes 1, 1.
    if (code == d->next_code) {
        stack[top++] = (uint8_t)d->first_char;
        code = d->old_code;
    }
    // Follows the prefixes from the last character back to the literal, so the string lands on the
    // stack reversed and PutPixels reads it from the top. The check leaves room for the literal
    // pushed after the loop, as the stack has kMaxCodes + 1 bytes.
    while (code > clear) {
        if (top >= kMaxCodes) {
            Fail(d, GIF_ERR_FORMAT);
            return false;
        }
        stack[top++] = suffix[code];
        code = prefix[code];
    }
    stack[top++] = (uint8_t)code;
    d->first_char = code;
    // A full table takes no more entries, but its codes go on decoding until a clear arrives.
    if (d->next_code < kMaxCodes) {
        d->prefix[d->next_code] = (uint16_t)d->old_code;
        d->suffix[d->next_code] = (uint8_t)d->first_char;
        d->lengths[d->next_code] = (uint16_t)(d->lengths[d->old_code] + 1);
        // The width grows as soon as the next free code no longer fits: with 3-bit codes, adding
        // entry 7 moves next_code to 8 and the next code is read with 4 bits. It stays at 12 bits
        // from there on.
        if (++d->next_code >= d->code_limit && d->code_size < 12) {
            ++d->code_size;
            d->code_limit <<= 1;
        }
    }
    d->old_code = in_code;
    if (!PutPixels(d, map, top)) {
        Fail(d, GIF_ERR_FORMAT);
        return false;
    }
    return true;
}

// The common code: a string already in the table that ends within the current row, written
// straight into the row from its last pixel back. False leaves everything else to Code().
inline bool FastCode(GifDecoder* d, int32_t code, const uint8_t* map) {
    const int32_t clear = d->clear_code;
    // A code equal to next_code is declined because its entry, and so its length, is not written
    // yet. Nothing has been changed when this returns false, so Code can start from the same
    // state.
    if (code >= d->next_code || code == clear || code == clear + 1 || d->expect_first ||
        d->rows_done >= d->height)
        return false;
    const uint16_t* const prefix = d->prefix;
    const uint8_t* const suffix = d->suffix;
    uint16_t* const lengths = d->lengths;
    const int32_t length = code < clear ? 1 : lengths[code], x = d->x;
    if (length > d->width - x) return false;
    uint8_t* out = RowOf(d, d->raw ? d->raw : d->bits, d->y) + x;
    int32_t c = code;
    // The stored length tells where the string ends, so the backward walk needs no stack. A
    // literal has length 1 and skips the loop.
    for (int32_t i = length - 1; i > 0; --i) {
        out[i] = map[suffix[c]];
        c = prefix[c];
    }
    out[0] = map[(uint8_t)c];  // a literal beyond 255 (code sizes 9 to 11) as Code() takes it
    d->first_char = c;
    // The same table update as in Code. The two must stay in step, since consecutive codes may
    // take either path.
    const int32_t next = d->next_code;
    if (next < kMaxCodes) {
        d->prefix[next] = (uint16_t)d->old_code;
        d->suffix[next] = (uint8_t)c;
        lengths[next] = (uint16_t)(lengths[d->old_code] + 1);
        if ((d->next_code = next + 1) >= d->code_limit && d->code_size < 12) {
            ++d->code_size;
            d->code_limit <<= 1;
        }
    }
    d->old_code = code;
    d->x = x + length;
    if (d->x == d->width) EndRow(d);
    return true;
}

void DecodePixels(GifInput* in, GifDecoder* d) {
    uint8_t map[256];
    // Without dithering a cube image gets its final indices as the pixels are written. With
    // dithering the raw indices must be kept until DitherReady, and in raw mode they are the
    // result.
    for (int i = 0; i < 256; ++i)
        map[i] = d->color_mode == GIF_MODE_CUBE && !d->dither ? d->nearest[i] : (uint8_t)i;
    // Once the image is complete the codes are still read up to the end code, so that pixels
    // beyond the image are found.
    while (d->state == GIF_PIXELS && !d->data_ended) {
        if (in->consumed >= in->length) break;
        // A sub-block may end in the middle of a code. The leftover bits stay in bit_buffer, so
        // the code is completed from the next sub-block or the next call.
        if (d->block_left == 0) {
            uint8_t count = in->data[in->consumed++];
            if (count == 0) {
                d->data_ended = 1;
                break;
            }
            d->block_left = count;
            continue;
        }
        // Up to three bytes of the sub-block at once, then every whole code they hold.
        uint32_t bits = d->bit_buffer, avail = in->length - in->consumed;
        int32_t count = d->bit_count;
        if (avail > d->block_left) avail = d->block_left;
        const uint8_t* next = in->data + in->consumed;
        const uint8_t* const stop = next + avail;
        // A byte is added only while at most 24 bits are held, so the shift and the sum fit in 32
        // bits. Codes are at most 12 bits wide, so at least one whole code is there unless the
        // input or the sub-block runs out.
        while (next < stop && count <= 24) {
            bits |= (uint32_t)*next++ << count;
            count += 8;
        }
        const uint32_t taken = (uint32_t)(next - (in->data + in->consumed));
        in->consumed += taken;
        d->block_left -= taken;
        int32_t size = d->code_size;
        while (count >= size) {
            int32_t code = (int32_t)(bits & ((1u << size) - 1));
            bits >>= size;
            count -= size;
            if (!FastCode(d, code, map) && !Code(d, code, map)) break;
            // Read again after each code, because a new entry may have widened the codes and a
            // clear narrows them.
            size = d->code_size;
        }
        d->bit_buffer = bits;
        d->bit_count = count;
    }
    if (d->state != GIF_PIXELS) return;
    // Runs after each piece of input, so finished rows can be shown before the image is complete.
    DitherReady(d);
    if (d->data_ended) d->state = GIF_COMPLETE;
}

void Step(GifInput* in, GifDecoder* d) {
    switch (d->state) {
        case GIF_START:
            d->images_seen = 0;
            d->transparent = -1;
            d->state = GIF_SIGNATURE;
            break;
        case GIF_SIGNATURE:
            if (!Collect(in, d, 6)) return;
            if (memcmp(d->scratch, "GIF87a", 6) && memcmp(d->scratch, "GIF89a", 6))
                return Fail(d, GIF_ERR_FORMAT);
            d->state = GIF_SCREEN;
            break;
        case GIF_SCREEN:
            if (!Collect(in, d, 7)) return;
            d->screen_width = Le16(d->scratch);
            d->screen_height = Le16(d->scratch + 2);
            // The size field gives a power of two from 2 to 256 entries: 0 means 2 and 7 means
            // 256.
            d->global_count = 2 << (d->scratch[4] & 7);
            d->aspect = d->scratch[6];
            d->state = (d->scratch[4] & 0x80) ? GIF_GLOBAL_TABLE : GIF_BLOCK_TYPE;
            break;
        case GIF_GLOBAL_TABLE:
            if (!Collect(in, d, (uint32_t)d->global_count * 3)) return;
            memcpy(d->global_table, d->scratch, (size_t)d->global_count * 3);
            d->state = GIF_BLOCK_TYPE;
            break;
        // Bytes other than the three block markers are skipped one at a time. A trailer before any
        // image is a format error.
        case GIF_BLOCK_TYPE:
            if (!Collect(in, d, 1)) return;
            if (d->scratch[0] == ';') {
                if (d->images_seen)
                    d->state = GIF_DONE;
                else
                    Fail(d, GIF_ERR_FORMAT);
            } else if (d->scratch[0] == '!') {
                d->state = GIF_EXT_LABEL;
            } else if (d->scratch[0] == ',') {
                ++d->images_seen;
                d->state = GIF_DESCRIPTOR;
            }
            break;
        case GIF_EXT_LABEL:
            if (!Collect(in, d, 1)) return;
            d->ext_label = d->scratch[0];
            d->ext_index = 0;
            d->block_left = 0;
            d->state = GIF_EXT_DATA;
            break;
        case GIF_EXT_DATA:
            if (d->block_left == 0) {
                if (!Collect(in, d, 1)) return;
                if (d->scratch[0] == 0) {
                    if (d->ext_label == 0xF9 && d->ext_index == 0) return Fail(d, GIF_ERR_FORMAT);
                    d->state = GIF_BLOCK_TYPE;
                    break;
                }
                d->block_left = d->scratch[0];
            }
            // block_left stays set while the sub-block is incomplete, so a later call resumes here
            // and does not take a data byte for a length.
            if (!Collect(in, d, d->block_left)) return;
            // Only the first sub-block of a graphic control extension is interpreted: bit 0 of its
            // first byte says that its fourth byte is the transparent index. Other extensions are
            // read and dropped.
            if (d->ext_label == 0xF9 && d->ext_index == 0) {
                if (d->block_left < 4) return Fail(d, GIF_ERR_FORMAT);
                if (d->scratch[0] & 1) d->transparent = d->scratch[3];
            }
            ++d->ext_index;
            d->block_left = 0;
            break;
        case GIF_DESCRIPTOR: {
            if (!Collect(in, d, 9)) return;
            const uint8_t* s = d->scratch;
            int32_t left = Le16(s), top = Le16(s + 2);
            d->width = Le16(s + 4);
            d->height = Le16(s + 6);
            // The position is used only for this check; the picture is stored at its own size, not
            // that of the screen. An empty image or one that reaches outside the screen fails.
            if (d->width == 0 || d->height == 0 || left + d->width > d->screen_width ||
                top + d->height > d->screen_height)
                return Fail(d, GIF_ERR_FORMAT);
            d->use_global = !(s[8] & 0x80);
            d->interlaced = (s[8] & 0x40) != 0;
            d->local_count = 1 << ((s[8] & 7) + 1);
            d->state = d->use_global ? GIF_IMAGE_SETUP : GIF_LOCAL_TABLE;
            break;
        }
        case GIF_LOCAL_TABLE:
            if (!Collect(in, d, (uint32_t)d->local_count * 3)) return;
            memcpy(d->local_table, d->scratch, (size_t)d->local_count * 3);
            d->state = GIF_IMAGE_SETUP;
            break;
        case GIF_IMAGE_SETUP:
            if (SetUpImage(d)) d->state = GIF_LZW_SETUP;
            break;
        case GIF_LZW_SETUP:
            if (!Collect(in, d, 1)) return;
            if (!SetUpLzw(d, d->scratch[0])) return;
            d->block_left = 0;
            d->data_ended = 0;
            d->state = GIF_PIXELS;
            break;
        case GIF_PIXELS:
            DecodePixels(in, d);
            break;
        case GIF_COMPLETE:
            d->state = GIF_DONE;
            break;
        default:
            break;
    }
}

}  // namespace

// Rounds each channel to the nearest of six levels 51 apart, so 25 gives level 0 and 26 gives
// level 1. The colour 255, 128, 0 has levels 5, 3 and 0 and yields 5 * 36 + 3 * 6 = 198. Results
// run from 0 to 215.
uint8_t GIF_CubeIndex(uint8_t r, uint8_t g, uint8_t b) {
    return (uint8_t)(((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51);
}

int16_t GIF_Decode(GifInput* in, GifDecoder* d) {
    if (d->state == GIF_FAILED) return GIF_FAILED;
    for (;;) {
        int16_t before = d->state;
        uint32_t used = in->consumed;
        if (d->state == GIF_DONE || d->state == GIF_FAILED) break;
        Step(in, d);
        // A step may change the state without reading a byte, as GIF_IMAGE_SETUP does, or read
        // without changing the state, as extension data does, so only both together mean that it
        // is waiting for input.
        if (d->state == before && in->consumed == used) break;  // needs more bytes
    }
    if (d->state == GIF_DONE) in->consumed = in->length;  // later frames are ignored
    if (d->state == GIF_DONE || d->state == GIF_FAILED) FreeWork(d);
    return d->state;
}

void GIF_ReleaseDecoder(GifDecoder* d) {
    FreeWork(d);
    Mem_Free(d->bits);
    d->bits = nullptr;
}

// Spreads each pixel's colour error over its right neighbour and three pixels of the row below.
// The errors stay in the decoder between calls, so rows must be passed in order from the top,
// without gaps or repeats.
void GIF_DitherRows(const uint8_t* source, uint8_t* destination, GifDecoder* d, int32_t first,
                    int32_t last) {
    for (int32_t y = first; y <= last; ++y) {
        const uint8_t* src = source + (size_t)(d->height - 1 - y) * d->stride;
        uint8_t* dst = destination + (size_t)(d->height - 1 - y) * d->stride;
        int32_t carried[3] = {0, 0, 0}, kept[3] = {0, 0, 0};
        for (auto* row : d->errors) row[-1] = 0;
        for (int32_t x = 0; x < d->width; ++x) {
            uint8_t index = src[x];
            if (index == d->transparent) {
                dst[x] = GIF_CUBE_TRANSPARENT;
                // A transparent pixel neither uses nor passes on an error, so colours do not bleed
                // across a transparent area.
                for (int c = 0; c < 3; ++c) {
                    carried[c] = kept[c] = 0;
                    d->errors[c][x] = 0;
                }
                continue;
            }
            int32_t level[3];
            for (int c = 0; c < 3; ++c) {
                int16_t* err = d->errors[c];
                int32_t value = d->colors[index * 3 + c] + carried[c] + err[x];
                // A value of 122 gives level 2, which is 102, and leaves an error of 20. That
                // splits into 3 below left, 6 below, 1 below right and the remaining 10 to the
                // right, so rounding loses nothing.
                int32_t l = value < 0 ? 0 : (value + 25) / 51;
                if (l > 5) l = 5;
                level[c] = l;
                int32_t e = value - l * 51;
                // Division truncates toward zero, so negative errors spread like positive ones.
                int32_t e3 = e * 3 / 16, e5 = e * 5 / 16, e1 = e / 16;
                err[x - 1] = (int16_t)(err[x - 1] + e3);
                // One array serves two rows: err[x] held the error for this row until it was read
                // above, and now takes the one for the next row. The share for below right waits
                // in kept, since err[x + 1] has still to be read for this row.
                err[x] = (int16_t)(e5 + kept[c]);
                kept[c] = e1;
                carried[c] = e - e3 - e5 - e1;
            }
            dst[x] = (uint8_t)(level[0] * 36 + level[1] * 6 + level[2]);
        }
    }
}
