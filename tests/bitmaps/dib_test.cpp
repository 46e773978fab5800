// Loading .BMP files into DIB handles, palettes and bitmaps made from them, and painting.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmaps/dib_reader.h"
#include "bitmaps/file_source.h"
#include "tarvikutil2_dll.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kLime = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

struct Pixel {
    int x, y;
    COLORREF colour;
};

// A file that loads: the packed DIB's header and some pixels of the bitmap made from it
// (top-left origin).
struct BmpCase {
    const char* file;
    // A negative height stands for top-down rows and is expected back with its sign.
    LONG width, height;
    WORD bits;
    // The sizes expected after loading, not those in the file: sizeImage is filled in even where
    // the file gives 0, and colours is the full table length, such as 16 at 4 bits.
    DWORD compression, sizeImage, colours;
    std::vector<Pixel> pixels;
};

// Shared by the bottom-up and top-down files: the row order in the file must not change where a
// colour appears in the bitmap.
const std::vector<Pixel> kRgbPixels = {{0, 0, kRed}, {3, 0, kLime}, {0, 2, kBlue}, {1, 1, kWhite}};
const std::vector<Pixel> kPal4Pixels = {{0, 0, kRed}, {1, 0, kLime}, {2, 1, kBlue}, {3, 1, kWhite}};

// Uncompressed rows are padded to a multiple of 4 bytes, which gives the expected sizes. Four
// pixels at 24 bits take 12 bytes, times 3 rows is 36; eight pixels at 4 bits take 4 bytes, times
// 2 rows is 8. For a top-down image the row count is the height without its sign.
const BmpCase kLoadedBmps[] = {
    // A 33-pixel 1-bit row takes 8 bytes; biSizeImage 0 is computed the same.
    {"mono33.bmp",
     33,
     3,
     1,
     BI_RGB,
     24,
     2,
     {{0, 0, kBlack}, {1, 0, kWhite}, {32, 2, kBlack}, {32, 0, kWhite}}},
    {"mono33_nosize.bmp", 33, 3, 1, BI_RGB, 24, 2, {{0, 0, kBlack}, {32, 2, kBlack}}},
    {"pal4.bmp", 8, 2, 4, BI_RGB, 8, 16, kPal4Pixels},
    // V5 header: the colour table is read after the whole header, stored after 40 bytes.
    {"pal4v5.bmp", 8, 2, 4, BI_RGB, 8, 16, kPal4Pixels},
    {"pal8.bmp", 40, 20, 8, BI_RGB, 800, 256, {}},
    {"rle8.bmp", 40, 20, 8, BI_RLE8, 82, 256, {}},
    // RLE bits with biSizeImage 0 are sized by their end-of-bitmap mark.
    {"rle8_nosize.bmp", 40, 20, 8, BI_RLE8, 82, 256, {}},
    {"rle4.bmp",
     4,
     2,
     4,
     BI_RLE4,
     12,
     16,
     {{0, 1, kRed}, {1, 1, kLime}, {2, 1, kRed}, {0, 0, kBlue}, {1, 0, kBlue}, {2, 0, kBlack}}},
    {"rgb24.bmp", 4, 3, 24, BI_RGB, 36, 0, kRgbPixels},
    {"rgb24v5.bmp", 4, 3, 24, BI_RGB, 36, 0, kRgbPixels},
    // Top-down rows stay top-down.
    {"rgb24_topdown.bmp", 4, -3, 24, BI_RGB, 36, 0, kRgbPixels},
    {"rgb32v5.bmp", 4, 3, 32, BI_BITFIELDS, 48, 0, {{0, 0, kRed}, {1, 0, kWhite}}},
    {"rgb16.bmp", 2, 1, 16, BI_BITFIELDS, 4, 0, {{0, 0, kRed}, {1, 0, kBlue}}},
};

