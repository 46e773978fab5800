// The line formatter through whole chains: boxes of text, breaks, images, controls, rules,
// tabs, lists and alignment, measured with the test font.
#include <functional>
#include <string>
#include <vector>

#include "browser/core/measure.h"
#include "tests/browser/html/layout_fixture.h"

namespace {

struct ChainCase {
    const char* name;
    int32_t right;  // the range pass lays out between 10 and right - 10
    std::function<void(LayoutDoc&)> build;
    std::string boxes;
};

void RunCases(const std::vector<ChainCase>& cases) {
    for (const ChainCase& c : cases) {
        LayoutDoc d;
        c.build(d);
        d.Range(c.right);
        EXPECT_EQ(d.Boxes(), c.boxes) << c.name;
    }
}

TEST(Line, TextBreaksBetweenWordsAtTheRightMargin) {
    RunCases({
        // The blank after the second word stays with the first part; the part is as wide as
        // its text and the first character after the blank.
        {"three words, two fit", 110,
         [](LayoutDoc& d) {
             d.Text("aaaa bbbb cccc dddd");
             d.End();
         },
         "1 \"aaaa bbbb \" [10,20,87,32]\n"
         "1 \"cccc dddd\" [10,34,73,46]\n"
         "-1 [0,0,0,0]\n"},
        {"a word longer than the line", 110,
         [](LayoutDoc& d) {
             d.Text("ab ");
             d.Text("wwwwwwwwwwwwwwww");
             d.End();
         },
         "1 \"ab \" [10,20,31,32]\n"
         "1 \"wwwwwwwwwwwwwwww\" [10,34,122,46]\n"
         "-1 [0,0,0,0]\n"},
        {"a long first word is cut after itself", 50,
         [](LayoutDoc& d) {
             d.Text("abcdefgh ij");
             d.End();
         },
         "1 \"abcdefgh \" [10,20,80,32]\n"
         "1 \"ij\" [10,34,24,46]\n"
         "-1 [0,0,0,0]\n"},
        {"a run glued to the text before it stays past the margin", 110,
         [](LayoutDoc& d) {
             d.Text("ab");
             d.Text("cdefghijklmno");
             d.Text(" next");
             d.End();
         },
         "1 \"ab\" [10,20,24,32]\n"
         "1 \"cdefghijklmno\" [24,20,115,32]\n"
         "1 \" next\" [10,34,45,46]\n"
         "-1 [0,0,0,0]\n"},
        {"a run that starts with a blank breaks after it", 110,
         [](LayoutDoc& d) {
             d.Text("ab");
             d.Text(" cdefghijklm");
             d.End();
         },
         "1 \"ab\" [10,20,24,32]\n"
         "1 \" \" [24,20,38,32]\n"
         "1 \"cdefghijklm\" [10,34,87,46]\n"
         "-1 [0,0,0,0]\n"},
        {"preformatted text never breaks", 110,
         [](LayoutDoc& d) {
             d.Text("aaaa bbbb cccc dddd", STYLE_PRE);
             d.End();
         },
         "1 \"aaaa bbbb cccc dddd\" [10,20,143,32]\n"
         "-1 [0,0,0,0]\n"},
    });
}

// A text far longer than its line is measured only as far as the line goes: it breaks exactly
// as the same words do in a short text, and a single long word keeps its whole width.
TEST(Line, LongTextsBreakAsShortOnes) {
    std::string words;
    for (int i = 0; i < 120; ++i) words += "abcd ";  // 600 characters, far past one line
    LayoutDoc long_doc;
    long_doc.Text(words.c_str());
    long_doc.End();
    long_doc.Range(110);
    LayoutDoc short_doc;
    short_doc.Text(words.substr(0, 50).c_str());
    short_doc.End();
    short_doc.Range(110);
    std::string long_boxes = long_doc.Boxes(), short_boxes = short_doc.Boxes();
    // The short text's lines but its last are the long text's first lines.
    std::string head = short_boxes.substr(0, short_boxes.rfind("\n1 ") + 1);
    ASSERT_FALSE(head.empty());
    EXPECT_EQ(long_boxes.compare(0, head.size(), head), 0) << long_boxes;

    LayoutDoc word_doc;
    word_doc.Text("ab ");
    word_doc.Text(std::string(400, 'w').c_str());
    word_doc.End();
    word_doc.Range(110);
    EXPECT_NE(word_doc.Boxes().find("[10,34,2810,46]"), std::string::npos) << word_doc.Boxes();
}

TEST(Line, SplitPartsAreLinkedAfterTheirElement) {
    LayoutDoc d;
    int32_t text = d.Text("aaaa bbbb cccc dddd");
    int32_t end = d.End();
    d.Range(110);
    ASSERT_EQ(d.doc.element_count, 3);
    EXPECT_EQ(d[text].next, 2);
    EXPECT_EQ(d[2].previous, text);
    EXPECT_EQ(d[2].next, end);
    EXPECT_EQ(d[end].previous, 2);
    EXPECT_EQ(d.Lines(), "0..0 20-32\n2..1 34-46\n");
    // A wider window later places the parts side by side: they are never joined again.
    d.Range(400);
    EXPECT_EQ(d.Boxes(),
              "1 \"aaaa bbbb \" [10,20,80,32]\n"
              "1 \"cccc dddd\" [80,20,143,32]\n"
              "-1 [0,0,0,0]\n");
}

TEST(Line, SplitWithoutMemoryMovesTheTextWhole) {
    struct {
        const char* name;
        const char* before;
        int32_t right;
        const char* boxes;
    } cases[] = {
        // After other content the run goes to the next line whole.
        {"after content", "a ", 80,
         "1 \"a \" [10,20,24,32]\n"
         "1 \"bb cc dd\" [10,34,66,46]\n"
         "-1 [0,0,0,0]\n"},
        // First on its line it is placed whole and runs past the margin.
        {"first on the line", "abcdefgh ", 50,
         "1 \"abcdefgh \" [10,20,73,32]\n"
         "1 \"bb cc dd\" [10,34,66,46]\n"
         "-1 [0,0,0,0]\n"},
    };
    for (const auto& c : cases) {
        LayoutDoc d(3);
        d.Text(c.before);
        d.Text("bb cc dd");
        d.End();
        ASSERT_EQ(Doc_EnsureLineCapacity(&d.doc), 1);
        d.MakeFonts();
        Mem_FailAfter(1, true);
        d.Range(c.right);
        Mem_FailAfter(0);
        EXPECT_EQ(d.Boxes(), c.boxes) << c.name;
        EXPECT_EQ(d.doc.element_count, 3) << c.name;
        ASSERT_FALSE(doubles::errors.empty()) << c.name;
        EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY) << c.name;
        EXPECT_EQ(doubles::errors[0].window, nullptr) << c.name;
    }
}

