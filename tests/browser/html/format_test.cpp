// Tests of the formatter: the elements and text it builds from pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/dtd.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "browser/html/scroll.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/element_dump.h"
#include "support/fmt_doubles.h"
#include "support/test_font.h"
#include "support/windows.h"

namespace {

// The program's fourteen paragraph styles with their standard numbers.
const ElementStyle kStyles[STYLE_COUNT] = {
    {1, 1, 0, 0, 0, 3, 0},     {1, 1, 1, 1, 0, 8, 0x21},  {1, 1, 1, 1, 0, 9, 0x21},
    {1, 1, 1, 1, 0, 10, 0x21}, {1, 1, 1, 1, 0, 11, 0x21}, {1, 1, 1, 1, 0, 12, 0x21},
    {1, 1, 1, 1, 0, 13, 0x21}, {1, 1, 1, 1, 0, 3, 0},     {0, 0, 0, 0, 0, 3, 8},
    {1, 0, 0, 0, 0, 3, 8},     {1, 0, 0, 0, 0, 3, 8},     {0, 0, 0, 0, 0, 3, 8},
    {1, 1, 0, 0, 0, 3, 0},     {1, 1, 0, 0, 1, 3, 2},
};

// Builds the value a parsed colour is stored as: blue in the high colour byte, red in the lowest,
// and 2 in the top byte, the form of a GDI PALETTERGB value. Palette(0, 0, 0x80) gives 0x02800000.
uint32_t Palette(int r, int g, int b) { return 0x02000000u | (b << 16) | (g << 8) | r; }

// Gives each test one window and one running formatter whose Document already holds its opening
// line break, so element 0 is that break and a test's own elements start at 1. The Documents point
// at the style sheet kept in the fixture, so the sheet has to outlive them. A test that ends the
// formatter itself must set s_ to null or start a new one, otherwise TearDown frees it twice.
class FmtTest : public ::testing::Test {
  protected:
    // Preferences and the window list are globals that other tests change, so they are set again
    // each time. The sheet has to be filled before Start, which selects a style from it.
    void SetUp() override {
        doubles::Reset();
        docdoubles::Reset();
        fmtdoubles::Reset();
        Prefs.kiosk = 0;
        Prefs.document_cache_number = 4;
        Prefs.anchor_visitation_horizon = 1;
        Prefs.reformat_handling = 1;
        App.window_list = nullptr;
        for (int i = 0; i < STYLE_COUNT; ++i) {
            styles_[i] = kStyles[i];
            sheet_.styles[i] = &styles_[i];
        }
        w_ = NewWindow();
        s_ = Start(w_);
        ASSERT_NE(s_, nullptr);
        // Starting the formatter can already leave recorded calls; dropping them lets a test see
        // only those it causes.
        fmtdoubles::calls.clear();
    }
    // Allocation failure is switched off first so that it cannot disturb the clean-up. The
    // formatter goes before the windows because ending a load still works on its window and
    // Document.
    void TearDown() override {
        Mem_FailAfter(0);
        if (s_) Fmt_Free(s_);
        for (WindowContext* w : windows_) {
            FreeTestWindow(w);
        }
        App.window_list = nullptr;
        Image_CacheFlush();
        GHist_Free();
    }
    // Each window is remembered in windows_, which is what TearDown frees; a test does not free it
    // itself.
    WindowContext* NewWindow() {
        WindowContext* w = Win_NewContext(1);
        windows_.push_back(w);
        return w;
    }
    // A page starts to arrive, as the HTML object begins it: the formatter, then style 0.
    FormatterState* Start(WindowContext* w, const char* fragment = nullptr,
                          uint32_t flags = REQ_HISTORY) {
        // Both records are reset whole, so a fragment or flag from an earlier start cannot carry
        // over.
        dest_ = Destination{};
        dest_.working_url = const_cast<char*>("http://host/dir/page.html");
        dest_.working_fragment = const_cast<char*>(fragment);
        request_ = Request{};
        request_.dest = &dest_;
        request_.flags = flags;
        FormatterState* s = Fmt_Create(w, &request_, nullptr, nullptr);
        // Null is passed on instead of asserted, because the out-of-memory test expects it.
        if (!s) return nullptr;
        // The sheet has to be in place before the next call, which takes the style's font size and
        // flags from it. Selecting style 0 is also what adds the document's first line break.
        s->document->style = &sheet_;
        Fmt_SetStyle(s, STYLE_NORMAL);
        return s;
    }
    // Needs a live s_, since it frees that one first; a test that has ended its formatter calls
    // Start instead. A failed assertion here leaves only this helper, not the calling test.
    void Restart(const char* fragment = nullptr, uint32_t flags = REQ_HISTORY) {
        Fmt_Free(s_);
        s_ = Start(w_, fragment, flags);
        ASSERT_NE(s_, nullptr);
        fmtdoubles::calls.clear();
    }
    void Text(const char* text) { Text(s_, text); }
    // Feeds one byte at a time and stops at the terminator, so a zero byte can reach the formatter
    // only through a direct Fmt_AddChar.
    static void Text(FormatterState* s, const char* text) {
        for (const char* p = text; *p; ++p) Fmt_AddChar(s, *p);
    }
    // Goes through the state, so it is unusable once the formatter has ended; tests that look at
    // the Document afterwards save the pointer first.
    Document* Doc() { return s_->document; }
    std::string Dump() { return DumpElements(s_->document); }
    const Element& El(int32_t i) { return s_->document->elements[i]; }
    // The reference points into the element array, so do not keep it across a call that can add an
    // element: the array may move when it grows.
    const Element& Last() { return El(s_->document->last_element); }
    int Count(int kind) {
        int n = 0;
        for (int32_t i = 0; i < Doc()->element_count; ++i) n += El(i).kind == kind;
        return n;
    }
    // Keeps two cases apart: "(none)" when the URL has no history entry, and an empty string when
    // the entry has no title.
    static std::string HistoryTitle(const char* url) {
        const char* title = nullptr;
        if (Hash_Find(GHist_Table(), url, &title, nullptr) < 0) return "(none)";
        return title ? title : "";
    }
    // The length has to be given because runs lie end to end in the pool with no terminator to
    // rely on.
    std::string PoolText(int32_t offset, int32_t length) {
        return std::string(Pool_Pointer(&Doc()->pool, offset), (size_t)length);
    }

