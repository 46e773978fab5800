// Tests of the HTML structured stream, the default conversions, plain text and random pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/hotlist.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/dtd.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "browser/html/html.h"
#include "browser/html/layout.h"
#include "browser/html/map.h"
#include "browser/html/map_internal.h"
#include "browser/html/sgml.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/image/image.h"
#include "browser/net/filewriter.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/element_dump.h"
#include "support/fmt_doubles.h"
#include "support/present_doubles.h"
#include "support/tables.h"
#include "support/test_font.h"
#include "support/windows.h"

namespace {

// An attribute of a start tag: its position and value; a null value is given without one.
typedef std::vector<std::pair<int, const char*>> Attrs;

const char kPageURL[] = "http://host/dir/page.html";

// A downstream stream that records what reaches it.
std::vector<std::string> g_downstream;
// The sinks are local variables of the tests, so the end of one is logged and nothing is released.
void DownFree(Stream*) { g_downstream.push_back("free"); }
void DownAbort(Stream*, int16_t reason) {
    g_downstream.push_back("abort " + std::to_string(reason));
}
// The slots after the abort function stay null. The HTML object is expected to pass its end
// downstream and no data, so a forwarded block would call through a null pointer instead of going
// unnoticed.
const StreamClass kDownClass = {"Down",    "",      "",      nullptr, DownFree,
                                DownAbort, nullptr, nullptr, nullptr};

// A window with the program's style sheet, in which pages are formatted by the real formatter.
class PageTest : public ::testing::Test {
  protected:
    // Brings the doubles, preferences and fonts to a known state, then counts the live blocks,
    // then makes the style sheet and the window. The order of the last three steps carries the
    // leak check in TearDown.
    void SetUp() override {
        doubles::Reset();
        docdoubles::Reset();
        fmtdoubles::Reset();
        presentdoubles::Reset();
        g_downstream.clear();
        Prefs.kiosk = 0;
        Prefs.document_cache_number = 4;
        Prefs.reformat_handling = 1;
        App.window_list = nullptr;
        Atom_Get("text/html");  // atoms live in their own table
        Atom_Get("www/present");
        Font_DocumentDefaultFixed(nullptr);  // and the names the font cache takes
        Font_FreeAll();
        // The baseline for the leak check. What is allocated from here on, the style sheet and
        // window included, must be released by TearDown. The atoms and the fixed font's name
        // outlive a test, so they have to exist before this count.
        live_ = Mem_LiveCount();
        Style_CreateSheet();
        ASSERT_NE(Style_GetSheet(), nullptr);
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
        strcpy(url_, kPageURL);
        // dest_ points at url_ itself, so a test can change the page's address by writing to url_
        // before it makes an object, as BaseURLIsCutAt1024Characters does.
        dest_.working_url = url_;
        request_.dest = &dest_;
    }
    // Releases in reverse dependency: documents point to images and to the style sheet, so the
    // window that holds them goes first, then the image cache, and the sheet and fonts after that.
    // The last line compares with the count taken in SetUp.
    void TearDown() override {
        // Allocation has to work normally again for the cleanup and for the test that follows.
        Mem_FailAfter(0);
        FreeTestWindow(w_);
        App.window_list = nullptr;
        Image_CacheFlush();
        GHist_Free();
        Style_FreeSheet();
        Font_FreeAll();
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    // Frees the window's documents and leaves it an empty cache.
    void DropDocuments() {
        // The allocation-failure loops call this before they compare live counts, so that a
        // document still held by the window's cache is not taken for a leak.
        Win_FreeDocuments(w_);
        Hash_Init(&w_->doc_cache);
    }
    // The page being formatted, or the last one.
    Document* Doc() { return w_->current; }
    // The element chain after the line break that begins every page.
    std::string Dump() {
        // Each dump line begins with the element's kind number, and 5 is the line break. The size
        // check guards substr(2), which throws on a string of fewer than two characters.
        std::string d = DumpElements(Doc());
        EXPECT_EQ(d.compare(0, 2, "5\n"), 0) << d;
        return d.size() >= 2 ? d.substr(2) : d;
    }
    // The text runs with their paragraph style and style flags: "1/21:Title 0/0:B".
    std::string Runs() {
        std::string out;
        const Document* d = Doc();
        // Page order is the chain of next links from element 0, not the array order. A negative
        // link ends the chain, and the bound stops the walk at an index outside the array.
        for (int32_t i = 0; i >= 0 && i < d->element_count; i = d->elements[i].next) {
            const Element& e = d->elements[i];
            if (e.kind != ELE_TEXT) continue;
            char head[32];
            // The style is decimal and the flags are hexadecimal. An H1 run reads 1/21, and with
            // italic inside it 1/23, which is 0x21 with the bit 0x2 added.
            snprintf(head, sizeof head, "%d/%x:", e.style, e.style_flags);
            if (!out.empty()) out += ' ';
            out += head + PoolText(e.text_offset, e.text_length);
        }
        return out;
    }
    // The link target of every element in a link, in chain order.
    std::vector<std::string> Links() {
        std::vector<std::string> out;
        const Document* d = Doc();
        for (int32_t i = 0; i >= 0 && i < d->element_count; i = d->elements[i].next) {
            const Element& e = d->elements[i];
            // An anchor with just a NAME does not set this flag, so its text is left out:
            // EmitAnchorStartsALink makes three anchors and expects two targets.
            if (e.flags & ELF_LINK) out.push_back(PoolText(e.link_offset, e.link_length));
        }
        return out;
    }
    // Copies a run out of the document's text pool through the pool's own copy_run. The length
    // must not be negative, because it becomes the size of the string; zero gives an empty string
    // without touching the pool.
    std::string PoolText(int32_t offset, int32_t length) {
        std::string text((size_t)length, '\0');
        if (length > 0) Doc()->pool.methods->copy_run(&Doc()->pool, &text[0], offset, length);
        // Going through c_str() cuts the result at the first zero byte, so a stored run that
        // includes a terminator still compares equal to a plain literal.
        return text.c_str();
    }
    // The stand-ins' calls, "; " between them.
    static std::string Calls() {
        std::string out;
        for (const std::string& c : fmtdoubles::calls) out += (out.empty() ? "" : "; ") + c;
        return out;
    }

    int32_t live_ = 0;
    WindowContext* w_ = nullptr;
    char url_[2048] = {};
    Destination dest_ = {};
    Request request_ = {};
};

// Drives the HTML object directly through its function table, without a tokenizer, so a test
// decides exactly which starts, ends and characters arrive. The fixture owns o_ until Finish or
// Abort ends it.
class HTMLObjectTest : public PageTest {
  protected:
    void TearDown() override {
        // The object must end before the base class frees the window and counts blocks. Finish and
        // Abort clear o_, so an object they ended is not freed again here.
        if (o_) Obj()->isa->free(Obj());
        o_ = nullptr;
        PageTest::TearDown();
    }
    // A new object; the stand-ins' log starts empty.
    void Make(Stream* downstream = nullptr) {
        // Overwrites o_ without ending an earlier object, so a test that makes several must call
        // Finish or Abort in between. A failed ASSERT here returns from Make but does not stop the
        // calling test.
        o_ = HTML_New(w_, &request_, downstream);
        ASSERT_NE(o_, nullptr);
        fmtdoubles::calls.clear();
    }
    // The cast relies on HTMLObject beginning with the same isa pointer as StructuredStream.
    StructuredStream* Obj() { return reinterpret_cast<StructuredStream*>(o_); }
    void Start(int element, const Attrs& attrs = {}) {
        // Attribute positions index both arrays, so they must lie in 0 to 19. Presence is kept
        // apart from the value: {HTML_IMAGE_ISMAP, nullptr} arrives as present 1 with a null
        // value, an attribute not listed as 0 and null.
        int16_t present[20] = {};
        const char* values[20] = {};
        for (const auto& a : attrs) {
            present[a.first] = 1;
            values[a.first] = a.second;
        }
        Obj()->isa->start_element(Obj(), element, present, values);
    }
    void End(int element) { Obj()->isa->end_element(Obj(), element); }
    void Text(const char* s) { Obj()->isa->put_string(Obj(), s); }
    // Sends the text through put_character one at a time, where Text uses put_string, so the tests
    // can reach both ways in and mix them.
    void Chars(const char* s) {
        for (; *s; ++s) Obj()->isa->put_character(Obj(), *s);
    }
    // Ends the page normally. The object is gone afterwards, but its document stays with the
    // window, so Doc() can still be examined.
    void Finish() {
        Obj()->isa->free(Obj());
        o_ = nullptr;
    }
    void Abort(int16_t reason) {
        Obj()->isa->abort(Obj(), reason);
        o_ = nullptr;
    }