TEST(Line, BreaksAndVerticalSpace) {
    auto brk = [](LayoutDoc& d, int style) { d[d.Add(ELE_BREAK)].style = (uint8_t)style; };
    RunCases({
        {"two breaks in normal text make one", 400,
         [&](LayoutDoc& d) {
             d.Text("a");
             brk(d, STYLE_NORMAL);
             brk(d, STYLE_NORMAL);
             d.Text("b");
             d.End();
         },
         "1 \"a\" [10,20,17,32]\n5 [0,0,0,0]\n5 [0,0,0,0]\n1 \"b\" [10,34,17,46]\n"
         "-1 [0,0,0,0]\n"},
        {"the second break in preformatted text makes a blank line", 400,
         [&](LayoutDoc& d) {
             d.Text("a", STYLE_PRE);
             brk(d, STYLE_PRE);
             brk(d, STYLE_PRE);
             d.Text("b", STYLE_PRE);
             d.End();
         },
         "1 \"a\" [10,20,17,32]\n5 [0,0,0,0]\n5 [0,0,0,0]\n1 \"b\" [10,46,17,58]\n"
         "-1 [0,0,0,0]\n"},
        // One unit after the text, then two units add one more, then one unit adds nothing.
        {"vertical spaces collapse", 400,
         [](LayoutDoc& d) {
             d.Text("a");
             d.Space(1);
             d.Space(2);
             d.Space(1);
             d.Text("b");
             d.End();
         },
         "1 \"a\" [10,20,17,32]\n3 [0,0,0,0]\n3 [0,0,0,0]\n3 [0,0,0,0]\n"
         "1 \"b\" [10,58,17,70]\n-1 [0,0,0,0]\n"},
        {"no space at the top of the document", 400,
         [](LayoutDoc& d) {
             d.Space(2);
             d.Text("a");
             d.End();
         },
         "3 [0,0,0,0]\n1 \"a\" [10,20,17,32]\n-1 [0,0,0,0]\n"},
    });
}

