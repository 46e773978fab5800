// Plain-text rendering of pages built by the real formatter.
#include "browser/html/textout.h"

#include <functional>
#include <string>

#include "browser/core/buffer.h"
#include "browser/html/dtd.h"
#include "browser/html/font.h"
#include "browser/html/layout.h"
#include "browser/services.h"
#include "page_fixture.h"

namespace {

class TextOutTest : public PageFixture {
  public:
    void SetUp() override {
        PageFixture::SetUp();
        // The fixture fills every style; the preformatted one keeps its blanks and lines.
        styles_[STYLE_PRE].collapse = 0;
        styles_[STYLE_PRE].wrap = 0;
    }
    void TearDown() override {
        PageFixture::TearDown();
        Font_FreeAll();  // the fonts layout made here would be found by later tests
    }
    bool WantsDocWindow() const override { return true; }  // layout sets the list levels

    // Characters as the HTML object hands them over, one at a time.
    void Chars(const char* text) {
        for (const char* p = text; *p; ++p) Fmt_AddChar(s_, *p);
    }
    // The text of a result, which is freed; "(null)" for none. The zero byte behind the text
    // is part of the contract.
    static std::string Take(ByteBuffer* b) {
        if (!b) return "(null)";
        std::string out(ByteBuf_Data(b), (size_t)ByteBuf_Length(b));
        EXPECT_EQ(ByteBuf_Data(b)[ByteBuf_Length(b)], 0);
        ByteBuf_Free(b);
        return out;
    }
    std::string Document() { return Take(TextOut_Document(window_)); }
    std::string Selection() { return Take(TextOut_Selection(window_)); }
    void Select(int32_t from, int32_t from_offset, int32_t to, int32_t to_offset) {
        Doc()->sel_start_element = from;
        Doc()->sel_start_offset = from_offset;
        Doc()->sel_end_element = to;
        Doc()->sel_end_offset = to_offset;
    }
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Every page begins with the formatter's line break, which adds nothing at a line start.
struct RenderCase {
    const char* name;
    std::function<void(TextOutTest&)> build;
    std::string text;
};

TEST_F(TextOutTest, FilledTextWrapsAtTheLastBlankWithinSeventyTwoColumns) {
    const std::string word = "abcd ";
    const std::string fourteen = Repeat(word, 14);  // 70 characters, the last a blank
    const std::string a72(72, 'a'), x100(100, 'x');
    const RenderCase cases[] = {
        {"200 characters of short words",
         [&](TextOutTest& t) {
             t.Text((Repeat(word, 39) + "abcd").c_str());
             Fmt_LineBreak(t.s_);
         },
         fourteen + "\r\n" + fourteen + "\r\n" + Repeat(word, 11) + "abcd\r\n"},
        {"the last part stays on the open line",
         [&](TextOutTest& t) { t.Text((Repeat(word, 15) + "end").c_str()); },
         fourteen + "\r\nabcd end"},
        {"exactly 72 characters fit", [&](TextOutTest& t) { t.Text(a72.c_str()); }, a72},
        {"a blank at column 73 still ends the line",
         [&](TextOutTest& t) { t.Text((a72 + " b").c_str()); }, a72 + " \r\nb"},
        {"a word of 73 characters is cut after 72",
         [&](TextOutTest& t) { t.Text((a72 + "a b").c_str()); }, a72 + "\r\na b"},
        {"a long word at the line start is cut", [&](TextOutTest& t) { t.Text(x100.c_str()); },
         std::string(72, 'x') + "\r\n" + std::string(28, 'x')},
        {"a long word after other text moves to a new line first",
         [&](TextOutTest& t) {
             t.Text("hi ");
             t.Text(x100.c_str());
         },
         "hi \r\n" + std::string(72, 'x') + "\r\n" + std::string(28, 'x')},
        {"runs share the line's columns",
         [&](TextOutTest& t) {
             t.Text(std::string(70, 'a').c_str());
             t.Text(" b cc");
         },
         std::string(70, 'a') + " b \r\ncc"},
        {"a word that does not fit the open line moves whole",
         [&](TextOutTest& t) {
             t.Text(std::string(70, 'a').c_str());
             t.Text(" bb cc");
         },
         std::string(70, 'a') + "\r\n bb cc"},
        {"a break at a line start adds no empty line",
         [&](TextOutTest& t) {
             t.Text("one");
             Fmt_LineBreak(t.s_);
             Fmt_LineBreak(t.s_);
             t.Text("two");
         },
         "one\r\ntwo"},
        {"vertical space gives its line ends",
         [&](TextOutTest& t) {
             t.Text("one");
             Fmt_AddVSpace(t.s_, 2);
             t.Text("two");
         },
         "one\r\n\r\ntwo"},
        {"a rule is 72 dashes between line ends",
         [&](TextOutTest& t) {
             t.Text("above");
             Fmt_AddRule(t.s_, nullptr, nullptr, nullptr, 0);
             t.Text("below");
         },
         "above\r\n" + std::string(72, '-') + "\r\nbelow"},
        {"images and form controls have no text",
         [&](TextOutTest& t) {
             t.Text("a");
             Fmt_NewElement(t.s_, ELE_IMAGE);
             Fmt_NewElement(t.s_, ELE_CHECKBOX);
             Fmt_NewElement(t.s_, ELE_TABLE);
             t.Text("b");
         },
         "ab"},
        {"preformatted text keeps its lines, blanks and width",
         [&](TextOutTest& t) {
             Fmt_SetStyle(t.s_, STYLE_PRE);
             t.Chars((std::string(80, 'p') + "\r  two  \r\rx\ty").c_str());
         },
         std::string(80, 'p') + "\r\n  two  \r\n\r\nx\ty"},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start("http://host/page.html");
        c.build(*this);
        EXPECT_EQ(Document(), c.text);
    }
}

TEST_F(TextOutTest, ListLevelsIndentEveryLineByOneTabPerTwoLevels) {
    Fmt_ListBegin(s_, HTML_MENU);  // MENU items have no marker
    Fmt_ListItem(s_);
    Text("outer");
    Fmt_ListBegin(s_, HTML_MENU);
    Fmt_ListItem(s_);
    Text((Repeat("word ", 15) + "last").c_str());
    Fmt_ListEnd(s_);
    Fmt_ListEnd(s_);
    Text("after");
    Layout_ForceReformat(window_);
    // The levels as layout leaves them: list 1, item 2, inner list 3, inner item 4.
    int32_t inner_item = All(ELE_ITEM_BEGIN).at(1);
    ASSERT_EQ(El(inner_item).list_level, 4);
    ASSERT_EQ(El(All(ELE_LIST_BEGIN).at(0)).list_level, 1);

    const std::string words = Repeat("word ", 14);
    EXPECT_EQ(Document(), "\touter\r\n\t\t" + words + "\r\n\t\tword last\r\n" + "after");

    // Text straight after a level-1 list element has no TAB.
    Start("http://host/page.html");
    Fmt_ListBegin(s_, HTML_MENU);
    Text("level one");
    Layout_ForceReformat(window_);
    ASSERT_EQ(El(All(ELE_LIST_BEGIN).at(0)).list_level, 1);
    EXPECT_EQ(Document(), "level one");
}

TEST_F(TextOutTest, ConversionsStartAfreshEveryTime) {
    Text("top");
    Fmt_ListBegin(s_, HTML_MENU);
    Fmt_ListItem(s_);
    Fmt_ListBegin(s_, HTML_MENU);
    Fmt_ListItem(s_);
    Text("deep");  // the document ends at level 4, on an open line
    Layout_ForceReformat(window_);
    const std::string first = Document();
    EXPECT_EQ(first, "top\r\n\t\tdeep");
    EXPECT_EQ(Document(), first);
    Select(0, 0, Last(), 2);
    EXPECT_EQ(Selection(), "top\r\n\t\tde");
    EXPECT_EQ(Document(), first);
}

TEST_F(TextOutTest, SelectionGivesTheSelectedCharactersOnly) {
    EXPECT_EQ(Selection(), "(null)");  // nothing selected

    Text("first run");
    Fmt_LineBreak(s_);
    Text((Repeat("abcd ", 20)).c_str());
    Fmt_SetStyle(s_, STYLE_PRE);
    Chars("pre text");
    const std::vector<int32_t> runs = All(ELE_TEXT);
    ASSERT_EQ(runs.size(), 3u);

    Select(runs[0], 2, runs[0], 5);  // the end offset is behind the last selected character
    EXPECT_EQ(Selection(), "rst");
    // Filled text is wrapped also when only part of it is selected.
    Select(runs[1], 5, runs[1], 90);
    EXPECT_EQ(Selection(), Repeat("abcd ", 14) + "\r\n" + Repeat("abcd ", 3));
    // Across runs: the tail of the first, every element between, the head of the last.
    Select(runs[0], 6, runs[2], 3);
    EXPECT_EQ(Selection(),
              "run\r\n" + Repeat("abcd ", 14) + "\r\n" + Repeat("abcd ", 6) + "\r\npre");
    // A selection that starts on a break at a line start: the break adds nothing.
    Select(runs[0] + 1, 0, runs[1], 4);
    EXPECT_EQ(Selection(), "abcd");
    // Offsets beyond the run are cut to it.
    Select(runs[0], -3, runs[0], 500);
    EXPECT_EQ(Selection(), "first run");
}

TEST_F(TextOutTest, ProgressEntriesFrameEachConversion) {
    Text("a");
    Fmt_LineBreak(s_);
    Text("b");
    const int32_t count = Doc()->element_count;
    doubles::progress.clear();
    EXPECT_EQ(Document(), "a\r\nb");
    ASSERT_EQ(doubles::progress.size(), (size_t)count + 3);
    EXPECT_EQ(doubles::progress[0].op, "push");
    EXPECT_EQ(doubles::progress[0].level, 3);
    EXPECT_EQ(doubles::progress[0].text, "Formatting plain text");
    EXPECT_EQ(doubles::progress[1].op, "range");
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(doubles::progress[2 + i].op, "update");
    EXPECT_EQ(doubles::progress.back().op, "pop");

    doubles::progress.clear();
    Select(0, 0, Last(), 1);
    EXPECT_EQ(Selection(), "a\r\nb");
    ASSERT_EQ(doubles::progress.size(), 2u);
    EXPECT_EQ(doubles::progress[0].level, 3);
    EXPECT_EQ(doubles::progress[0].text, "Converting selection to plain text");
    EXPECT_EQ(doubles::progress[1].op, "pop");
}

TEST_F(TextOutTest, DamagedDocumentsAndFailedMemoryGiveNoTextRatherThanWrongText) {
    WindowContext none = {};
    EXPECT_EQ(TextOut_Document(nullptr), nullptr);
    EXPECT_EQ(TextOut_Document(&none), nullptr);
    EXPECT_EQ(TextOut_Selection(&none), nullptr);

    Text("one");
    Fmt_LineBreak(s_);
    Text("two");
    El(Last()).next = 0;          // a chain that loops
    El(0).text_offset = 1 << 30;  // and a run outside the pool
    El(0).kind = ELE_TEXT;
    El(0).text_length = 50;
    EXPECT_EQ(Document(), "one\r\ntwo");
    El(Last()).next = 1;  // a loop that never comes back to element 0
    Select(1, 0, 0, 0);
    EXPECT_EQ(Selection().substr(0, 8), "one\r\ntwo");
    Select(Doc()->element_count + 5, 0, 0, 0);
    EXPECT_EQ(Selection(), "(null)");

    // A page longer than the buffer's first block: when memory fails at any point the text is
    // whole or there is none.
    Start("http://host/page.html");
    for (int i = 0; i < 300; ++i) Text("forty characters of text in every run. ");
    const std::string whole = Document();
    ASSERT_GT(whole.size(), (size_t)BYTEBUF_STEP);
    bool failed_once = false;
    for (uint32_t nth = 1; nth <= 4; ++nth) {
        const int32_t live = Mem_LiveCount();
        Mem_FailAfter(nth);
        ByteBuffer* b = TextOut_Document(window_);
        Mem_FailAfter(0);
        if (!b)
            failed_once = true;
        else
            EXPECT_EQ(Take(b), whole);
        EXPECT_EQ(Mem_LiveCount(), live);
    }
    EXPECT_TRUE(failed_once);
}

}  // namespace