    // What the table and form builders made of a tag: the elements from `from` on (after the break
    // and blank line of an applied style), then the open table's current row and what the form
    // builders have pending.
    std::string Built(int32_t from) {
        Document* d = Doc();
        int32_t i = from;
        // A pending style that the tag applies shows as a break and a blank line. They are stepped
        // over here so that the expected strings hold just the builder's own elements;
        // BuilderActions checks for the pair separately.
        if (i + 1 < d->element_count && d->elements[i].kind == ELE_BREAK &&
            d->elements[i + 1].kind == ELE_VSPACE)
            i += 2;
        std::string out;
        // Goes by array index, unlike Runs and Links, because the caller passes the element count
        // from before the tag and wants what was appended since.
        for (; i < d->element_count; ++i) {
            const Element& e = d->elements[i];
            std::string item = std::to_string(e.kind);
            if (e.kind == ELE_TABLE) {
                item += " border " + std::to_string(e.border) + " style " +
                        std::to_string(d->tables.items[e.t.table.record].border_style);
            } else if (e.kind == ELE_CELL) {
                const ElementCell& c = e.t.cell;
                // The second number of each pair is exclusive: a TD with COLSPAN=2 in the first
                // column and row prints 0-2/0-1, and a TH with ROWSPAN=3 prints 0-1/0-3. A
                // caption's after_col is -1, which prints as "0--1".
                item += " " + std::to_string(c.first_col) + "-" + std::to_string(c.after_col) +
                        "/" + std::to_string(c.first_row) + "-" + std::to_string(c.after_row) +
                        " align " + std::to_string(c.halign);
            } else if (e.kind == ELE_FORM_BEGIN) {
                item += (e.form_method == 2 ? " POST " : " GET ") +
                        PoolText(e.link_offset, e.link_length);
            } else if (e.control) {
                item += " " + PoolText(e.name_offset, e.name_length);
                if (e.image) item += std::string(" ") + e.image->url;
                if (e.control->default_checked) item += " checked";
            }
            out += (out.empty() ? "" : "; ") + item;
        }
        int kind = 0;
        int32_t open = Table_Current(d, &kind);
        // Row data is added when the innermost open item is the table itself. After the start of a
        // TD, TH or CAPTION it is the cell, which is why those cases expect no "| row" part.
        if (kind == ELE_TABLE) {
            const TableRecord& r = d->tables.items[d->elements[open].t.table.record];
            out += " | row " + std::to_string(r.current_row) + " state " +
                   std::to_string(r.row_state) + " valign " + std::to_string(r.row_valign);
        }
        // An open SELECT, OPTION or TEXTAREA keeps its state in the formatter. An OPTION start
        // adds no element at all, so this is the one place where its effect can be seen.
        const FormatterState* f = o_->formatter;
        if (f->in_select) out += " | select";
        if (f->option_capture)
            out += std::string(" | option") + (f->option_selected ? " selected" : "") +
                   (f->option_has_value ? std::string(" ") + f->option_value : "");
        if (f->textarea_capture) out += " | textarea";
        return out;
    }

