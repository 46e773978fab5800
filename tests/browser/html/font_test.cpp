// Tests of the font cache and the style sheet's fonts.
#include "browser/html/font.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "browser/core/atom.h"
#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/html/style.h"
#include "browser/services.h"
#include "support/doubles.h"
#include "support/test_font.h"

namespace {

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        Font_FreeAll();
        strcpy(Prefs.font_main, "Times New Roman");
        strcpy(Prefs.font_header, "Arial");
        strcpy(Prefs.font_monospace, "Courier New");
        Prefs.anchor_underline = 1;
        Prefs.display_text_size = 2;
        strcpy(Prefs.default_character_set, "iso-8859-1");
        iso_ = Atom_Get("iso-8859-1");
        sjis_ = Atom_Get("x-sjis");
        doc_ = NewDoc();
    }
    void TearDown() override {
        Mem_FailAfter(0);
        Style_FreeSheet();
        Font_FreeAll();
    }
    Document NewDoc(int32_t resolution = 96) {
        Document d = {};
        d.base_font_size = 9;
        d.charset = iso_;
        d.resolution = resolution;
        return d;
    }
    // The entry under a cache index, reached the way layout reaches it: through an Element
    // that remembers the index.
    FontCacheEntry* Entry(int32_t index) {
        Element e = {};
        e.font_index = (int16_t)index;
        return Font_ForElement(&doc_, &e);
    }
    static std::string Key(uint8_t flags, int32_t points, int32_t resolution, Atom charset) {
        char key[160];
        Font_BuildKey(key, sizeof key, flags, points, resolution, charset);
        return key;
    }
    static Element Run(uint8_t size, uint8_t flags, uint32_t element_flags = 0) {
        Element e = {};
        e.kind = ELE_TEXT;
        e.font_size = size;
        e.style_flags = flags;
        e.flags = element_flags;
        e.font_index = -1;
        return e;
    }
    Atom iso_ = 0, sjis_ = 0;
    Document doc_;
};

TEST_F(FontTest, PointSizesPerSizeIndexAndBase) {
    struct {
        int32_t index, base, points;
    } cases[] = {
        {1, 9, 9},    {2, 9, 10},  {3, 9, 12},  {4, 9, 14}, {5, 9, 18},
        {6, 9, 24},   {7, 9, 36},  {8, 9, 24},  {9, 9, 20}, {10, 9, 18},
        {11, 9, 16},  {12, 9, 14}, {13, 9, 12}, {3, 8, 10},  // 0.8888889 * 12 = 10.67
        {3, 14, 18},                                         // 1.5555556 * 12 = 18.67
        {7, 14, 56},  {1, 8, 8},   {3, 6, 8},   {0, 9, 9},   // below 1 counts as 1
        {-4, 14, 14}, {14, 9, 12},                           // past the table: the smallest heading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " base " + std::to_string(c.base));
        EXPECT_EQ(Font_PointSize(c.index, c.base), c.points);
    }
}

TEST_F(FontTest, KeyNamesFaceFlagsPointsResolutionAndCharset) {
    EXPECT_EQ(Key(0x21, 24, 96, iso_), "Arial,21,24,96,iso-8859-1");
    EXPECT_EQ(Key(0, 12, 300, iso_), "Times New Roman,0,12,300,iso-8859-1");
    EXPECT_EQ(Key(0x28, 10, 96, sjis_), "Courier New,28,10,96,x-sjis");  // monospace wins
    EXPECT_EQ(Key(0x1f, 9, 72, 0), "Courier New,1f,9,72,");

    // A bold level-1 heading at base 9 on a 96-dpi screen is made under that key.
    int32_t heading = Font_Get({8, 0x21}, 9, iso_, 96);
    ASSERT_GE(heading, 0);
    EXPECT_EQ(Font_Get({8, 0x21}, 9, iso_, 96), heading);
    EXPECT_STREQ(Entry(heading)->logical_font.lfFaceName, "Arial");
    EXPECT_EQ(Entry(heading)->logical_font.lfHeight, -32);
}

