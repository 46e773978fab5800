// Tests of the display palette on 8-bit and other displays.
#include "browser/html/palette.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "browser/core/mem.h"
#include "browser/services.h"
#include "support/sys_doubles.h"

namespace {

// A memory context holding an 8-bpp DIB section, as an 8-bit display's drawing would.
class PaletteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The count is taken before the fixture or the test allocates, and TearDown compares
        // against it after Palette_Free, so each test here also checks for leaked blocks.
        live_ = Mem_LiveCount();
        Prefs.background_color = RGB(250, 240, 230);
        Prefs.text_color = RGB(10, 20, 30);
        // BITMAPINFO declares a single RGBQUAD, but an 8-bpp DIB with biClrUsed left at 0 has a
        // full colour table, so CreateDIBSection reads 256 entries behind the header.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info = {};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = 8;
        info.header.biHeight = 8;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        info.header.biCompression = BI_RGB;
        void* bits = nullptr;
        dib_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                &bits, nullptr, 0);
        ASSERT_NE(dib_, nullptr);
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        // The DC's first bitmap is kept because it has to go back in before the DC and the DIB are
        // deleted.
        old_bitmap_ = SelectObject(dc_, dib_);
    }
    void TearDown() override {
        // Tests that arm an allocation failure leave it armed, so it is cleared here before
        // anything else runs.
        Mem_FailAfter(0);
        // The palette has to leave the DC before Palette_Free deletes it; the stock palette takes
        // its place.
        SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        Palette_Free();
        sysdoubles::SetDisplay(0, 0);
        App.display_depth = 0;
        SelectObject(dc_, old_bitmap_);
        DeleteDC(dc_);
        DeleteObject(dib_);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    HPALETTE Selected() { return static_cast<HPALETTE>(GetCurrentObject(dc_, OBJ_PAL)); }
    static HPALETTE Default() { return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)); }
    static std::vector<PALETTEENTRY> Entries(HPALETTE palette) {
        std::vector<PALETTEENTRY> e(PALETTE_ENTRIES);
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(GetPaletteEntries(palette, 0, PALETTE_ENTRIES, e.data()), (UINT)PALETTE_ENTRIES);
        return e;
    }
    static COLORREF Color(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }
    int32_t live_ = 0;
    HBITMAP dib_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
};

TEST_F(PaletteTest, EightBitDisplayGetsTheCubeAndTheDocumentColours) {
    sysdoubles::SetDisplay(8, 1);
    EXPECT_EQ(Palette_Create(), 1);
    EXPECT_EQ(App.display_depth, 8);
    EXPECT_EQ(Palette_Select(dc_), 1);
    HPALETTE palette = Selected();
    ASSERT_NE(palette, Default());
    std::vector<PALETTEENTRY> e = Entries(palette);
    // The index counts in base 6, red highest and blue lowest, and each step is 51, so that five
    // steps reach 255.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ(Color(e[36 * i + 6 * j + k]), RGB(51 * i, 51 * j, 51 * k)) << i << j << k;
    EXPECT_EQ(Color(e[0]), RGB(0, 0, 0));
    // 43 is 36 + 6 + 1, one step of each colour.
    EXPECT_EQ(Color(e[43]), RGB(51, 51, 51));
    // 215 is 36 * 5 + 6 * 5 + 5, the last entry of the cube.
    EXPECT_EQ(Color(e[215]), RGB(255, 255, 255));
    EXPECT_EQ(Color(e[PALETTE_BACKGROUND]), RGB(250, 240, 230));
    EXPECT_EQ(Color(e[PALETTE_TEXT]), RGB(10, 20, 30));
    for (const PALETTEENTRY& entry : e) EXPECT_EQ(entry.peFlags, 0);
    // Drawing through the palette finds the cube's colours.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(204, 0, 102)), 36u * 4 + 2);
}