    HTMLObject* o_ = nullptr;
};

TEST_F(HTMLObjectTest, NewObjectStartsThePage) {
    Make();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_STREQ(Doc()->url, kPageURL);
    EXPECT_EQ(Doc()->source, o_->source);
    EXPECT_EQ(Doc()->style, Style_GetSheet());
    EXPECT_EQ(DumpElements(Doc()), "5\n");  // element 0 is style 0's line break
    EXPECT_STREQ(o_->isa->name, "text/html");
    EXPECT_NE(o_->isa->put_source, nullptr);
    EXPECT_NE(o_->isa->block_done, nullptr);
    // Compares pointers: document_url refers to the caller's string and is no copy, whereas
    // base_url on the next line is compared by content because BASE can change it.
    EXPECT_EQ(o_->document_url, url_);
    EXPECT_STREQ(o_->base_url, kPageURL);
    EXPECT_EQ(o_->dtd, &HTML_Dtd);
    EXPECT_EQ(o_->top, o_->stack);
    // The bottom stack entry holds no element. FullStackKeepsStartsAndEndsMatched relies on it
    // surviving surplus end tags.
    EXPECT_EQ(o_->stack[0].element, -1);
    // The title buffer grows in steps of 128 bytes, the number on which
    // TitleThatCannotGrowLosesItsLastCharacter depends.
    EXPECT_EQ(o_->title.step, 128);
}

TEST_F(HTMLObjectTest, BaseURLIsCutAt1024Characters) {
    std::string long_url = "http://host/" + std::string(1500, 'a');
    strcpy(url_, long_url.c_str());
    Make();
    // The address has 1512 characters, so the cut leaves the 12 of the host part followed by 1012
    // of the 1500 letters.
    EXPECT_EQ(std::string(o_->base_url), long_url.substr(0, 1024));
}

// Fails the first allocation, then the second, and so on, until nth is larger than the number
// HTML_New needs and the object is made. After each failure the live count must be back at its
// start. The object that succeeds is left to TearDown.
TEST_F(HTMLObjectTest, EveryFailedAllocationLeavesNothing) {
    DropDocuments();
    int32_t before = Mem_LiveCount();
    for (uint32_t nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        o_ = HTML_New(w_, &request_, nullptr);
        Mem_FailAfter(0);
        if (o_) break;
        DropDocuments();
        EXPECT_EQ(Mem_LiveCount(), before);
        // Keeps the loop from running on if HTML_New goes on failing for some other reason.
        ASSERT_LT(nth, 100u);
    }
}

// A start tag just records its style. The break (5) and blank line (3) are made when the first
// visible character arrives, here the T, and the blanks and tab before it are dropped.
TEST_F(HTMLObjectTest, HeadingStyleWaitsForItsText) {
    Make();
    Start(HTML_H1);
    Chars("  \r\n");
    Text(" \tTitle");
    End(HTML_H1);
    Text("B");
    // The blanks and line end make nothing; after the heading the outer style is back.
    EXPECT_EQ(Dump(), "5\n3\n1 \"Title\"\n5\n3\n1 \"B\"\n");
    EXPECT_EQ(Runs(), "1/21:Title 0/0:B");
}

// An H7 is opened and closed inside ADDRESS without any text. Its style must leave no trace, so
// "a" still comes out in the address style, 12, and not in a heading or the outer style.
TEST_F(HTMLObjectTest, NestedStylesComeBackInOrder) {
    Make();
    Start(HTML_BLOCKQUOTE);
    Text("q");
    Start(HTML_H2);
    Text("h");
    End(HTML_H2);
    Text("r");
    End(HTML_BLOCKQUOTE);
    Text("s");
    Start(HTML_ADDRESS);
    Start(HTML_H7);
    End(HTML_H7);
    Text("a");
    EXPECT_EQ(Runs(), "13/2:q 2/21:h 13/2:r 0/0:s 12/0:a");
}

// Where char is signed, 0xA0 is -96 and lies below the blank, so a plain comparison would drop it
// as white space. It has to count as text and apply the pending heading style.
TEST_F(HTMLObjectTest, BytesFrom128UpAreNotWhiteSpace) {
    Make();
    Start(HTML_H3);
    Chars("\xA0");
    EXPECT_EQ(Runs(), "3/21:\xA0");
}

TEST_F(HTMLObjectTest, TitleTextGoesOnlyToTheTitle) {
    Make();
    Start(HTML_TITLE);
    Text("My  ");
    Chars("\tPage\r");
    Obj()->isa->put_entity(Obj(), HTML_ENT_amp);
    End(HTML_TITLE);
    // Blanks are not merged in a title, but tabs and line ends turn into blanks: two blanks and
    // the tab give the three after "My", and the CR gives the one before the ampersand.
    EXPECT_STREQ(Doc()->title, "My   Page &");
    // A second title starts empty.
    Start(HTML_TITLE);
    Chars("Two");
    End(HTML_TITLE);
    EXPECT_STREQ(Doc()->title, "Two");
    EXPECT_EQ(Dump(), "");
}

// The 128 letters fill the block, so the terminator would be byte 129. When the block cannot grow,
// the last letter gives way to the terminator and 127 remain.
TEST_F(HTMLObjectTest, TitleThatCannotGrowLosesItsLastCharacter) {
    Make();
    Start(HTML_TITLE);
    std::string full(128, 'a');  // fills the first block exactly
    Text(full.c_str());
    Mem_FailAfter(1);  // the terminator cannot get a bigger block
    End(HTML_TITLE);
    Mem_FailAfter(0);
    EXPECT_EQ(std::string(Doc()->title), full.substr(0, 127));
}

TEST_F(HTMLObjectTest, LiteralElementsPassTextUnchanged) {
    Make();
    Start(HTML_XMP);
    Chars("<B> \r");
    End(HTML_XMP);
    Start(HTML_PRE);
    Text(" x\ty");
    // In a link inside PRE the text is routed as normal text, but a CR stays a line end.
    Start(HTML_A, {{HTML_A_HREF, "l.html"}});
    Chars("a\rb");
    End(HTML_A);
    Chars("\rc");
    // XMP and PRE each begin with a break (5), and the tab in PRE becomes an element of its own
    // (24). The CR inside the link makes a break carrying the link flag, f=0x2; the CR after the
    // link's end makes a plain one.
    EXPECT_EQ(Dump(),
              "5\n1 \"<B> \"\n5\n5\n1 \" x\"\n24\n1 \"y\"\n1 \"a\" f=0x2\n5 f=0x2\n1 \"b\" "
              "f=0x2\n5\n1 \"c\"\n");
    EXPECT_EQ(Runs(), "9/8:<B>  11/8: x 11/8:y 11/8:a 11/8:b 11/8:c");
}

// HTML_ENTITIES and HTML_ELEMENTS are counts, so they are the first numbers past the valid range;
// with the negative ones, both ends are tried. None of them may index a table or move the stack.
TEST_F(HTMLObjectTest, CommentsAndBadNumbersAreDropped) {
    Make();
    Start(HTML_COMMENT);
    Chars("c");
    Text("c");
    End(HTML_COMMENT);
    Obj()->isa->put_entity(Obj(), -1);
    Obj()->isa->put_entity(Obj(), HTML_ENTITIES);
    Start(HTML_ELEMENTS);
    Start(-3);
    End(HTML_ELEMENTS);
    End(-3);
    EXPECT_EQ(o_->top, o_->stack);
    Text("x");
    EXPECT_EQ(Dump(), "1 \"x\"\n");
}

TEST_F(HTMLObjectTest, LinkAndImageTargets) {
    Make();
    Start(HTML_A, {{HTML_A_HREF, "#top"}, {HTML_A_NAME, "n"}});
    Text("t");
    End(HTML_A);
    Start(HTML_A, {{HTML_A_HREF, " x.html\r\n"}});
    Text("u");
    End(HTML_A);
    Start(HTML_BASE, {{HTML_BASE_HREF, "  http://other/base/  "}});
    EXPECT_STREQ(o_->base_url, "http://other/base/");
    Start(HTML_A, {{HTML_A_HREF, "x.html"}});
    Text("v");
    End(HTML_A);
    Start(HTML_IMG, {{HTML_IMG_SRC, "i.gif"}, {HTML_IMG_USEMAP, " #m"}});
    Start(HTML_IMG, {{HTML_IMG_SRC, "i.gif"}, {HTML_IMG_USEMAP, "maps.html#m"}});
    // A target that begins with '#' is kept as written. Others are trimmed and resolved against
    // base_url at the time of the tag, so the same "x.html" lands under /dir/ before BASE and
    // under the other host after it.
    EXPECT_EQ(Links(), (std::vector<std::string>{"#top", "http://host/dir/x.html",
                                                 "http://other/base/x.html"}));
    EXPECT_EQ(Dump(),
              "1 \"t\" f=0x7\n1 \"u\" f=0x2\n1 \"v\" f=0x2\n2 \"(Image)\" f=0x10\n"
              "2 \"(Image)\" f=0x10\n");
    const Element& image = Doc()->elements[Doc()->last_element];
    ASSERT_NE(image.image, nullptr);
    EXPECT_STREQ(image.image->url, "http://other/base/i.gif");
    // A map named by '#' alone stays with this page, whatever BASE says.
    EXPECT_EQ(Calls(),
              "Map_Get http://host/dir/page.html#m; Map_Get http://other/base/maps.html#m");
}

TEST_F(HTMLObjectTest, ImageWithoutSourceDoesNothing) {
    Make();
    Start(HTML_H1);
    Start(HTML_IMG, {{HTML_IMG_ALT, "alt"}});
    Start(HTML_IMAGE, {});
    EXPECT_EQ(Dump(), "");  // not even the pending heading style
    // ALIGN=left and DOCK=top are both given, and the docking is the one that reaches the element.
    // With a SRC present, the tag also applies the H1 style that the two images before it left
    // pending.
    Start(HTML_IMAGE, {{HTML_IMAGE_SRC, "/p.gif"},
                       {HTML_IMAGE_WIDTH, "10"},
                       {HTML_IMAGE_HEIGHT, "20"},
                       {HTML_IMAGE_ALIGN, "left"},
                       {HTML_IMAGE_ISMAP, nullptr},
                       {HTML_IMAGE_ALT, "a"},
                       {HTML_IMAGE_BORDER, "0"},
                       {HTML_IMAGE_HSPACE, "1"},
                       {HTML_IMAGE_VSPACE, "7"},
                       {HTML_IMAGE_DOCK, "top"}});
    EXPECT_EQ(Dump(), "5\n3\n2 \"a\" f=0x8\n");
    const Element& e = Doc()->elements[Doc()->last_element];
    ASSERT_NE(e.image, nullptr);
    EXPECT_STREQ(e.image->url, "http://host/p.gif");
    EXPECT_EQ(e.image->width, 10);
    EXPECT_EQ(e.align, ALIGN_DOCK_TOP);
    EXPECT_EQ(e.border, 0);
    EXPECT_EQ(e.hspace, 1);
    EXPECT_EQ(e.vspace, 7);
}

TEST_F(HTMLObjectTest, CharacterStyles) {
    struct Case {
        int element;
        int flags;
    } cases[] = {
        {HTML_B, SF_BOLD},     {HTML_STRONG, SF_BOLD},         {HTML_CITE, SF_ITALIC},
        {HTML_DFN, SF_ITALIC}, {HTML_EM, SF_ITALIC},           {HTML_I, SF_ITALIC},
        {HTML_CODE, SF_FIXED}, {HTML_SAMP, SF_FIXED},          {HTML_TT, SF_FIXED},
        {HTML_VAR, SF_FIXED},  {HTML_KBD, SF_BOLD | SF_FIXED}, {HTML_U, SF_UNDERLINE},
        {HTML_S, SF_STRIKE},   {HTML_STRIKE, SF_STRIKE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HTML_Dtd.tags[c.element].name);
        Make();
        Start(c.element);
        Text("x");
        End(c.element);
        Text("y");
        char expected[32];
        snprintf(expected, sizeof expected, "0/%x:x 0/0:y", c.flags);
        EXPECT_EQ(Runs(), expected);
        // Ends this object before the next Make replaces o_, and gives the next style an empty
        // page.
        Abort(0);
    }
    // The heading's style is applied before italic goes on, so the two add up.
    Make();
    Start(HTML_H1);
    Start(HTML_I);
    Text("h");
    EXPECT_EQ(Runs(), "1/23:h");
}

// The table and form builders a tag reaches, with its attributes; and whether it applies the
// style still pending from an H1 (which shows as a break and a blank line before it).
TEST_F(HTMLObjectTest, BuilderActions) {
    // start and end are strings in the form Built returns. The part before " | " lists new
    // elements, so a string that begins with " | " means no element was added, just a changed
    // table or form state, and an empty string means nothing happened. For example, TR moves the
    // table from row -1 to row 0, and its end to row 1.
    struct Case {
        int element;
        Attrs attrs;
        std::vector<int> inside;  // started before the heading
        const char* start;
        bool start_applies;
        const char* end;
        bool end_applies;
    } cases[] = {
        {HTML_CAPTION,
         {{HTML_CAPTION_ALIGN, "top"}},
         {HTML_TABLE},
         "36 0--1/0-1 align 11; 29",
         false,
         "30; 37 | row 1 state 1 valign 255",
         true},
        // A table applies the style before it (the H1's space after then precedes the H2's).
        {HTML_TABLE,
         {{HTML_TABLE_BORDER, nullptr}, {HTML_TABLE_WIDTH, "90%"}},
         {},
         "34 border 1 style 0 | row -1 state 0 valign 255",
         true,
         "3; 35",
         true},
        {HTML_TABLE,
         {{HTML_TABLE_BORDER, "0"}, {HTML_TABLE_BORDERSTYLE, "frame"}},
         {},
         "34 border 0 style 3 | row -1 state 0 valign 255",
         true,
         "3; 35",
         true},
        {HTML_TBODY,
         {},
         {HTML_TABLE},
         " | row -1 state 0 valign 255",
         false,
         " | row -1 state 0 valign 255",
         false},
        {HTML_TFOOT, {}, {}, "", false, "", false},
        {HTML_THEAD, {}, {}, "", false, "", false},
        {HTML_TR,
         {{HTML_TR_VALIGN, "top"}},
         {HTML_TABLE},
         " | row 0 state 2 valign 1",
         false,
         " | row 1 state 1 valign 255",
         true},
        {HTML_TD,
         {{HTML_TD_COLSPAN, "2"}, {HTML_TD_ALIGN, "right"}},
         {HTML_TABLE},
         "36 0-2/0-1 align 5; 39",
         false,
         "",
         false},
        {HTML_TH,
         {{HTML_TH_ROWSPAN, "3"}, {HTML_TH_NOWRAP, nullptr}},
         {HTML_TABLE},
         "36 0-1/0-3 align 11; 29",
         false,
         "",
         false},
        {HTML_FORM,
         {{HTML_FORM_METHOD, "post"}},
         {},
         "20 POST http://host/dir/page.html",
         false,
         "21",
         false},
        {HTML_FORM, {{HTML_FORM_ACTION, "/cgi"}}, {}, "20 GET http://host/cgi", false, "21", false},
        {HTML_INPUT,
         {{HTML_INPUT_CHECKED, nullptr},
          {HTML_INPUT_NAME, "n"},
          {HTML_INPUT_TYPE, "checkbox"},
          {HTML_INPUT_MAXLENGTH, "9"}},
         {},
         "11 n checked",
         true,
         "",
         false},
        {HTML_INPUT,
         {{HTML_INPUT_NAME, "n"}, {HTML_INPUT_TYPE, "image"}, {HTML_INPUT_SRC, "b.gif"}},
         {},
         "27 n http://host/dir/b.gif",
         true,
         "",
         false},
        {HTML_OPTION,
         {{HTML_OPTION_SELECTED, nullptr}, {HTML_OPTION_VALUE, "v"}},
         {HTML_SELECT},
         " | select | option selected v",
         false,
         " | select | option selected v",
         false},
        {HTML_SELECT,
         {{HTML_SELECT_NAME, "s"}, {HTML_SELECT_SIZE, "4"}},
         {},
         "16 s | select",
         true,
         "",
         false},
        {HTML_TEXTAREA,
         {{HTML_TEXTAREA_ROWS, "4"}, {HTML_TEXTAREA_NAME, "t"}},
         {},
         "17 t | textarea",
         true,
         "",
         false},
        {HTML_ISINDEX,
         {},
         {},
         "4; 1; 20 GET http://host/dir/page.html; 9 isindex; 21; 4",
         true,
         "",
         false},
        {HTML_ISINDEX,
         {{HTML_ISINDEX_ACTION, "s"}},
         {},
         "4; 1; 20 GET http://host/dir/s; 9 isindex; 21; 4",
         true,
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HTML_Dtd.tags[c.element].name);
        Make();
        for (int element : c.inside) Start(element);
        // The heading gets no text, so its style is still waiting when the tag under test arrives.
        // The count is taken after it, so that what Built reports comes from that tag.
        Start(HTML_H1);
        int32_t count = Doc()->element_count;
        Start(c.element, c.attrs);
        EXPECT_EQ(Built(count), c.start);
        bool applied = count < Doc()->element_count && Doc()->elements[count].kind == ELE_BREAK &&
                       Doc()->elements[count + 1].kind == ELE_VSPACE;
        EXPECT_EQ(applied, c.start_applies);
        // The end, with a heading style pending again.
        Start(HTML_H2);
        count = Doc()->element_count;
        // The end arrives while the H2 inside it is still open, so it also shows whether closing
        // an outer element applies the inner pending style.
        End(c.element);
        EXPECT_EQ(Built(count), c.end);
        applied = count + 1 < Doc()->element_count && Doc()->elements[count].kind == ELE_BREAK &&
                  Doc()->elements[count + 1].kind == ELE_VSPACE;
        EXPECT_EQ(applied, c.end_applies);
        Abort(0);
    }
}

// A caller may pass null for both arrays, so the attributes must not be read without a check. BR,
// HR and P give the first 5, 4 and 3 of the dump; ISINDEX gives a rule, the prompt, a form around
// its field (20, 9, 21) and a closing rule.
TEST_F(HTMLObjectTest, ProgramBuiltPagesMayPassNoAttributeArrays) {
    Make();
    for (int element : {HTML_BR, HTML_HR, HTML_P, HTML_ISINDEX})
        Obj()->isa->start_element(Obj(), element, nullptr, nullptr);
    EXPECT_EQ(Dump(),
              "5\n4\n3\n4\n1 \"This is a searchable index. Enter keyword(s): \"\n20\n9\n21\n4\n");
}

// Name and target may each be null. In the flags, 0x4 goes with a name, 0x2 with a target and 0x1
// with a target in the same page, so "n" with "sub/" gives 0x6 and "#here" alone gives 0x3.
TEST_F(HTMLObjectTest, EmitAnchorStartsALink) {
    Make();
    HTML_EmitAnchor(Obj(), "n", "sub/");
    Text("a");
    End(HTML_A);
    HTML_EmitAnchor(Obj(), nullptr, "#here");
    Text("b");
    End(HTML_A);
    HTML_EmitAnchor(Obj(), "only", nullptr);
    Text("c");
    EXPECT_EQ(Links(), (std::vector<std::string>{"http://host/dir/sub/", "#here"}));
    EXPECT_EQ(Dump(), "1 \"a\" f=0x6\n1 \"b\" f=0x3\n1 \"c\" f=0x4\n");  // '#' is visited
}

TEST_F(HTMLObjectTest, FullStackKeepsStartsAndEndsMatched) {
    Make();
    Start(HTML_H2);
    for (int i = 0; i < 62; ++i) Start(HTML_Q);  // H2 and 62 Qs fill the 63 places
    EXPECT_EQ(o_->top, o_->stack + HTML_STACK_SIZE - 1);
    // These two starts find no place on the stack, yet H3 still sets the style of "x". Their ends
    // have to be matched to them: if they took two recorded Qs instead, the 62 ends below could
    // reach the H2 too early and "z" would lose the heading style.
    Start(HTML_H3);
    Start(HTML_Q);
    EXPECT_EQ(o_->top, o_->stack + HTML_STACK_SIZE - 1);
    Text("x");
    End(HTML_Q);
    End(HTML_H3);
    Text("y");  // back in the heading that encloses the unrecorded H3
    for (int i = 0; i < 62; ++i) End(HTML_Q);
    Text("z");
    End(HTML_H2);
    Text("w");
    // Ends with nothing open never take the bottom entry.
    for (int i = 0; i < 5; ++i) End(HTML_Q);
    EXPECT_EQ(o_->top, o_->stack);
    EXPECT_EQ(o_->stack[0].element, -1);
    // "y" and "z" form one run because closing the Qs changes no style, so nothing divides the
    // text between them.
    EXPECT_EQ(Runs(), "3/21:x 2/21:yz 0/0:w");
}

TEST_F(HTMLObjectTest, MapsAreReadBetweenMapAndItsEnd) {
    Make();
    Start(HTML_AREA, {{HTML_AREA_COORDS, "0,0,1,1"}});  // no map: nothing
    Start(HTML_BASE, {{HTML_BASE_HREF, "http://b/"}});
    Start(HTML_MAP, {{HTML_MAP_NAME, "m"}});
    // The 1 in the logged call is NOHREF. It is given together with HREF here, and both are handed
    // to the map module unchanged.
    Start(HTML_AREA, {{HTML_AREA_COORDS, "1,2,3,4"},
                      {HTML_AREA_HREF, "a.html"},
                      {HTML_AREA_NOHREF, nullptr},
                      {HTML_AREA_SHAPE, "rect"}});
    Start(HTML_MAP, {{HTML_MAP_NAME, "k"}});  // finishes m
    End(HTML_MAP);
    End(HTML_MAP);        // nothing left to finish
    Start(HTML_MAP, {});  // without NAME no map is read
    Start(HTML_AREA, {{HTML_AREA_COORDS, "1,2,3,4"}});
    // Map_BeginMap receives the page's own address as well as the base. The two differ once BASE
    // has been read, so neither can take the place of the other.
    EXPECT_EQ(fmtdoubles::calls, (std::vector<std::string>{
                                     "Map_BeginMap m http://host/dir/page.html http://b/",
                                     "Map_AddArea 1,2,3,4 a.html 1 rect",
                                     "Map_EndParse",
                                     "Map_BeginMap k http://host/dir/page.html http://b/",
                                     "Map_EndParse",
                                 }));
    // A map that cannot be begun leaves nothing to finish.
    fmtdoubles::map_begin_fails = true;
    fmtdoubles::calls.clear();
    Start(HTML_MAP, {{HTML_MAP_NAME, "z"}});
    Start(HTML_AREA, {{HTML_AREA_COORDS, "1,2,3,4"}});
    End(HTML_MAP);
    EXPECT_EQ(Calls(), "Map_BeginMap z http://host/dir/page.html http://b/");
}

// A normal end completes the open map with Map_EndParse, while an abort discards it with Map_Free.
// In both cases the document is still laid out.
TEST_F(HTMLObjectTest, MapStillOpenAtTheEnd) {
    Make();
    Start(HTML_MAP, {{HTML_MAP_NAME, "m"}});
    fmtdoubles::calls.clear();
    Finish();
    EXPECT_EQ(Calls(), "Map_EndParse");
    EXPECT_NE(Doc()->layout, nullptr);  // laid out before the map is finished
    Make();
    Start(HTML_MAP, {{HTML_MAP_NAME, "m"}});
    fmtdoubles::calls.clear();
    Abort(STREAM_USER_STOP);
    EXPECT_EQ(Calls(), "Map_Free");
    EXPECT_NE(Doc()->layout, nullptr);
}

TEST_F(HTMLObjectTest, SourceAndBlocks) {
    Make();
    const char page[] = "<P>a\r\nb";
    const int32_t n = (int32_t)strlen(page);
    EXPECT_EQ(Obj()->isa->put_source(Obj(), page, n), 0);
    EXPECT_EQ(std::string(ByteBuf_Data(Doc()->source), ByteBuf_Length(Doc()->source)), page);
    // Past the first 8 KB block the buffer has to grow.
    std::string big(BYTEBUF_STEP, 'x');
    // The buffer holds the 7 bytes of the first page, so another BYTEBUF_STEP bytes cannot fit
    // without a bigger block, and that request is the one that fails.
    Mem_FailAfter(1, true);
    EXPECT_EQ(Obj()->isa->put_source(Obj(), big.data(), (int32_t)big.size()), -1);
    Mem_FailAfter(0);
    // A failed growth must not count bytes that the buffer has no room for.
    EXPECT_LE(ByteBuf_Length(o_->source), o_->source->capacity);
    // After each block the page is laid out as far as it came.
    Obj()->isa->write(Obj(), "ab\r", 3);
    // Writing text adds elements but does not lay them out; that is left to block_done. The dump
    // below holds just the written text, because put_source stores bytes without formatting them.
    EXPECT_EQ(Doc()->layout, nullptr);
    Obj()->isa->block_done(Obj());
    EXPECT_NE(Doc()->layout, nullptr);
    EXPECT_EQ(Dump(), "1 \"ab \"\n");
}

// The headings get no text, so their style is still pending when the page ends. Both ways of
// ending apply it, as the second break and the blank line, and add the -1 mark; a normal end alone
// sets complete.
TEST_F(HTMLObjectTest, EndsApplyThePendingStyleAndPassOn) {
    Stream down = {&kDownClass};
    Make(&down);
    Start(HTML_H4);
    Document* doc = Doc();
    Finish();
    EXPECT_EQ(DumpElements(doc), "5\n5\n3\n-1\n");
    EXPECT_EQ(doc->complete, 1);
    EXPECT_EQ(g_downstream, std::vector<std::string>{"free"});

    g_downstream.clear();
    Make(&down);
    Start(HTML_H5);
    doc = Doc();
    Abort(STREAM_USER_STOP);
    EXPECT_EQ(DumpElements(doc), "5\n5\n3\n-1\n");
    EXPECT_EQ(doc->complete, 0);
    EXPECT_EQ(g_downstream, std::vector<std::string>{"abort -10000"});
}

TEST_F(PageTest, PresentFeedsATokenizer) {
    int extra = 0;
    Stream sink = {&kDownClass};
    Stream* s =
        HTML_Present(w_, &request_, &extra, Atom_Get("text/html"), Atom_Get("www/present"), &sink);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->isa->name, "SGMLParser");
    // Looks behind the stream interface to check the chain: the returned stream is the tokenizer,
    // its target is the HTML object, and the object's downstream is the caller's sink.
    const SGMLParser* parser = reinterpret_cast<const SGMLParser*>(s);
    EXPECT_EQ(parser->dtd, &HTML_Dtd);
    const HTMLObject* o = reinterpret_cast<const HTMLObject*>(parser->target);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->isa->name, "text/html");
    EXPECT_EQ(o->downstream, &sink);
    EXPECT_TRUE(doubles::errors.empty());