    ElementStyle styles_[STYLE_COUNT];
    StyleSheet sheet_ = {};
    Destination dest_ = {};
    Request request_ = {};
    std::vector<WindowContext*> windows_;
    WindowContext* w_ = nullptr;
    FormatterState* s_ = nullptr;
};

// ---- Element chains of small pages, driven as the HTML object drives the formatter.

struct ChainCase {
    const char* name;
    std::function<void(FormatterState*)> run;
    const char* dump;  // after the line break that every document begins with
};

TEST_F(FmtTest, SnippetsBecomeTheirElementChains) {
    // Each line of a dump is an element's kind number, its text in quotes if it has one, and its
    // flags in hexadecimal if set. In these cases 1 is text, 2 an image, 4 a rule, 5 a line break,
    // 24 a tab, 6 and 7 the ends of a list, 25 and 26 those of an item.
    const ChainCase cases[] = {
        {"blanks collapse", [](FormatterState* s) { Text(s, "a   b"); }, "1 \"a b\"\n"},
        {"blanks at a line start drop", [](FormatterState* s) { Text(s, "  \r\n a "); },
         "1 \"a \"\n"},
        {"tab in normal text is a blank", [](FormatterState* s) { Text(s, "a\tb"); },
         "1 \"a b\"\n"},
        {"PRE: four CRs give two breaks",
         [](FormatterState* s) {
             // Selecting PRE adds a break of its own, which is the first 5 of the expected dump;
             // only the two after "a" come from the CRs.
             Fmt_SetStyle(s, STYLE_PRE);
             Text(s, "a\r\r\r\rb");
         },
         "5\n1 \"a\"\n5\n5\n1 \"b\"\n"},
        {"PRE: LF CR is one break",
         [](FormatterState* s) {
             Fmt_SetStyle(s, STYLE_PRE);
             Text(s, "a\n\rb");
         },
         "5\n1 \"a\"\n5\n1 \"b\"\n"},
        {"PRE: CRs after text start a new count",
         [](FormatterState* s) {
             // Two CRs give two breaks, the same as four in the case above, and the text between
             // the pairs lets the second pair give its two again.
             Fmt_SetStyle(s, STYLE_PRE);
             Text(s, "a\r\rb\r\rc");
         },
         "5\n1 \"a\"\n5\n5\n1 \"b\"\n5\n5\n1 \"c\"\n"},
        {"PRE: tab element, blanks kept",
         [](FormatterState* s) {
             // The tab splits the text into two runs and is stored as an element, not as a
             // character. The blanks at both ends stay because PRE does not collapse them.
             Fmt_SetStyle(s, STYLE_PRE);
             Text(s, " a\tb  ");
         },
         "5\n1 \" a\"\n24\n1 \"b  \"\n"},
        {"text/plain: one preformatted block",
         [](FormatterState* s) {
             Fmt_SetStyle(s, STYLE_PRE);
             Text(s, "x\ty\rz");
         },
         "5\n1 \"x\"\n24\n1 \"y\"\n5\n1 \"z\"\n"},
        {"OL with two items",
         [](FormatterState* s) {
             // The second item first closes the one before it: break, item end (26), then its
             // marker "2". The end of the list closes the last item in the other order, 26 and
             // then the break, before the list's own 7.
             Fmt_ListBegin(s, HTML_OL);
             Fmt_ListItem(s);
             Text(s, "x");
             Fmt_ListItem(s);
             Text(s, "y");
             Fmt_ListEnd(s);
         },
         "5\n6\n5\n1 \"1\"\n25\n1 \"x\"\n5\n26\n1 \"2\"\n25\n1 \"y\"\n26\n5\n7\n"},
        {"UL bullet before the item",
         [](FormatterState* s) {
             // The list is left open, so neither 26 nor 7 appears. The marker is text that comes
             // before the item begins (25).
             Fmt_ListBegin(s, HTML_UL);
             Fmt_ListItem(s);
         },
         "5\n6\n5\n1 \"\x95\"\n25\n"},
        {"MENU items have no marker",
         [](FormatterState* s) {
             Fmt_ListBegin(s, HTML_MENU);
             Fmt_ListItem(s);
             Text(s, "m");
         },
         "5\n6\n5\n25\n1 \"m\"\n"},
        {"LI outside a list", [](FormatterState* s) { Fmt_ListItem(s); }, ""},
        {"list end without a list", [](FormatterState* s) { Fmt_ListEnd(s); }, ""},
        {"DL with a term and a definition",
         [](FormatterState* s) {
             // The indent (18) opens at the first definition and is shared by the second, so there
             // is one 18 and one 19, the latter only when the list ends.
             Fmt_DefListBegin(s);
             Fmt_DefTerm(s);
             Text(s, "T");
             Fmt_DefItem(s);
             Text(s, "D");
             Fmt_DefItem(s);
             Text(s, "E");
             Fmt_DefListEnd(s);
         },
         "5\n6\n5\n1 \"T\"\n5\n18\n1 \"D\"\n5\n1 \"E\"\n19\n5\n7\n"},
        {"heading, then the style before it",
         [](FormatterState* s) {
             // Vertical space (3) appears on entering the heading and again on leaving it, each
             // time after a break, because style 1 asks for space on both sides.
             Fmt_SetStyle(s, 1);
             Text(s, "A");
             Fmt_SetStyle(s, STYLE_NORMAL);
             Text(s, "B");
         },
         "5\n3\n1 \"A\"\n5\n3\n1 \"B\"\n"},
        {"BLOCKQUOTE indents",
         [](FormatterState* s) {
             Fmt_SetStyle(s, STYLE_BLOCKQUOTE);
             Text(s, "q");
             Fmt_SetStyle(s, STYLE_NORMAL);
         },
         "5\n18\n1 \"q\"\n5\n19\n"},
        {"name waits for the text after the A",
         [](FormatterState* s) {
             // The name outlives both the end of the anchor and the break, and lands on the first
             // text run as flag 0x4.
             Fmt_Anchor(s, nullptr, "n");
             Fmt_AnchorEnd(s);
             Fmt_LineBreak(s);
             Text(s, "text");
         },
         "5\n1 \"text\" f=0x4\n"},
        {"link covers the runs up to its end",
         [](FormatterState* s) {
             // A link starts a new run and its end closes it, so the flag 0x2 covers exactly "b".
             // The blanks on either side stay in the neighbouring runs.
             Text(s, "a ");
             Fmt_Anchor(s, "http://host/x", nullptr);
             Text(s, "b");
             Fmt_AnchorEnd(s);
             Text(s, " c");
         },
         "1 \"a \"\n1 \"b\" f=0x2\n1 \" c\"\n"},
        {"highlight",
         [](FormatterState* s) {
             Fmt_HighlightBegin(s);
             Text(s, "h");
             Fmt_HighlightEnd(s);
             Text(s, "i");
         },
         "1 \"h\" f=0x20\n1 \"i\"\n"},
        {"BR CLEAR=all", [](FormatterState* s) { Fmt_Break(s, "ALL"); }, "5\n33\n"},
        {"BR CLEAR=left and an unknown word",
         [](FormatterState* s) {
             // A known CLEAR word adds an element after the break, 31 for left and 33 for all, in
             // either letter case; an unknown word leaves a plain break.
             Fmt_Break(s, "left");
             Fmt_Break(s, "none");
         },
         "5\n31\n5\n"},
        {"IMG without SRC",
         [](FormatterState* s) {
             // Without an address there is no image element at all, only literal text, and the ALT
             // text is not used.
             Fmt_AddImage(s, nullptr, nullptr, nullptr, nullptr, 0, nullptr, "alt", nullptr,
                          nullptr, nullptr, nullptr);
         },
         "1 \"<IMAGE>\"\n"},
        {"IMG shows the placeholder without ALT",
         [](FormatterState* s) {
             // The 1 after the four null-or-address arguments marks a server-side map and shows up
             // as flag 0x8; the text is the formatter's own placeholder.
             Fmt_AddImage(s, "http://host/i.gif", nullptr, nullptr, nullptr, 1, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr);
         },
         "2 \"(Image)\" f=0x8\n"},
        {"FONT colour on its runs only",
         [](FormatterState* s) {
             Fmt_FontBegin(s, "#FF0000", nullptr, nullptr);
             Text(s, "r");
             Fmt_FontEnd(s);
             Text(s, "n");
         },
         "1 \"r\" f=0x40\n1 \"n\"\n"},
        {"P ALIGN=center, ended by the next P",
         [](FormatterState* s) {
             // The next paragraph puts its space (3) before the end of the old alignment (30), so
             // that space still lies inside the centred part.
             Fmt_Paragraph(s, "Center");
             Text(s, "c");
             Fmt_Paragraph(s, nullptr);
             Text(s, "d");
         },
         "3\n29\n1 \"c\"\n3\n30\n1 \"d\"\n"},
        {"P right after a list marker adds no space",
         [](FormatterState* s) {
             // Compare the case above: right after the marker the 3 is missing, and the aligned
             // part starts at once.
             Fmt_ListBegin(s, HTML_UL);
             Fmt_ListItem(s);
             Fmt_Paragraph(s, "right");
             Fmt_EndParagraphAlign(s);
         },
         "5\n6\n5\n1 \"\x95\"\n25\n39\n40\n"},
        {"CENTER and right alignment",
         [](FormatterState* s) {
             Fmt_CenterBegin(s);
             Fmt_CenterEnd(s);
             Fmt_RightBegin(s);
             Fmt_RightEnd(s);
         },
         "29\n30\n39\n40\n"},
        {"HR", [](FormatterState* s) { Fmt_AddRule(s, nullptr, nullptr, nullptr, 1); },
         "4 f=0x400\n"},
        {"zero bytes are dropped",
         [](FormatterState* s) {
             Fmt_AddChar(s, 'a');
             Fmt_AddChar(s, 0);
             Fmt_AddChar(s, 'b');
         },
         "1 \"ab\"\n"},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Document for each case, since several of them leave a list or a style open that
        // would show in the next one.
        Restart();
        c.run(s_);
        EXPECT_EQ(Dump(), std::string("5\n") + c.dump);
    }
}

TEST_F(FmtTest, ElementsAreChainedInOrderFromMinusOneToMinusOne) {
    Text("a");
    Fmt_LineBreak(s_);
    Text("b");
    // The opening break, "a", the added break and "b". Asserted because the loop below reads four
    // elements.
    ASSERT_EQ(Doc()->element_count, 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(El(i).previous, i - 1);
        EXPECT_EQ(El(i).next, i < 3 ? i + 1 : -1);
        // -1 means that no font has been chosen yet; formatting leaves that to layout.
        EXPECT_EQ(El(i).font_index, -1);
    }
    EXPECT_EQ(Doc()->last_element, 3);
    EXPECT_EQ(s_->current_element, 3);
    EXPECT_EQ(s_->previous_element, 2);
}

TEST_F(FmtTest, StylesGiveTheirIndexFlagsAndFontSize) {
    // Row 2 of the style table holds font size 9 and flags 0x21, which are SF_BOLD and SF_HEADING
    // together.
    Fmt_SetStyle(s_, 2);
    Text("H");
    EXPECT_EQ(Last().style, 2);
    EXPECT_EQ(Last().style_flags, SF_BOLD | SF_HEADING);
    EXPECT_EQ(Last().font_size, 9);
    // Element flags set inside the heading are replaced by the next style's own.
    Fmt_SetStyleFlag(s_, 1, SF_ITALIC);
    Text("i");
    EXPECT_EQ(Last().style_flags, SF_BOLD | SF_HEADING | SF_ITALIC);
    Fmt_SetStyleFlag(s_, 0, SF_BOLD);
    Text("j");
    EXPECT_EQ(Last().style_flags, SF_HEADING | SF_ITALIC);
    Fmt_SetStyle(s_, STYLE_NORMAL);
    Text("n");
    EXPECT_EQ(Last().style, 0);
    EXPECT_EQ(Last().style_flags, 0);
    EXPECT_EQ(Last().font_size, 3);
    // An index outside the sheet selects style 0.
    Fmt_SetStyle(s_, STYLE_PRE);
    // 14 is STYLE_COUNT, the first index outside the sheet. PRE is selected just before it so that
    // the fall back to style 0 is visible: the two blanks below collapse again.
    Fmt_SetStyle(s_, 14);
    EXPECT_EQ(s_->style_index, 0);
    Text("a  b");
    EXPECT_EQ(PoolText(Last().text_offset, Last().text_length), "a b");
}

// Signed sizes are added to the base, which is 3 unless set, and the result is held to 1 to 7:
// "+2" gives 5, "-5" gives -2 and so 1, and base 6 with "-1" gives 5. An empty base leaves 3, so
// "+1" gives 4.
TEST_F(FmtTest, FontSizesAreRelativeToTheBaseAndLimited) {
    struct {
        const char* base;
        const char* size;
        int expected;
    } cases[] = {
        {nullptr, "+2", 5}, {nullptr, "9", 7},  {nullptr, "-5", 1},
        {nullptr, "0", 1},  {nullptr, " 4", 4}, {"6", "-1", 5},
        {"9", "+0", 7},     {"", "+1", 4},      {nullptr, "+99999999999", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Restart();
        if (c.base) Fmt_BaseFont(s_, c.base);
        Fmt_FontBegin(s_, nullptr, "Arial", c.size);
        Text("x");
        EXPECT_EQ(Last().font_size, c.expected);
    }
}

TEST_F(FmtTest, FontEntriesInheritAndTheThirtyThirdIsIgnored) {
    Fmt_FontBegin(s_, "#00FF00", nullptr, "2");
    // An entry with no values of its own still takes a place on the stack and passes on the size
    // and colour of the one below it.
    Fmt_FontBegin(s_, nullptr, nullptr, nullptr);
    Text("a");
    EXPECT_EQ(Last().font_size, 2);
    EXPECT_EQ(Last().color, Palette(0, 0xFF, 0));
    EXPECT_TRUE(Last().flags & ELF_COLOR);
    Fmt_FontBegin(s_, "blue", nullptr, nullptr);
    Text("b");
    EXPECT_EQ(Last().color, Palette(0, 0, 0xFF));
    EXPECT_EQ(Last().font_size, 2);
    // Three entries are open already, so 29 of these 37 fill the stack to 32 and the last eight
    // are ignored.
    for (int i = 3; i < 40; ++i) Fmt_FontBegin(s_, nullptr, nullptr, "6");
    EXPECT_EQ(s_->font_depth, FMT_FONT_MAX);
    Fmt_FontEnd(s_);  // closes the 32nd
    Text("c");
    EXPECT_EQ(Last().font_size, 6);
    // More ends than entries: 31 are left after the single end above, and the surplus must not
    // take the depth below 0.
    for (int i = 0; i < 40; ++i) Fmt_FontEnd(s_);
    EXPECT_EQ(s_->font_depth, 0);
    Text("d");
    EXPECT_FALSE(Last().flags & ELF_COLOR);
    EXPECT_EQ(Last().font_size, 3);
}

TEST(FmtParse, ColoursAreNamedOrReadFromTheirFirstHexDigit) {
    // The hexadecimal reading skips to the first hex digit and stops at the first other character.
    // "whitesmoke" skips to its 'e' and stops at 's', giving 0x00000E, a blue of 14. The long run
    // of F saturates to 32 bits, whose low 24 are white.
    struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"#FFFFFF", Palette(0xFF, 0xFF, 0xFF)},
        // The sixteen names, in any case and with blanks around.
        {"white", Palette(0xFF, 0xFF, 0xFF)},
        {"black", Palette(0, 0, 0)},
        {"Red", Palette(0xFF, 0, 0)},
        {" NAVY\t", Palette(0, 0, 0x80)},
        {"silver", Palette(0xC0, 0xC0, 0xC0)},
        {"gray", Palette(0x80, 0x80, 0x80)},
        {"maroon", Palette(0x80, 0, 0)},
        {"purple", Palette(0x80, 0, 0x80)},
        {"fuchsia", Palette(0xFF, 0, 0xFF)},
        {"green", Palette(0, 0x80, 0)},
        {"lime", Palette(0, 0xFF, 0)},
        {"olive", Palette(0x80, 0x80, 0)},
        {"yellow", Palette(0xFF, 0xFF, 0)},
        {"blue", Palette(0, 0, 0xFF)},
        {"teal", Palette(0, 0x80, 0x80)},
        {"aqua", Palette(0, 0xFF, 0xFF)},
        // Other words keep the hexadecimal reading from their first hexadecimal digit.
        {"whitesmoke", Palette(0, 0, 0x0E)},
        {"white x", Palette(0, 0, 0x0E)},
        {"grey", Palette(0, 0, 0x0E)},
        {"#102030", Palette(0x10, 0x20, 0x30)},
        {"0x102030", Palette(0x10, 0x20, 0x30)},
        {"  #ff8000", Palette(0xFF, 0x80, 0)},
        {"#FFFFFFFFFFFF", Palette(0xFF, 0xFF, 0xFF)},  // saturates as "%lx" does
        {"#gggggg", Palette(0, 0, 0)},
        {"", Palette(0, 0, 0)},
        {nullptr, Palette(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(Fmt_ParseColor(c.text), c.expected);
    }
}

TEST(FmtParse, NumbersSaturateToThirtyTwoBits) {
    // Reading stops at the first character that is not a digit, so units and percent signs are
    // ignored. A sign counts only directly before the digits, which makes "- 4" zero. Values
    // beyond 32 bits stick at the limit instead of wrapping.
    struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"12", 12},
        {"  -7", -7},
        {"+3", 3},
        {"12px", 12},
        {"50%", 50},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"- 4", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"2147483647", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(Fmt_ParseNumber(c.text), c.expected);
    }
}