// Files that the loader refuses, with the reason the reader gives.
const struct {
    const char* file;
    // Compared with the result of Dib_Plan, since the DLL call shows a refusal only as a null
    // handle.
    DibError error;
} kRefusedBmps[] = {
    {"os2.bmp", DibError::CoreHeader},
    {"icon.ico", DibError::NotBmp},
    {"hostile_headersize.bmp", DibError::HeaderSize},
    {"hostile_bits.bmp", DibError::Format},
    {"hostile_rle_topdown.bmp", DibError::Format},
    {"hostile_clrused.bmp", DibError::ColourCount},
    {"hostile_clrused257.bmp", DibError::ColourCount},
    {"hostile_width.bmp", DibError::Dimensions},
    {"hostile_height.bmp", DibError::Dimensions},
    {"hostile_zero_width.bmp", DibError::Dimensions},
    {"hostile_width_mono.bmp", DibError::Truncated},
    {"hostile_offbits.bmp", DibError::Truncated},
    {"truncated.bmp", DibError::Truncated},
    {"truncated_header.bmp", DibError::Truncated},
    {"hostile_rle_noend.bmp", DibError::Rle},
};

// The DIB handle's header, read through a lock.
BITMAPINFOHEADER HeaderOf(HGLOBAL dib) {
    // Stays all zero if the lock fails, so the caller's check for a biSize of 40 then fails
    // instead of reading stray memory.
    BITMAPINFOHEADER h = {};
    if (void* p = GlobalLock(dib)) {
        std::memcpy(&h, p, sizeof h);
        GlobalUnlock(dib);
    }
    return h;
}

// A caller-made packed DIB in a moveable block.
HGLOBAL Block(const std::vector<uint8_t>& bytes) {
    // A moveable block has to be locked to get at its bytes, and is unlocked again before it is
    // handed over. The caller releases it with GlobalFree. The bytes must not be empty, as a
    // moveable block of size 0 cannot be locked to a usable pointer.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// Copies the value's bytes as they lie in memory, so T must be a plain structure whose layout is
// already that of the DIB, as the Windows header and colour structures are.
template <typename T>
void Append(std::vector<uint8_t>* out, const T& value) {
    auto* p = reinterpret_cast<const uint8_t*>(&value);
    out->insert(out->end(), p, p + sizeof value);
}

}  // namespace

TEST(Dib, FilesLoad) {
    ASSERT_NE(Dll().GetDibGlobalHandle, nullptr);
    for (const BmpCase& c : kLoadedBmps) {
        SCOPED_TRACE(c.file);
        FileSource file;
        // The order matters: the size is taken from the file that Open has just opened, and the &&
        // skips that step when opening fails.
        ASSERT_TRUE(file.Open(c.file) && file.TakeSize());
        DibPlan plan;
        // The reader is run on its own before the DLL, so a file that fails to load shows its
        // reason here. The plan also supplies the packed size that the DLL's block is measured
        // against below.
        ASSERT_EQ(Dib_Plan(file, &plan), DibError::None);

        HGLOBAL dib = Dll().GetDibGlobalHandle(c.file);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u) << "handed back unlocked";
        BITMAPINFOHEADER h = HeaderOf(dib);
        // Files with a longer V5 header must come out with the plain 40-byte one as well.
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, c.height);
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biCompression, c.compression);
        EXPECT_EQ(h.biSizeImage, c.sizeImage);
        EXPECT_EQ(h.biClrUsed, c.colours);
        // Not an equality, because GlobalAlloc may give a larger block than was asked for.
        EXPECT_GE(GlobalSize(dib), plan.PackedSize());

        HBITMAP bitmap = Dll().DibToBitmap(dib, nullptr);
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm;
        ASSERT_TRUE(GetObject(bitmap, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, c.width);
        // GDI reports a positive height for the bitmap even when the DIB is top-down, so -3 in the
        // table is compared as 3.
        EXPECT_EQ(bm.bmHeight, c.height < 0 ? -c.height : c.height);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(BitmapPixel(bitmap, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
        DeleteObject(bitmap);
        GlobalFree(dib);
    }
}

TEST(Dib, DamagedAndForeignFilesAreRefused) {
    for (const auto& c : kRefusedBmps) {
        SCOPED_TRACE(c.file);
        FileSource file;
        ASSERT_TRUE(file.Open(c.file) && file.TakeSize());
        DibPlan plan;
        // Two checks on the same file: the reader must give the exact reason, and the DLL must
        // turn it into a null handle.
        EXPECT_EQ(Dib_Plan(file, &plan), c.error);
        EXPECT_EQ(Dll().GetDibGlobalHandle(c.file), nullptr);
    }
    // A missing file and a null name end in the same null handle as a damaged file.
    EXPECT_EQ(Dll().GetDibGlobalHandle("no such file.bmp"), nullptr);
    EXPECT_EQ(Dll().GetDibGlobalHandle(nullptr), nullptr);
}

TEST(Dib, RleImageShowsTheSamePixelsAsItsUncompressedTwin) {
    HGLOBAL plain = Dll().GetDibGlobalHandle("pal8.bmp");
    HGLOBAL rle = Dll().GetDibGlobalHandle("rle8_nosize.bmp");
    ASSERT_TRUE(plain && rle);
    HBITMAP a = Dll().DibToBitmap(plain, nullptr), b = Dll().DibToBitmap(rle, nullptr);
    ASSERT_TRUE(a && b);
    // Differences are counted and checked once, so a broken decoder gives one failure with a
    // number and not up to 800 separate ones.
    int differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) differ += BitmapPixel(a, x, y) != BitmapPixel(b, x, y);
    EXPECT_EQ(differ, 0);
    // Two bitmaps that were both left blank would also be equal. Opposite corners of the gradient
    // must differ, which shows that something was really drawn.
    EXPECT_NE(BitmapPixel(a, 0, 0), BitmapPixel(a, 39, 19)) << "the gradient has colours";
    DeleteObject(a);
    DeleteObject(b);
    GlobalFree(plain);
    GlobalFree(rle);
}

