// Tests of the LED display: its model's properties, text and segment geometry, and its window.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/led/led.h"
#include "platform/led/ledmodel.h"

namespace {

// The display is tested in two layers. LedModel needs no window: properties set by index decide
// its text, the text is laid out as one cell per character, and each cell yields the polygons and
// centres of seven segments. The window tests then reach the same properties through
// Led_SetProperty and Led_GetProperty, which need the window class registered before a display is
// created. Property names are turned into indexes first, and a refused index or value must leave
// the stored state as it was.
TEST(LedModel, PropertiesAreFoundByNameInAnyCase) {
    // Case is ignored but the whole name must match: "Digits" isn't taken for "DigitsLeft". An
    // empty or null name gives -1 like an unknown one.
    const struct {
        const char* name;
        int index;
    } cases[] = {{"Hours", 15},      {"minutes", 16}, {"VALUE", 17}, {"Format", 18},
                 {"digitsleft", 19}, {"Digits", -1},  {"", -1},      {nullptr, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(LedModel::IndexOf(c.name), c.index) << (c.name ? c.name : "(null)");
}

TEST(LedModel, EachPropertyTakesOnlyItsValues) {
    // Hours, minutes and digits take whole numbers only, while the value may be fractional or
    // negative but must be a number of limited size. Format accepts 0 and 2 but not the 1 between
    // them. Indexes 14 and 20 lie just outside the known range 15 to 19.
    const struct {
        int index;
        double value;
        bool taken;
    } cases[] = {
        {LedModel::HOURS, 23, true},
        {LedModel::HOURS, 1.5, false},
        {LedModel::HOURS, -1, false},
        {LedModel::MINUTES, 59, true},
        {LedModel::MINUTES, 32768, false},
        {LedModel::VALUE, 12.75, true},
        {LedModel::VALUE, -3, true},
        {LedModel::VALUE, NAN, false},
        {LedModel::VALUE, 1e12, false},
        {LedModel::FORMAT, 0, true},
        {LedModel::FORMAT, 2, true},
        {LedModel::FORMAT, 1, false},
        {LedModel::DIGITS_LEFT, 9, true},
        {LedModel::DIGITS_LEFT, 10, false},
        {LedModel::DIGITS_LEFT, 0.5, false},
        {14, 0, false},
        {20, 0, false},
    };
    for (const auto& c : cases) {
        // A new model for each row keeps an earlier accepted value from becoming the "before" of
        // the next.
        LedModel m;
        double before = -99;
        bool known = m.Get(c.index, &before);
        EXPECT_EQ(m.Set(c.index, c.value), c.taken) << c.index << " = " << c.value;
        double after = -99;
        // An unknown index has nothing to read back, so only its refusal is checked.
        if (known) {
            ASSERT_TRUE(m.Get(c.index, &after));
            EXPECT_EQ(after, c.taken ? c.value : before) << "a refused value changes nothing";
        }
    }
    LedModel m;
    double v;
    EXPECT_FALSE(m.Get(20, &v));
}

TEST(LedModel, ShowsAWholeNumberOrHoursAndMinutes) {
    // Format 0 drops the fraction towards zero, so 12.9 shows "12" and -3.7 shows "-3". The digit
    // count is a minimum width filled with blanks: 7 in three digits is "  7", while 1234 in one
    // digit stays whole. Format 2 pads only the hours this way and writes minutes with two digits,
    // as in " 5:07".
    const struct {
        int format, digits;
        double value;
        int hours, minutes;
        const char* text;
    } cases[] = {
        {0, 1, 0, 0, 0, "0"},        {0, 1, 12.9, 0, 0, "12"},   {0, 3, 7, 0, 0, "  7"},
        {0, 1, -3.7, 0, 0, "-3"},    {0, 0, 0, 0, 0, "0"},       {0, 1, 1234, 0, 0, "1234"},
        {2, 1, 0, 0, 1, "0:01"},     {2, 1, 0, 23, 59, "23:59"}, {2, 2, 0, 5, 7, " 5:07"},
        {2, 1, 0, 100, 0, "100:00"},
    };
    for (const auto& c : cases) {
        LedModel m;
        ASSERT_TRUE(m.Set(LedModel::FORMAT, c.format));
        ASSERT_TRUE(m.Set(LedModel::DIGITS_LEFT, c.digits));
        ASSERT_TRUE(m.Set(LedModel::VALUE, c.value));
        ASSERT_TRUE(m.Set(LedModel::HOURS, c.hours));
        ASSERT_TRUE(m.Set(LedModel::MINUTES, c.minutes));
        EXPECT_EQ(m.Text(), c.text);
    }
}

bool Inside(const LedPoint& p, const LedCell& c) {
    // The right and bottom edges are outside: a cell at left 10 with width 5 holds x from 10 to
    // 14.
    return p.x >= c.left && p.x < c.left + c.width && p.y >= c.top && p.y < c.top + c.height;
}

// Over sizes and texts: the cells lie inside the display, apart and in order, as high as the
// display allows when it is wide; every segment lies in its cell, and the seven segment
// centres of a digit are seven places.
TEST(LedModel, CellsFitTheDisplayAndSegmentsTheirCells) {
    for (int width : {20, 60, 120, 400})
        for (int height : {12, 40, 90})
            for (double value : {0.0, 7.0, 86.0, 12345.0, -42.0}) {
                LedModel m;
                m.Set(LedModel::VALUE, value);
                SCOPED_TRACE(testing::Message() << width << "x" << height << " " << value);
                std::vector<LedCell> cells = m.Cells(width, height);
                // No cells is an accepted answer only when the shorter side is under 30. A 60x12
                // display may stay empty, but 60x40 must show even "12345".
                if (cells.empty()) {
                    EXPECT_LT(std::min(width, height), 30) << "no cells in room enough";
                    continue;
                }
                // Signs take a cell too, so -42 needs three.
                ASSERT_EQ(cells.size(), m.Text().size());
                for (size_t i = 0; i < cells.size(); ++i) {
                    const LedCell& c = cells[i];
                    EXPECT_GE(c.left, 0);
                    EXPECT_GE(c.top, 0);
                    EXPECT_LE(c.left + c.width, width);
                    EXPECT_LE(c.top + c.height, height);
                    if (i) {
                        // Neighbours may touch but not overlap.
                        EXPECT_GE(c.left, cells[i - 1].left + cells[i - 1].width);
                    }
                    std::set<std::pair<int, int>> centres;
                    for (int s = 0; s < 7; ++s) {
                        for (const LedPoint& p : LedModel::SegmentPolygon(c, s))
                            EXPECT_TRUE(Inside(p, c)) << "segment " << s;
                        LedPoint centre = LedModel::SegmentCentre(c, s);
                        // The set drops repeated points, so seven remain only if no two segments
                        // share a centre.
                        centres.insert({centre.x, centre.y});
                    }
                    EXPECT_EQ(centres.size(), 7u);
                }
                // At this width the height is the limit, not the number of characters; a 90 pixel
                // high display must give cells at least 60 high.
                if (width >= 400) {
                    EXPECT_GE(cells[0].height, height * 2 / 3) << "as high as fit";
                }
            }
}

TEST(LedModel, DigitsLightTheirOwnSegments) {
    // Equal masks would merge in the set, so ten entries mean that no two digits look alike.
    std::set<unsigned> masks;
    for (char c = '0'; c <= '9'; ++c) masks.insert(LedModel::SegmentsOf(c));
    EXPECT_EQ(masks.size(), 10u) << "every digit reads differently";
    // Each segment is one bit, 0 to 6; all seven make 0x7F, and bit 6 alone is the middle one.
    EXPECT_EQ(LedModel::SegmentsOf('8'), 0x7Fu);
    EXPECT_EQ(LedModel::SegmentsOf('-'), 0x40u) << "the middle segment";
    EXPECT_EQ(LedModel::SegmentsOf(' '), 0u);
}

class LedDisplay : public ::testing::Test {
  protected:
    HWND parent = nullptr;
    void SetUp() override {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        ASSERT_TRUE(Led_Register(inst));
        // Registering again must also succeed, so a caller need not know whether the class exists
        // already.
        ASSERT_TRUE(Led_Register(inst));
        parent =
            CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, inst, nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }
    // The display is a child of the parent window and is destroyed with it in TearDown, so tests
    // don't destroy it themselves.
    HWND Make() {
        return CreateWindowA(LED_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 40, parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    }
};

TEST_F(LedDisplay, TakesTheDaysAndTheTimeAsTheLogPageSetsThem) {
    HWND days = Make(), time = Make();
    ASSERT_TRUE(days && time);
    // The days display: "Format" 0 and "DigitsLeft" 1 by name, the value as a number.
    EXPECT_TRUE(Led_SetProperty(days, Led_PropertyIndex("Format"), 0));
    EXPECT_TRUE(Led_SetProperty(days, Led_PropertyIndex("DigitsLeft"), 1));
    // 3.0f has an exact binary form, which lets the value read back be compared with == below.
    EXPECT_TRUE(Led_SetProperty(days, 17, 3.0f));
    // The time display: "Format" 2, hours and minutes as whole numbers.
    EXPECT_TRUE(Led_SetProperty(time, Led_PropertyIndex("Format"), 2));
    EXPECT_TRUE(Led_SetProperty(time, 15, 14));
    EXPECT_TRUE(Led_SetProperty(time, 16, 7));
    double v = 0;
    EXPECT_TRUE(Led_GetProperty(days, 17, &v));
    EXPECT_EQ(v, 3.0);
    EXPECT_TRUE(Led_GetProperty(time, 16, &v));
    EXPECT_EQ(v, 7);
    // Hours were set to 14 on the other display only, so this one must still hold its initial 0.
    EXPECT_TRUE(Led_GetProperty(days, 15, &v));
    EXPECT_EQ(v, 0) << "each display has its own values";
    // The refusals cover a fractional hour, an unknown index, a missing place for the result, a
    // window of another class and a null window.
    EXPECT_FALSE(Led_SetProperty(time, 15, 1.5));
    EXPECT_FALSE(Led_SetProperty(time, 99, 1));
    EXPECT_FALSE(Led_GetProperty(time, 15, nullptr));
    EXPECT_FALSE(Led_SetProperty(parent, 15, 1)) << "no LED display";
    EXPECT_FALSE(Led_GetProperty(nullptr, 15, &v));
}

}  // namespace