    // The tokenizer's end passes on to the object, and the object's to the sink.
    const char page[] = "<TITLE>T</TITLE>x";
    s->isa->put_block(s, page, (int32_t)strlen(page));
    s->isa->free(s);
    EXPECT_STREQ(Doc()->title, "T");
    // The object also receives the raw bytes, so the stored source has the tags that the formatted
    // text lacks.
    EXPECT_EQ(std::string(ByteBuf_Data(Doc()->source), ByteBuf_Length(Doc()->source)), page);
    EXPECT_EQ(Doc()->complete, 1);
    EXPECT_EQ(g_downstream, std::vector<std::string>{"free"});
}

TEST_F(PageTest, PresentFailures) {
    // Every allocation in turn fails until the page can be made: a failure of the object or
    // its formatter is reported as 20055, one of the tokenizer by the tokenizer itself.
    DropDocuments();
    int32_t before = Mem_LiveCount();
    bool saw_ours = false, saw_tokenizer = false;
    for (uint32_t nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        doubles::errors.clear();
        Mem_FailAfter(nth);
        Stream* s = HTML_Present(w_, &request_, nullptr, 0, 0, nullptr);
        Mem_FailAfter(0);
        if (s) {
            s->isa->abort(s, 0);
            break;
        }
        // One failure must give exactly one report, whichever of the two parts ran out of memory;
        // a second message would show that both had reported it.
        ASSERT_EQ(doubles::errors.size(), 1u);
        EXPECT_EQ(doubles::errors[0].window, w_);
        if (doubles::errors[0].message == 20055) {
            saw_ours = true;
            EXPECT_EQ(doubles::errors[0].text,
                      "Insufficient memory for requested operation.  Close unused applications "
                      "and try again.");
        } else {
            saw_tokenizer = true;
            EXPECT_EQ(doubles::errors[0].message, 20070);
        }
        DropDocuments();
        EXPECT_EQ(Mem_LiveCount(), before);
        ASSERT_LT(nth, 100u);
    }
    // Without these two checks the loop could pass after meeting failures in just one of the
    // parts.
    EXPECT_TRUE(saw_ours);
    EXPECT_TRUE(saw_tokenizer);
}

