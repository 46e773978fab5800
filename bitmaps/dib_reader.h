// Reading .BMP files into packed DIBs (CF_DIB layout: a 40-byte BITMAPINFOHEADER, its colour
// table, the bits) and checking packed DIBs that callers hand in. No window or GDI calls: every
// size and offset taken from a header is checked here, so these functions take any input.
#pragma once
#include <windows.h>
#include <cstdint>
#include "bitmaps/byte_source.h"

enum class DibError {
    None,
    NotBmp,       // no "BM" (or not even its 18 bytes)
    CoreHeader,   // the 12-byte OS/2 header
    HeaderSize,   // a header size other than 40, 108 (V4) or 124 (V5)
    Format,       // bit count, planes or compression that no DIB has
    ColourCount,  // biClrUsed above what the bit count allows
    Dimensions,   // width or height 0 or negative where not allowed, or sizes that overflow
    Truncated,    // the header, colour table or bits reach past the end of the file
    Rle,          // RLE bits without their end-of-bitmap mark
};

// Where the parts of a .BMP file are and what the packed DIB made from it holds.
struct DibPlan {
    BITMAPINFOHEADER header;  // as stored: biSize 40, biClrUsed and biSizeImage filled in
    DWORD masks[3];           // BI_BITFIELDS only: stored right after the header
    bool hasMasks;
    uint32_t colours;  // RGBQUAD entries of the colour table
    uint64_t tableAt;  // file offset of the colour table (right after the file's header)
    uint64_t bitsAt;   // file offset of the bits
    uint32_t bitsSize;

    uint32_t TableOffset() const { return 40 + (hasMasks ? 12 : 0); }
    uint32_t BitsOffset() const { return TableOffset() + 4 * colours; }
    uint32_t PackedSize() const { return BitsOffset() + bitsSize; }
};

// Reads and checks the file's headers and locates its parts.
DibError Dib_Plan(ByteSource& file, DibPlan* plan);
// Fills dest (plan.PackedSize() bytes) with the packed DIB; false when a read fails.
bool Dib_ReadPacked(ByteSource& file, const DibPlan& plan, uint8_t* dest);

// Number of colour-table entries of a packed DIB's header (40-byte or 12-byte core header):
// biClrUsed when set, else 2, 16 or 256 by the bit count, else 0.
uint32_t Dib_NumColors(const void* header);

// A packed DIB given by a caller, checked against the size of its block.
struct PackedDib {
    bool core;  // BITMAPCOREHEADER with RGBTRIPLE entries
    uint32_t colours;
    uint32_t tableOffset;
    uint32_t entrySize;  // 4 (RGBQUAD) or 3 (RGBTRIPLE)
    uint32_t bitsOffset;
    uint32_t bitsSize;
};
// False when the block is too small for what its header says, or the header is not one of a DIB.
bool Dib_Describe(const uint8_t* dib, size_t size, PackedDib* out);
// Only the colour table is checked: enough for a palette.
bool Dib_DescribeTable(const uint8_t* dib, size_t size, PackedDib* out);

// Bytes of RLE8 (bits 8) or RLE4 (bits 4) data from offset `at` up to and including the
// end-of-bitmap mark, or 0 when the data ends first (or would exceed 2 GB).
uint32_t Dib_RleLength(ByteSource& data, uint64_t at, int bits);
