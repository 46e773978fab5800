// Tests of the style sheet.
#include <gtest/gtest.h>

#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/style.h"
#include "browser/services.h"

namespace {

// Each test starts with the version flag clear and the font cache empty, and must give back every
// block it takes. The sheet, the font cache and the allocator's failure counter are global, so
// both ends of a test reset them.
class StyleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.version_flag = 0;
        Font_DocumentDefaultFixed(nullptr);  // the names the font cache takes stay
        Font_FreeAll();
        // The count is taken last, so that blocks the calls above keep for good are part of the
        // baseline and do not look like leaks.
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Style_FreeSheet();
        // An assertion that ends a test early can leave a failure pending, and the next test would
        // then hit it.
        Mem_FailAfter(0);
        App.version_flag = 0;
        Font_FreeAll();
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    int32_t live_ = 0;
};

TEST_F(StyleTest, SheetNumbersTabUnitAndLimit) {
    Style_CreateSheet();
    const StyleSheet* s = Style_GetSheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->left_margin, 10);
    EXPECT_EQ(s->top_margin, 20);
    EXPECT_EQ(s->third, 4);
    EXPECT_EQ(s->control_gap, 4);
    EXPECT_EQ(s->line_unit, 12);
    EXPECT_EQ(s->indent_unit, 20);
    EXPECT_EQ(s->seventh, 30);
    EXPECT_EQ(s->eighth, 2);
    EXPECT_EQ(s->resolution, 72);
    // "12345678" in the fixed-pitch font is far wider than one digit.
    ASSERT_GT(s->tab_unit, 20);
    // The division drops the remainder: a tab unit of 64 would give 131064 / 64 = 2047.
    EXPECT_EQ(s->limit, 0x1FFF8 / s->tab_unit);
}

TEST_F(StyleTest, FourteenStyles) {
    struct Row {
        int wrap, collapse, before, after, indent, size, flags;
    };
    // Row i is compared with styles[i], so the rows must stay in the order of the STYLE_
    // constants.
    const Row rows[STYLE_COUNT] = {
        {1, 1, 0, 0, 0, 3, 0},     {1, 1, 1, 1, 0, 8, 0x21},  {1, 1, 1, 1, 0, 9, 0x21},
        {1, 1, 1, 1, 0, 10, 0x21}, {1, 1, 1, 1, 0, 11, 0x21}, {1, 1, 1, 1, 0, 12, 0x21},
        {1, 1, 1, 1, 0, 13, 0x21}, {1, 1, 1, 1, 0, 3, 0},     {0, 0, 0, 0, 0, 3, 8},
        {1, 0, 0, 0, 0, 3, 8},     {1, 0, 0, 0, 0, 3, 8},     {0, 0, 0, 0, 0, 3, 8},
        {1, 1, 0, 0, 0, 3, 0},     {1, 1, 0, 0, 1, 3, 2},
    };
    Style_CreateSheet();
    const StyleSheet* s = Style_GetSheet();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < STYLE_COUNT; ++i) {
        SCOPED_TRACE(i);
        const ElementStyle* e = s->styles[i];
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->wrap, rows[i].wrap);
        EXPECT_EQ(e->collapse, rows[i].collapse);
        EXPECT_EQ(e->space_before, rows[i].before);
        EXPECT_EQ(e->space_after, rows[i].after);
        EXPECT_EQ(e->indent, rows[i].indent);
        EXPECT_EQ(e->font_size, rows[i].size);
        EXPECT_EQ(e->font_flags, rows[i].flags);
    }
    // PRE keeps its text as it is; XMP and PLAINTEXT keep it but still wrap.
    EXPECT_EQ(s->styles[STYLE_PRE]->collapse | s->styles[STYLE_PRE]->wrap, 0);
    EXPECT_EQ(s->styles[STYLE_XMP]->wrap, 1);
    EXPECT_EQ(s->styles[STYLE_BLOCKQUOTE]->font_flags, SF_ITALIC);
}

TEST_F(StyleTest, LimitIsOpenWithTheVersionFlagOrWithoutAFont) {
    App.version_flag = 1;
    Style_CreateSheet();
    ASSERT_NE(Style_GetSheet(), nullptr);
    EXPECT_GT(Style_GetSheet()->tab_unit, 20);
    // The tab unit is still measured here, but the flag replaces the quotient with the fixed
    // limit.
    EXPECT_EQ(Style_GetSheet()->limit, 0x7FFF);
    Style_FreeSheet();
    EXPECT_EQ(Style_GetSheet(), nullptr);

    // The sheet and its fourteen styles are made; the font that would measure is not.
    App.version_flag = 0;
    // The first half has measured a font. Dropping it makes the next sheet ask for memory again
    // when it measures.
    Font_FreeAll();
    // One sheet and fourteen styles make 15 allocations, so the 16th is the first to fail, and
    // true makes the later ones fail too.
    Mem_FailAfter(16, true);
    Style_CreateSheet();
    Mem_FailAfter(0);
    ASSERT_NE(Style_GetSheet(), nullptr);
    EXPECT_EQ(Style_GetSheet()->tab_unit, 20);
    EXPECT_EQ(Style_GetSheet()->limit, 0x7FFF);
}

TEST_F(StyleTest, NoMemoryLeavesNoSheet) {
    // The sheet itself, the first style and the last style failing.
    for (uint32_t nth : {1u, 2u, 15u}) {
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        Style_CreateSheet();
        Mem_FailAfter(0);
        EXPECT_EQ(Style_GetSheet(), nullptr);
        // With nth at 15 the sheet and thirteen styles already exist when the last style fails,
        // and all of them must be released.
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
}

}  // namespace
