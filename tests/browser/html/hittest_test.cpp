// Tests of hit testing: elements, text positions and link URLs under a point.
#include <gtest/gtest.h>

#include <string>

#include "browser/core/nav.h"
#include "browser/html/hittest.h"
#include "browser/html/layout.h"
#include "layout_fixture.h"

namespace {

// Two lines of text measured at 7 pixels a character, with an image between the runs:
//   line 1 (y 0..20):  "alpha" at 10..45, image at 50..90, "beta" at 100..128
//   line 2 (y 20..40): "gamma" at 20..55
class TextHitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        alpha_ = Box(d_.Text("alpha"), 10, 0, 45, 20);
        image_ = Box(d_.Add(ELE_IMAGE), 50, 0, 90, 20);
        beta_ = Box(d_.Text("beta"), 100, 0, 128, 20);
        gamma_ = Box(d_.Text("gamma"), 20, 20, 55, 40);
    }
    int32_t Box(int32_t i, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        d_[i].left = left;
        d_[i].top = top;
        d_[i].right = right;
        d_[i].bottom = bottom;
        return i;
    }
    static std::string Str(TextPosition p) {
        return std::to_string(p.element) + ":" + std::to_string(p.offset);
    }
    LayoutDoc d_;
    int32_t alpha_ = -1, image_ = -1, beta_ = -1, gamma_ = -1;
};

TEST_F(TextHitTest, ForwardSnapsToTheNextRunAndBackwardToThePreviousRunsEnd) {
    const std::string a = std::to_string(alpha_), b = std::to_string(beta_),
                      g = std::to_string(gamma_);
    struct Case {
        const char* what;
        int32_t x, y;
        std::string forward, backward;
    } cases[] = {
        {"inside a run: the characters left of the point", 10 + 7 * 2 + 3, 10, a + ":2", a + ":2"},
        {"on a character's left edge", 10 + 7 * 3, 10, a + ":3", a + ":3"},
        {"at a run's first pixel", 10, 10, a + ":0", a + ":0"},
        {"over the image between runs", 70, 10, b + ":0", a + ":5"},
        {"right of line 1's end", 300, 10, g + ":0", b + ":4"},
        {"left of line 2's start", 5, 30, g + ":0", b + ":4"},
        {"above the first run", 30, -5, a + ":0", a + ":0"},
        {"below the last line", 30, 100, g + ":0", g + ":5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(Hit_TextForward(&d_.doc, nullptr, c.x, c.y)), c.forward) << c.what;
        EXPECT_EQ(Str(Hit_TextBackward(&d_.doc, nullptr, c.x, c.y)), c.backward) << c.what;
    }
}

TEST_F(TextHitTest, ADocumentWithoutTextHasNoPosition) {
    for (int32_t i : {alpha_, beta_, gamma_}) d_[i].kind = ELE_BREAK;
    EXPECT_EQ(Hit_TextForward(&d_.doc, nullptr, 20, 10).element, -1);
    EXPECT_EQ(Hit_TextBackward(&d_.doc, nullptr, 20, 10).element, -1);
}

TEST_F(TextHitTest, OrderFollowsTheChainNotTheIndices) {
    // gamma moved up behind alpha: it now comes before beta, whose index is lower.
    d_[alpha_].next = gamma_;
    d_[gamma_].next = image_;
    d_[beta_].next = -1;
    EXPECT_LT(Hit_Compare(&d_.doc, {alpha_, 4}, {alpha_, 5}), 0);
    EXPECT_EQ(Hit_Compare(&d_.doc, {beta_, 1}, {beta_, 1}), 0);
    EXPECT_LT(Hit_Compare(&d_.doc, {alpha_, 5}, {beta_, 0}), 0);
    EXPECT_GT(Hit_Compare(&d_.doc, {beta_, 0}, {gamma_, 3}), 0);
    EXPECT_LT(Hit_Compare(&d_.doc, {gamma_, 3}, {beta_, 0}), 0);
}

// A table whose cell holds a link: clicks and the popup find the content, never the table or
// the cell around it.
TEST(ElementHitTest, ClicksAndThePopupTakeTheFirstElementUnderThePoint) {
    LayoutDoc d;
    auto box = [&](int32_t i, int32_t l, int32_t t, int32_t r, int32_t b) {
        d[i].left = l, d[i].top = t, d[i].right = r, d[i].bottom = b;
        return i;
    };
    const int32_t table = box(d.Add(ELE_TABLE), 0, 0, 200, 100);
    box(d.Add(ELE_CELL), 5, 5, 195, 95);
    const int32_t plain = box(d.Text("plain"), 10, 10, 60, 30);
    const int32_t link = box(d.Text("link"), 10, 40, 60, 60);
    d[link].flags = ELF_LINK;
    struct Case {
        int32_t x, y, clickable, popup;
    } cases[] = {
        {20, 20, -1, plain}, {20, 50, link, link}, {60, 50, -1, -1},  // right edge: outside the box
        {150, 80, -1, -1},  // inside the cell but outside its content
        {300, 300, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hit_Clickable(&d.doc, c.x, c.y), c.clickable) << c.x << "," << c.y;
        EXPECT_EQ(Hit_PopupElement(&d.doc, c.x, c.y), c.popup) << c.x << "," << c.y;
    }
    // A chain that runs in a circle still ends.
    d[link].next = table;
    EXPECT_EQ(Hit_Clickable(&d.doc, 300, 300), -1);
}

TEST(ElementHitTest, AScanForAPointEndsAtTheFirstLineBelowIt) {
    LayoutDoc d;
    EXPECT_EQ(Hit_ScanEnd(&d.doc, 10), -1);  // nothing laid out
    LineRecord lines[] = {
        {0, 0, 10, 30, 0}, {1, 2, 30, 50, 0}, {3, 3, 30, 40, 0}, {4, 4, 60, 80, 0}};
    d.doc.lines = lines;
    d.doc.line_count = d.doc.line_capacity = 4;
    struct Case {
        int32_t y, end;
    } cases[] = {
        {0, 0},                        // above the first line
        {10, 1},                       // on the first line's top: the line holds it
        {29, 1}, {30, 4},              // two lines with one top both hold it
        {59, 4}, {60, -1}, {500, -1},  // on or below the last line: the scan goes to the end
    };
    for (const Case& c : cases) EXPECT_EQ(Hit_ScanEnd(&d.doc, c.y), c.end) << c.y;
    d.doc.lines = nullptr;
    d.doc.line_count = d.doc.line_capacity = 0;
}

TEST(ElementHitTest, ImagePointCountsFromTheFirstPixelInsideTheBorder) {
    Element e = {};
    e.left = 100;
    e.top = 50;
    e.border = 2;
    const POINT p = Hit_ImagePoint(e, 112, 56);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 4);

    ImageEntry image = {};
    EXPECT_FALSE(Hit_ImageLoaded(e));  // no entry
    e.image = &image;
    EXPECT_TRUE(Hit_ImageLoaded(e));
    for (uint16_t flag : {IMG_FAILED, IMG_NOT_LOADED}) {
        image.flags = flag;
        EXPECT_FALSE(Hit_ImageLoaded(e)) << flag;
    }
}