TEST(Dib, PaletteHoldsTheColourTable) {
    HGLOBAL pal4 = Dll().GetDibGlobalHandle("pal4.bmp");
    HGLOBAL pal4v5 = Dll().GetDibGlobalHandle("pal4v5.bmp");
    HGLOBAL rgb = Dll().GetDibGlobalHandle("rgb24.bmp");
    ASSERT_TRUE(pal4 && pal4v5 && rgb);

    std::vector<uint8_t> bytes = ReadBytes("pal4.bmp");
    // The 14-byte file header, the 40-byte info header and 16 entries of 4 bytes must be present
    // before the table is read straight from the file's bytes.
    ASSERT_GE(bytes.size(), 14u + 40 + 64);
    // RGBQUAD keeps blue first and PALETTEENTRY red first, so the entries are compared field by
    // field and not as blocks of memory.
    auto* file = reinterpret_cast<const RGBQUAD*>(bytes.data() + 14 + 40);
    // Both files are held against the table of pal4.bmp. In pal4v5.bmp the table lies further on,
    // so reading it at the wrong offset would show up as different colours.
    for (HGLOBAL dib : {pal4, pal4v5}) {
        HPALETTE palette = Dll().CreateDibPalette(dib);
        ASSERT_NE(palette, nullptr);
        // One slot more than the 16 expected. GetPaletteEntries returns how many entries it
        // retrieved, so asking for 17 and getting 16 shows that the palette has no surplus entry.
        PALETTEENTRY entries[17];
        ASSERT_EQ(GetPaletteEntries(palette, 0, 17, entries), 16u);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(entries[i].peRed, file[i].rgbRed) << i;
            EXPECT_EQ(entries[i].peGreen, file[i].rgbGreen) << i;
            EXPECT_EQ(entries[i].peBlue, file[i].rgbBlue) << i;
            EXPECT_EQ(entries[i].peFlags, 0) << i;
        }
        // A bitmap made with the palette realised shows the same colours.
        HBITMAP bitmap = Dll().DibToBitmap(dib, palette);
        ASSERT_NE(bitmap, nullptr);
        for (const Pixel& p : kPal4Pixels) EXPECT_EQ(BitmapPixel(bitmap, p.x, p.y), p.colour);
        DeleteObject(bitmap);
        DeleteObject(palette);
    }
    EXPECT_EQ(Dll().CreateDibPalette(rgb), nullptr) << "24 bits have no colour table";
    EXPECT_EQ(Dll().CreateDibPalette(nullptr), nullptr);
    EXPECT_EQ(Dll().DibToBitmap(nullptr, nullptr), nullptr);
    GlobalFree(pal4);
    GlobalFree(pal4v5);
    GlobalFree(rgb);
}