TEST_F(FontTest, LogicalFontFollowsTheStyleFlags) {
    struct {
        uint8_t size, flags;
        const char* face;
        LONG height;  // 12 points at 96 dpi is 16 pixels; fixed pitch is one size smaller
        LONG weight;
        BYTE italic, underline, strike;
    } cases[] = {
        {3, 0, "Times New Roman", -16, 400, 0, 0, 0},
        {3, SF_BOLD, "Times New Roman", -16, 700, 0, 0, 0},
        {3, SF_ITALIC, "Times New Roman", -16, 400, 1, 0, 0},
        {3, SF_UNDERLINE, "Times New Roman", -16, 400, 0, 1, 0},
        {3, SF_STRIKE, "Times New Roman", -16, 400, 0, 0, 1},
        {3, SF_HEADING | SF_BOLD, "Arial", -16, 700, 0, 0, 0},
        {3, SF_FIXED, "Courier New", -13, 400, 0, 0, 0},
        {1, SF_FIXED, "Courier New", -12, 400, 0, 0, 0},  // index 0 counts as 1: 9 points
        {3, SF_FIXED | SF_HEADING | SF_ITALIC, "Courier New", -13, 400, 1, 0, 0},
        {3, 0x1f, "Courier New", -13, 700, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + " size " + std::to_string(c.size));
        int32_t index = Font_Get({c.size, c.flags}, 9, iso_, 96);
        ASSERT_GE(index, 0);
        const FontCacheEntry* f = Entry(index);
        ASSERT_NE(f, nullptr);
        const LOGFONTA& lf = f->logical_font;
        EXPECT_STREQ(lf.lfFaceName, c.face);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfEscapement, 0);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, c.strike);
        EXPECT_EQ(lf.lfCharSet, 0);
        EXPECT_EQ(lf.lfOutPrecision, 0);
        EXPECT_EQ(lf.lfQuality, 0);
        EXPECT_EQ(lf.lfPitchAndFamily, 0);
        // The font is real and its metrics come from the screen.
        ASSERT_NE(f->font, nullptr);
        EXPECT_EQ(f->metrics.tmWeight, c.weight);
        EXPECT_EQ(f->metrics.tmItalic != 0, c.italic != 0);
        EXPECT_GT(f->metrics.tmAscent, 0);
        EXPECT_NEAR(f->metrics.tmHeight - f->metrics.tmInternalLeading, -c.height, 1);
    }
}

TEST_F(FontTest, ResolutionAndCharsetMakeSeparateFonts) {
    int32_t screen = Font_Get({3, 0}, 9, iso_, 96);
    int32_t printer = Font_Get({3, 0}, 9, iso_, 300);
    int32_t sjis = Font_Get({3, 0}, 9, sjis_, 96);
    int32_t other = Font_Get({3, 0}, 9, Atom_Get("windows-1252"), 96);
    ASSERT_GE(screen, 0);
    EXPECT_NE(printer, screen);
    EXPECT_NE(sjis, screen);
    EXPECT_NE(other, screen);
    EXPECT_NE(other, sjis);
    EXPECT_EQ(Entry(printer)->logical_font.lfHeight, -50);  // 12 points at 300 dpi
    EXPECT_EQ(Entry(sjis)->logical_font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(Entry(other)->logical_font.lfCharSet, 0);
    // A larger base scales the table: 14 / 9 * 12 gives 18 points, 24 pixels at 96 dpi.
    EXPECT_EQ(Entry(Font_Get({3, 0}, 14, iso_, 96))->logical_font.lfHeight, -24);
}

TEST_F(FontTest, ElementsRememberTheirFontAndDocumentsShareIt) {
    Element plain = Run(3, 0), link = Run(3, 0, ELF_LINK), bold = Run(3, SF_BOLD);
    FontCacheEntry* f = Font_ForElement(&doc_, &plain);
    ASSERT_NE(f, nullptr);
    EXPECT_GE(plain.font_index, 0);
    EXPECT_NE(Font_ForElement(&doc_, &bold), f);

    // A link with Anchor Underline on gets its own underlined font.
    FontCacheEntry* underlined = Font_ForElement(&doc_, &link);
    EXPECT_NE(link.font_index, plain.font_index);
    EXPECT_EQ(underlined->logical_font.lfUnderline, 1);
    EXPECT_EQ(link.style_flags, 0);  // the Element's own flags are not changed

    // With the preference off the same link shares the plain text font.
    Prefs.anchor_underline = 0;
    Element link2 = Run(3, 0, ELF_LINK);
    EXPECT_EQ(Font_ForElement(&doc_, &link2), f);

    // Another Document with the same base size, charset and resolution shares every entry.
    Document other = NewDoc();
    Element plain2 = Run(3, 0), bold2 = Run(3, SF_BOLD);
    Font_ForElement(&other, &plain2);
    Font_ForElement(&other, &bold2);
    EXPECT_EQ(plain2.font_index, plain.font_index);
    EXPECT_EQ(bold2.font_index, bold.font_index);

    // A remembered index is used as it stands.
    plain.style_flags = SF_BOLD;
    EXPECT_EQ(Font_ForElement(&doc_, &plain), f);
    // A printing copy, with its indexes reset, gets fonts at the printer's resolution.
    Document print = NewDoc(300);
    plain.font_index = -1;
    plain.style_flags = 0;
    EXPECT_EQ(Font_ForElement(&print, &plain)->logical_font.lfHeight, -50);
}

TEST_F(FontTest, DocumentDefaults) {
    Document big = NewDoc();
    big.base_font_size = 14;
    EXPECT_EQ(Font_DocumentDefault(&big)->logical_font.lfHeight, -24);       // 18 points
    EXPECT_EQ(Font_DocumentDefaultFixed(&big)->logical_font.lfHeight, -20);  // 15 points
    EXPECT_STREQ(Font_DocumentDefaultFixed(&big)->logical_font.lfFaceName, "Courier New");

    // Without a Document: the Display_Text_Size preference (2: 9 points) on the screen.
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    FontCacheEntry* text = Font_DocumentDefault(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->logical_font.lfFaceName, "Times New Roman");
    EXPECT_EQ(text->logical_font.lfHeight, -MulDiv(12, dpi, 72));
    EXPECT_EQ(Font_DocumentDefaultFixed(nullptr)->logical_font.lfHeight, -MulDiv(10, dpi, 72));
    Prefs.display_text_size = 4;  // 18 points
    EXPECT_EQ(Font_DocumentDefault(nullptr)->logical_font.lfHeight, -MulDiv(24, dpi, 72));
}

TEST_F(FontTest, FreeAllDeletesFontsAndANewRequestStartsAgain) {
    int32_t live = Mem_LiveCount();
    Element plain = Run(3, 0);
    HFONT first = Font_ForElement(&doc_, &plain)->font;
    HFONT second = Entry(Font_Get({9, 0x21}, 9, iso_, 96))->font;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(Mem_LiveCount(), live);

    EXPECT_EQ(Font_FreeAll(), 0);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetObjectType(second), 0u);
    EXPECT_EQ(Mem_LiveCount(), live);
    EXPECT_EQ(Font_FreeAll(), 0);  // no cache: nothing to do

    // A new request makes a new cache; the Element's stale index is chosen again.
    plain.font_index = -1;
    ASSERT_NE(Font_ForElement(&doc_, &plain), nullptr);
    EXPECT_EQ(plain.font_index, 0);
    EXPECT_NE(Font_ForElement(&doc_, &plain)->font, nullptr);
}