// Pages through the tokenizer: the elements the formatter makes of them.
TEST_F(PageTest, PagesThroughTheTokenizer) {
    // Each page goes in as one block, and the expected dump shows the pairs that elements open and
    // close: 6 and 7 around a list, 25 and 26 around an item's text, 29 and 30 around aligned
    // text.
    struct Case {
        const char* page;
        const char* dump;  // after the first line break
    } cases[] = {
        {"<H1>  \r\nTitle</H1>B", "5\n3\n1 \"Title\"\n5\n3\n1 \"B\"\n"},
        {"<TITLE>A &amp; B</TITLE>x", "1 \"x\"\n"},
        {"<XMP><B>x</XMP>", "5\n1 \"<B>x\"\n"},
        {"<OL><LI>x<LI>y</OL>",
         "5\n6\n5\n1 \"1\"\n25\n1 \"x\"\n5\n26\n1 \"2\"\n25\n1 \"y\"\n26\n5\n7\n"},
        {"<UL><LI>a</UL>", "5\n6\n5\n1 \"\x95\"\n25\n1 \"a\"\n26\n5\n7\n"},
        {"<DL><DT>t<DD>d</DL>", "5\n6\n5\n1 \"t\"\n5\n18\n1 \"d\"\n19\n5\n7\n"},
        {"a<BR CLEAR=left>b", "1 \"a\"\n5\n31\n1 \"b\"\n"},
        {"<HR SIZE=3 WIDTH=50% NOSHADE>", "4 f=0x500\n"},
        {"<P ALIGN=center>c</P>d", "3\n29\n1 \"c\"\n30\n1 \"d\"\n"},
        {"<CENTER>c</CENTER>", "29\n1 \"c\"\n30\n"},
        {"<HL>h</HL>i", "1 \"h\" f=0x20\n1 \"i\"\n"},
        {"<FONT COLOR=#ff0000>f</FONT>g", "1 \"f\" f=0x40\n1 \"g\"\n"},
        {"<A NAME=n></A>text", "1 \"text\" f=0x4\n"},
        {"<IMG ALT=x>", ""},
        {"<BLOCKQUOTE>q</BLOCKQUOTE>", "5\n18\n1 \"q\"\n"},
        // Inside PRE a line end breaks the line whatever inline element is innermost.
        {"<PRE>a\rb</PRE>", "5\n1 \"a\"\n5\n1 \"b\"\n"},
        {"<PRE><CODE>a\rb</CODE></PRE>", "5\n1 \"a\"\n5\n1 \"b\"\n"},
        {"<PRE><FONT SIZE=2><B>a\rb\r\r</B></FONT>c</PRE>",
         "5\n1 \"a\"\n5\n1 \"b\"\n5\n5\n1 \"c\"\n"},
        {"<XMP>a</XMP><B>a\rb</B>", "5\n1 \"a\"\n5\n1 \"a b\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        HTMLObject* o = HTML_New(w_, &request_, nullptr);
        ASSERT_NE(o, nullptr);
        Stream* parser = SGML_New(w_, &HTML_Dtd, reinterpret_cast<StructuredStream*>(o), nullptr);
        ASSERT_NE(parser, nullptr);
        parser->isa->put_block(parser, c.page, (int32_t)strlen(c.page));
        // The dump is taken before the stream ends, because the end adds the -1 mark and any style
        // still pending.
        EXPECT_EQ(Dump(), c.dump);
        // The tokenizer passes its end on to the object, so o must not be ended separately.
        parser->isa->abort(parser, 0);
    }
}

// Small pages as real pages write them: what the formatter keeps of their text, each text
// run and control between '|', a control as [its element text], a line break as '/'.
TEST_F(PageTest, RealPagesKeepTheirTextAndColours) {
    // In the texts, a character number that fits in a byte is converted, so &#233; becomes 0xE9,
    // while &#268; and &#8212; stay as written. Colours have red in the lowest byte: yellow is
    // 0x00FFFF and navy is 0x800000.
    struct Case {
        const char* page;
        const char* texts;
        uint32_t background, text;  // 0: not given
    } cases[] = {
        {"<BODY BGCOLOR=\"white\" TEXT=\"black\">w", "w", 0xFFFFFF, 0x000000},
        {"<BODY BGCOLOR=\" Navy \" TEXT=Yellow>n", "n", 0x800000, 0x00FFFF},
        // The chosen option's text is stored while the blank after the start tag is open.
        {"Fruit: <SELECT NAME=f>\n<OPTION>Apple\n<OPTION SELECTED>Banana\n</SELECT>after-A "
         "words here.",
         "Fruit: |[Banana]| |after-A words here.", 0, 0},
        {"Rows: <SELECT NAME=f SIZE=3>\r\n<OPTION>A<OPTION SELECTED>B</SELECT>after-B",
         "Rows: |[B]| |after-B", 0, 0},
        {"<PRE>zpipe < foo.txt > foo.txt.z</PRE>", "/|zpipe < foo.txt > foo.txt.z", 0, 0},
        {"1<2 and 3 <= 4, <>", "1<2 and 3 <= 4, <>", 0, 0},
        {"<PRE>a&#268;b&#8212;c\nd</PRE>", "/|a&#268;b&#8212;c|/|d", 0, 0},
        {"x &#1070; y &#233;", "x &#1070; y \xE9", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        HTMLObject* o = HTML_New(w_, &request_, nullptr);
        ASSERT_NE(o, nullptr);
        Stream* parser = SGML_New(w_, &HTML_Dtd, reinterpret_cast<StructuredStream*>(o), nullptr);
        ASSERT_NE(parser, nullptr);
        parser->isa->put_block(parser, c.page, (int32_t)strlen(c.page));
        std::string texts;
        const Document* d = Doc();
        for (int32_t i = 0; i >= 0 && i < d->element_count; i = d->elements[i].next) {
            const Element& e = d->elements[i];
            std::string item;
            if (e.kind == ELE_TEXT)
                item = PoolText(e.text_offset, e.text_length);
            else if (e.kind == ELE_SELECT_DROPDOWN || e.kind == ELE_SELECT_LIST)
                item = "[" + PoolText(e.text_offset, e.text_length) + "]";
            else if (e.kind == ELE_BREAK && i > 0)
                item = "/";
            else
                continue;
            texts += (texts.empty() ? "" : "|") + item;
        }
        EXPECT_EQ(texts, c.texts);
        // Black is 0, the same as "not given", so either colour is enough to start the check: the
        // row with black text is still tested through its white background.
        if (c.background || c.text) {
            EXPECT_EQ(d->flags & (DOCF_BGCOLOR | DOCF_TEXT), DOCF_BGCOLOR | DOCF_TEXT);
            EXPECT_EQ(d->background_color, 0x02000000u | c.background);
            EXPECT_EQ(d->text_color, 0x02000000u | c.text);
        }
        parser->isa->abort(parser, 0);
    }
}

TEST_F(PageTest, BodyColoursAndBackground) {
    HTMLObject* o = HTML_New(w_, &request_, nullptr);
    ASSERT_NE(o, nullptr);
    StructuredStream* s = reinterpret_cast<StructuredStream*>(o);
    // The arrays are indexed by BODY's attribute numbers: 1 is the background image, 2 the
    // background colour and 4 the text colour. No link colour is given, so DOCF_LINK must stay
    // clear.
    int16_t present[6] = {0, 1, 1, 0, 1, 0};
    const char* values[6] = {nullptr, "bg.gif", "#FFFFFF", nullptr, "#000080", nullptr};
    s->isa->start_element(s, HTML_BODY, present, values);
    EXPECT_EQ(Doc()->flags & (DOCF_BGCOLOR | DOCF_TEXT | DOCF_LINK), DOCF_BGCOLOR | DOCF_TEXT);
    EXPECT_EQ(Doc()->background_color & 0xFFFFFF, 0xFFFFFFu);
    ASSERT_NE(Doc()->background, nullptr);
    EXPECT_STREQ(Doc()->background->url, "http://host/dir/bg.gif");
    s->isa->abort(s, 0);
}

// A null or blank address gives the base itself. Here "#frag" is joined to the base, unlike the
// object's own link targets, which keep a leading '#' as written. The result belongs to the
// caller, who releases it with Mem_Free.
TEST(HTMLMakeAbsolute, TrimsAndResolves) {
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {nullptr, "http://h/d/p.html"}, {" \tq.html\r\n", "http://h/d/q.html"},
        {"../up", "http://h/up"},       {"ftp://f/x", "ftp://f/x"},
        {"   ", "http://h/d/p.html"},   {"#frag", "http://h/d/p.html#frag"},
    };
    int32_t live = Mem_LiveCount();
    for (const Case& c : cases) {
        char* r = HTML_MakeAbsolute(c.url, "http://h/d/p.html");
        ASSERT_NE(r, nullptr) << (c.url ? c.url : "(null)");
        EXPECT_STREQ(r, c.expected) << (c.url ? c.url : "(null)");
        Mem_Free(r);
    }
    std::string too_long = "/" + std::string(1100, 'a');
    // An address that is too long gives null, not a shortened address that would name another
    // page, and whatever was allocated on the way is returned.
    EXPECT_EQ(HTML_MakeAbsolute(too_long.c_str(), "http://h/"), nullptr);
    EXPECT_EQ(Mem_LiveCount(), live);
}

class PlainTextTest : public PageTest {
  protected:
    // The progress calls of one kind, as "value" or "divisor@low..high".
    static std::vector<std::string> Progress(const char* op) {
        std::vector<std::string> out;
        for (const ProgressCall& p : doubles::progress)
            if (p.op == op)
                out.push_back(std::to_string(p.level) + (p.text.empty() ? "" : "@" + p.text));
        return out;
    }
};

TEST_F(PlainTextTest, OnePreformattedBlockWithProgress) {
    request_.content_length = 200;
    Stream* s = PlainText_Present(w_, &request_, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->isa->name, "PlainText");
    EXPECT_STREQ(s->isa->status_format, "Receiving text file: %s");
    EXPECT_STREQ(s->isa->status_format_length, "Receiving text file (%s): %s");
    EXPECT_EQ(s->isa->setup, nullptr);
    EXPECT_EQ(Doc()->source, nullptr);
    EXPECT_EQ(s->isa->put_character(s, 'a'), 1);
    EXPECT_EQ(s->isa->put_string(s, " b"), 1);
    // This block brings the total to 8: one byte from put_character, two from put_string and five
    // here. The update calls at the end of the test therefore read 1, 3 and 8, running totals and
    // not the sizes of the pieces.
    EXPECT_EQ(s->isa->put_block(s, "c\td\ne", 5), 1);
    // Tabs are tab elements and line ends line breaks; blanks stay.
    EXPECT_EQ(Dump(), "1 \"a\"\n1 \" bc\"\n24\n1 \"d\"\n5\n1 \"e\"\n");
    EXPECT_EQ(Runs(), "11/8:a 11/8: bc 11/8:d 11/8:e");
    EXPECT_NE(Doc()->layout, nullptr);  // laid out by the step after the block
    Document* doc = Doc();
    s->isa->free(s);
    EXPECT_EQ(doc->complete, 1);
    EXPECT_EQ(Progress("range"), std::vector<std::string>{"200@0..100"});
    EXPECT_EQ(Progress("update"), (std::vector<std::string>{"1", "3", "8"}));
}

TEST_F(PlainTextTest, UnknownLengthAndFailures) {
    // content_length is zero here, so there is no total to measure against and neither a range nor
    // an update may be sent.
    Stream* s = PlainText_Present(w_, &request_, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    s->isa->put_block(s, "x", 1);
    Document* doc = Doc();
    s->isa->abort(s, 0);
    EXPECT_EQ(doc->complete, 0);
    EXPECT_TRUE(Progress("range").empty());
    EXPECT_TRUE(Progress("update").empty());

    DropDocuments();
    int32_t before = Mem_LiveCount();
    // The same scheme as for HTML_New: a later allocation fails each round until the stream can be
    // made, and the live count must return to its start after each failure.
    for (uint32_t nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        s = PlainText_Present(w_, &request_, nullptr, 0, 0, nullptr);
        Mem_FailAfter(0);
        if (s) {
            s->isa->abort(s, 0);
            break;
        }
        DropDocuments();
        EXPECT_EQ(Mem_LiveCount(), before);
        ASSERT_LT(nth, 100u);
    }
}

TEST(DefaultConversions, TwelveInOrderWithTheirQualities) {
    struct Row {
        const char* from;
        const char* to;
        Converter converter;
        float quality;
    };
    const Row rows[] = {
        {"image/gif", "www/inline_image", GIF_NewStream, 1.0f},
        {"image/jpeg", "www/inline_image", JPEG_NewStream, 1.0f},
        {"image/x-xbitmap", "www/inline_image", XBM_NewStream, 0.8f},
        {"text/html", "www/present", FileType_Dispatch, 1.0f},
        {"text/plain", "www/present", FileType_Dispatch, 1.0f},
        {"image/gif", "www/present", FileType_Dispatch, 1.0f},
        {"image/jpeg", "www/present", FileType_Dispatch, 1.0f},
        {"text/html", "www/hotlist", HTMLToHotList_New, 1.0f},
        {"text/html", "www/global_history", HTMLToGlobalHistory_New, 1.0f},
        {"text/html", "www/map", HTMLToMap_New, 1.0f},
        {"*/*", "www/present", FileType_Dispatch, 0.3f},
        {"*/*", "www/unknown", FileWriter_NewAsk, 0.3f},
    };
    // Registration looks these names up as atoms, which stay allocated. Making them first keeps
    // them out of the live count taken below.
    for (const Row& row : rows) {
        Atom_Get(row.from);
        Atom_Get(row.to);
    }
    int32_t live = Mem_LiveCount();
    Request* r = Request_New();
    ASSERT_NE(r, nullptr);
    Conv_RegisterDefaults(r);
    ASSERT_EQ(List_Count(r->conversions), 12);
    // Each went to the head, so the list holds them newest first.
    for (int i = 0; i < 12; ++i) {
        const Row& row = rows[11 - i];
        SCOPED_TRACE(std::string(row.from) + " -> " + row.to);
        const Conversion* c = static_cast<const Conversion*>(List_ObjectAt(r->conversions, i));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->from, Atom_Get(row.from));
        EXPECT_EQ(c->to, Atom_Get(row.to));
        EXPECT_EQ(c->converter, row.converter);
        // Exact comparison of floats works here because the quality is stored, not calculated.
        EXPECT_EQ(c->quality, row.quality);
        EXPECT_EQ(c->extra, nullptr);
    }
    Request_Free(r);
    EXPECT_EQ(Mem_LiveCount(), live);
    // Null must be accepted; the test asks no more than that the call returns.
    Conv_RegisterDefaults(nullptr);
}

// The stream stack picks by these qualities: a GIF for an inline image goes to the GIF stream
// although "*/*" conversions exist, and an HTML page to the file-type dispatcher.
TEST(DefaultConversions, StreamStackChoosesByQuality) {
    presentdoubles::Reset();
    Request* r = Request_NewForFormat(Atom_Get("www/inline_image"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Stream_Stack(nullptr, Atom_Get("image/gif"), r),
              presentdoubles::StreamOf("GIF_NewStream"));
    EXPECT_EQ(Stream_Stack(nullptr, Atom_Get("image/x-xbitmap"), r),
              presentdoubles::StreamOf("XBM_NewStream"));
    // The same request is used again with another output format, so the choice depends on the pair
    // of types and on nothing kept from the earlier calls.
    r->output_format = Atom_Get("www/map");
    EXPECT_EQ(Stream_Stack(nullptr, Atom_Get("text/html"), r),
              presentdoubles::StreamOf("HTMLToMap_New"));
    r->output_format = Atom_Get("www/unknown");
    EXPECT_EQ(Stream_Stack(nullptr, Atom_Get("application/zip"), r),
              presentdoubles::StreamOf("FileWriter_NewAsk"));
    Request_Free(r);
}

}  // namespace

#include <random>

namespace {

// Random bytes and mutated pages through the tokenizer, the HTML object and the formatter: no
// crash, no hang, and every block given back once the documents are dropped.
TEST_F(PageTest, RandomAndMutatedPagesAreSafe) {
    // The three pages divide the ground between them: text, lists and character styles; tables and
    // forms; then maps, comments and the literal elements, with PLAINTEXT last because it takes in
    // the text after it.
    const std::string seeds[] = {
        "<html><head><title>T &amp; t</title><base href=\"http://b/\"></head><body bgcolor=#ff0000 "
        "text=blue link=#00f><h1 align=center>Head</h1><p>Text <b>bold <i>it</i></b> <a "
        "href=\"x.html#f\" name=n>link</a><img src=i.gif width=10 height=20 align=left alt=A>"
        "<ul><li>one<li>two<ol><li>three</ol></ul><dl><dt>t<dd>d</dl><pre>\tpre\r\nformatted</pre>"
        "<hr size=3 width=50% noshade><font size=+2 color=green>f</font><br clear=all>"
        "<isindex "
        "prompt=\"Find\"><blockquote>q</blockquote><xmp><b>x</b></xmp>&#65;&#256;&lt;</body>",
        "<table border=1><caption>c</caption><tr><th colspan=2>h<td rowspan=3>d</table>"
        "<form action=/f method=post><input name=a value=1><select name=s><option selected>o"
        "</select><textarea name=t>text</textarea><input type=image src=b.gif></form>",
        "<map name=m><area shape=rect coords=\"1,2,3,4\" href=a></map><img src=m.gif usemap=#m>"
        "<!-- comment -- > --><!DOCTYPE html><listing>l</listing><plaintext>p <b>",
    };
    // The fixed seed gives the same pages on each run, so a failure can be reached again by its
    // round number.
    std::mt19937 rng(4242);
    Atom html = Atom_Get("text/html"), present = Atom_Get("www/present");
    int formatted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string page;
        if (round % 3 == 0) {
            // A length of 0 is possible, and then the stream is made and ended without receiving a
            // block.
            size_t n = rng() % 1500;
            for (size_t i = 0; i < n; ++i) {
                // Mostly markup characters, so the tokenizer's states are all reached.
                static const char kBias[] = "<>&#;=\"'/! \t\r\nabAB0123";
                page += (rng() % 3) ? kBias[rng() % (sizeof kBias - 1)] : (char)(rng() % 256);
            }
        } else {
            page = seeds[rng() % 3];
            // Makes 0 to 11 changes, so some pages go in as they are. An erase can remove the
            // whole page, and the empty check then stops the loop before rng() % page.size()
            // divides by zero.
            for (int m = (int)(rng() % 12); m > 0 && !page.empty(); --m) {
                size_t at = rng() % page.size();
                switch (rng() % 4) {
                    case 0:
                        page[at] = (char)(rng() % 256);
                        break;
                    case 1:
                        page.erase(at, 1 + rng() % 8);
                        break;
                    case 2:
                        // Copies a piece of the page, up to 40 characters, to another place, which
                        // yields repeated and wrongly nested tags. substr makes its copy before
                        // the insert, so the page can be its own source.
                        page.insert(at, page.substr(rng() % page.size(), 1 + rng() % 40));
                        break;
                    default:
                        page.insert(at, 1, "<>&\"="[rng() % 5]);
                }
            }
        }
        Stream* s = HTML_Present(w_, &request_, nullptr, html, present, nullptr);
        ASSERT_NE(s, nullptr) << round;
        // In blocks of random sizes, as the network delivers them.
        for (size_t at = 0; at < page.size();) {
            // Blocks have 1 to 700 bytes and the last is cut to what remains, so a tag or entity
            // may be split between two calls and the tokenizer has to carry its state across.
            size_t n = 1 + rng() % 700;
            if (n > page.size() - at) n = page.size() - at;
            if (!s->isa->put_block(s, page.data() + at, (int32_t)n)) break;
            at += n;
        }
        // Both ways of ending are used, since an abort leaves the page by another path than a
        // normal end.
        if (round % 7 == 0)
            s->isa->abort(s, STREAM_USER_STOP);
        else
            s->isa->free(s);
        if (Doc() && Doc()->element_count > 3) ++formatted;
        // Takes the document off the window before it is freed. The image cache is emptied after
        // the documents, because their elements refer to its images.
        if (Doc()) Doc_Hide(Doc(), w_);
        DropDocuments();
        Image_CacheFlush();
    }
    // Of the 3000 rounds, 2000 start from a seed page and 1000 are noise. If most pages were
    // dropped early, the test would pass without proving anything about the formatter.
    EXPECT_GT(formatted, 1500);  // the inputs really reached the formatter
}

}  // namespace
// A style left pending by the end of a block before a table is applied before the table, not
// at the first text of its first cell, where it took the header's bold away and put a blank line
// of the old style above the text.
TEST_F(PageTest, PendingStyleBeforeATableStaysOutsideItsCells) {
    // The first page leaves a style pending after PRE, the second after H2. The second also omits
    // the end tags of its cells, so the cell ends have to be supplied.
    const char* pages[] = {
        "<PRE>\nx\n</PRE>\n<TABLE BORDER=1><TR><TH>Head A</TH><TH>Head B</TH></TR></TABLE>",
        "<H2>h</H2><TABLE><TR><TH>Head A<TH>Head B</TABLE>",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        HTMLObject* o = HTML_New(w_, &request_, nullptr);
        ASSERT_NE(o, nullptr);
        Stream* parser = SGML_New(w_, &HTML_Dtd, reinterpret_cast<StructuredStream*>(o), nullptr);
        ASSERT_NE(parser, nullptr);
        parser->isa->put_block(parser, page, (int32_t)strlen(page));
        TestFont font;
        Rect32 area = {0, 0, 400, 1000};
        Layout_FormatRange(Doc(), &area);
        const Document* d = Doc();
        // Pointers into the element array stay valid here because nothing adds elements between
        // this walk and the abort.
        std::vector<const Element*> heads;
        for (int32_t i = 0; i >= 0 && i < d->element_count; i = d->elements[i].next)
            if (d->elements[i].kind == ELE_TEXT &&
                PoolText(d->elements[i].text_offset, 4) == "Head")
                heads.push_back(&d->elements[i]);
        ASSERT_EQ(heads.size(), 2u) << DumpElements(d);
        for (const Element* e : heads) {
            EXPECT_EQ(e->style, STYLE_NORMAL);
            EXPECT_EQ(e->style_flags, SF_BOLD);
        }
        // Equal tops show that no blank line of the old style was put above the text of the first
        // cell, which would have pushed it below the second.
        EXPECT_EQ(heads[0]->top, heads[1]->top) << DumpElements(d, true);
        parser->isa->abort(parser, 0);
        // The font cache is emptied while the TestFont of this round still exists.
        Font_FreeAll();
    }
}