TEST_F(FmtTest, BodyColoursAndBackground) {
    Fmt_Body(s_, nullptr, "http://host/bg.gif", "#FFFFFF", "", "white", "#00ff00");
    // The empty colour sets no flag, although parsing an empty string as a colour gives black; a
    // missing value therefore has to be recognised before it is parsed.
    EXPECT_EQ(Doc()->flags & 0x1F, DOCF_BGCOLOR | DOCF_TEXT | DOCF_VLINK);
    EXPECT_EQ(Doc()->background_color, Palette(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(Doc()->text_color, Palette(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(Doc()->vlink_color, Palette(0, 0xFF, 0));
    ImageEntry* bg = Doc()->background;
    ASSERT_NE(bg, nullptr);
    EXPECT_STREQ(bg->url, "http://host/bg.gif");
    EXPECT_EQ(bg->users, 2);  // its user record, and the one the formatter adds
    // A second BODY image lets the first one go as the Document's end would.
    Fmt_Body(s_, nullptr, "http://host/bg2.gif", nullptr, nullptr, nullptr, nullptr);
    // Only the formatter's extra use is given back; the user record still counts, so the entry can
    // still be read here.
    EXPECT_EQ(bg->users, 1);
    ASSERT_NE(Doc()->background, nullptr);
    EXPECT_STREQ(Doc()->background->url, "http://host/bg2.gif");
}

TEST_F(FmtTest, RulesTakeSizeWidthAlignAndShade) {
    // A size keeps its magnitude ("-5" gives 5) and falls back to 2 when missing or empty. The
    // width is marked as percent or pixels by its text, and an empty one gets neither flag. Both
    // numbers saturate to 16 bits, and an unknown alignment such as "middle" counts as centred.
    struct {
        const char *size, *align, *width;
        int noshade;
        int16_t rule_size, rule_width;
        uint32_t flags;
        uint8_t align_code;
    } cases[] = {
        {nullptr, nullptr, nullptr, 0, 2, 0, 0, ALIGN_CENTER},
        {"-5", "LEFT", "50%", 0, 5, 50, ELF_HR_PERCENT, ALIGN_LEFT},
        {"4", "right", "300", 1, 4, 300, ELF_HR_PIXELS | ELF_HR_NOSHADE, ALIGN_RIGHT},
        {"", "middle", "", 0, 2, 0, 0, ALIGN_CENTER},
        {"70000", nullptr, "-70000", 0, INT16_MAX, INT16_MIN, ELF_HR_PIXELS, ALIGN_CENTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule_size);
        Fmt_AddRule(s_, c.size, c.align, c.width, c.noshade);
        EXPECT_EQ(Last().kind, ELE_HR);
        EXPECT_EQ(Last().rule_size, c.rule_size);
        EXPECT_EQ(Last().rule_width, c.rule_width);
        EXPECT_EQ(Last().flags, c.flags);
        EXPECT_EQ(Last().align, c.align_code);
        // After a rule the text is at the start of a line, so blanks that follow it are dropped.
        EXPECT_EQ(s_->line_start, 1);
    }
}

TEST_F(FmtTest, ImagesFloatDockAndSaturateTheirNumbers) {
    // After the address come width, height, alignment, server map flag, map address, ALT text,
    // border, horizontal space, vertical space and docking side. The border is held to 0 to 255,
    // the spaces to the signed 16-bit range.
    Fmt_AddImage(s_, "http://host/a.gif", "10", "20", "left", 0, nullptr, "A picture", "1000",
                 "40000", "-40000", nullptr);
    int32_t a = Doc()->last_element;
    EXPECT_EQ(Last().align, ALIGN_LEFT);
    EXPECT_EQ(Last().border, 255);
    EXPECT_EQ(Last().hspace, INT16_MAX);
    EXPECT_EQ(Last().vspace, INT16_MIN);
    EXPECT_EQ(PoolText(Last().text_offset, Last().text_length), "A picture");
    ASSERT_NE(Last().image, nullptr);
    EXPECT_EQ(Last().image->width, 10);
    EXPECT_EQ(Last().image->height, 20);
    ASSERT_NE(Doc()->floats, nullptr);
    EXPECT_EQ(Doc()->floats->element, a);

    // Docking replaces the alignment stored in the element, but RIGHT has already made it a float.
    // A negative border becomes 0, and spaces that are not given are 2.
    Fmt_AddImage(s_, "http://host/b.gif", "10", "0", "RIGHT", 0, nullptr, nullptr, "-3", nullptr,
                 nullptr, "top");
    int32_t b = Doc()->last_element;
    EXPECT_EQ(Last().align, ALIGN_DOCK_TOP);  // docked, and still on the float list
    EXPECT_EQ(Last().border, 0);
    EXPECT_EQ(Last().hspace, 2);
    EXPECT_EQ(Last().vspace, 2);
    EXPECT_EQ(Last().image->width, 0);  // a size not above 0 voids both
    EXPECT_EQ(Last().image->height, 0);
    ASSERT_NE(Doc()->floats, nullptr);
    // New floats go to the front of the list, so the later image comes first.
    EXPECT_EQ(Doc()->floats->element, b);
    ASSERT_NE(Doc()->floats->next, nullptr);
    EXPECT_EQ(Doc()->floats->next->element, a);

    for (const char* align : {"top", "middle", "bottom", "baseline"}) {
        // With only one of the two sizes given, neither is used, just as with a zero size. An
        // unknown docking side leaves the alignment alone.
        Fmt_AddImage(s_, "http://host/c.gif", "5", nullptr, align, 0, nullptr, nullptr, nullptr,
                     nullptr, nullptr, "nowhere");
        EXPECT_EQ(Last().image->width, 0);
    }
    // Each call adds exactly one element, so the four images stand directly after b in the order
    // of the loop. "baseline" is treated as "bottom".
    EXPECT_EQ(El(b + 1).align, ALIGN_TOP);
    EXPECT_EQ(El(b + 2).align, ALIGN_MIDDLE);
    EXPECT_EQ(El(b + 3).align, ALIGN_BOTTOM);
    EXPECT_EQ(El(b + 4).align, ALIGN_BOTTOM);
    EXPECT_EQ(Doc()->floats->element, b);  // none of these floats
    ImageEntry* c = El(b + 1).image;
    EXPECT_EQ(c->users, 4);  // one user per element
}

TEST_F(FmtTest, ImageMapsAndLinks) {
    // The anchor carries both an address and a name, so the first image takes both flags. The name
    // is then used up, and the second image below keeps only the link.
    Fmt_Anchor(s_, "http://host/target", "pic");
    Fmt_AddImage(s_, "http://host/a.gif", nullptr, nullptr, nullptr, 1,
                 "http://host/dir/page.html#m", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Last().flags, ELF_LINK | ELF_NAME | ELF_ISMAP | ELF_USEMAP);
    EXPECT_EQ(PoolText(Last().link_offset, Last().link_length), "http://host/target");
    EXPECT_EQ(PoolText(Last().name_offset, Last().name_length), "pic");
    ImageMap* map = Last().map;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->users, 1);
    // Without a map (no memory) the image is a plain one.
    fmtdoubles::map_fails = true;
    Fmt_AddImage(s_, "http://host/a.gif", nullptr, nullptr, nullptr, 0, "http://host/other#m",
                 nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Last().flags, (uint32_t)ELF_LINK);
    EXPECT_EQ(Last().map, nullptr);
}

TEST_F(FmtTest, VisitedLinksAreMarked) {
    // The visit is stamped with the present time so that it falls within the visitation horizon
    // set in SetUp; an older visit might not mark the link.
    GHist_AddVisit("http://host/seen", "Seen", (uint32_t)time(nullptr));
    Fmt_Anchor(s_, "http://host/seen", nullptr);
    Text("s");
    Fmt_AnchorEnd(s_);
    Fmt_Anchor(s_, "http://host/new", nullptr);
    Text("n");
    EXPECT_EQ(Dump(), "5\n1 \"s\" f=0x3\n1 \"n\" f=0x2\n");
    EXPECT_EQ(PoolText(Last().link_offset, Last().link_length), "http://host/new");
}

TEST_F(FmtTest, AnchorNameGoesToTheNextTextOrImageOnly) {
    std::string longName(600, 'n');
    Fmt_Anchor(s_, nullptr, longName.c_str());
    // A rule and a break are neither text nor images, so they must leave the waiting name alone.
    Fmt_AddRule(s_, nullptr, nullptr, nullptr, 0);
    Fmt_LineBreak(s_);
    EXPECT_EQ(Last().flags, 0u);
    Text("t");
    EXPECT_EQ(Last().flags, (uint32_t)ELF_NAME);
    // The 600 characters are cut to FMT_NAME_MAX, not refused.
    EXPECT_EQ(Last().name_length, FMT_NAME_MAX);
    EXPECT_EQ(PoolText(Last().text_offset, Last().text_length), "t");
    Fmt_LineBreak(s_);
    Text("u");
    EXPECT_EQ(Last().flags, 0u);
}

TEST_F(FmtTest, LongLinksAreCutToTheirSixteenBitLength) {
    // 12 + 70000 = 70012 characters. Stored in 16 bits without the limit this would wrap to 4476;
    // the cut keeps the first 65535 instead.
    std::string href = "http://host/" + std::string(70000, 'p');
    Fmt_Anchor(s_, href.c_str(), nullptr);
    Text("x");
    EXPECT_EQ(Last().link_length, 0xFFFF);
    EXPECT_EQ(s_->link_length, 0xFFFF);
}

TEST_F(FmtTest, TextLongerThanARunGoesOnInTheNextRun) {
    Fmt_FontBegin(s_, "#123456", nullptr, "5");
    std::string text(70000, 'x');
    Text(text.c_str());
    ASSERT_EQ(Doc()->element_count, 3);
    EXPECT_EQ(El(1).text_length, 0xFFFF);
    EXPECT_EQ(El(2).text_length, 70000 - 0xFFFF);
    // Both runs lie next to each other in the pool, so the split loses no character: 65535 in the
    // first and 4465 in the second. The second run also has to repeat the size and colour.
    EXPECT_EQ(El(2).text_offset, El(1).text_offset + 0xFFFF);
    EXPECT_EQ(El(2).font_size, 5);
    EXPECT_EQ(El(2).flags, (uint32_t)ELF_COLOR);
    // A blank where the run was split still collapses with the one before it.
    Restart();
    // The 65534 letters and one blank fill the first run exactly. The other three blanks collapse
    // with it although it is already closed, so the second run starts at "z".
    std::string blanks = std::string(0xFFFE, 'y') + "    z";
    Text(blanks.c_str());
    EXPECT_EQ(El(1).text_length, 0xFFFF);
    EXPECT_EQ(PoolText(El(2).text_offset, El(2).text_length), "z");
}

TEST_F(FmtTest, ListStackStaysBalancedPastThirtyTwoLevels) {
    for (int i = 0; i < 40; ++i) {
        Fmt_ListBegin(s_, HTML_OL);
        Fmt_ListItem(s_);
        Text("x");
    }
    EXPECT_EQ(s_->list_depth, FMT_LIST_MAX);
    EXPECT_EQ(Count(ELE_LIST_BEGIN), FMT_LIST_MAX);
    // The items of the unrecorded lists count in the innermost recorded one.
    EXPECT_EQ(s_->list_stack[FMT_LIST_MAX - 1].items, 9);
    // As many ends as begins: the eight that belong to unrecorded lists add no list end element,
    // which keeps begins and ends equal at 32.
    for (int i = 0; i < 40; ++i) Fmt_ListEnd(s_);
    EXPECT_EQ(s_->list_depth, 0);
    EXPECT_EQ(Count(ELE_LIST_END), FMT_LIST_MAX);
    EXPECT_EQ(Count(ELE_ITEM_BEGIN), Count(ELE_ITEM_END));
    int32_t count = Doc()->element_count;
    // With no list open both calls do nothing, so the element count stays the same.
    Fmt_ListItem(s_);
    Fmt_ListEnd(s_);
    EXPECT_EQ(Doc()->element_count, count);
}

TEST_F(FmtTest, ElementPoolGrowsAndKeepsItsChain) {
    for (int i = 0; i < 1500; ++i) Fmt_LineBreak(s_);
    // The array starts at 1024 elements and doubles once to hold 1501, the opening break and the
    // 1500 added here.
    EXPECT_EQ(Doc()->element_capacity, 2048);
    EXPECT_EQ(Doc()->element_count, 1501);
    std::string dump = Dump();
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 1501);
    EXPECT_EQ(Last().previous, 1499);
}

TEST_F(FmtTest, ElementPoolFallsBackToTwentyMoreThenStops) {
    while (Doc()->element_count < Doc()->element_capacity) Fmt_LineBreak(s_);
    // Only the next allocation fails, so the doubling is refused and the smaller request after it
    // succeeds.
    Mem_FailAfter(1);  // twice the capacity cannot be had
    Text("a");
    Mem_FailAfter(0);
    EXPECT_EQ(Doc()->element_capacity, 1024 + 20);
    EXPECT_EQ(PoolText(Last().text_offset, Last().text_length), "a");
    EXPECT_EQ(Doc()->elements[Doc()->element_capacity - 1].kind, 0);  // the new part is zeroed

    while (Doc()->element_count < Doc()->element_capacity) Fmt_LineBreak(s_);
    // From here nothing more can be added. The state is noted so that each refused call can be
    // shown to leave no trace.
    int32_t last = Doc()->last_element;
    int32_t pool = Pool_Length(&Doc()->pool);
    // Set to 0 on purpose: a rule normally sets it to 1, so a rule that failed but still changed
    // the state would be noticed.
    s_->line_start = 0;
    // With true the failure lasts until it is switched off, so the small growth step cannot
    // succeed either.
    Mem_FailAfter(1, true);
    Text("b");
    Fmt_AddRule(s_, nullptr, nullptr, nullptr, 0);
    Fmt_AddImage(s_, "http://host/a.gif", nullptr, nullptr, "left", 0, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr);
    Fmt_ListBegin(s_, HTML_UL);
    Fmt_ListEnd(s_);
    Mem_FailAfter(0);
    EXPECT_EQ(Doc()->element_count, Doc()->element_capacity);
    EXPECT_EQ(Doc()->last_element, last);
    EXPECT_EQ(Last().next, -1);
    // Text, addresses and placeholders must not be left in the pool by an element that was not
    // made, and the left-aligned image must not be on the float list either.
    EXPECT_EQ(Pool_Length(&Doc()->pool), pool);
    EXPECT_EQ(Doc()->floats, nullptr);
    EXPECT_EQ(s_->line_start, 0);
    EXPECT_EQ(s_->list_depth, 0);  // the list's state stays balanced without its elements
    EXPECT_EQ(s_->text_run_open, 0);
}

TEST_F(FmtTest, FullTextPoolStoresNothing) {
    Text("a");
    while (Pool_HasRoom(&Doc()->pool, 1)) Fmt_AddChar(s_, 'a');
    uint16_t length = Last().text_length;
    int32_t used = Pool_Length(&Doc()->pool);
    Mem_FailAfter(1, true);
    Text("bcd");
    Mem_FailAfter(0);
    EXPECT_EQ(Last().text_length, length);
    EXPECT_EQ(Pool_Length(&Doc()->pool), used);
    // The last character has to be the last one stored, since the collapsing of blanks depends on
    // it; a lost 'd' must not count.
    EXPECT_EQ(s_->last_char, 'a');
    // The run is still open after the failure, so the new character extends it instead of starting
    // another.
    Text("e");  // memory is back
    EXPECT_EQ(Last().text_length, length + 1);
}

TEST_F(FmtTest, FloatNodeWithoutMemoryIsReportedAndTheImageStays) {
    Mem_FailAfter(1);
    Fmt_AddImage(s_, "http://host/a.gif", nullptr, nullptr, "left", 0, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr);
    Mem_FailAfter(0);
    EXPECT_EQ(Last().kind, ELE_IMAGE);
    // The element keeps its left alignment and its image; it is only missing from the float list.
    EXPECT_EQ(Last().align, ALIGN_LEFT);
    EXPECT_NE(Last().image, nullptr);
    EXPECT_EQ(Doc()->floats, nullptr);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
}

TEST_F(FmtTest, CreateFailsWithoutLeavingAnything) {
    // The state is gone after this call, so s_ is cleared to keep TearDown from freeing it again.
    Fmt_EndDocument(s_);  // complete, so hiding keeps it cached
    s_ = nullptr;
    Document* kept = w_->current;
    int32_t live = Mem_LiveCount();
    // Creation allocates the state, then the copy of a fragment if there is one, then the
    // Document. The failing allocation is picked by its number, so a change of that order changes
    // what each step tests.
    Mem_FailAfter(1);  // the state
    EXPECT_EQ(Start(w_), nullptr);
    Mem_FailAfter(2);  // the copy of the fragment
    EXPECT_EQ(Start(w_, "sec"), nullptr);
    Mem_FailAfter(0);
    // The first two failures come before the old page is hidden, so the window still shows it.
    EXPECT_EQ(w_->current, kept);
    EXPECT_EQ(Mem_LiveCount(), live);
    // No fragment is passed, so here the second allocation is the Document itself.
    Mem_FailAfter(2);  // the Document
    EXPECT_EQ(Start(w_), nullptr);
    Mem_FailAfter(0);
    EXPECT_EQ(w_->current, nullptr);  // the old page was hidden first
    EXPECT_EQ(Mem_LiveCount(), live);
}

TEST_F(FmtTest, CreateShowsTheNewDocumentWithItsPlaceholder) {
    Document* first = Doc();
    Fmt_EndDocument(s_);
    s_ = Start(w_);
    ASSERT_NE(s_, nullptr);
    EXPECT_NE(Doc(), first);
    EXPECT_EQ(w_->current, Doc());
    // Hidden but kept in the document cache because it was complete, which is why it can still be
    // read.
    EXPECT_EQ(first->use_count, 0);
    EXPECT_EQ(PoolText(s_->placeholder_offset, s_->placeholder_length), "(Image)");
    EXPECT_EQ(s_->line_start, 1);
    EXPECT_EQ(s_->current_select, -1);
    EXPECT_EQ(s_->base_font_size, 3);
    EXPECT_EQ(s_->record_history, 1);
    EXPECT_EQ(El(0).kind, ELE_BREAK);
}

TEST_F(FmtTest, TwoWindowsFormattingAtOnceKeepTheirOwnTextState) {
    WindowContext* w2 = NewWindow();
    FormatterState* t = Start(w2);
    ASSERT_NE(t, nullptr);
    Fmt_SetStyle(t, STYLE_PRE);
    // The calls alternate so that text state shared between formatters would show: the blank
    // before "b" must collapse with the one after "a", and the two CRs of the other page must
    // count together even though " b" came between them.
    Text("a ");
    Text(t, "x\r");
    Text(" b");
    Text(t, "\ry");
    EXPECT_EQ(Dump(), "5\n1 \"a b\"\n");
    EXPECT_EQ(DumpElements(t->document), "5\n5\n1 \"x\"\n5\n5\n1 \"y\"\n");
    // The fixture frees only s_, so the second formatter has to be ended here.
    Fmt_EndDocument(t);
}

TEST_F(FmtTest, OptionAndTextAreaTextIsCaptured) {
    s_->option_capture = 1;
    // Blanks and line ends at both ends are dropped, and only those inside the text stay.
    Text(" \r a b\n");
    EXPECT_STREQ(s_->option_text, "a b");
    EXPECT_EQ(s_->option_text_length, 3);
    std::string many(600, 'o');
    Text(many.c_str());
    // The three characters from before count towards the limit; what goes beyond it is dropped,
    // and the text stays terminated.
    EXPECT_EQ(s_->option_text_length, FMT_NAME_MAX);
    EXPECT_EQ(strlen(s_->option_text), (size_t)FMT_NAME_MAX);
    s_->option_capture = 0;

    // The buffer has to be set up before capture is switched on, since characters go straight into
    // it.
    ASSERT_EQ(ByteBuf_Init(&s_->textarea_text), 0);
    s_->textarea_capture = 1;
    Text("a\rb\nc  <B>");
    // CR and LF alone each become CR LF, while blanks and markup are kept as they come.
    EXPECT_EQ(std::string(s_->textarea_text.data, s_->textarea_text.length), "a\r\nb\r\nc  <B>");
    EXPECT_EQ(Doc()->element_count, 1);  // nothing reached the Document
    // Any new element ends the capture first.
    Fmt_LineBreak(s_);
    EXPECT_EQ(s_->textarea_capture, 0);
    EXPECT_EQ(s_->textarea_text.data, nullptr);
    EXPECT_EQ(Last().kind, ELE_BREAK);
}

TEST_F(FmtTest, TitleSetsTheCaptionAndIsRecordedOnce) {
    Fmt_SetTitle(s_, "Hello");
    // The second title changes the caption and the Document, but history keeps the one recorded
    // first.
    Fmt_SetTitle(s_, "Again");
    EXPECT_STREQ(Doc()->title, "Again");
    EXPECT_NE(docdoubles::title.find("Again"), std::string::npos);
    EXPECT_EQ(HistoryTitle(Doc()->url), "Hello");
    // The same URL is used again, so its history entry has to go first; otherwise "Hello" would be
    // found below.
    GHist_Free();
    Restart(nullptr, 0);
    Fmt_SetTitle(s_, "Quiet");
    EXPECT_STREQ(Doc()->title, "Quiet");
    EXPECT_EQ(HistoryTitle(Doc()->url), "(none)");
}

TEST_F(FmtTest, IsIndexBuildsAFormBetweenTwoRules) {
    Fmt_IsIndex(s_, "http://host/search", nullptr);
    // The prompt is text like any other: its two blanks collapse.
    EXPECT_EQ(Dump(), "5\n4\n1 \"This is a searchable index. Enter keyword(s): \"\n20\n9\n21\n4\n");
    // Element 0 is the opening break, 1 the rule, 2 the prompt, 3 the form and 4 its field. The
    // field's control refers to the form by that index, 3.
    const Element& form = El(3);
    ASSERT_EQ(form.kind, ELE_FORM_BEGIN);
    EXPECT_EQ(PoolText(form.link_offset, form.link_length), "http://host/search");
    EXPECT_EQ(form.form_method, 1);
    const Element& field = El(4);
    EXPECT_EQ(PoolText(field.name_offset, field.name_length), "isindex");
    ASSERT_NE(field.control, nullptr);
    EXPECT_EQ(field.control->form, 3);
    Restart();
    Fmt_IsIndex(s_, "http://host/q", "Find:");
    EXPECT_EQ(Dump(), "5\n4\n1 \"Find:\"\n20\n9\n21\n4\n");
}

// ---- Progressive layout

TEST_F(FmtTest, BlocksWithoutFragmentMakeTheWindowUsableAndLayOut) {
    // Set to a level above 2 so that lowering it to 2 is recorded as a change; the second call
    // below finds it there already and records nothing.
    doubles::progress_level = 3;
    Fmt_ScrollToFragment(s_);  // only the first line break so far: nothing to lay out
    EXPECT_EQ(Doc()->layout, nullptr);
    ASSERT_EQ(doubles::progress.size(), 1u);
    EXPECT_EQ(doubles::progress[0].op, "level");
    EXPECT_EQ(doubles::progress[0].level, 2);
    EXPECT_EQ(doubles::progress[0].text, "32767");
    Text("a");
    Fmt_ScrollToFragment(s_);
    EXPECT_NE(Doc()->layout, nullptr);        // laid out
    EXPECT_EQ(doubles::progress.size(), 1u);  // already at 2

    // A pass would start from the top again and replace this line number.
    Doc()->last_valid_line = 7;
    // The 7 stays only if no pass runs. Two reasons to skip one are tried in turn: the preference
    // being off, and a Document that is already complete.
    Prefs.reformat_handling = 0;
    Fmt_ScrollToFragment(s_);
    Prefs.reformat_handling = 1;
    Doc()->complete = 1;
    Fmt_ScrollToFragment(s_);
    Doc()->complete = 0;
    EXPECT_EQ(Doc()->last_valid_line, 7);
}

// A document window whose view is 400 pixels wide and `height` high, with the test font (lines
// 14 pixels apart; the test sheet has no margins).
class FmtViewTest : public FmtTest {
  protected:
    void SetUp() override {
        Font_FreeAll();  // fonts take the test font's metrics when they are made
        FmtTest::SetUp();
        // The extra width makes room for the vertical scroll bar, leaving 400 pixels for the page.
        // A height of 30 holds two lines of 14 pixels but not three.
        view_ =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400 + GetSystemMetrics(SM_CXHSCROLL),
                            30, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(view_, nullptr);
        // Must follow the base SetUp, which creates the window context.
        w_->doc_window = view_;
    }
    void TearDown() override {
        // The interval is global, so it is put back for later tests. The view is destroyed only
        // after the base TearDown, because ending the formatter can still draw its bars, and the
        // fonts go last.
        Scroll_SetBarInterval(SCROLL_BAR_INTERVAL);
        FmtTest::TearDown();
        DestroyWindow(view_);
        Font_FreeAll();
    }
    SCROLLINFO VerticalBar() {
        SCROLLINFO si = {};
        // GetScrollInfo fails unless the size of the structure is filled in first.
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(view_, SB_VERT, &si);
        return si;
    }
    // As a member it is in place before SetUp and until after TearDown, so fonts made by the test
    // take its metrics throughout.
    TestFont font_;
    HWND view_ = nullptr;
};

// While a page arrives its bars are drawn at a bounded rate; when it ends, completed or
// stopped, they are drawn once more and show what an update of the whole layout shows.
TEST_F(FmtViewTest, ArrivingPageDrawsItsBarsAgainWhenItEnds) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "completed");
        Restart();
        // With no interval the first layout draws its bars at once, giving the range to compare
        // with. The very large interval set afterwards holds back the later draws.
        Scroll_SetBarInterval(0);
        Text("first");
        Fmt_LineBreak(s_);
        Text("x");
        Fmt_ScrollToFragment(s_);
        const SCROLLINFO first = VerticalBar();
        Scroll_SetBarInterval(0x7fffffff);
        for (int i = 0; i < 40; ++i) {
            Text("line");
            Fmt_LineBreak(s_);
            Fmt_ScrollToFragment(s_);
        }
        Document* d = Doc();
        // Forty more lines of 14 pixels make the page far taller than the view, so bars that were
        // not drawn again are plainly out of date.
        ASSERT_GT(d->v_limit, 200);
        EXPECT_EQ(VerticalBar().nMax, first.nMax);  // not drawn again while it arrives
        EXPECT_EQ(w_->bars_pending, 1);
        if (stopped)
            Fmt_Free(s_);
        else
            Fmt_EndDocument(s_);
        // Both ways of ending free the state, so the pointer must not be used again.
        s_ = nullptr;
        EXPECT_EQ(w_->bars_pending, 0);
        const SCROLLINFO end = VerticalBar();
        EXPECT_GT(end.nMax, first.nMax);
        Scroll_UpdateBars(w_);  // unthrottled
        const SCROLLINFO direct = VerticalBar();
        EXPECT_EQ(direct.nMax, end.nMax);
        EXPECT_EQ(direct.nPage, end.nPage);
        EXPECT_EQ(direct.nPos, end.nPos);
        // The next round's Restart and the final TearDown both need a live formatter.
        s_ = Start(w_);
    }
}