TEST_F(FontTest, OutOfMemoryGivesNoFont) {
    int32_t live = Mem_LiveCount();
    Mem_FailAfter(1, true);  // not even the cache
    Element plain = Run(3, 0);
    EXPECT_LT(Font_Get({3, 0}, 9, iso_, 96), 0);
    EXPECT_EQ(Font_ForElement(&doc_, &plain), nullptr);
    EXPECT_LT(plain.font_index, 0);
    EXPECT_EQ(Font_DocumentDefault(nullptr), nullptr);
    Mem_FailAfter(0);
    EXPECT_EQ(Mem_LiveCount(), live);

    // With a cache, only the entry fails; the fonts already made stay.
    int32_t made = Font_Get({3, 0}, 9, iso_, 96);
    ASSERT_GE(made, 0);
    Mem_FailAfter(1);
    Element bold = Run(3, SF_BOLD);
    EXPECT_EQ(Font_ForElement(&doc_, &bold), nullptr);
    EXPECT_LT(bold.font_index, 0);
    EXPECT_EQ(Font_Get({3, 0}, 9, iso_, 96), made);
    EXPECT_TRUE(doubles::errors.empty());  // nothing is reported
}

TEST_F(FontTest, TabUnitIsTheWidthOfEightDigitsInTheFixedFont) {
    StyleSheet sheet = {};
    {
        TestFont font;  // 7 pixels a character
        Style_MeasureTabUnit(&sheet);
        EXPECT_EQ(sheet.tab_unit, 56);
        EXPECT_EQ(font.extent_calls, 1);
    }
    // Measured with the real Courier New: the eight digits as GDI lays them out in that face.
    Style_MeasureTabUnit(&sheet);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font_DocumentDefaultFixed(nullptr)->font);
    SIZE digits = {};
    GetTextExtentPoint32A(dc, "12345678", 8, &digits);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(sheet.tab_unit, digits.cx);
    EXPECT_GT(sheet.tab_unit, 0);

    Font_FreeAll();
    Mem_FailAfter(1, true);
    Style_MeasureTabUnit(&sheet);
    EXPECT_EQ(sheet.tab_unit, 20);
}