TEST(Line, TabsStepToTheNextStopInPreformattedText) {
    LayoutDoc d;
    d.Text("ab", STYLE_PRE);
    d.Add(ELE_TAB);
    d.Text("c", STYLE_PRE);
    d.Add(ELE_TAB);
    d.Add(ELE_TAB);  // from a stop to the next one
    d.Text("d", STYLE_PRE);
    d.End();
    d.Range(400);
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,20,24,32]\n24 [0,0,0,0]\n1 \"c\" [66,20,73,32]\n24 [0,0,0,0]\n"
              "24 [0,0,0,0]\n1 \"d\" [178,20,185,32]\n-1 [0,0,0,0]\n");
}

TEST(Line, ListsIndentTheirLinesAndItemsStepToIndentStops) {
    LayoutDoc d;
    int32_t list = d.Add(ELE_LIST_BEGIN);
    int32_t item = d.Add(ELE_ITEM_BEGIN);
    d.Text("*");
    d.Text("item");
    int32_t item_end = d.Add(ELE_ITEM_END);
    int32_t list_end = d.Add(ELE_LIST_END);
    int32_t extra_end = d.Add(ELE_LIST_END);  // one end too many: the level stays at 0
    d.Text("after");
    d.End();
    d.Range(400);
    EXPECT_EQ(d.Boxes(),
              "6 [0,0,0,0]\n25 [0,0,0,0]\n1 \"*\" [50,20,57,32]\n1 \"item\" [57,20,85,32]\n"
              "26 [0,0,0,0]\n7 [0,0,0,0]\n7 [0,0,0,0]\n1 \"after\" [10,34,45,46]\n"
              "-1 [0,0,0,0]\n");
    EXPECT_EQ(d[list].list_level, 1);
    EXPECT_EQ(d[item].list_level, 2);
    EXPECT_EQ(d[item_end].list_level, 1);
    EXPECT_EQ(d[list_end].list_level, 0);
    EXPECT_EQ(d[extra_end].list_level, 0);

    // An item met 5 pixels into a line moves the pen to the first stop 20 pixels in.
    LayoutDoc e;
    e.font.char_width = 5;
    e.Text("a");
    e.Add(ELE_ITEM_BEGIN);
    e.Text("b");
    e.End();
    e.Range(400);
    EXPECT_EQ(e.Boxes(),
              "1 \"a\" [10,20,15,32]\n25 [0,0,0,0]\n1 \"b\" [30,20,35,32]\n-1 [0,0,0,0]\n");
}

TEST(Line, InlineImagesAlignToTheText) {
    struct {
        int align;
        const char* boxes;
        const char* lines;
    } cases[] = {
        {ALIGN_TOP, "1 \"ab\" [10,20,24,32]\n2 [24,20,44,60]\n-1 [0,0,0,0]\n", "0..2 20-60\n"},
        {ALIGN_MIDDLE, "1 \"ab\" [10,34,24,46]\n2 [24,20,44,60]\n-1 [0,0,0,0]\n", "0..2 20-60\n"},
        {ALIGN_BOTTOM, "1 \"ab\" [10,48,24,60]\n2 [24,20,44,60]\n-1 [0,0,0,0]\n", "0..2 20-60\n"},
    };
    for (const auto& c : cases) {
        LayoutDoc d;
        ImageEntry image = Decoded(20, 40);
        d.Text("ab");
        d.Image(&image, c.align);
        d.End();
        d.Range(400);
        EXPECT_EQ(d.Boxes(), c.boxes) << c.align;
        EXPECT_EQ(d.Lines(), c.lines) << c.align;
    }
}