TEST_F(FmtViewTest, FragmentWaitsForItsAnchorAndScrollsOnce) {
    // The capital differs from the anchor's name below, so the test also shows that fragments
    // match without regard to case.
    Restart("Sec");
    doubles::progress_level = 3;
    Text("before");
    Fmt_ScrollToFragment(s_);  // not there yet
    Fmt_LineBreak(s_);
    Fmt_Anchor(s_, nullptr, "sec");
    Text("here");
    // The anchor is found but still the last element, so the formatter waits for the next element
    // before it lays out.
    Fmt_ScrollToFragment(s_);  // the last element so far
    EXPECT_EQ(Doc()->layout, nullptr);
    EXPECT_TRUE(doubles::progress.empty());
    int32_t anchor = Doc()->last_element;

    Fmt_LineBreak(s_);
    Fmt_ScrollToFragment(s_);  // laid out, but the page still fits the view: the scroll fails
    EXPECT_NE(Doc()->layout, nullptr);
    EXPECT_EQ(Doc()->last_valid_line, -1);  // the next layout starts over
    // The fragment is kept after the failed scroll, so a later call can try again once the page is
    // taller.
    EXPECT_NE(s_->fragment, nullptr);
    EXPECT_EQ(w_->v_pos, 0);
    EXPECT_TRUE(doubles::progress.empty());

    // Four more lines make the page taller than the 30-pixel view, so position 14 can now be
    // reached.
    for (int i = 0; i < 4; ++i) {
        Text("more");
        Fmt_LineBreak(s_);
    }
    Fmt_ScrollToFragment(s_);
    EXPECT_EQ(El(anchor).top, 14);  // the second line
    EXPECT_EQ(w_->v_pos, 14);
    EXPECT_EQ(s_->fragment, nullptr);
    ASSERT_EQ(doubles::progress.size(), 1u);
    EXPECT_EQ(doubles::progress[0].level, 2);
    // Moves the view back by hand: if the fragment were still alive, the next call would jump to
    // 14 again.
    w_->v_pos = 0;
    Fmt_ScrollToFragment(s_);  // done: plain layout from now on
    EXPECT_EQ(w_->v_pos, 0);
}

