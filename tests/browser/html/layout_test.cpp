// The layout driver: passes over a window's Document, floats and clears, progressive layout
// while a page arrives, restarts, the line table, image size checks and the selection.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "browser/core/ghist.h"
#include "browser/services.h"
#include "support/records_guard.h"
#include "support/windows.h"
#include "tests/browser/html/layout_fixture.h"

namespace {

std::string Rect(const Rect32& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

void AddBreak(LayoutDoc& d) { d.Add(ELE_BREAK); }

// The fixture's window has no scroll bar: its client area is the view and a bar's width more.
int Bar() { return GetSystemMetrics(SM_CXHSCROLL); }

TEST(Layout, PassRecordsLinesSizeAndHandsOn) {
    LayoutDoc d;
    d.Text("Hello world");
    d.End();
    d.Reformat();
    EXPECT_EQ(d.Boxes(), "1 \"Hello world\" [10,20,87,32]\n-1 [0,0,0,0]\n");
    EXPECT_EQ(d.Lines(), "0..1 20-32\n");
    EXPECT_EQ(d.doc.last_valid_line, 0);
    ASSERT_NE(d.doc.layout, nullptr);
    EXPECT_EQ(d.doc.layout->stop_line, 0);
    EXPECT_EQ(d.doc.width, 87);
    EXPECT_EQ(d.doc.height, 32);
    EXPECT_EQ(Rect({d.doc.layout_left, d.doc.layout_top, d.doc.layout_right, d.doc.layout_bottom}),
              "[0,0,400,300]");
    // The controls are moved once a pass, by the scroll bars' update that ends it.
    EXPECT_EQ(viewdoubles::positioned, 1);
    // All of it, the strip kept for a vertical bar too: nothing was valid.
    EXPECT_EQ(d.TakeInvalid(), "[0,0," + std::to_string(400 + Bar()) + ",300]");

    // A pass that changes nothing invalidates nothing, but still hands the layout on: the bars
    // pull a position beyond the new limit back.
    d.window.v_pos = 500;
    d.Reformat();
    EXPECT_EQ(d.TakeInvalid(), "");
    EXPECT_EQ(d.window.v_pos, 0);
    EXPECT_EQ(viewdoubles::positioned, 2);
}

TEST(Layout, EmptyDocuments) {
    LayoutDoc d;
    d.End();
    d.Reformat();
    EXPECT_EQ(d.doc.line_count, 0);
    EXPECT_EQ(d.doc.last_valid_line, -1);
    EXPECT_EQ(d.doc.width, 0);
    EXPECT_EQ(d.doc.height, 0);

    // Without Elements, or without a Document, nothing happens at all.
    LayoutDoc none;
    none.Reformat();
    Layout_ForceReformat(&none.window);
    EXPECT_EQ(none.doc.layout, nullptr);
    EXPECT_EQ(viewdoubles::positioned, 0);
    WindowContext empty = {};
    Layout_Reformat(&empty);
    Layout_ForceReformat(&empty);
    Layout_Reformat(nullptr);
    Layout_ForceReformat(nullptr);
    EXPECT_EQ(viewdoubles::positioned, 0);
}

TEST(Layout, FloatsPushTheMarginsForTheLinesBesideThem) {
    LayoutDoc d;
    ImageEntry left = Decoded(30, 40), right = Decoded(50, 20);
    d.Image(&left, ALIGN_LEFT);
    d.Image(&right, ALIGN_RIGHT);
    d.Text("ab");
    d.End();
    d.Reformat();
    // Each float first on its line makes a line of its own; HSPACE widens only left floats.
    EXPECT_EQ(d.Boxes(),
              "2 [10,20,40,60]\n2 [340,20,390,40]\n1 \"ab\" [42,20,56,32]\n-1 [0,0,0,0]\n");
    EXPECT_EQ(d.Lines(), "0..0 20-20\n1..1 20-20\n2..3 20-32\n");
    EXPECT_EQ(d.doc.layout->left_margin, 42);
    EXPECT_EQ(d.doc.layout->right_margin, 340);

    // A float after text on its line takes no room there and is placed below the line.
    LayoutDoc e;
    e.Text("ab");
    e.Image(&left, ALIGN_LEFT);
    e.Text("cd");
    AddBreak(e);
    e.Text("ef");
    e.End();
    e.Reformat();
    EXPECT_EQ(e.Boxes(),
              "1 \"ab\" [10,20,24,32]\n2 [10,34,40,74]\n1 \"cd\" [24,20,38,32]\n"
              "5 [0,0,0,0]\n1 \"ef\" [42,34,56,46]\n-1 [0,0,0,0]\n");
}

TEST(Layout, FloatsEndOneStepALine) {
    LayoutDoc d;
    ImageEntry first = Decoded(30, 10), second = Decoded(20, 12);
    d.Image(&first, ALIGN_LEFT);
    d.Image(&second, ALIGN_LEFT);
    const char* texts[] = {"ab", "cd", "ef"};
    for (const char* t : texts) {
        d.Text(t);
        AddBreak(d);
    }
    d.End();
    d.Reformat();
    // Both floats have ended by the line at 34, but only the newer one gives its margin back
    // there; the older one gives its own back on the line after.
    EXPECT_EQ(d.Boxes(),
              "2 [10,20,40,30]\n2 [42,20,62,32]\n"
              "1 \"ab\" [64,20,78,32]\n5 [0,0,0,0]\n"
              "1 \"cd\" [42,34,56,46]\n5 [0,0,0,0]\n"
              "1 \"ef\" [10,48,24,60]\n5 [0,0,0,0]\n-1 [0,0,0,0]\n");
}

TEST(Layout, ClearsEndEveryFloatOfTheirSide) {
    struct {
        const char* name;
        int32_t first_h, second_h;
        const char* cd;
    } cases[] = {
        // Down to the lower bottom, at the margin before the first float.
        {"below the floats", 20, 30, "1 \"cd\" [10,50,24,62]\n"},
        // y already lies below both: it stays.
        {"already below", 5, 6, "1 \"cd\" [10,34,24,46]\n"},
    };
    for (const auto& c : cases) {
        LayoutDoc d;
        ImageEntry first = Decoded(30, c.first_h), second = Decoded(20, c.second_h);
        d.Image(&first, ALIGN_LEFT);
        d.Image(&second, ALIGN_LEFT);
        d.Text("ab");
        AddBreak(d);
        d.Add(ELE_CLEAR_LEFT);
        int32_t cd = d.Text("cd");
        d.End();
        d.Reformat();
        std::string dump = d.Boxes();
        EXPECT_NE(dump.find(c.cd), std::string::npos) << c.name << "\n" << dump;
        EXPECT_EQ(d[cd].left, 10) << c.name;
        EXPECT_EQ(d.doc.layout->left_float_count, 0) << c.name;
        EXPECT_EQ(d.doc.layout->left_margin, 10) << c.name;
    }

    // The right side has its own stack: a right clear leaves the left float alone.
    LayoutDoc d;
    ImageEntry left = Decoded(30, 100), right = Decoded(40, 30);
    d.Image(&left, ALIGN_LEFT);
    d.Image(&right, ALIGN_RIGHT);
    d.Text("ab");
    AddBreak(d);
    d.Add(ELE_CLEAR_RIGHT);
    int32_t cd = d.Text("cd");
    d.End();
    d.Reformat();
    EXPECT_EQ(Rect({d[cd].left, d[cd].top, d[cd].right, d[cd].bottom}), "[42,50,56,62]");
    EXPECT_EQ(d.doc.layout->right_float_count, 0);
    EXPECT_EQ(d.doc.layout->right_margin, 390);
    EXPECT_EQ(d.doc.layout->left_float_count, 1);
}

TEST(Layout, FloatStacksHoldSixteenAtMost) {
    for (int side : {ALIGN_LEFT, ALIGN_RIGHT}) {
        LayoutDoc d(64);
        ImageEntry image = Decoded(10, 10);
        std::vector<int32_t> floats;
        for (int i = 0; i < 20; ++i) {
            floats.push_back(d.Image(&image, side));
            d[floats.back()].hspace = 0;
        }
        int32_t text = d.Text("ab");
        d.End();
        d.Reformat();
        for (int i = 0; i < 20; ++i) {
            // From the seventeenth on a float keeps its box at the margin it met, which stays.
            int32_t step = 10 * (i < 16 ? i : 16);
            if (side == ALIGN_LEFT)
                EXPECT_EQ(d[floats[i]].left, 10 + step) << i;
            else
                EXPECT_EQ(d[floats[i]].right, 390 - step) << i;
        }
        const LayoutState* s = d.doc.layout;
        if (side == ALIGN_LEFT) {
            EXPECT_EQ(s->left_float_count, 16);
            EXPECT_EQ(d[text].left, 170);
        } else {
            EXPECT_EQ(s->right_float_count, 16);
            EXPECT_EQ(s->right_margin, 230);
        }
    }
}

TEST(Layout, RightFloatsOfAMeasuringLayoutGoLeft) {
    LayoutDoc d;
    ImageEntry image = Decoded(30, 10);
    int32_t f = d.Image(&image, ALIGN_RIGHT);
    d.End();
    LayoutState s = {};
    s.measuring = 1;
    s.left_margin = 2;
    s.right_margin = 32767;
    s.y = 2;
    s.line_first = s.line_last = f;
    s.floats_on_line = 1;
    Layout_PlaceFloats(&d.doc, &s);
    EXPECT_EQ(Rect({d[f].left, d[f].top, d[f].right, d[f].bottom}), "[2,2,32,12]");
    EXPECT_EQ(s.right_margin, 32737);
}

// A page with most kinds of content, appended Element by Element; `step` runs after each one.
void BuildPage(LayoutDoc& d, const std::function<void()>& step) {
    static ImageEntry image = Decoded(30, 30);
    d.Text("The quick brown fox jumps over the lazy dog ");
    step();
    d.Grow("and runs away");
    step();
    d.Image(&image, ALIGN_LEFT);
    step();
    d.Text("beside the image there is more text to wrap around it ");
    step();
    AddBreak(d);
    step();
    const int kinds[] = {ELE_LIST_BEGIN, ELE_ITEM_BEGIN};
    for (int k : kinds) {
        d.Add(k);
        step();
    }
    d.Text("*");
    step();
    d.Text("item one is long enough to wrap");
    step();
    const int ends[] = {ELE_ITEM_END, ELE_LIST_END, ELE_CENTER_BEGIN};
    for (int k : ends) {
        d.Add(k);
        step();
    }
    d.Text("centred");
    step();
    d.Add(ELE_CENTER_END);
    step();
    d.Space(1);
    step();
    d.Text("last");
    step();
    d.Grow(" words");
    step();
    d.End();
    step();
}

std::string LineTops(const LayoutDoc& d) {
    std::string out;
    for (int32_t i = 0; i < d.doc.line_count; ++i)
        out +=
            std::to_string(d.doc.lines[i].top) + "-" + std::to_string(d.doc.lines[i].bottom) + " ";
    return out;
}

TEST(Layout, ProgressiveLayoutEqualsOnePass) {
    LayoutDoc once;
    once.View(200, 300);
    BuildPage(once, [] {});
    once.Reformat();

    LayoutDoc arriving;
    arriving.View(200, 300);
    BuildPage(arriving, [&] {
        arriving.doc.complete = 0;
        arriving.Reformat();
    });
    arriving.doc.complete = 1;
    arriving.Reformat();

    EXPECT_EQ(arriving.Boxes(), once.Boxes());
    EXPECT_EQ(LineTops(arriving), LineTops(once));
    EXPECT_EQ(arriving.doc.last_valid_line, once.doc.last_valid_line);
    EXPECT_EQ(arriving.doc.width, once.doc.width);
    EXPECT_EQ(arriving.doc.height, once.doc.height);
    EXPECT_GT(once.doc.line_count, 8);  // the page really wraps, floats and indents
}

TEST(Layout, AnArrivingPageFormatsItsLastLineAgain) {
    LayoutDoc d;
    const char* texts[] = {"aaa", "bbb"};
    for (const char* t : texts) {
        d.Text(t);
        AddBreak(d);
    }
    d.Text("ccc");
    d.Text("dd");  // the newest Element: it ends the line while the page arrives
    d.Reformat();
    EXPECT_EQ(d.Lines(), "0..1 20-32\n2..3 34-46\n4..5 48-60\n");
    EXPECT_EQ(d.doc.last_valid_line, 1);
    EXPECT_EQ(d.doc.layout->stop_line, 1);
    EXPECT_EQ(d.doc.height, 46);
    EXPECT_EQ(d[5].right, 0);  // not laid out

    // Nothing new: the same lines, and only the last one is formatted again.
    d[0].left = 999;
    d.font.extent_calls = 0;
    d.Reformat();
    EXPECT_EQ(d.Lines(), "0..1 20-32\n2..3 34-46\n4..5 48-60\n");
    EXPECT_EQ(d[0].left, 999);
    EXPECT_EQ(d.font.extent_calls, 1);

    // The end arrives: every line is kept.
    d.End();
    d.Reformat();
    EXPECT_EQ(d.Lines(), "0..1 20-32\n2..3 34-46\n4..6 48-60\n");
    EXPECT_EQ(d.doc.last_valid_line, 2);
    EXPECT_EQ(d[0].left, 999);
    EXPECT_EQ(Rect({d[5].left, d[5].top, d[5].right, d[5].bottom}), "[31,48,45,60]");
}

TEST(Layout, WhatStartsAPassFromTheTop) {
    struct {
        const char* name;
        std::function<void(LayoutDoc&)> change;
        bool from_top;
    } cases[] = {
        {"nothing", [](LayoutDoc&) {}, false},
        {"scrolling", [](LayoutDoc& d) { d.window.v_pos = 40; }, false},
        {"a window one pixel wider", [](LayoutDoc& d) { d.View(401, 300); }, true},
        {"a window one pixel lower", [](LayoutDoc& d) { d.View(400, 301); }, true},
        {"a lowered last valid line", [](LayoutDoc& d) { d.doc.last_valid_line = 0; }, true},
        {"a caller's request", [](LayoutDoc& d) { Layout_ForceReformat(&d.window); }, true},
    };
    for (const auto& c : cases) {
        LayoutDoc d;
        for (int i = 0; i < 3; ++i) {
            d.Text("line");
            AddBreak(d);
        }
        d.End();
        d.Reformat();
        d[0].left = 999;
        d[4].left = 999;
        c.change(d);
        d.Reformat();
        EXPECT_EQ(d[0].left, c.from_top ? 10 : 999) << c.name;
        EXPECT_EQ(d[4].left, c.from_top ? 10 : 999) << c.name;
        EXPECT_EQ(d.doc.last_valid_line, 2) << c.name;
    }
}

TEST(Layout, KioskModeHasNoTopMargin) {
    LayoutDoc d;
    int32_t t = d.Text("ab");
    d.End();
    Prefs.kiosk = 1;
    d.Reformat();
    Rect32 r = {100, 50, 500, 900};
    LayoutDoc p;
    int32_t pt = p.Text("ab");
    p.End();
    Layout_FormatRange(&p.doc, &r);
    Prefs.kiosk = 0;
    EXPECT_EQ(d[t].top, 0);
    EXPECT_EQ(p[pt].top, 50);
}

TEST(Layout, InvalidatesBelowTheOldEnd) {
    LayoutDoc d;
    d.View(400, 40);  // short enough that the window keeps its position
    d.window.v_pos = 10;
    for (const char* t : {"aaa", "bbb", "ccc"}) {
        d.Text(t);
        AddBreak(d);
    }
    d.Text("x");
    d.Reformat();  // the line of "ccc" is formatted again next time
    ASSERT_EQ(d.doc.last_valid_line, 1);
    // Taller than the view: the window has its vertical bar now, and its client area is the view.
    EXPECT_EQ(d.TakeInvalid(), "[0,0,400,40]");

    d.Grow("yz");
    AddBreak(d);
    d.Text("ddd");
    d.Reformat();
    ASSERT_EQ(d.doc.last_valid_line, 2);
    // The old end was the bottom of line 1 (46), less the window's position.
    EXPECT_EQ(d.TakeInvalid(), "[0,36,400,40]");

    // An old end below the view: nothing to draw.
    d.window.v_pos = -1000;
    d.End();
    d.Reformat();
    EXPECT_EQ(d.doc.last_valid_line, 4);
    EXPECT_EQ(d.TakeInvalid(), "");
}

TEST(Layout, AnUnfinishedTableStopsThePass) {
    LayoutDoc d;
    d.Text("before");
    AddBreak(d);
    int32_t table = d.Add(ELE_TABLE);
    d.Text("cell");
    d.Text("more");
    d.Reformat();
    EXPECT_EQ(d.doc.waiting_for_table, 1);
    EXPECT_EQ(d[0].right, 52);  // the text before it is laid out
    EXPECT_EQ(d[table].top, 0);

    int32_t end = d.Add(ELE_TABLE_END);
    d[end].t.table_end.table = table;
    d[table].t.table.end = end;
    int32_t after = d.Text("after");
    d.End();
    d.Reformat();
    EXPECT_EQ(d.doc.waiting_for_table, 0);
    // Without table data (made here by hand) the table is an empty line of its own.
    EXPECT_EQ(d.Lines(), "0..1 20-32\n2..5 34-34\n6..7 34-46\n");
    EXPECT_EQ(d[table].top, 34);
    EXPECT_EQ(d[table].bottom, 34);
    EXPECT_EQ(d[after].left, 10);
}

TEST(Layout, LineTableGrowth) {
    LayoutDoc d;
    EXPECT_EQ(Doc_EnsureLineCapacity(&d.doc), 1);
    EXPECT_EQ(d.doc.line_capacity, 20);
    d.doc.line_count = 20;
    for (int i = 0; i < 20; ++i) d.doc.lines[i] = {i, i, i, i};
    EXPECT_EQ(Doc_EnsureLineCapacity(&d.doc), 1);
    EXPECT_EQ(d.doc.line_capacity, 40);
    d.doc.line_count = 40;
    Mem_FailAfter(1);  // twice the capacity fails: five more
    EXPECT_EQ(Doc_EnsureLineCapacity(&d.doc), 1);
    EXPECT_EQ(d.doc.line_capacity, 45);
    d.doc.line_count = 45;
    LineRecord* kept = d.doc.lines;
    Mem_FailAfter(1, true);
    EXPECT_EQ(Doc_EnsureLineCapacity(&d.doc), 0);
    Mem_FailAfter(0);
    EXPECT_EQ(d.doc.line_capacity, 45);
    EXPECT_EQ(d.doc.lines, kept);
    EXPECT_EQ(d.doc.lines[19].first_element, 19);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
}

TEST(Layout, OutOfMemory) {
    // No LayoutState: reported for the window, nothing laid out, the next pass tries again.
    {
        LayoutDoc d;
        d.Text("ab");
        d.End();
        Mem_FailAfter(1);
        d.Reformat();
        Mem_FailAfter(0);
        EXPECT_EQ(d.doc.layout, nullptr);
        EXPECT_EQ(d[0].right, 0);
        ASSERT_EQ(doubles::errors.size(), 1u);
        EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
        EXPECT_EQ(doubles::errors[0].window, &d.window);
        d.Reformat();
        EXPECT_EQ(d.doc.last_valid_line, 0);
    }
    // No line table: reported without a window; the pass ends with no lines.
    {
        LayoutDoc d;
        d.Text("ab");
        d.End();
        d.MakeFonts();
        Mem_FailAfter(2);
        d.Reformat();
        Mem_FailAfter(0);
        EXPECT_EQ(d.doc.line_count, 0);
        EXPECT_EQ(d.doc.last_valid_line, -1);
        EXPECT_EQ(d.doc.height, 0);
        EXPECT_EQ(viewdoubles::positioned, 1);  // the bars are updated all the same
        ASSERT_EQ(doubles::errors.size(), 1u);
        EXPECT_EQ(doubles::errors[0].window, nullptr);
    }
    // A full line table that cannot grow: the pass keeps the lines recorded so far.
    {
        LayoutDoc d;
        for (int i = 0; i < 22; ++i) {
            d.Text("a");
            AddBreak(d);
        }
        d.End();
        d.MakeFonts();
        Mem_FailAfter(3, true);
        d.Reformat();
        Mem_FailAfter(0);
        EXPECT_EQ(d.doc.line_count, 20);
        EXPECT_EQ(d.doc.last_valid_line, 19);
        EXPECT_EQ(d.doc.height, d.doc.lines[19].bottom);
        EXPECT_EQ(doubles::errors.size(), 1u);
    }
}

TEST(Layout, ImageSizeChanges) {
    LayoutDoc d;
    ImageEntry image = Decoded(20, 10), docked = Decoded(5, 5);
    d.Text("ab");
    AddBreak(d);
    d.Text("cd");
    AddBreak(d);
    int32_t img = d.Image(&image);
    d[img].flags = ELF_LINK;
    int32_t dock = d.Image(&docked, ALIGN_DOCK_LEFT);
    d.End();
    d.Reformat();
    ASSERT_EQ(d.doc.last_valid_line, 2);
    EXPECT_EQ(d[img].right - d[img].left, 24);

    // The box holds the image and its border on each side: no change.
    EXPECT_EQ(Layout_ImageSizeChanged(&d.doc, img), 0);
    EXPECT_EQ(Layout_AnyImageSizeChanged(&d.doc), 0);  // the docked image has no box to fit
    EXPECT_EQ(Layout_ImageSizeChanged(&d.doc, dock), 0);
    EXPECT_EQ(Layout_ImageSizeChanged(&d.doc, 0), 0);    // not an image
    EXPECT_EQ(Layout_ImageSizeChanged(&d.doc, 999), 0);  // not an Element
    EXPECT_EQ(d.doc.last_valid_line, 2);

    // Still loading or failed: not checked.
    image.width = 30;
    for (uint16_t flag : {0x1, 0x2, 0x4}) {
        image.flags = flag;
        EXPECT_EQ(Layout_ImageSizeChanged(&d.doc, img), 0) << flag;
    }
    // Decoded at another size: the lines from the image's on are invalid.
    image.flags = 0;
    EXPECT_EQ(Layout_ImageSizeChanged(&d.doc, img), 1);
    EXPECT_EQ(d.doc.last_valid_line, 1);
    d.Reformat();
    EXPECT_EQ(d[img].right - d[img].left, 34);
    EXPECT_EQ(Layout_AnyImageSizeChanged(&d.doc), 0);

    // The first image of the page: nothing stays valid.
    LayoutDoc e;
    ImageEntry first = Decoded(8, 8);
    int32_t only = e.Image(&first);
    e.End();
    e.Reformat();
    first.height = 9;
    EXPECT_EQ(Layout_ImageSizeChanged(&e.doc, only), 1);
    EXPECT_EQ(e.doc.last_valid_line, -1);
}

TEST(Layout, VisitedLinks) {
    LayoutDoc d;
    auto link = [&](const char* url, uint32_t flags) {
        int32_t i = d.Text("x");
        d[i].flags = flags;
        d[i].link_offset = Pool_Length(&d.doc.pool);
        d[i].link_length = (uint16_t)d.doc.pool.methods->append(&d.doc.pool, url, 0);
        return i;
    };
    int32_t fragment = link("#top", ELF_LINK);
    int32_t unvisited = link("http://unvisited.invalid/", ELF_LINK);
    int32_t plain = link("#top", 0);
    Layout_MarkVisitedLinks(&d.doc);
    EXPECT_EQ(d[fragment].flags, (uint32_t)(ELF_LINK | ELF_VISITED));
    EXPECT_EQ(d[unvisited].flags, (uint32_t)ELF_LINK);
    EXPECT_EQ(d[plain].flags, 0u);
    Layout_MarkVisitedLinks(nullptr);
    GHist_Free();  // the lookup made the history table
}

TEST(Layout, SelectionPositionsMoveIntoFollowingText) {
    LayoutDoc d;
    ImageEntry image = Decoded(5, 5);
    d.Text("abc");
    d.Image(&image);
    d.Text("de");
    d.Text("fgh");
    d.End();
    struct {
        int32_t element, offset;
        int32_t want_element, want_offset;
    } cases[] = {
        {0, 2, 0, 2},   {0, 3, 0, 3},  // the end of a text stays on it
        {0, 4, 2, 1},   {0, 6, 3, 1},
        {2, 3, 3, 1},   {0, 100, 3, 3},  // past the end of the chain: the end of the last text
        {1, 5, 1, 5},                    // not text: left alone
        {-1, 5, -1, 5}, {999, 5, 999, 5},
    };
    for (const auto& c : cases) {
        int32_t element = c.element, offset = c.offset;
        Sel_NormalizePosition(&d.doc, &element, &offset);
        EXPECT_EQ(element, c.want_element) << c.element << "," << c.offset;
        EXPECT_EQ(offset, c.want_offset) << c.element << "," << c.offset;
    }

    // A pass that splits a selected run moves the selection with the text.
    LayoutDoc s;
    s.View(110, 300);
    s.Text("aaaa bbbb cccc dddd");
    s.End();
    s.doc.sel_start_element = s.doc.sel_end_element = 0;
    s.doc.sel_start_offset = 3;
    s.doc.sel_end_offset = 15;
    s.Reformat();
    EXPECT_EQ(s.doc.sel_start_element, 0);
    EXPECT_EQ(s.doc.sel_start_offset, 3);
    EXPECT_EQ(s.doc.sel_end_element, 2);
    EXPECT_EQ(s.doc.sel_end_offset, 5);
}

TEST(Layout, FormatRangeLaysOutIntoTheRectangle) {
    LayoutDoc d;
    int32_t t = d.Text("ab");
    d.End();
    d.Reformat();
    LayoutState window_state = *d.doc.layout;
    Rect32 r = {100, 50, 500, 900};
    Layout_FormatRange(&d.doc, &r);
    EXPECT_EQ(Rect({d[t].left, d[t].top, d[t].right, d[t].bottom}), "[110,70,124,82]");
    EXPECT_EQ(d.doc.line_count, 1);
    EXPECT_EQ(d.doc.last_valid_line, 0);
    EXPECT_EQ(d.doc.width, 124);
    EXPECT_EQ(d.doc.height, 82);
    EXPECT_EQ(memcmp(&window_state, d.doc.layout, sizeof window_state), 0);

    // No TABLE test: a range pass goes on through an unfinished table.
    LayoutDoc p;
    p.Add(ELE_TABLE);
    int32_t after = p.Text("after");
    p.End();
    p.Range(400);
    EXPECT_EQ(p[after].top, 20);
    EXPECT_EQ(p.doc.waiting_for_table, 0);
}

TEST(Layout, BrokenChainsEndThePass) {
    struct {
        const char* name;
        std::function<void(LayoutDoc&)> build;
    } cases[] = {
        {"a circle across lines",
         [](LayoutDoc& d) {
             d.Text("a");
             AddBreak(d);
             d.Text("b");
             int32_t br = d.Add(ELE_BREAK);
             d.End();
             d[br].next = 0;
         }},
        {"a circle within a line",
         [](LayoutDoc& d) {
             d.Add(ELE_FORM_BEGIN);
             int32_t f = d.Add(ELE_FORM_END);
             d.End();
             d[f].next = 0;
         }},
        {"a link outside the pool",
         [](LayoutDoc& d) {
             int32_t a = d.Text("a");
             AddBreak(d);
             d.End();
             d[a].next = 5000;
         }},
        {"a split text in a circle",
         [](LayoutDoc& d) {
             d.Text("aaa bbb ccc ddd eee fff");
             int32_t br = d.Add(ELE_BREAK);
             d.End();
             d[br].next = 0;
         }},
    };
    for (const auto& c : cases) {
        LayoutDoc d;
        d.View(60, 300);
        c.build(d);
        d.Reformat();
        EXPECT_LE(d.doc.line_count, d.doc.element_count + 1) << c.name;
        d.Range(60);
        EXPECT_LE(d.doc.line_count, d.doc.element_count + 1) << c.name;
    }
}

TEST(Layout, WithoutAStyleSheetTheDefaultsApply) {
    LayoutDoc d;
    d.doc.style = nullptr;
    d.Text("ab", STYLE_PRE);  // every style wraps without a sheet
    d.Add(ELE_TAB);           // 20 pixels
    d.Text("cd");
    d.End();
    d.Reformat();
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,20,24,32]\n24 [0,0,0,0]\n1 \"cd\" [30,20,44,32]\n-1 [0,0,0,0]\n");
}

