// Tests of image drawing: opaque, transparent, stretched and tiled.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/image/display_info.h"
#include "browser/image/draw.h"
#include "browser/services.h"
#include "support/records_guard.h"
#include "support/sys_doubles.h"

namespace {

// A 32-bit top-down DIB section the drawing goes into, read back pixel by pixel.
class Canvas {
  public:
    Canvas(int w, int h, COLORREF fill) : w_(w) {
        BITMAPINFO bi = {};
        // The negative height makes row 0 the top one, and 32-bit rows need no padding. At()
        // relies on both when it indexes y * w_ + x.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        dc_ = CreateCompatibleDC(nullptr);
        bm_ =
            CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&px_), nullptr, 0);
        old_ = SelectObject(dc_, bm_);
        RECT r = {0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc_, &r, b);
        DeleteObject(b);
    }
    ~Canvas() {
        // The old bitmap goes back first, because GDI does not delete a bitmap that is selected
        // into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bm_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bm_; }
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls, so they must be flushed before the DIB's memory is read
        // directly.
        GdiFlush();
        uint32_t v = px_[y * w_ + x];
        // The DIB stores 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels are taken
        // apart and put together again: 0x00FF0000 in memory becomes kRed, 0x000000FF.
        return RGB(v >> 16 & 0xff, v >> 8 & 0xff, v & 0xff);
    }

  private:
    int w_;
    HDC dc_;
    HBITMAP bm_;
    HGDIOBJ old_;
    uint32_t* px_ = nullptr;
};

// The given colours fill the entries from index 0; the others stay as Palette_AllocLogPalette left
// them. The list may hold at most 256 colours, and the caller deletes the palette.
HPALETTE MakePalette(std::initializer_list<COLORREF> colors) {
    LOGPALETTE* lp = Palette_AllocLogPalette(256);
    int i = 0;
    for (COLORREF c : colors) lp->palPalEntry[i++] = {GetRValue(c), GetGValue(c), GetBValue(c), 0};
    HPALETTE p = CreatePalette(lp);
    Mem_Free(lp);
    return p;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.display_depth = 32;
        Prefs.background_color = RGB(10, 20, 30);
        Prefs.text_color = RGB(200, 100, 0);
        Prefs.ignore_document_attributes = 0;
        Prefs.use_system_colors = 0;
    }
    // As a member, the guard exists before SetUp writes to App and Prefs and lasts until after the
    // test body.
    RecordsGuard guard_;
};

// A 4x1 palette image: red, transparent (index 1, green in the palette), blue, red.
struct StripImage {
    StripImage() {
        palette = MakePalette({kRed, kGreen, kBlue});
        // The last argument names the transparent index, whose table entry takes the background
        // preference instead of the palette's green. Prefs must therefore be set before a
        // StripImage is built, which SetUp ensures.
        info = Image_MakeRgbInfoBg(4, 1, false, palette, 1);
    }
    ~StripImage() {
        Mem_Free(info);
        DeleteObject(palette);
    }
    uint8_t bits[4] = {0, 1, 2, 0};
    HPALETTE palette;
    BITMAPINFO* info;
};