TEST(Line, ImageBoxes) {
    LayoutDoc d;
    ImageEntry image = Decoded(20, 10), pending = Decoded(0, 0);
    pending.flags = IMG_NOT_LOADED;
    d.Text("ab");
    d[d.Image(&image)].flags = ELF_LINK;  // a border on each side
    d.Image(nullptr);                     // no image: no box
    d.Image(&image, ALIGN_DOCK_TOP);      // docked: no box
    int32_t alt = d.Image(&pending, ALIGN_TOP, 1);
    d[alt].text_offset = Pool_Length(&d.doc.pool);
    d[alt].text_length = (uint16_t)d.doc.pool.methods->append(&d.doc.pool, "alt", 0);
    d.Image(&image);  // does not fit after the others: the next line
    d.End();
    d.Range(100);
    // The linked image stands on the text's bottom, the ALT box hangs from its top, and the
    // line is moved down so that its highest point is at the top of the line.
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,22,24,34]\n"
              "2 f=0x2 [24,20,48,34]\n"
              "2 [0,0,0,0]\n"
              "2 [0,0,0,0]\n"
              "2 \"alt\" [48,22,73,38]\n"
              "2 [10,40,30,50]\n"
              "-1 [0,0,0,0]\n");
    EXPECT_EQ(d.Lines(), "0..4 20-38\n5..6 40-50\n");
}

TEST(Line, FormControlsKeepTheirGaps) {
    HWND field = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr,
                                 nullptr);
    HWND box = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 13, 13, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(box, nullptr);
    FormControl field_control = {}, box_control = {};
    field_control.window = field;
    box_control.window = box;
    LayoutDoc d;
    d.Text("ab");
    int32_t f = d.Add(ELE_TEXT_INPUT);
    d[f].control = &field_control;
    int32_t b = d.Add(ELE_CHECKBOX);
    d[b].control = &box_control;
    d.Text("z");
    d.End();
    d.Range(400);
    // The field stands on the text's bottom with the gap free below it, the check box is
    // centred on it, and the whole line is moved down so that the field's gap above is free.
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,32,24,44]\n9 [24,24,74,44]\n11 [78,32,91,45]\n"
              "1 \"z\" [99,32,106,44]\n-1 [0,0,0,0]\n");
    EXPECT_EQ(d[f].align, ALIGN_BOTTOM);
    EXPECT_EQ(d[b].align, ALIGN_MIDDLE);
    EXPECT_EQ(d.Lines(), "0..4 20-49\n");
    DestroyWindow(field);
    DestroyWindow(box);
}

TEST(Line, PrinterResolutionScalesImagesBordersAndControls) {
    HWND box = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 13, 13, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(box, nullptr);
    FormControl control = {};
    control.window = box;
    LayoutDoc d;
    d.sheet.resolution = 300;
    ImageEntry image = Decoded(100, 50);
    d.Image(&image, ALIGN_TOP);
    d[d.Image(&image, ALIGN_TOP)].flags = ELF_LINK;  // a border of 2 becomes 8 on each side
    for (int i = 0; i < 2; ++i) d[d.Add(ELE_CHECKBOX)].control = &control;  // 8 apart, unscaled
    d.End();
    d.Range(1000);
    EXPECT_EQ(d.Boxes(),
              "2 [10,20,426,228]\n2 f=0x2 [426,20,858,244]\n11 [858,105,912,159]\n"
              "11 [920,105,974,159]\n-1 [0,0,0,0]\n");
    DestroyWindow(box);
}