TEST(Layout, HugeSizesStayInRange) {
    LayoutDoc d;
    ImageEntry huge = Decoded(2000000000, 2000000000);
    std::vector<int32_t> images;
    for (int i = 0; i < 4; ++i) images.push_back(d.Image(&huge, i % 2 ? ALIGN_LEFT : ALIGN_TOP));
    d.Text("ab");
    d.End();
    d.Reformat();
    for (int32_t i : images) {
        EXPECT_GE(d[i].right, d[i].left) << i;
        EXPECT_GE(d[i].bottom, d[i].top) << i;
    }
    EXPECT_GT(d.doc.height, 0);
}

}  // namespace

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/request.h"
#include "browser/html/dtd.h"
#include "browser/html/html.h"
#include "browser/html/sgml.h"
#include "browser/image/image.h"

namespace {

// Pages formatted by the real tokenizer and formatter into a window whose view is 200 wide.
class FormattedPage : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        Prefs.kiosk = 0;
        Prefs.reformat_handling = 1;
        Atom_Get("text/html");
        Font_FreeAll();
        Style_CreateSheet();
        ASSERT_NE(Style_GetSheet(), nullptr);
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
        w_->doc_window =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200 + GetSystemMetrics(SM_CXHSCROLL),
                            300, nullptr, nullptr, nullptr, nullptr);
        dest_.working_url = url_;
        request_.dest = &dest_;
    }
    void TearDown() override {
        DestroyWindow(w_->doc_window);
        FreeTestWindow(w_);
        App.window_list = nullptr;
        Image_CacheFlush();
        Style_FreeSheet();
        Font_FreeAll();
    }
    // Formats the page in blocks of `block` bytes, each followed by the layout a block gets.
    std::string Format(const std::string& page, size_t block) {
        HTMLObject* o = HTML_New(w_, &request_, nullptr);
        if (!o) return "no object";
        Stream* parser = SGML_New(w_, &HTML_Dtd, reinterpret_cast<StructuredStream*>(o), nullptr);
        if (!parser) return "no parser";
        for (size_t at = 0; at < page.size(); at += block)
            parser->isa->put_block(parser, page.data() + at,
                                   (int32_t)std::min(block, page.size() - at));
        parser->isa->free(parser);
        return DumpElements(w_->current, true);
    }

    TestFont font_;
    RecordsGuard records_;  // App and Prefs put back after the test
    WindowContext* w_ = nullptr;
    char url_[64] = "http://host/page.html";
    Destination dest_ = {};
    Request request_ = {};
};

