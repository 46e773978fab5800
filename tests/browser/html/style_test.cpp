#include <gtest/gtest.h>

#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/html/style.h"
#include "browser/shell/app.h"
#include "support/font_doubles.h"

namespace {

class StyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        fontdoubles::Reset();
        App.version_flag = 0;
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Style_FreeSheet();
        Mem_FailAfter(0);
        App.version_flag = 0;
        fontdoubles::Reset();
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    int32_t live_ = 0;
};

TEST_F(StyleTest, SheetNumbersAndTabUnit) {
    fontdoubles::tab_width = 56;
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
    EXPECT_EQ(s->tab_unit, 56);
    EXPECT_EQ(s->limit, 0x1FFF8 / 56);
}

TEST_F(StyleTest, FourteenStyles) {
    struct Row {
        int wrap, collapse, before, after, indent, size, flags;
    };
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

TEST_F(StyleTest, LimitFollowsVersionFlagAndFont) {
    struct Case {
        int16_t version_flag;
        bool font;
        int32_t width;
        int32_t tab_unit, limit;
    } cases[] = {
        {0, true, 64, 64, 0x1FFF8 / 64},
        {1, true, 64, 64, 0x7FFF},
        {0, false, 64, 20, 0x7FFF},
        {0, true, 0, 0, 0x7FFF},  // a font that measures nothing leaves the limit open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version_flag << " " << c.font << " " << c.width);
        App.version_flag = c.version_flag;
        fontdoubles::fixed_font = c.font;
        fontdoubles::tab_width = c.width;
        Style_CreateSheet();
        ASSERT_NE(Style_GetSheet(), nullptr);
        EXPECT_EQ(Style_GetSheet()->tab_unit, c.tab_unit);
        EXPECT_EQ(Style_GetSheet()->limit, c.limit);
        Style_FreeSheet();
        EXPECT_EQ(Style_GetSheet(), nullptr);
    }
}

TEST_F(StyleTest, NoMemoryLeavesNoSheet) {
    // The sheet itself, the first style and the last style failing.
    for (uint32_t nth : {1u, 2u, 15u}) {
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        Style_CreateSheet();
        Mem_FailAfter(0);
        EXPECT_EQ(Style_GetSheet(), nullptr);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    Style_CreateSheet();  // fifteen blocks in all
    EXPECT_NE(Style_GetSheet(), nullptr);
    EXPECT_EQ(Mem_LiveCount(), live_ + 15);
}

}  // namespace
