// Tests of the BMP writer and the display headers of images.
#include <gtest/gtest.h>

#include <string>

#include "browser/core/mem.h"
#include "browser/image/bmp_write.h"
#include "browser/image/display_info.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/files.h"
#include "support/records_guard.h"

namespace {

// Joins four bytes in little-endian order. The uint8_t casts come first because a char of 0x80 or
// more may be negative and would spread ones over the higher bytes. The string must hold at least
// at + 4 bytes.
uint32_t Le32(const std::string& s, size_t at) {
    return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8 | (uint8_t)s[at + 2] << 16 |
           (uint32_t)(uint8_t)s[at + 3] << 24;
}

// Reads a written file back with GDI's own BMP reader and returns the colour of a pixel.
COLORREF PixelOf(const char* path, int x, int y) {
    // LR_CREATEDIBSECTION gives a DIB section rather than a bitmap converted to the screen's
    // format, so the colours read are those of the file. The two zeros keep the size stored in it.
    HBITMAP bmp = (HBITMAP)LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    // GetPixel also returns CLR_INVALID for a point outside the bitmap, so a file that won't load
    // and one that is too small both fail the colour comparison.
    if (!bmp) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    COLORREF c = GetPixel(dc, x, y);
    // The bitmap must leave the DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return c;
}

TEST(BmpWrite, OneBitAndEightBitFilesCarryTheirColourTables) {
    RecordsGuard guard;
    App.display_depth = 32;
    Prefs.background_color = RGB(10, 20, 30);
    Prefs.text_color = RGB(200, 100, 0);
    // A 1-bit image (an XBM): set bits in the text colour.
    BITMAPINFO* info = Image_MakeRgbInfoBg(10, 2, true, nullptr, -1);
    ASSERT_NE(info, nullptr);
    // Ten 1-bit pixels need two bytes, padded to four, so two rows take eight. Rows are stored
    // bottom first, so these first four bytes are y = 1 when GetPixel counts from the top.
    uint8_t bits1[8] = {0x80, 0, 0, 0, 0x00, 0, 0, 0};  // bottom row: leftmost pixel set
    ASSERT_EQ(BMP_Write("bmp1.bmp", info, bits1), 1);
    std::string file = ReadFileBytes("bmp1.bmp");
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The bits start after the 14-byte file header, the 40-byte info header and the table of
    // 4-byte entries.
    EXPECT_EQ(Le32(file, 10), 54u + 8u);  // two table entries before the bits
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(PixelOf("bmp1.bmp", 0, 1), RGB(200, 100, 0));
    EXPECT_EQ(PixelOf("bmp1.bmp", 1, 1), RGB(10, 20, 30));
    Mem_Free(info);

    // An 8-bit palette image on a 24/32-bit display is written (no 16-colour refusal).
    LOGPALETTE* lp = static_cast<LOGPALETTE*>(Mem_Alloc(sizeof(LOGPALETTE) + 256 * 4));
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    lp->palPalEntry[3] = {0, 255, 0, 0};
    HPALETTE pal = CreatePalette(lp);
    // CreatePalette has copied the entries, so the LOGPALETTE is no longer needed.
    Mem_Free(lp);
    info = Image_MakeRgbInfoBg(3, 1, false, pal, -1);
    uint8_t bits8[4] = {3, 0, 3, 0};
    ASSERT_EQ(BMP_Write("bmp8.bmp", info, bits8), 1);
    file = ReadFileBytes("bmp8.bmp");
    // 54 bytes of headers plus 256 entries of 4 bytes make 1078.
    EXPECT_EQ(Le32(file, 10), 1078u);
    EXPECT_EQ(PixelOf("bmp8.bmp", 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf("bmp8.bmp", 1, 0), RGB(0, 0, 0));
    Mem_Free(info);
    DeleteObject(pal);
    // A 24-bit image has no table.
    info = Image_Make24Info(1, 1);
    uint8_t bits24[4] = {1, 2, 3, 0};
    ASSERT_EQ(BMP_Write("bmp24.bmp", info, bits24), 1);
    // A 24-bit pixel is stored blue, green, red, so the bytes 1, 2, 3 read back as RGB(3, 2, 1).
    EXPECT_EQ(PixelOf("bmp24.bmp", 0, 0), RGB(3, 2, 1));
    Mem_Free(info);
    for (const char* f : {"bmp1.bmp", "bmp8.bmp", "bmp24.bmp"}) DeleteFileA(f);
}

TEST(BmpWrite, RowsBelowEightBitsAreWholeWordsAndOversizedImagesAreRefused) {
    RecordsGuard guard;
    App.display_depth = 32;
    // BITMAPINFO declares just one colour entry. This layout has room for the 16 that a 4-bit
    // image needs, directly behind the header, where BMP_Write finds them after the cast.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biPlanes = 1;
    static uint8_t bits[64] = {};
    struct Case {
        int32_t width, height;
        WORD bpp;
        // Expected bytes per stored row, rounded up to a multiple of four: 33 one-bit pixels need
        // 5 bytes and take 8, while 3 pixels of 24 bits need 9 and take 12.
        uint32_t row;
    } cases[] = {
        {9, 2, 4, 8},  // 36 bits: 5 bytes of pixels, one word more than 9 * 4 / 8 gives
        {33, 2, 1, 8},
        {3, 2, 24, 12},
    };
    for (const Case& c : cases) {
        info.header.biWidth = c.width;
        info.header.biHeight = c.height;
        info.header.biBitCount = c.bpp;
        info.header.biClrUsed = c.bpp <= 8 ? 1u << c.bpp : 0;
        ASSERT_EQ(BMP_Write("bmprow.bmp", reinterpret_cast<BITMAPINFO*>(&info), bits), 1);
        const std::string file = ReadFileBytes("bmprow.bmp");
        // Four bytes for each of 2^bpp colours: 64 at 4 bits, 8 at 1 bit. The 9x2 file is thus 54
        // + 64 + 2 * 8 = 134 bytes.
        const uint32_t table = c.bpp <= 8 ? (4u << c.bpp) : 0;
        EXPECT_EQ(file.size(), 54u + table + c.height * c.row) << c.width << "x" << c.bpp;
        EXPECT_EQ(Le32(file, 2), file.size());
        DeleteFileA("bmprow.bmp");
    }
    // A row takes 196608 bytes, and 65536 of them make 3 * 2^32, which wraps to exactly 0 in 32
    // bits. The refusal has to come before the pixels are read, since bits holds just 64 bytes.
    info.header.biWidth = 65536;
    info.header.biHeight = 65536;
    info.header.biBitCount = 24;
    EXPECT_EQ(BMP_Write("bmprow.bmp", reinterpret_cast<BITMAPINFO*>(&info), bits), 0);
    // The loop deleted its own files, so a file found here could only come from the refused write.
    EXPECT_EQ(GetFileAttributesA("bmprow.bmp"), INVALID_FILE_ATTRIBUTES);
}

TEST(DisplayInfo, HeadersFollowTheDisplayDepth) {
    RecordsGuard guard;
    ImageEntry e = {};
    e.width = 5;
    e.height = 2;
    e.transparent = 3;
    struct Case {
        int16_t depth;
        uint16_t flags;
        int bits;
        int32_t colors;
        int32_t transparent;
    } cases[] = {
        {8, 0, 8, 256, 216},              // palette image: cube indices, 216 transparent
        {8, IMG_ONE_BIT, 1, 2, 3},        // XBM: entries 216 and 217
        {4, IMG_DISPLAY_FORM, 8, 16, 3},  // JPEG on 16 colours
        {32, IMG_DISPLAY_FORM, 24, 0, 3},
        {32, 0, 8, 256, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth * 1000 + c.flags);
        App.display_depth = c.depth;
        e.flags = c.flags;
        // Image_BuildDisplayInfo writes to this field: the first case leaves 216 in it, which
        // would otherwise become the input of the next.
        e.transparent = 3;
        ASSERT_EQ(Image_BuildDisplayInfo(nullptr, &e), 0);
        EXPECT_EQ(e.display_info->bmiHeader.biBitCount, c.bits);
        EXPECT_EQ(Image_InfoColors(e.display_info), c.colors == 0 ? 0 : c.colors);
        EXPECT_EQ(e.transparent, c.transparent);
        EXPECT_EQ((e.flags & IMG_INDEXED_HEADER) != 0, c.depth == 8);
        if (c.depth == 8 && c.flags == IMG_ONE_BIT) {
            // At depth 8 the table holds 16-bit palette indices instead of RGBQUADs, the form that
            // DIB_PAL_COLORS expects, so it is read as WORDs.
            const WORD* table = reinterpret_cast<const WORD*>(e.display_info->bmiColors);
            EXPECT_EQ(table[0], 216);
            EXPECT_EQ(table[1], 217);
            EXPECT_EQ(e.display_info->bmiHeader.biWidth, 16);
        }
    }
    Mem_Free(e.display_info);
}

}  // namespace