TEST_F(DrawTest, TransparentPixelsShowWhatLiesBehindAndTheTableIsRestored) {
    StripImage img;
    // ImageDraw may change the transparent entry of the caller's table while it draws, so all 256
    // entries are saved here and compared after each case.
    std::vector<uint8_t> table(reinterpret_cast<uint8_t*>(img.info->bmiColors),
                               reinterpret_cast<uint8_t*>(img.info->bmiColors) + 256 * 4);
    struct Case {
        const char* what;
        bool window, doc_color, ignore;
        COLORREF behind;
    } cases[] = {
        {"no window: the preference colour", false, false, false, RGB(10, 20, 30)},
        {"the page's own colour", true, true, false, RGB(1, 2, 3)},
        {"page colours ignored", true, true, true, RGB(10, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs.ignore_document_attributes = c.ignore;
        Document doc = {};
        doc.flags = c.doc_color ? DOCF_BGCOLOR : 0;
        doc.background_color = RGB(1, 2, 3);
        WindowContext w = {};
        w.current = &doc;
        w.h_pos = 5;  // document x 7 is view x 2
        Canvas canvas(8, 3, RGB(99, 99, 99));
        // With a window the box is given in document coordinates, 7 to 11, and h_pos 5 moves it to
        // 2 to 6. Without one the same box is passed directly, so a single set of pixel checks
        // serves all the cases. The result is the number of rows drawn.
        int32_t lines =
            ImageDraw(c.window ? &w : nullptr, canvas.dc(), c.window ? 7 : 2, 1, c.window ? 11 : 6,
                      2, 0, 0, 0, 4, 1, img.bits, img.info, DIB_RGB_COLORS, SRCCOPY, 1);
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(canvas.At(2, 1), kRed);
        EXPECT_EQ(canvas.At(3, 1), c.behind);
        EXPECT_EQ(canvas.At(4, 1), kBlue);
        EXPECT_EQ(canvas.At(5, 1), kRed);
        EXPECT_EQ(canvas.At(1, 1), RGB(99, 99, 99));  // nothing outside the destination
        EXPECT_EQ(memcmp(table.data(), img.info->bmiColors, table.size()), 0);
    }
}

// The index -1 asks for opaque drawing even though the header was built with index 1 as
// transparent, so that pixel shows whatever colour its table entry holds.
TEST_F(DrawTest, OpaqueDrawingHonoursTheBorderAndTheSourceRows) {
    StripImage img;
    Canvas canvas(8, 4, RGB(99, 99, 99));
    // Box 0..6 x 0..3 with a border of 1: the image goes to (1,1), 4 wide, 1 high.
    ImageDraw(nullptr, canvas.dc(), 0, 0, 6, 3, 1, 0, 0, 4, 1, img.bits, img.info, DIB_RGB_COLORS,
              SRCCOPY, -1);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(2, 1), RGB(10, 20, 30));  // opaque: the table's background entry
    EXPECT_EQ(canvas.At(0, 0), RGB(99, 99, 99));
}

TEST_F(DrawTest, TransparentEntryOutsideATwoEntryTableIsLeftAlone) {
    // A 1-bit header followed by guard bytes: index 216 has no entry to change or restore.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 2 * 4 + 64, 0xAB);
    BITMAPINFO* made = Image_MakeRgbInfoBg(16, 1, true, nullptr, -1);
    // Only the header and its two 4-byte entries are copied, which leaves the 64 bytes of 0xAB
    // behind them as the guard.
    memcpy(block.data(), made, sizeof(BITMAPINFOHEADER) + 8);
    Mem_Free(made);
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block.data());
    // The whole block is compared after drawing. Entry 216 would begin 864 bytes into a table that
    // is 8 bytes long, so the index has to be checked against the table's size before it is used.
    std::vector<uint8_t> before = block;
    // 0xF0 sets pixels 0 to 3. Pixel 8 is the first of the second byte, which is zero, so it shows
    // the colour of clear bits.
    uint8_t bits[4] = {0xF0, 0, 0, 0};
    Canvas canvas(16, 1, RGB(99, 99, 99));
    ImageDraw(nullptr, canvas.dc(), 0, 0, 16, 1, 0, 0, 0, 16, 1, bits, info, DIB_RGB_COLORS,
              SRCCOPY, 216);
    EXPECT_EQ(block, before);
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 100, 0));  // set bits in the text colour
    EXPECT_EQ(canvas.At(8, 0), RGB(10, 20, 30));
}

// A 2x2 background tile: red, green on the top row, blue, red below.
struct Background {
    // ImageTileBackground gets just the window and reaches the tile through window.current and
    // doc.background. These pointers lead to members of this same object, so a copy of it would
    // still refer to the original.
    Background() {
        palette = MakePalette({kRed, kGreen, kBlue});
        entry.width = entry.height = 2;
        entry.transparent = -1;
        entry.display_info = Image_MakeRgbInfoBg(2, 2, false, palette, -1);
        entry.bits = bits;
        doc.background = &entry;
        window.current = &doc;
    }
    ~Background() {
        Mem_Free(entry.display_info);
        DeleteObject(palette);
    }
    // Each row has two pixels and two bytes of padding. The first four bytes are the lower row,
    // blue and red; the next four are the upper row, red and green.
    uint8_t bits[8] = {2, 0, 0, 0, 0, 1, 0, 0};  // bottom-up
    HPALETTE palette;
    ImageEntry entry = {};
    Document doc = {};
    WindowContext window = {};
};