TEST(LinkUrlTest, UrlsFromClicksNeverOutgrowTheirBuffer) {
    LayoutDoc d;
    const std::string longest(NAV_URL_MAX, 'a');
    const int32_t i = d.Add(ELE_TEXT);
    d[i].link_offset = Pool_Length(&d.doc.pool);
    d[i].link_length = (uint16_t)d.doc.pool.methods->append(&d.doc.pool, longest.c_str(), 0);
    char url[NAV_URL_MAX + 1];
    ASSERT_EQ(Hit_LinkURL(&d.doc, d[i], url, sizeof url), 1);
    EXPECT_EQ(std::string(url), longest);
    EXPECT_EQ(Hit_LinkURL(&d.doc, d[i], url, sizeof url - 1), 0);  // one short: refused
    EXPECT_STREQ(url, "");

    // "?x,y" after a server-side map's link, and the page before a link to a fragment.
    char page[] = "http://h/page.html";
    d.doc.url = page;
    struct Case {
        bool fragment;
        const char* url;
        size_t size;
        int ok;
        const char* out;
    } cases[] = {
        {false, "http://h/map", 32, 1, "http://h/map?10,4"},
        {false, "http://h/map", 18, 1, "http://h/map?10,4"},  // fits with its terminator
        {false, "http://h/map", 17, 0, ""},
        {false, "", 8, 1, "?10,4"},
        {true, "#part", 64, 1, "http://h/page.html#part"},
        {true, "#part", 24, 1, "http://h/page.html#part"},
        {true, "#part", 23, 0, ""},
        {true, "other.html#part", 16, 1, "other.html#part"},  // not a fragment alone: kept
    };
    for (const Case& c : cases) {
        char buffer[64];
        strcpy(buffer, c.url);
        const int ok = c.fragment ? Hit_ResolveFragment(&d.doc, buffer, c.size)
                                  : Hit_AppendPoint(buffer, c.size, 10, 4);
        EXPECT_EQ(ok, c.ok) << c.url << " " << c.size;
        EXPECT_STREQ(buffer, c.out) << c.url << " " << c.size;
    }
    d.doc.url = nullptr;
}

}  // namespace