TEST_F(PageTest, APagesOwnMapAnswersForItsImage) {
    // With the real map module: the MAP after the image defines the map the image names.
    Map_Register();
    const char page[] =
        "<IMG SRC=i.gif USEMAP=#nav><MAP NAME=nav>"
        "<AREA SHAPE=circle COORDS='20,20,10' HREF=round.html>"
        "<AREA COORDS='0,0,99,99' NOHREF></MAP>";
    Stream* s = HTML_Present(w_, &request_, nullptr, Atom_Get("text/html"), Atom_Get("www/present"),
                             nullptr);
    ASSERT_NE(s, nullptr);
    s->isa->put_block(s, page, (int32_t)strlen(page));
    s->isa->free(s);
    const Element* image = nullptr;
    for (int32_t i = 0; i >= 0 && i < Doc()->element_count; i = Doc()->elements[i].next)
        if (Doc()->elements[i].kind == ELE_IMAGE) image = &Doc()->elements[i];
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->map, nullptr);
    // The image came first and named a map that did not exist yet; the MAP read later filled in
    // that same record. One image uses it, so the count is 1.
    EXPECT_EQ(image->map->users, 1);
    EXPECT_EQ(image->map->state, MAP_DEFINED);
    // The circle has its centre at 20,20 and radius 10. For 25,25 the squared distance is 25 + 25
    // = 50, below 100, so it hits. 50,50 lies outside the circle but inside the second area, a
    // rectangle by default, whose NOHREF gives null.
    EXPECT_STREQ(Map_HitTest(image->map, 25, 25), "http://host/dir/round.html");
    EXPECT_EQ(Map_HitTest(image->map, 50, 50), nullptr);
    // Saved because the image element goes away with its document. The map itself lasts until
    // Map_FlushCache, so its user count can still be read in between.
    ImageMap* map = image->map;
    DropDocuments();
    EXPECT_EQ(map->users, 0) << "the page let go of it";
    Map_FlushCache();
    tables::Apply();
}