const char kPage[] =
    "<H1>A heading</H1><P>Some words that wrap at the right margin of the view."
    "<IMG SRC=a.gif WIDTH=30 HEIGHT=20 ALIGN=left>Text beside the image flows on and on."
    "<BR CLEAR=left><UL><LI>one<LI>two items</UL><HR WIDTH=50%>"
    "<CENTER>mid</CENTER><PRE>a\tb\n\nc</PRE>end";

TEST_F(FormattedPage, LaidOutOnceOrWhileItArrives) {
    // One pass over the whole page.
    Prefs.reformat_handling = 0;
    Format(kPage, sizeof kPage - 1);
    ASSERT_NE(w_->current, nullptr);
    EXPECT_EQ(w_->current->layout, nullptr);
    Layout_ForceReformat(w_);
    const std::string once = DumpElements(w_->current, true);
    EXPECT_EQ(once,
              "5 [0,0,0,0]\n5 [0,0,0,0]\n3 [0,0,0,0]\n"
              "1 \"A heading\" [10,20,73,32]\n5 [0,0,0,0]\n3 [0,0,0,0]\n3 [0,0,0,0]\n"
              "1 \"Some words that wrap at \" [10,46,185,58]\n"
              "1 \"the right margin of the \" [10,60,185,72]\n"
              "1 \"view.\" [10,74,45,86]\n"
              "2 \"(Image)\" [10,88,40,108]\n"
              "1 \"Text beside the \" [45,74,164,86]\n"
              "1 \"image flows on and \" [42,88,182,100]\n"
              "1 \"on.\" [42,102,63,114]\n"
              "5 [0,0,0,0]\n31 [0,0,0,0]\n5 [0,0,0,0]\n6 [0,0,0,0]\n5 [0,0,0,0]\n"
              "1 \"\x95\" [30,116,37,128]\n25 [0,0,0,0]\n1 \"one\" [50,116,71,128]\n"
              "5 [0,0,0,0]\n26 [0,0,0,0]\n"
              "1 \"\x95\" [30,130,37,142]\n25 [0,0,0,0]\n1 \"two items\" [50,130,113,142]\n"
              "26 [0,0,0,0]\n5 [0,0,0,0]\n7 [0,0,0,0]\n"
              "4 f=0x100 [10,144,189,156]\n"
              "29 [0,0,0,0]\n1 \"mid\" [89,156,110,168]\n30 [0,0,0,0]\n"
              "5 [0,0,0,0]\n1 \"a\" [10,170,17,182]\n24 [0,0,0,0]\n1 \"b\" [66,170,73,182]\n"
              "5 [0,0,0,0]\n5 [0,0,0,0]\n1 \"c\" [10,196,17,208]\n5 [0,0,0,0]\n"
              "1 \"end\" [10,210,31,222]\n-1 [0,0,0,0]\n");
    EXPECT_EQ(w_->current->height, 222);

    // The same page laid out after every block as it arrives, however it is cut up.
    Prefs.reformat_handling = 1;
    for (size_t block : {1u, 7u, 64u}) {
        Format(kPage, block);
        EXPECT_EQ(DumpElements(w_->current, true), once) << block;
        EXPECT_EQ(w_->current->height, 222) << block;
    }
}

}  // namespace