TEST(Line, RulesTakeALineOfTheirOwn) {
    LayoutDoc d;
    d.Text("ab");
    d.Rule();
    d.Rule(20, 50, ELF_HR_PERCENT);
    d.Text("cd");
    d.End();
    d.Range(400);
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,20,24,32]\n4 [10,34,389,46]\n4 f=0x100 [10,46,389,66]\n"
              "1 \"cd\" [10,66,24,78]\n-1 [0,0,0,0]\n");
}

TEST(Line, RuleBounds) {
    struct {
        int32_t left, right;
        int16_t size, width;
        uint32_t flags;
        int align;
        Rect32 expected;
    } cases[] = {
        {10, 410, 2, 50, ELF_HR_PERCENT, ALIGN_CENTER, {110, 39, 310, 41}},
        {10, 410, 2, 50, ELF_HR_PERCENT, ALIGN_LEFT, {10, 39, 210, 41}},
        {10, 410, 2, 50, ELF_HR_PERCENT, ALIGN_RIGHT, {210, 39, 410, 41}},
        {10, 410, 5, 100, ELF_HR_PIXELS, ALIGN_CENTER, {160, 38, 260, 42}},
        {10, 410, 2, 0, 0, ALIGN_CENTER, {10, 39, 410, 41}},
        {0, 101, 2, 50, ELF_HR_PERCENT, ALIGN_CENTER, {25, 39, 75, 41}},
    };
    for (const auto& c : cases) {
        Element e = {};
        e.kind = ELE_HR;
        e.left = c.left;
        e.right = c.right;
        e.top = 34;
        e.bottom = 46;
        e.rule_size = c.size;
        e.rule_width = c.width;
        e.flags = c.flags;
        e.align = (uint8_t)c.align;
        Rect32 r;
        Rule_Bounds(&r, &e);
        EXPECT_EQ(r.left, c.expected.left) << c.width << " " << c.align;
        EXPECT_EQ(r.top, c.expected.top) << c.size;
        EXPECT_EQ(r.right, c.expected.right) << c.width << " " << c.align;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.size;
    }
}

TEST(Line, CentredAndRightAlignedLines) {
    auto chain = [](int begin, int end, const char* text, int style = STYLE_NORMAL) {
        return [=](LayoutDoc& d) {
            d.Add(begin);
            d.Text(text, style);
            d.Add(end);
            d.End();
        };
    };
    std::string wide(60, 'x');
    RunCases({
        {"centred", 400, chain(ELE_CENTER_BEGIN, ELE_CENTER_END, "abcd"),
         "29 [0,0,0,0]\n1 \"abcd\" [186,20,214,32]\n30 [0,0,0,0]\n-1 [0,0,0,0]\n"},
        {"half of an odd spare width, rounded down", 400,
         chain(ELE_CENTER_BEGIN, ELE_CENTER_END, "abc"),
         "29 [0,0,0,0]\n1 \"abc\" [189,20,210,32]\n30 [0,0,0,0]\n-1 [0,0,0,0]\n"},
        {"right-aligned", 400, chain(ELE_RIGHT_BEGIN, ELE_RIGHT_END, "abcd"),
         "39 [0,0,0,0]\n1 \"abcd\" [362,20,390,32]\n40 [0,0,0,0]\n-1 [0,0,0,0]\n"},
        {"wider than the margins", 400,
         chain(ELE_CENTER_BEGIN, ELE_CENTER_END, wide.c_str(), STYLE_PRE),
         "29 [0,0,0,0]\n1 \"" + wide + "\" [10,20,430,32]\n30 [0,0,0,0]\n-1 [0,0,0,0]\n"},
        {"centring wins over right alignment", 400,
         [](LayoutDoc& d) {
             d.Add(ELE_RIGHT_BEGIN);
             d.Add(ELE_CENTER_BEGIN);
             d.Text("abcd");
             d.End();
         },
         "39 [0,0,0,0]\n29 [0,0,0,0]\n1 \"abcd\" [186,20,214,32]\n-1 [0,0,0,0]\n"},
        // A centre start after content ends the line before it.
        {"centre start after text", 400,
         [](LayoutDoc& d) {
             d.Text("ab");
             d.Add(ELE_CENTER_BEGIN);
             d.Text("cd");
             d.End();
         },
         "1 \"ab\" [10,20,24,32]\n29 [0,0,0,0]\n1 \"cd\" [193,34,207,46]\n-1 [0,0,0,0]\n"},
    });
}