TEST_F(FmtViewTest, NormalEndCompletesAndLaysOut) {
    struct {
        const char* fragment;
        bool anchor;
        bool laid_out, scrolled;
    } cases[] = {
        {nullptr, false, true, false},
        {"there", true, true, true},      // scrolled to the anchor on the second line
        {"missing", true, false, false},  // the load's end lays it out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment ? c.fragment : "(none)");
        // Ten pixels is less than one line, so even this two-line page is taller than the view and
        // can be scrolled to its second line.
        MoveWindow(view_, 0, 0, 400 + GetSystemMetrics(SM_CXHSCROLL), 10, FALSE);
        Restart(c.fragment);
        doubles::Reset();
        doubles::progress_level = 3;
        Text("a");
        Fmt_LineBreak(s_);
        if (c.anchor) Fmt_Anchor(s_, nullptr, "there");
        Text("x");
        // Taken before the end, since the state and Doc() are gone afterwards while the Document
        // lives on in the window.
        Document* d = Doc();
        int32_t x = d->last_element;
        // Undoes the scroll of the case before, so a position of 14 can only come from this one.
        w_->v_pos = 0;
        Fmt_EndDocument(s_);
        s_ = nullptr;
        EXPECT_EQ(d->complete, 1);
        EXPECT_EQ(d->elements[d->last_element].kind, ELE_END);
        EXPECT_EQ(d->elements[d->last_element].next, -1);
        EXPECT_EQ(d->layout != nullptr, c.laid_out);
        EXPECT_EQ(w_->v_pos, c.scrolled ? d->elements[x].top : 0);
        if (c.scrolled) {
            EXPECT_EQ(w_->v_pos, 14);
        }
        // The window is made usable only together with the layout; with a missing fragment both
        // are left to the end of the load.
        EXPECT_EQ(doubles::progress.size(), c.laid_out ? 1u : 0u);
        s_ = Start(w_);
    }
    Restart();
    // With the preference off the Document is still completed, only without a layout.
    Prefs.reformat_handling = 0;
    Fmt_EndDocument(s_);
    s_ = nullptr;
    EXPECT_EQ(w_->current->layout, nullptr);
    EXPECT_EQ(w_->current->complete, 1);
}

TEST_F(FmtTest, StoppedLoadEndsIncomplete) {
    Text("x");
    Document* d = Doc();
    Fmt_Free(s_);
    s_ = nullptr;
    // Freeing a running formatter closes the chain with its end element, as a normal end does, but
    // leaves complete at 0, which tells a stopped page from a finished one.
    EXPECT_EQ(d->complete, 0);
    EXPECT_EQ(d->elements[d->last_element].kind, ELE_END);
    EXPECT_NE(d->layout, nullptr);  // laid out as far as it came
}

}  // namespace