TEST(Dib, CoreHeaderDibFromACallerWorks) {
    // 2 x 1 at 1 bit: RGBTRIPLE entries red and blue; pixels 0 then 1.
    std::vector<uint8_t> bytes;
    // The fields are size, width, height, planes and bits per pixel. This header takes 12 bytes,
    // and the two 3-byte entries after it put the pixel bits at offset 18.
    Append(&bytes, BITMAPCOREHEADER{sizeof(BITMAPCOREHEADER), 2, 1, 1, 1});
    // RGBTRIPLE lists blue, green, red, so 0, 0, 255 is red and 255, 0, 0 is blue.
    Append(&bytes, RGBTRIPLE{0, 0, 255});
    Append(&bytes, RGBTRIPLE{255, 0, 0});
    // 0x40 is 0100 0000 in binary. The highest bit is the leftmost pixel, so pixel 0 takes entry
    // 0, red, and pixel 1 takes entry 1, blue. The three zero bytes pad the row to 4 bytes.
    for (uint8_t b : {0x40, 0, 0, 0}) bytes.push_back(b);
    HGLOBAL dib = Block(bytes);
    HPALETTE palette = Dll().CreateDibPalette(dib);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[2];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue), kRed);
    EXPECT_EQ(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue), kBlue);
    HBITMAP bitmap = Dll().DibToBitmap(dib, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), kRed);
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), kBlue);
    DeleteObject(bitmap);
    DeleteObject(palette);
    GlobalFree(dib);
}