TEST(Line, TextOfDifferentSizesSharesTheLowestBaseline) {
    LayoutDoc d;
    int32_t a = d.Text("ab");
    int32_t c = d.Text("CD");
    d[c].font_size = 6;
    d.Text("ef");
    d.End();
    // The larger font measures 14 by 24 with an ascent of 20.
    FontCacheEntry* big = Font_ForElement(&d.doc, &d[c]);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->font, nullptr);
    d.font.faces[big->font] = {14, 24, 20, 4};
    big->metrics.tmAscent = 20;
    big->metrics.tmExternalLeading = 4;
    d.Range(400);
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,30,24,42]\n1 \"CD\" [24,20,52,44]\n1 \"ef\" [52,30,66,42]\n"
              "-1 [0,0,0,0]\n");
    EXPECT_EQ(d[a].baseline, 40);
    EXPECT_EQ(d[c].baseline, 40);
    EXPECT_EQ(d.Lines(), "0..3 20-44\n");
    EXPECT_EQ(d.doc.layout, nullptr);  // a range pass keeps no state
}

TEST(Line, WithoutAFontTextStandsOnItsBox) {
    LayoutDoc d;
    int32_t t = d.Text("ab");
    d.End();
    ASSERT_EQ(Doc_EnsureLineCapacity(&d.doc), 1);
    Mem_FailAfter(1, true);  // no font can be made
    d.Range(400);
    Mem_FailAfter(0);
    EXPECT_LT(d[t].font_index, 0);
    EXPECT_EQ(d.Boxes(), "1 \"ab\" [10,20,24,32]\n-1 [0,0,0,0]\n");
    EXPECT_EQ(d[t].baseline, 32);
}

TEST(Line, NoUnitsMoveNoPens) {
    LayoutDoc d;
    d.sheet.tab_unit = 0;
    d.sheet.indent_unit = 0;
    d.Text("ab", STYLE_PRE);
    d.Add(ELE_TAB);
    d.Add(ELE_ITEM_BEGIN);
    d.Text("c", STYLE_PRE);
    d.End();
    d.Range(400);
    EXPECT_EQ(d.Boxes(),
              "1 \"ab\" [10,20,24,32]\n24 [0,0,0,0]\n25 [0,0,0,0]\n1 \"c\" [24,20,31,32]\n"
              "-1 [0,0,0,0]\n");
}

TEST(Line, NextBreakAndBaseline) {
    TextPool pool = {};
    ASSERT_EQ(Pool_Init(&pool, nullptr), 0);
    pool.methods->append(&pool, "ab cd  e", 0);
    EXPECT_EQ(Text_NextBreak(&pool, 0, 8), 3);
    EXPECT_EQ(Text_NextBreak(&pool, 3, 8), 6);
    EXPECT_EQ(Text_NextBreak(&pool, 6, 8), 7);
    EXPECT_EQ(Text_NextBreak(&pool, 7, 8), 8);  // no blank: the end
    EXPECT_EQ(Text_NextBreak(&pool, 0, 2), 2);  // a blank at the end bound does not count
    EXPECT_EQ(Text_NextBreak(&pool, 0, 1 << 30), 3);
    EXPECT_EQ(Text_NextBreak(&pool, 8, 1 << 30), 1 << 30);  // past the text: the end
    Pool_Free(&pool);

    LayoutState state = {};
    state.y = 20;
    state.line_bottom = 33;
    FontCacheEntry font = {};
    font.metrics.tmAscent = 11;
    EXPECT_EQ(Line_BaselineFor(&font, &state), 31);
    EXPECT_EQ(Line_BaselineFor(nullptr, &state), 33);
}

}  // namespace
