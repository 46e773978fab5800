// Finding the icon images of a Windows (NE) executable.
#include "bitmaps/ne_reader.h"

namespace {

// Values are put together byte by byte, low byte first, so they can be read at any alignment in a
// buffer.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint16_t kIconType = 0x8003;  // numbered type 3: icon images
constexpr uint8_t kWindowsTarget = 2;

}  // namespace

// The list may already hold some offsets when a later record fails, so it is complete only with
// ICON_OK.
int Ne_ListIcons(ByteSource& file, unsigned runningVersion, std::vector<uint32_t>* offsets) {
    offsets->clear();
    const uint64_t size = file.Size();
    uint8_t old[64];
    if (!file.ReadAt(0, old, sizeof old)) return ICON_READ_ERROR;
    if (U16(old) != 0x5A4D) return ICON_NOT_NE;
    uint32_t newAt = U32(old + 60);
    // The new header has to start behind the 64-byte old one and fit in whole. The size is tested
    // before the subtraction so that it cannot wrap; in a file of 1000 bytes the last place
    // allowed is 936.
    if (newAt < 64 || size < 64 || newAt > size - 64) return ICON_NOT_WINDOWS;

    uint8_t ne[64];
    if (!file.ReadAt(newAt, ne, sizeof ne)) return ICON_READ_ERROR;
    if (U16(ne) != 0x454E) return ICON_NOT_NE;
    if (ne[0x36] != kWindowsTarget) return ICON_NOT_WINDOWS;
    unsigned expected = U16(ne + 0x3E);
    // The major version is in the high byte: 0x30A passes when the running version is 0xA00, while
    // 0x200 is below 3.0.
    if (expected < 0x300 || expected > runningVersion) return ICON_BAD_VERSION;
    uint16_t tableOffset = U16(ne + 0x24);
    if (tableOffset == 0) return ICON_NO_RESOURCES;

    // The table's offset counts from the new header, not from the start of the file.
    uint64_t pos = static_cast<uint64_t>(newAt) + tableOffset;
    uint8_t word[2];
    if (!file.ReadAt(pos, word, 2)) return ICON_READ_ERROR;
    unsigned shift = U16(word);
    // Resource offsets are 16-bit values shifted left by this amount, so up to 16 the result fits
    // in 32 bits: 0x0123 with a shift of 4 gives 0x1230.
    if (shift > 16) return ICON_NO_RESOURCES;
    pos += 2;

    // Type records until a type id of 0; every step moves on by at least 8 bytes and stays
    // inside the file, so the walk ends.
    for (;;) {
        if (!file.ReadAt(pos, word, 2)) return ICON_READ_ERROR;
        uint16_t type = U16(word);
        if (type == 0) break;
        uint8_t rest[6];
        if (!file.ReadAt(pos + 2, rest, sizeof rest)) return ICON_READ_ERROR;
        uint16_t count = U16(rest);
        uint64_t records = pos + 8;
        // A type record takes 8 bytes and each of its resources 12: with 3 resources at position
        // 1000, the next type is at 1044.
        uint64_t next = records + 12ull * count;
        if (next > size) return ICON_READ_ERROR;
        if (type == kIconType) {
            for (uint16_t i = 0; i < count; ++i) {
                uint8_t record[12];
                if (!file.ReadAt(records + 12ull * i, record, sizeof record))
                    return ICON_READ_ERROR;
                // The image's place is not checked here; Ne_ReadImage does that when it reads the
                // header there.
                offsets->push_back(static_cast<uint32_t>(U16(record)) << shift);
            }
        }
        pos = next;
    }
    return offsets->empty() ? ICON_NOT_FOUND : ICON_OK;
}

IconKind Ne_IconKind(const BITMAPINFOHEADER& header) {
    // The stored height counts image and mask, so width 32, height 64 and 4 bits make a 32x32
    // image of 16 colours. A negative height matches no kind.
    const long w = header.biWidth, h = header.biHeight / 2;
    const int b = header.biBitCount;
    if (w == 32 && h == 16 && b == 1) return ICON_KIND_32X16_MONO;
    if (w == 32 && h == 32 && b == 1) return ICON_KIND_32X32_MONO;
    if (w == 32 && h == 32 && b == 4) return ICON_KIND_32X32_16;
    if (w == 64 && h == 64 && b == 4) return ICON_KIND_64X64_16;
    return ICON_KIND_NONE;
}

int Ne_ReadImage(ByteSource& file, uint32_t at, IconImage* image, IconKind* kind) {
    *image = IconImage{};
    *kind = ICON_KIND_NONE;
    uint8_t raw[sizeof(BITMAPINFOHEADER)];
    if (!file.ReadAt(at, raw, sizeof raw)) return ICON_READ_ERROR;
    std::memcpy(&image->header, raw, sizeof raw);
    image->at = at;
    *kind = Ne_IconKind(image->header);
    // An unknown kind is no error, so the caller can skip it and go on. Past this line the
    // dimensions are among the few that Ne_IconKind accepts, which keeps the products below small
    // and positive.
    if (*kind == ICON_KIND_NONE) return ICON_OK;

    image->width = image->header.biWidth;
    image->height = image->header.biHeight / 2;
    image->bits = image->header.biBitCount;
    // Four bytes for each colour: 4 << 1 = 8 for mono, 4 << 4 = 64 for 16 colours.
    image->tableSize = 4u << image->bits;
    image->colourSize = static_cast<uint32_t>(image->height * image->bits * image->width / 8);
    image->maskSize = static_cast<uint32_t>(image->height * image->width / 8);
    // The colour table follows the header at its own size, which is at least the 40 bytes read.
    uint64_t total = static_cast<uint64_t>(image->header.biSize) + image->tableSize +
                     image->colourSize + image->maskSize;
    // The subtraction cannot wrap, because a whole header has just been read at this offset.
    if (image->header.biSize < sizeof(BITMAPINFOHEADER) || total > file.Size() - at)
        return ICON_READ_ERROR;
    return ICON_OK;
}
