// Tests of the tab strip's model: tabs, settings, rows and the layout of tabs and page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tabpro/tabmodel.h"

namespace {

// Fixed caption sizes let the layout tests run without a window or device context. Tests that want
// pictures fill in the picture sizes afterwards.
TabMetrics Font() {
    TabMetrics m;
    m.text_height = 13;
    m.widest_caption = 60;
    return m;
}

// The comparisons are strict, so boxes that merely share an edge count as apart: one ending at x =
// 20 and one starting at x = 20 do not overlap. Neighbouring tabs may touch.
bool Overlap(const TabBox& a, const TabBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(TabModel, CountAddressAndActiveStayInRange) {
    TabModel m;
    EXPECT_EQ(m.Active(), -1);
    EXPECT_FALSE(m.SetCaption("x")) << "no tab to address";
    EXPECT_FALSE(m.SetActive(0));
    EXPECT_FALSE(m.SetCount(-1));
    ASSERT_TRUE(m.SetCount(4));
    EXPECT_EQ(m.Active(), 0) << "a strip that gets tabs has one active";
    EXPECT_TRUE(m.Address(3));
    EXPECT_TRUE(m.SetCaption("Access"));
    // With 32-bit pointers this value is negative as an intptr_t; reading it back as uint32_t
    // compares the same bits at either pointer size.
    EXPECT_TRUE(m.SetId((intptr_t)0xDEADBEEFu));
    EXPECT_EQ((uint32_t)m.Id(), 0xDEADBEEFu) << "all 32 bits of the identifier";
    EXPECT_TRUE(m.SetActive(3));
    EXPECT_FALSE(m.Address(4));
    EXPECT_EQ(m.Addressed(), 3) << "a refused address keeps the last one";

    // Tab 3 is both addressed and active when the count drops to 2, so both indices have to fall
    // back to the last tab left, 1.
    ASSERT_TRUE(m.SetCount(2));
    EXPECT_EQ(m.Addressed(), 1);
    EXPECT_EQ(m.Active(), 1);
    ASSERT_TRUE(m.SetCount(6));
    EXPECT_EQ(m.Active(), 1) << "growing keeps the active tab";
    EXPECT_EQ(m.At(5).caption, "");
    EXPECT_EQ(m.At(5).id, 0);
    ASSERT_TRUE(m.SetCount(0));
    EXPECT_EQ(m.Active(), -1);
    EXPECT_EQ(m.Id(), 0);
}

TEST(TabModel, SettingsRefuseUnknownCodes) {
    TabModel m;
    const struct {
        bool (TabModel::*set)(int);
        std::vector<int> good, bad;
    } cases[] = {
        {&TabModel::SetOrientation, {0, 1}, {-1, 2}},
        {&TabModel::SetAlignPicture, {0, 2, 4}, {-1, 5}},
        {&TabModel::SetAlignTextH, {0, 1, 2}, {3, -1}},
        {&TabModel::SetAlignTextV, {0, 1, 2}, {3}},
        {&TabModel::SetAutoSize, {0, 5}, {1, 4, 6}},
        {&TabModel::SetTabsPerRow, {0, 4}, {-1}},
        {&TabModel::SetTabHeight, {0, 120}, {-5}},
    };
    for (const auto& c : cases) {
        for (int v : c.good) EXPECT_TRUE((m.*c.set)(v)) << v;
        for (int v : c.bad) EXPECT_FALSE((m.*c.set)(v)) << v;
    }
    // The good codes run before the bad ones on the same model, so 5 is the last value accepted
    // and 1, 4 and 6 must leave it alone. As 1 and 4 lie between the valid 0 and 5, a plain range
    // check in the setter would not pass.
    EXPECT_EQ(m.auto_size, 5) << "a refused code keeps the last good one";
}

TEST(TabModel, TheActiveTabsRowMovesNextToThePage) {
    TabModel m;
    m.SetCount(7);
    m.SetTabsPerRow(3);
    ASSERT_EQ(m.Rows(), 3);
    // Row places counted from the far edge, for the active tab in each row.
    const struct {
        // Seven tabs at three per row put tabs 0 to 2 in row 0, 3 to 5 in row 1 and 6 in row 2.
        // The rows turn as a ring until the active one has place 2: place = (row + 2 - active row)
        // mod 3. Tab 4 is in row 1, so rows 0, 1, 2 go to places 1, 2, 0.
        int active;
        std::vector<int> places;  // of rows 0, 1, 2
    } cases[] = {{0, {2, 0, 1}}, {4, {1, 2, 0}}, {6, {0, 1, 2}}};
    for (const auto& c : cases) {
        m.SetActive(c.active);
        std::vector<int> places;
        for (int r = 0; r < 3; ++r) places.push_back(m.RowPlace(r));
        EXPECT_EQ(places, c.places) << "active " << c.active;
    }
    m.SetTabsPerRow(0);
    EXPECT_EQ(m.Rows(), 1) << "0 tabs per row: one row";
    m.SetTabsPerRow(10);
    EXPECT_EQ(m.TabsPerRow(), 7);
}

// Every layout, over counts, rows, orientations, active tabs and sizes: tabs lie inside the
// strip and apart, the page lies beside them, the active tab's row touches the page and a
// click on a tab's middle finds that tab.
TEST(TabModel, LayoutsKeepTabsApartInsideTheStripAndOffThePage) {
    TabMetrics metrics = Font();
    metrics.picture_width = 16;
    metrics.picture_height = 15;
    for (int orientation = 0; orientation < 2; ++orientation)
        for (int count = 1; count <= 9; ++count)
            for (int per = 0; per <= 4; ++per)
                for (int active = 0; active < count; active += 2)
                    for (int size : {300, 520}) {
                        TabModel m;
                        m.SetCount(count);
                        m.SetTabsPerRow(per);
                        m.SetOrientation(orientation);
                        m.rotate_text = orientation == 1;
                        m.SetActive(active);
                        const int w = size, h = size * 3 / 4;
                        SCOPED_TRACE(testing::Message()
                                     << "orientation " << orientation << " count " << count
                                     << " per " << per << " active " << active << " " << w);
                        TabBox page = m.PageRect(metrics, w, h);
                        TabBox frame = m.FrameRect(metrics, w, h);
                        EXPECT_GT(page.Width(), 0);
                        EXPECT_GT(page.Height(), 0);
                        for (int i = 0; i < count; ++i) {
                            TabBox t = m.TabRect(i, metrics, w, h);
                            EXPECT_GE(t.left, 0);
                            EXPECT_GE(t.top, 0);
                            EXPECT_LE(t.right, w);
                            EXPECT_LE(t.bottom, h);
                            EXPECT_FALSE(Overlap(t, page)) << "tab " << i;
                            EXPECT_EQ(m.HitTest((t.left + t.right) / 2, (t.top + t.bottom) / 2,
                                                metrics, w, h),
                                      i);
                            for (int j = 0; j < i; ++j) {
                                // Pairs with the active tab are left out, so it may reach over its
                                // neighbours. The click check above still requires the middle of
                                // each tab to stay its own.
                                if (i == active || j == active) continue;
                                EXPECT_FALSE(Overlap(t, m.TabRect(j, metrics, w, h)))
                                    << i << " and " << j;
                            }
                        }
                        // Rows along the top meet the page frame with their bottom edge, columns
                        // down the side with their right edge. Equality rules out a gap as well as
                        // an overlap.
                        TabBox a = m.TabRect(active, metrics, w, h);
                        EXPECT_EQ(orientation ? a.right : a.bottom,
                                  orientation ? frame.left : frame.top)
                            << "the active tab stands on the page frame";
                        EXPECT_EQ(m.HitTest(page.left + 1, page.top + 1, metrics, w, h), -1);
                    }
}

TEST(TabModel, RowsFollowTheirContentsOrTheTabHeight) {
    TabMetrics m = Font();
    TabModel strip;
    strip.SetCount(4);
    const int pad = TabModel::kPad, gap = TabModel::kGap;
    // Side by side, the taller of picture and caption counts: max(20, 13) = 20. Stacked, both
    // heights and the gap add up. A tab height that is set replaces the sum.
    EXPECT_EQ(strip.RowThickness(m), 2 * pad + 13);
    m.picture_width = 32;
    m.picture_height = 20;
    EXPECT_EQ(strip.RowThickness(m), 2 * pad + 20) << "a picture beside the caption";
    strip.SetAlignPicture(TAB_PICTURE_ABOVE);
    EXPECT_EQ(strip.RowThickness(m), 2 * pad + 20 + gap + 13) << "a picture above it";
    strip.SetTabHeight(30);
    EXPECT_EQ(strip.RowThickness(m), 30);
    // Down the side the tab height is a tab's length; the column is as wide as the contents.
    strip.SetOrientation(1);
    strip.rotate_text = true;
    strip.SetAlignPicture(TAB_PICTURE_BEFORE);
    EXPECT_EQ(strip.TabLength(m, 400, 300), 30);
    // Tabs that would run past the strip's edge share it instead.
    strip.SetTabHeight(120);
    // Four tabs of 120 need 480, which fits in 600 but not in 300. There each gets a quarter of
    // what is left after twice kLift is taken off.
    EXPECT_EQ(strip.TabLength(m, 400, 600), 120);
    EXPECT_EQ(strip.TabLength(m, 400, 300), (300 - 2 * TabModel::kLift) / 4);
    EXPECT_LE(strip.TabRect(3, m, 400, 300).bottom, 300);
    strip.SetTabHeight(30);
    // Turned, picture and caption follow each other along the tab, so the column needs the wider
    // of the two: max(32, 13) = 32. Straight, they stand side by side and their widths add up.
    EXPECT_EQ(strip.RowThickness(m), 2 * pad + 32) << "a turned caption is 13 wide";
    strip.rotate_text = false;
    EXPECT_EQ(strip.RowThickness(m), 2 * pad + 32 + gap + 60) << "a straight one 60";
    strip.SetTabHeight(0);
    EXPECT_EQ(strip.TabLength(m, 400, 300), (300 - 2 * TabModel::kLift) / 4);
}

// The contents of one 100 x 30 tab (straight) or 30 x 100 (turned): a 16 x 12 picture and a
// caption 40 long and 10 high.
TEST(TabModel, ContentsFollowTheAlignmentsAndTheCaptionsTurn) {
    // The boxes follow from a pad of 4 and a gap of 3. In the first case the picture takes 4 to
    // 20, the rest runs from 23 to 96, and a caption of 40 centred in those 73 starts at 23 + 16 =
    // 39.
    const struct {
        int orientation;
        bool flip;
        // BEFORE and AFTER keep the picture next to the caption and align the pair: 16 + 3 + 40 =
        // 59 centred in 100 starts at 20. LEADING and TRAILING put the picture at the tab's end
        // instead. For text_h, 0 centres, 1 goes left and 2 right.
        int picture, text_h, text_v;
        TabBox picture_box, caption_box;
    } cases[] = {
        // Straight: leading picture, caption centred in the rest.
        {0, false, TAB_PICTURE_LEADING, 0, 0, {4, 9, 20, 21}, {39, 10, 79, 20}},
        {0, false, TAB_PICTURE_TRAILING, 2, 0, {80, 9, 96, 21}, {37, 10, 77, 20}},
        {0, false, TAB_PICTURE_BEFORE, 0, 0, {20, 9, 36, 21}, {39, 10, 79, 20}},
        {0, false, TAB_PICTURE_AFTER, 1, 0, {47, 9, 63, 21}, {4, 10, 44, 20}},
        // Above: picture and caption stacked at the bottom of a 30-high tab.
        {0, false, TAB_PICTURE_ABOVE, 0, 1, {42, 1, 58, 13}, {30, 16, 70, 26}},
        // Turned upwards: the caption reads from the tab's bottom, its glyphs' tops to the
        // left; the picture comes first, so it lies below the caption.
        {1, false, TAB_PICTURE_BEFORE, 0, 0, {7, 66, 23, 78}, {10, 23, 20, 63}},
        // Turned downwards: from the top, the glyphs' tops to the right.
        {1, true, TAB_PICTURE_BEFORE, 0, 0, {7, 22, 23, 34}, {10, 37, 20, 77}},
    };
    for (const auto& c : cases) {
        TabModel m;
        m.SetOrientation(c.orientation);
        m.rotate_text = c.orientation == 1;
        m.flip_text = c.flip;
        m.SetAlignPicture(c.picture);
        m.SetAlignTextH(c.text_h);
        m.SetAlignTextV(c.text_v);
        // The picture stays upright in a turned tab, so along the length the pair takes 12 + 3 +
        // 40 = 55 and starts 22 from the end where reading begins. Upwards the picture spans 78
        // back to 66, downwards 22 to 34.
        TabBox tab = c.orientation ? TabBox{0, 0, 30, 100} : TabBox{0, 0, 100, 30};
        TabContent got = m.Place(tab, 16, 12, 40, 10);
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " turned " << c.orientation
                                        << " flip " << c.flip);
        EXPECT_EQ(got.picture, c.picture_box) << got.picture.left << "," << got.picture.top << ","
                                              << got.picture.right << "," << got.picture.bottom;
        EXPECT_EQ(got.caption, c.caption_box) << got.caption.left << "," << got.caption.top << ","
                                              << got.caption.right << "," << got.caption.bottom;
    }
    TabModel plain;
    // Without a picture no gap is held back either: the caption is centred in the full tab, (100 -
    // 40) / 2 = 30.
    TabContent alone = plain.Place(TabBox{0, 0, 100, 30}, 0, 0, 40, 10);
    EXPECT_EQ(alone.picture, TabBox{}) << "no picture, no picture box";
    EXPECT_EQ(alone.caption, (TabBox{30, 10, 70, 20}));
}

TEST(TabModel, AutoSizeFillsTheParentInsideItsOffsets) {
    TabModel m;
    EXPECT_EQ(m.AutoSizeRect(300, 200), (TabBox{0, 0, 300, 200}));
    m.offset_left = m.offset_right = m.offset_top = m.offset_bottom = 5;
    EXPECT_EQ(m.AutoSizeRect(300, 200), (TabBox{5, 5, 295, 195}));
    // Offsets of 5 do not fit in a 6 x 4 parent: the right edge would come to 1 and the bottom to
    // -1, so both are held at 5, where left and top are.
    EXPECT_EQ(m.AutoSizeRect(6, 4), (TabBox{5, 5, 5, 5})) << "never a negative size";
}

}  // namespace