class SheetTest : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        // The program's sheet, given known numbers and distinct styles so a copy shows what it
        // took.
        Style_CreateSheet();
        sheet_ = Style_GetSheet();
        ASSERT_NE(sheet_, nullptr);
        const StyleSheet numbers = {10, 20, 4, 4, 12, 20, 30, 2, 72, 56, 1234, {}};
        memcpy(sheet_, &numbers, offsetof(StyleSheet, styles));
        for (int i = 0; i < STYLE_COUNT; ++i)
            *sheet_->styles[i] = {(int16_t)(i & 1), 1,         i, i + 1, i % 3,
                                  (uint8_t)(i + 1), (uint8_t)i};
    }
    static void Free(StyleSheet* sheet) {
        Style_FreeAll(sheet);
        Mem_Free(sheet);
    }
    StyleSheet* sheet_ = nullptr;
};

TEST_F(SheetTest, PrinterCopyScalesLengthsInSinglePrecision) {
    struct {
        int32_t resolution;
        int32_t numbers[10];  // the nine first numbers and the tab unit
    } cases[] = {
        // 12 * 4.1666665 lies just below 50, and 30 * 4.1666665 just below 125.
        {300, {41, 83, 16, 16, 49, 83, 124, 8, 300, 233}},
        {72, {10, 20, 4, 4, 12, 20, 30, 2, 72, 56}},
        {600, {83, 166, 33, 33, 99, 166, 249, 16, 600, 466}},
        {144, {20, 40, 8, 8, 24, 40, 60, 4, 144, 112}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        StyleSheet* copy = Style_ScaleSheetForPrinter(c.resolution);
        ASSERT_NE(copy, nullptr);
        int32_t got[10] = {copy->left_margin, copy->top_margin,  copy->third,   copy->control_gap,
                           copy->line_unit,   copy->indent_unit, copy->seventh, copy->eighth,
                           copy->resolution,  copy->tab_unit};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], c.numbers[i]) << "number " << i;
        EXPECT_EQ(copy->limit, 0);  // not copied
        Free(copy);
    }
    EXPECT_EQ(sheet_->left_margin, 10);  // the current sheet is left alone
    EXPECT_EQ(sheet_->resolution, 72);
}

TEST_F(SheetTest, CopyHasItsOwnUnscaledStyles) {
    StyleSheet* copy = Style_ScaleSheetForPrinter(300);
    ASSERT_NE(copy, nullptr);
    for (int i = 0; i < STYLE_COUNT; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(copy->styles[i], nullptr);
        EXPECT_NE(copy->styles[i], sheet_->styles[i]);
        EXPECT_EQ(memcmp(copy->styles[i], sheet_->styles[i], sizeof(ElementStyle)), 0);
    }
    Free(copy);

    StyleSheet* plain = Style_CopySheet(sheet_);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->line_unit, 12);
    EXPECT_EQ(plain->tab_unit, 56);
    EXPECT_EQ(plain->limit, 0);
    Free(plain);
}

TEST_F(SheetTest, NoSheetOrNoMemoryGivesNoCopy) {
    int32_t live = Mem_LiveCount();
    for (uint32_t fail : {1u, 2u, 9u, 15u}) {  // the sheet, the first, a middle, the last style
        SCOPED_TRACE(fail);
        Mem_FailAfter(fail);
        EXPECT_EQ(Style_ScaleSheetForPrinter(300), nullptr);
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live);
    }
    Style_FreeSheet();
    EXPECT_EQ(Style_ScaleSheetForPrinter(300), nullptr);
}

}  // namespace

namespace {

TEST_F(FontTest, IndexesFromAFreedCacheAreNeverUsed) {
    Element els[2] = {Run(7, SF_BOLD), Run(1, 0)};
    els[0].next = 1;
    els[1].next = -1;
    doc_.elements = els;
    doc_.element_count = 2;
    Element& big = els[0];
    Element& small = els[1];
    ASSERT_NE(Font_ForElement(&doc_, &big), nullptr);
    int16_t stale = big.font_index;
    Font_FreeAll();
    // The new cache hands out the same index for another font; the old index must not pick it.
    FontCacheEntry* s = Font_ForElement(&doc_, &small);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(small.font_index, stale);
    EXPECT_EQ(big.font_index, -1);  // the Document's old indexes were all forgotten
    FontCacheEntry* b = Font_ForElement(&doc_, &big);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, s);
    EXPECT_EQ(b->logical_font.lfWeight, FW_BOLD);
}

}  // namespace