TEST_F(DrawTest, TilesSitOnMultiplesOfTheImageSizeFromTheDocumentCorner) {
    Background bg;
    Canvas canvas(6, 6, RGB(99, 99, 99));
    // The view is scrolled by (3, 1): document (3..8, 1..6) is drawn at (0..5, 0..5).
    ImageTileBackground(&bg.window, canvas.dc(), 3, 1, 9, 7, 3, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The expected tile pixel comes from the document position, not the view position:
            // view (0, 0) is document (3, 1), which gives dx = 1, dy = 1 and so red. Tiles that
            // started at the view's corner would also begin with red but go on with green, where
            // blue is due.
            int dx = (x + 3) % 2, dy = (y + 1) % 2;
            COLORREF want = dy == 0 ? (dx == 0 ? kRed : kGreen) : (dx == 0 ? kBlue : kRed);
            EXPECT_EQ(canvas.At(x, y), want) << x << "," << y;
        }
    // A zero-size image has no tiles.
    bg.entry.width = 0;
    Canvas untouched(4, 4, RGB(99, 99, 99));
    ImageTileBackground(&bg.window, untouched.dc(), 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(untouched.At(0, 0), RGB(99, 99, 99));
}

TEST_F(DrawTest, TransparentImageOverATiledBackgroundWhenScrolled) {
    Background bg;
    StripImage img;
    bg.window.h_pos = 1;
    Canvas canvas(8, 2, RGB(99, 99, 99));
    // The image at document (3, 1): its transparent pixel is document (4, 1), tile (0, 1): blue.
    ImageDraw(&bg.window, canvas.dc(), 3, 1, 7, 2, 0, 0, 0, 4, 1, img.bits, img.info,
              DIB_RGB_COLORS, SRCCOPY, 1);
    EXPECT_EQ(canvas.At(2, 1), kRed);
    // Tiling from the view's corner would give tile (1, 1) here, which is red, so blue shows that
    // the scroll position was taken into account.
    EXPECT_EQ(canvas.At(3, 1), kBlue);
    EXPECT_EQ(canvas.At(4, 1), kBlue);
}

TEST_F(DrawTest, PaletteIndexImagesOnAnEightBitDisplay) {
    // SetUp chose a depth of 32. The display double has to change before Palette_Create runs, and
    // the assertion below confirms that the depth is now 8, on which the header built later
    // depends.
    sysdoubles::SetDisplay(8, 1);
    Palette_Create();
    ASSERT_EQ(App.display_depth, 8);
    // Cube indices: red (180), transparent (216), blue (5); built for the 8-bit display.
    ImageEntry e = {};
    e.width = 3;
    e.height = 1;
    e.transparent = -1;
    // The indices fit a cube of six levels per channel, 36 * red + 6 * green + blue: 5 * 36 = 180
    // is full red and 5 is full blue. The cube ends at 215, so 216 is the first index behind it.
    uint8_t bits[4] = {180, 216, 5, 0};
    e.bits = bits;
    ASSERT_EQ(Image_BuildDisplayInfo(nullptr, &e), 0);
    EXPECT_EQ(e.transparent, 216);
    EXPECT_TRUE(e.flags & IMG_INDEXED_HEADER);
    {
        Canvas canvas(4, 1, RGB(99, 99, 99));
        // With DIB_PAL_COLORS the table's entries are indices into the palette selected in the DC,
        // so the palette must be selected before the image is drawn.
        Palette_Select(canvas.dc());
        ImageDraw(nullptr, canvas.dc(), 0, 0, 3, 1, 0, 0, 0, 3, 1, e.bits, e.display_info,
                  DIB_PAL_COLORS, SRCCOPY, e.transparent);
        EXPECT_EQ(canvas.At(0, 0), kRed);
        EXPECT_EQ(canvas.At(2, 0), kBlue);
    }
    {
        // On paper the transparent pixel is white and the cube is given as RGB.
        Canvas paper(3, 1, RGB(99, 99, 99));
        // No palette is selected into this DC, so indices passed on as they are would come out in
        // the wrong colours.
        EXPECT_EQ(ImageStretchDraw(paper.dc(), 0, 0, 3, 1, 0, 0, 3, 1, &e), 1);
        EXPECT_EQ(paper.At(0, 0), kRed);
        EXPECT_EQ(paper.At(1, 0), RGB(255, 255, 255));
        EXPECT_EQ(paper.At(2, 0), kBlue);
    }
    Mem_Free(e.display_info);
    Palette_Free();
    sysdoubles::SetDisplay(0, 0);
}

TEST_F(DrawTest, StretchDrawGivesPrintersRgbColours) {
    HPALETTE palette = MakePalette({kRed, kGreen, kBlue});
    ImageEntry e = {};
    e.width = 2;
    e.height = 1;
    e.palette = palette;
    e.transparent = 1;
    // The two pixels are stretched from 2x1 to 4x2, so each covers a 2x2 block: index 2 fills x 0
    // and 1, and index 1 fills x 2 and 3 on both rows.
    uint8_t bits[4] = {2, 1, 0, 0};
    e.bits = bits;
    Canvas paper(4, 2, RGB(99, 99, 99));
    EXPECT_EQ(ImageStretchDraw(paper.dc(), 0, 0, 4, 2, 0, 0, 2, 1, &e), 1);
    EXPECT_EQ(paper.At(0, 0), kBlue);
    EXPECT_EQ(paper.At(1, 1), kBlue);
    EXPECT_EQ(paper.At(2, 0), RGB(255, 255, 255));  // the transparent entry on paper
    // A JPEG entry in the display's 24-bit form.
    ImageEntry j = {};
    j.width = 1;
    j.height = 1;
    j.flags = IMG_DISPLAY_FORM;
    // At the depth of 32 set by SetUp, the display form has 24 bits per pixel, stored blue, green,
    // red and padded to four bytes.
    uint8_t bgr[4] = {30, 20, 10, 0};
    j.bits = bgr;
    EXPECT_EQ(ImageStretchDraw(paper.dc(), 3, 1, 1, 1, 0, 0, 1, 1, &j), 1);
    EXPECT_EQ(paper.At(3, 1), RGB(10, 20, 30));
    DeleteObject(palette);
}

TEST_F(DrawTest, BitmapWithOneTransparentColourKeepsTheBitmap) {
    // The fill is the colour later named as transparent. Pixel 1 keeps it, while the pixels on
    // either side are overwritten.
    Canvas button(3, 1, RGB(255, 0, 255));
    SetPixel(button.dc(), 0, 0, kBlue);
    SetPixel(button.dc(), 2, 0, kGreen);
    Canvas target(5, 1, kRed);
    // The button's own DC holds its bitmap: hand over a copy of it, as the shell does.
    HBITMAP copy = (HBITMAP)CopyImage(button.bitmap(), IMAGE_BITMAP, 0, 0, 0);
    // GDI lets a bitmap be selected into only one DC at a time, and button still holds the
    // original.
    ASSERT_NE(copy, nullptr);
    ImageDrawBitmapTransparent(target.dc(), copy, 1, 0, RGB(255, 0, 255));
    EXPECT_EQ(target.At(0, 0), kRed);
    EXPECT_EQ(target.At(1, 0), kBlue);
    EXPECT_EQ(target.At(2, 0), kRed);  // the transparent colour shows the target
    EXPECT_EQ(target.At(3, 0), kGreen);
    // The bitmap is unchanged.
    Canvas again(5, 1, RGB(0, 0, 0));
    // A plain draw of the same bitmap must still show the transparent colour in its middle pixel,
    // so the masking may not leave its changes in the source.
    ImageDrawBitmap(again.dc(), copy, 0, 0, 3, 1);
    EXPECT_EQ(again.At(1, 0), RGB(255, 0, 255));
    DeleteObject(copy);
}

TEST_F(DrawTest, RebuiltPalettesTakeTheBackgroundPreference) {
    Prefs.image_cache_number = 50;
    // ImageRebuildPalettes takes no arguments and finds its images in the cache, so the entries
    // are made with Image_Get instead of on the stack. The limit of 50 leaves room for all three.
    ImageEntry* gif = Image_Get("http://h/t.gif", 0, 0, nullptr, 0);
    ImageEntry* plain = Image_Get("http://h/o.gif", 0, 0, nullptr, 0);
    ImageEntry* xbm = Image_Get("http://h/x.xbm", 0, 0, nullptr, 0);
    ASSERT_TRUE(gif && plain && xbm);
    gif->width = plain->width = 2;
    gif->height = plain->height = 1;
    gif->palette = MakePalette({kRed, kGreen});
    gif->transparent = 1;
    plain->palette = MakePalette({kRed, kGreen});
    xbm->width = 16;
    xbm->height = 1;
    xbm->flags = IMG_ONE_BIT;
    // The preference changes only after the palettes exist, so the new colour can reach them only
    // through the rebuild.
    Prefs.background_color = RGB(7, 8, 9);
    ImageRebuildPalettes();
    PALETTEENTRY pe = {};
    // Both copies of the colour have to follow the preference: the entry in the GDI palette and,
    // below, the one in the display header's table.
    GetPaletteEntries(gif->palette, 1, 1, &pe);
    EXPECT_EQ(RGB(pe.peRed, pe.peGreen, pe.peBlue), RGB(7, 8, 9));
    ASSERT_NE(gif->display_info, nullptr);
    EXPECT_EQ(gif->display_info->bmiColors[1].rgbBlue, 9);
    EXPECT_EQ(plain->display_info, nullptr);  // no transparent index: nothing to rebuild
    ASSERT_NE(xbm->display_info, nullptr);
    // The one-bit image has no palette and no transparent index, yet it is rebuilt too, because
    // the colour of its clear bits, entry 0, is the background preference.
    EXPECT_EQ(xbm->display_info->bmiColors[0].rgbRed, 7);
    Image_CacheFlush();
}

}  // namespace