TEST(Dib, CallerDibsThatOverstateTheirBlockAreRefused) {
    // With 8 x 8 pixels at 8 bits and no compression, the bits need 64 bytes. biSizeImage is left
    // at 0, so that need has to be worked out from the dimensions.
    BITMAPINFOHEADER h = {sizeof h, 8, 8, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        // At 8 bits, 0 means the full 256 entries, or 1024 bytes; a table of 1020 bytes is thus
        // one entry short. A value of 2 shrinks the table to 8 bytes and moves the bits forward
        // accordingly.
        DWORD clrUsed;
        size_t tableBytes, bitsBytes;
        // Whether each call should succeed. A palette needs only a whole colour table, while a
        // bitmap needs the pixel bits too, so cutting one byte off the bits refuses the bitmap and
        // still gives the palette.
        bool palette, bitmap;
    } cases[] = {
        {"whole", 0, 1024, 64, true, true},
        {"bits cut short", 0, 1024, 63, true, false},
        {"table cut short", 0, 1020, 0, false, false},
        {"huge biClrUsed", 0xFFFFFFFF, 1024, 64, false, false},
        {"biClrUsed sizes the table", 2, 8, 64, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.biClrUsed = c.clrUsed;
        std::vector<uint8_t> bytes;
        Append(&bytes, h);
        // Table and pixels are all 0x11, as only the success of the calls is checked here. In the
        // case with two colours the pixel value 17 lies past the table, and a bitmap is expected
        // nevertheless.
        bytes.resize(bytes.size() + c.tableBytes + c.bitsBytes, 0x11);
        HGLOBAL dib = Block(bytes);
        // GlobalAlloc may round the block up; only what it really holds may be read.
        if (GlobalSize(dib) != bytes.size()) {
            // With room to spare, a case such as 63 bytes of bits could find its 64th byte inside
            // the block, and the expected refusal would no longer apply. Such a case is skipped,
            // not failed.
            GlobalFree(dib);
            continue;
        }
        HPALETTE palette = Dll().CreateDibPalette(dib);
        HBITMAP bitmap = Dll().DibToBitmap(dib, nullptr);
        EXPECT_EQ(palette != nullptr, c.palette);
        EXPECT_EQ(bitmap != nullptr, c.bitmap);
        if (palette) DeleteObject(palette);
        if (bitmap) DeleteObject(bitmap);
        GlobalFree(dib);
    }
}

TEST(Dib, PaintCopiesEqualRectanglesAndStretchesOthers) {
    HGLOBAL dib = Dll().GetDibGlobalHandle("rgb24.bmp");
    ASSERT_NE(dib, nullptr);
    HBITMAP bitmap = Dll().DibToBitmap(dib, nullptr);
    ASSERT_NE(bitmap, nullptr);
    const COLORREF grey = RGB(128, 128, 128);

    {
        Canvas canvas(20, 10, grey);
        // The right and bottom edges of a RECT are exclusive, so both rectangles are 4 x 3. The
        // pixels at x 14 and y 8 are the first ones outside the target and must stay grey.
        RECT source = {0, 0, 4, 3}, dest = {10, 5, 14, 8};
        EXPECT_TRUE(Dll().PaintBitmap(canvas.Dc(), &dest, bitmap, &source, nullptr));
        for (const Pixel& p : kRgbPixels) EXPECT_EQ(canvas.At(10 + p.x, 5 + p.y), p.colour);
        EXPECT_EQ(canvas.At(9, 5), grey);
        EXPECT_EQ(canvas.At(14, 5), grey);
        EXPECT_EQ(canvas.At(10, 8), grey);
        // The stretch mode is still set in the caller's DC after the call, even when nothing
        // needed stretching.
        EXPECT_EQ(GetStretchBltMode(canvas.Dc()), COLORONCOLOR);
    }
    {
        // Twice as wide: every source column becomes two.
        Canvas canvas(20, 10, grey);
        // The width goes from 4 to 8 and the height stays 3, so source column x lands in columns
        // 2x and 2x + 1. The lime pixel in column 3 fills columns 6 and 7, and column 8 is
        // untouched.
        RECT source = {0, 0, 4, 3}, dest = {0, 0, 8, 3};
        EXPECT_TRUE(Dll().PaintBitmap(canvas.Dc(), &dest, bitmap, &source, nullptr));
        EXPECT_EQ(canvas.At(0, 0), kRed);
        EXPECT_EQ(canvas.At(1, 0), kRed);
        EXPECT_EQ(canvas.At(6, 0), kLime);
        EXPECT_EQ(canvas.At(7, 0), kLime);
        EXPECT_EQ(canvas.At(1, 2), kBlue);
        EXPECT_EQ(canvas.At(8, 0), grey);
    }
    {
        // A part of the bitmap, and a palette that is put back afterwards.
        HGLOBAL pal = Dll().GetDibGlobalHandle("pal4.bmp");
        // The palette comes from another picture than the bitmap; it is there to be selected and
        // put back, and the painted colour must not change with it.
        HPALETTE palette = Dll().CreateDibPalette(pal);
        ASSERT_NE(palette, nullptr);
        Canvas canvas(4, 4, grey);
        HGDIOBJ before = GetCurrentObject(canvas.Dc(), OBJ_PAL);
        // A single pixel: source column 3 of row 0, lime in kRgbPixels, goes to 2,2.
        RECT source = {3, 0, 4, 1}, dest = {2, 2, 3, 3};
        EXPECT_TRUE(Dll().PaintBitmap(canvas.Dc(), &dest, bitmap, &source, palette));
        EXPECT_EQ(canvas.At(2, 2), kLime);
        EXPECT_EQ(canvas.At(1, 2), grey);
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PAL), before);
        EXPECT_TRUE(DeleteObject(palette)) << "no longer selected anywhere";
        GlobalFree(pal);
    }
    {
        Canvas canvas(4, 4, grey);
        RECT r = {0, 0, 4, 3};
        // A missing bitmap and a missing DC are each reported as a failed call.
        EXPECT_FALSE(Dll().PaintBitmap(canvas.Dc(), &r, nullptr, &r, nullptr));
        EXPECT_FALSE(Dll().PaintBitmap(nullptr, &r, bitmap, &r, nullptr));
    }
    // Released only here, as all the blocks above paint from this one bitmap.
    DeleteObject(bitmap);
    GlobalFree(dib);
}