TEST_F(PaletteTest, ColourChangeRewritesOnlyTheDocumentEntries) {
    sysdoubles::SetDisplay(8, 1);
    Palette_Create();
    ASSERT_EQ(Palette_Select(dc_), 1);
    HPALETTE palette = Selected();
    std::vector<PALETTEENTRY> before = Entries(palette);
    Prefs.background_color = RGB(1, 2, 3);
    Prefs.text_color = RGB(200, 100, 50);
    Palette_UpdateColors();
    // The handle from before the change is read again, so the new colours must have been written
    // into the selected palette itself.
    std::vector<PALETTEENTRY> after = Entries(palette);
    for (int i = 0; i < PALETTE_CUBE_SIZE; ++i) ASSERT_EQ(Color(after[i]), Color(before[i])) << i;
    EXPECT_EQ(Color(after[PALETTE_BACKGROUND]), RGB(1, 2, 3));
    EXPECT_EQ(Color(after[PALETTE_TEXT]), RGB(200, 100, 50));
}

TEST_F(PaletteTest, OtherDepthsHaveNoPalette) {
    // The real screen under test is true colour; a planar 16-colour display counts its planes.
    struct {
        // The expected depth is bits times planes, as in 1 * 4 = 4. A depth of 0 marks the row
        // that reads the real screen, which is only checked to be at least 24.
        int bits, planes;
        int16_t depth;
    } cases[] = {{0, 0, 0}, {1, 4, 4}, {4, 1, 4}, {16, 1, 16}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits * 100 + c.planes);
        sysdoubles::SetDisplay(c.bits, c.planes);
        EXPECT_EQ(Palette_Create(), 1);
        if (c.depth)
            EXPECT_EQ(App.display_depth, c.depth);
        else
            EXPECT_GE(App.display_depth, 24);
        EXPECT_EQ(Palette_Select(dc_), 0);
        EXPECT_EQ(Selected(), Default());
        Palette_UpdateColors();  // nothing to update
        Palette_Free();
    }
}

TEST_F(PaletteTest, FreeDeletesThePaletteAndSelectStops) {
    sysdoubles::SetDisplay(8, 1);
    Palette_Create();
    ASSERT_EQ(Palette_Select(dc_), 1);
    HPALETTE palette = Selected();
    SelectPalette(dc_, Default(), FALSE);
    Palette_Free();
    // GetObjectType gives 0 for a handle that no longer names a GDI object, which shows the
    // palette was deleted and not merely forgotten.
    EXPECT_EQ(GetObjectType(palette), 0u);
    EXPECT_EQ(Palette_Select(dc_), 0);
    EXPECT_EQ(Mem_LiveCount(), live_);
}

TEST_F(PaletteTest, NoMemoryLeavesTheSystemPalette) {
    sysdoubles::SetDisplay(8, 1);
    // The next allocation fails. Palette_Create still reports 1, and selecting and updating must
    // cope with there being no palette.
    Mem_FailAfter(1);
    EXPECT_EQ(Palette_Create(), 1);
    EXPECT_EQ(App.display_depth, 8);  // recorded all the same
    EXPECT_EQ(Palette_Select(dc_), 0);
    EXPECT_EQ(Selected(), Default());
    Palette_UpdateColors();
}

TEST_F(PaletteTest, LogPaletteBlock) {
    LOGPALETTE* block = Palette_AllocLogPalette(3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->palVersion, 0x300);
    EXPECT_EQ(block->palNumEntries, 3);
    EXPECT_GE(Mem_Size(block), 16u);  // 4 + 4 * 3
    // palPalEntry is declared with one element, so entries 1 and 2 are reached through a pointer.
    const PALETTEENTRY* entries = block->palPalEntry;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Color(entries[i]), 0u);
    Mem_Free(block);
    Mem_FailAfter(1);
    EXPECT_EQ(Palette_AllocLogPalette(3), nullptr);
}

}  // namespace
