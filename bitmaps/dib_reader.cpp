// Reading .BMP files into packed DIBs and checking the packed DIBs that callers hand in.
#include "bitmaps/dib_reader.h"

#include <cstdlib>

namespace {

constexpr uint32_t kMaxBlock = 0x7FFFFFF0u;  // what one global block can sensibly hold

// Both readers assemble little-endian values from single bytes, so p needs no alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ValidBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Most colour-table entries a header may ask for: the palette's size up to 8 bits, and an
// optional palette of at most 256 entries above.
uint32_t MaxColours(int bits) { return bits <= 8 ? 1u << bits : 256u; }

// Whether the compression fits the bit count and the direction of the rows.
bool ValidCompression(DWORD compression, int bits, bool topDown) {
    switch (compression) {
        case BI_RGB:
            return true;
        case BI_RLE8:
            return bits == 8 && !topDown;
        case BI_RLE4:
            return bits == 4 && !topDown;
        case BI_BITFIELDS:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

// Bytes of an uncompressed image, 0 when it overflows 32 bits.
uint32_t UncompressedSize(int64_t width, int64_t height, int bits) {
    if (width <= 0 || height <= 0) return 0;
    // Rows are padded to 32 bits: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes.
    uint64_t stride = ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32) * 4;
    // Dividing the limit avoids forming a product that might not fit in 64 bits.
    if (stride > kMaxBlock / static_cast<uint64_t>(height)) return 0;
    return static_cast<uint32_t>(stride * static_cast<uint64_t>(height));
}

// Reads a source byte by byte through a buffer, for walking RLE data.
class ByteReader {
  public:
    ByteReader(ByteSource& source, uint64_t at) : source_(source), pos_(at) {}
    bool Next(uint8_t* b) {
        // Both start at 0, so the first call fills the buffer.
        if (have_ == used_) {
            // A start position past the end counts as nothing left; the plain subtraction would
            // wrap round.
            uint64_t left = source_.Size() > pos_ ? source_.Size() - pos_ : 0;
            if (left == 0) return false;
            size_t n = left < sizeof buf_ ? static_cast<size_t>(left) : sizeof buf_;
            if (!source_.ReadAt(pos_, buf_, n)) return false;
            pos_ += n;
            have_ = n;
            used_ = 0;
        }
        *b = buf_[used_++];
        // Counts bytes handed out, not bytes buffered, so the count is the exact length walked so
        // far.
        ++count_;
        return true;
    }
    bool Skip(uint32_t n) {
        uint8_t b;
        while (n--)
            if (!Next(&b)) return false;
        return true;
    }
    uint64_t Count() const { return count_; }

  private:
    ByteSource& source_;
    uint64_t pos_;
    uint8_t buf_[4096];
    size_t have_ = 0, used_ = 0;
    uint64_t count_ = 0;
};

}  // namespace

// Walks the data in byte pairs without decoding pixels. For RLE8, 02 05 is a run, 00 03 starts an
// absolute run of 3 bytes and 1 of padding, and 00 01 ends the bitmap: 2 + 2 + 4 + 2 = 10 bytes.
uint32_t Dib_RleLength(ByteSource& data, uint64_t at, int bits) {
    ByteReader in(data, at);
    uint8_t count, value;
    while (in.Count() < kMaxBlock && in.Next(&count) && in.Next(&value)) {
        if (count != 0) continue;  // an encoded run: count pixels of one value
        if (value == 1) return static_cast<uint32_t>(in.Count());  // end of bitmap
        if (value == 0) continue;                                  // end of line
        if (value == 2) {                                          // delta: two offset bytes
            if (!in.Skip(2)) return 0;
            continue;
        }
        // Absolute run of `value` pixels, padded to a 16-bit boundary.
        uint32_t bytes = bits == 8 ? value : (value + 1u) / 2u;
        // In RLE4 two pixels share a byte, so 5 pixels take 3 bytes and 1 of padding.
        if (!in.Skip(bytes + (bytes & 1u))) return 0;
    }
    return 0;
}

// Reads up to 36 bytes with no size check, and returns biClrUsed as stored; Dib_DescribeTable
// checks both before calling.
uint32_t Dib_NumColors(const void* header) {
    auto* p = static_cast<const uint8_t*>(header);
    uint32_t size = U32(p);
    int bits = size == sizeof(BITMAPCOREHEADER) ? U16(p + 10) : U16(p + 14);
    if (size != sizeof(BITMAPCOREHEADER)) {
        uint32_t used = U32(p + 32);
        if (used != 0) return used;
    }
    switch (bits) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

// The plan is usable only when None is returned; after an error it may be partly filled.
DibError Dib_Plan(ByteSource& file, DibPlan* plan) {
    *plan = DibPlan{};
    uint8_t head[14 + 40];
    // Only 18 bytes are needed to tell the header kinds apart, so a short file with a core header
    // still gets CoreHeader and not Truncated.
    if (!file.ReadAt(0, head, 14 + 4)) return DibError::NotBmp;
    if (U16(head) != 0x4D42) return DibError::NotBmp;
    uint32_t offBits = U32(head + 10);
    uint32_t headerSize = U32(head + 14);
    if (headerSize == sizeof(BITMAPCOREHEADER)) return DibError::CoreHeader;
    if (headerSize != sizeof(BITMAPINFOHEADER) && headerSize != sizeof(BITMAPV4HEADER) &&
        headerSize != sizeof(BITMAPV5HEADER))
        return DibError::HeaderSize;
    if (!file.ReadAt(0, head, sizeof head)) return DibError::Truncated;
    const uint8_t* h = head + 14;

    BITMAPINFOHEADER& bi = plan->header;
    // V4 and V5 headers are cut down to their first 40 bytes, so the packed DIB has one header
    // form whatever the file held.
    bi.biSize = sizeof(BITMAPINFOHEADER);
    bi.biWidth = static_cast<LONG>(U32(h + 4));
    bi.biHeight = static_cast<LONG>(U32(h + 8));
    bi.biPlanes = U16(h + 12);
    bi.biBitCount = U16(h + 14);
    bi.biCompression = U32(h + 16);
    bi.biSizeImage = U32(h + 20);
    bi.biXPelsPerMeter = static_cast<LONG>(U32(h + 24));
    bi.biYPelsPerMeter = static_cast<LONG>(U32(h + 28));
    bi.biClrUsed = U32(h + 32);
    bi.biClrImportant = U32(h + 36);

    int bits = bi.biBitCount;
    bool topDown = bi.biHeight < 0;
    if (bi.biPlanes != 1 || !ValidBitCount(bits) ||
        !ValidCompression(bi.biCompression, bits, topDown))
        return DibError::Format;
    // Caps the table at 256 entries, which keeps the later offset sums small.
    if (bi.biClrUsed > MaxColours(bits)) return DibError::ColourCount;
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
    int64_t height = topDown ? -static_cast<int64_t>(bi.biHeight) : bi.biHeight;
    if (bi.biWidth <= 0 || height == 0) return DibError::Dimensions;

    uint64_t size = file.Size();
    // With biClrUsed 0, an 8-bit image gets 256 entries and a 24-bit one none.
    plan->colours = bi.biClrUsed != 0 ? bi.biClrUsed : bits <= 8 ? 1u << bits : 0u;
    bi.biClrUsed = plan->colours;
    plan->tableAt = 14 + static_cast<uint64_t>(headerSize);
    if (bi.biCompression == BI_BITFIELDS) {
        // The masks follow a 40-byte header; the larger headers hold them at the same place.
        uint8_t masks[12];
        if (!file.ReadAt(14 + 40, masks, sizeof masks)) return DibError::Truncated;
        for (int i = 0; i < 3; ++i) plan->masks[i] = U32(masks + 4 * i);
        plan->hasMasks = true;
        // Only here do the masks lie outside the header, moving the table from 54 to 66.
        if (headerSize == sizeof(BITMAPINFOHEADER)) plan->tableAt += 12;
    }
    if (plan->tableAt + 4ull * plan->colours > size) return DibError::Truncated;
    // An offset of 0 means that the bits follow the table directly: 54 + 4 * 256 = 1078 for a
    // plain 8-bit file.
    plan->bitsAt = offBits != 0 ? offBits : plan->tableAt + 4ull * plan->colours;
    // Must come before the subtraction from size further down, which would otherwise wrap.
    if (plan->bitsAt > size) return DibError::Truncated;

    if (bi.biCompression == BI_RLE8 || bi.biCompression == BI_RLE4) {
        // The decoded image must be one that memory can hold, too.
        if (UncompressedSize(bi.biWidth, height, bits) == 0) return DibError::Dimensions;
        // A stored size is kept as it is; only a missing one has the data walked.
        if (bi.biSizeImage == 0) {
            bi.biSizeImage = Dib_RleLength(file, plan->bitsAt, bits);
            if (bi.biSizeImage == 0) return DibError::Rle;
        }
        plan->bitsSize = bi.biSizeImage;
    } else {
        plan->bitsSize = UncompressedSize(bi.biWidth, height, bits);
        if (plan->bitsSize == 0) return DibError::Dimensions;
        // Replaces whatever the file stored, since the size follows from the dimensions.
        bi.biSizeImage = plan->bitsSize;
    }
    if (plan->bitsSize > size - plan->bitsAt) return DibError::Truncated;
    // Added in 64 bits, so that the 32-bit sum in PackedSize cannot wrap for an accepted plan.
    if (static_cast<uint64_t>(plan->BitsOffset()) + plan->bitsSize > kMaxBlock)
        return DibError::Dimensions;
    return DibError::None;
}

// Needs a plan that Dib_Plan accepted. Any gap between table and bits in the file is closed here,
// and a failed read leaves dest partly filled.
bool Dib_ReadPacked(ByteSource& file, const DibPlan& plan, uint8_t* dest) {
    std::memcpy(dest, &plan.header, sizeof plan.header);
    if (plan.hasMasks) std::memcpy(dest + 40, plan.masks, sizeof plan.masks);
    return file.ReadAt(plan.tableAt, dest + plan.TableOffset(), 4ull * plan.colours) &&
           file.ReadAt(plan.bitsAt, dest + plan.BitsOffset(), plan.bitsSize);
}

// Unlike Dib_Plan, this takes the 12-byte core header but refuses V4 and V5 headers.
bool Dib_DescribeTable(const uint8_t* dib, size_t size, PackedDib* out) {
    *out = PackedDib{};
    if (!dib || size < 4) return false;
    uint32_t headerSize = U32(dib);
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        if (size < headerSize) return false;
        int bits = U16(dib + 10);
        if (U16(dib + 8) != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return false;
        out->core = true;
        out->entrySize = sizeof(RGBTRIPLE);
        out->tableOffset = headerSize;
    } else if (headerSize == sizeof(BITMAPINFOHEADER)) {
        if (size < headerSize) return false;
        int bits = U16(dib + 14);
        // biClrUsed is limited before it is multiplied, so the offsets below cannot overflow.
        if (!ValidBitCount(bits) || U32(dib + 32) > MaxColours(bits)) return false;
        out->entrySize = sizeof(RGBQUAD);
        out->tableOffset = headerSize + (U32(dib + 16) == BI_BITFIELDS ? 12 : 0);
    } else {
        return false;
    }
    out->colours = Dib_NumColors(dib);
    // A 4-bit core DIB has its bits at 12 + 16 * 3 = 60, an 8-bit one with a 40-byte header and
    // full table at 40 + 256 * 4 = 1064.
    out->bitsOffset = out->tableOffset + out->colours * out->entrySize;
    return out->bitsOffset <= size;
}

bool Dib_Describe(const uint8_t* dib, size_t size, PackedDib* out) {
    if (!Dib_DescribeTable(dib, size, out)) return false;
    int64_t width, height;
    int bits;
    DWORD compression = BI_RGB;
    if (out->core) {
        // Core dimensions are unsigned 16-bit values, so such a DIB is never top-down.
        width = U16(dib + 4);
        height = U16(dib + 6);
        bits = U16(dib + 10);
    } else {
        width = static_cast<int32_t>(U32(dib + 4));
        height = static_cast<int32_t>(U32(dib + 8));
        bits = U16(dib + 14);
        compression = U32(dib + 16);
        // The sign of the height is needed here, so it is dropped only afterwards.
        if (U16(dib + 12) != 1 || !ValidCompression(compression, bits, height < 0)) return false;
        if (height < 0) height = -height;
    }
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        // The RLE data is not walked here, so a caller's DIB must state its size.
        out->bitsSize = U32(dib + 20);
        if (out->bitsSize == 0 || UncompressedSize(width, height, bits) == 0) return false;
    } else {
        out->bitsSize = UncompressedSize(width, height, bits);
        if (out->bitsSize == 0) return false;
    }
    // Dib_DescribeTable made sure that bitsOffset is within size, so this cannot wrap.
    return out->bitsSize <= size - out->bitsOffset;
}
