#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/hotlist.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/html/dtd.h"
#include "browser/html/html.h"
#include "browser/html/map.h"
#include "browser/html/sgml.h"
#include "browser/image/image.h"
#include "browser/net/filewriter.h"
#include "support/call_log.h"
#include "support/doubles.h"
#include "support/format_doubles.h"
#include "support/map_doubles.h"
#include "support/present_doubles.h"

namespace {

// An attribute of a start tag: its position and value; a null value is given without one.
typedef std::vector<std::pair<int, const char*>> Attrs;

WindowContext* const kWindow = reinterpret_cast<WindowContext*>(0x2000);
const char kPageURL[] = "http://host/dir/page.html";

class HTMLObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        calllog::Reset();
        fmtdoubles::Reset();
        mapdoubles::Reset();
        presentdoubles::Reset();
        doubles::Reset();
        Atom_Get("text/html");  // atoms live in their own table
        Atom_Get("www/present");
        live_ = Mem_LiveCount();
        dest_.working_url = url_;
        strcpy(url_, kPageURL);
        request_.dest = &dest_;
    }
    void TearDown() override {
        if (o_) Obj()->isa->free(Obj());
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }

    // A new object; the calls its creation made are cleared from the log.
    void Make(Stream* downstream = nullptr) {
        o_ = HTML_New(kWindow, &request_, downstream);
        ASSERT_NE(o_, nullptr);
        calllog::Reset();
    }
    StructuredStream* Obj() { return reinterpret_cast<StructuredStream*>(o_); }
    void Start(int element, const Attrs& attrs = {}) {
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
    void Chars(const char* s) {
        for (; *s; ++s) Obj()->isa->put_character(Obj(), *s);
    }
    // Ends the object normally; what it called is in the log.
    void Finish() {
        Obj()->isa->free(Obj());
        o_ = nullptr;
    }
    std::string Log() { return calllog::Joined(); }

    int32_t live_ = 0;
    char url_[2048] = {};
    Destination dest_ = {};
    Request request_ = {};
    HTMLObject* o_ = nullptr;
};

TEST_F(HTMLObjectTest, NewObjectStartsThePage) {
    o_ = HTML_New(kWindow, &request_, nullptr);
    ASSERT_NE(o_, nullptr);
    // The formatter gets the source buffer, and the first element is style 0's line break.
    EXPECT_EQ(Log(), "Fmt_Create(source); Fmt_SetStyle(0)");
    EXPECT_EQ(fmtdoubles::source, o_->source);
    EXPECT_STREQ(o_->isa->name, "text/html");
    EXPECT_NE(o_->isa->put_source, nullptr);
    EXPECT_NE(o_->isa->block_done, nullptr);
    EXPECT_EQ(o_->document_url, url_);
    EXPECT_STREQ(o_->base_url, kPageURL);
    EXPECT_EQ(o_->dtd, &HTML_Dtd);
    EXPECT_EQ(o_->top, o_->stack);
    EXPECT_EQ(o_->stack[0].element, -1);
    EXPECT_EQ(o_->title.step, 128);
}

TEST_F(HTMLObjectTest, BaseURLIsCutAt1024Characters) {
    std::string long_url = "http://host/" + std::string(1500, 'a');
    strcpy(url_, long_url.c_str());
    Make();
    EXPECT_EQ(strlen(o_->base_url), 1024u);
    EXPECT_EQ(std::string(o_->base_url), long_url.substr(0, 1024));
}

TEST_F(HTMLObjectTest, NoMemoryLeavesNothing) {
    // The object, then its source buffer's record and block.
    for (uint32_t nth : {1u, 2u, 3u}) {
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        EXPECT_EQ(HTML_New(kWindow, &request_, nullptr), nullptr);
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    fmtdoubles::fail_create = true;
    EXPECT_EQ(HTML_New(kWindow, &request_, nullptr), nullptr);
    EXPECT_EQ(Mem_LiveCount(), live_);
}

TEST_F(HTMLObjectTest, HeadingStyleWaitsForItsText) {
    Make();
    Start(HTML_H1);
    Chars("  \r\n");
    Text(" \tTitle");
    End(HTML_H1);
    Text("B");
    // The blanks and line end produce nothing; after the heading the outer style is back.
    EXPECT_EQ(Log(), "Fmt_SetStyle(1); \"Title\"; Fmt_SetStyle(0); \"B\"");
}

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
    EXPECT_EQ(Log(),
              "Fmt_SetStyle(13); \"q\"; Fmt_SetStyle(2); \"h\"; Fmt_SetStyle(13); \"r\"; "
              "Fmt_SetStyle(0); \"s\"; Fmt_SetStyle(12); \"a\"");
}

TEST_F(HTMLObjectTest, WhiteSpaceOnlyWaitsWhileAStyleIsPending) {
    Make();
    Text(" a\rb ");
    Chars("\r");
    Start(HTML_H3);
    Chars("\xA0");  // bytes from 128 up are never white space
    EXPECT_EQ(Log(), "\" a b  \"; Fmt_SetStyle(3); \"\xA0\"");
}

TEST_F(HTMLObjectTest, TitleTextGoesOnlyToTheTitle) {
    Make();
    Start(HTML_TITLE);
    Text("My  ");
    Chars("\tPage\r");
    Obj()->isa->put_entity(Obj(), HTML_ENT_amp);
    End(HTML_TITLE);
    // A second title starts empty.
    Start(HTML_TITLE);
    Chars("Two");
    End(HTML_TITLE);
    EXPECT_EQ(Log(), "Fmt_SetTitle(My   Page &); Fmt_SetTitle(Two)");
}

TEST_F(HTMLObjectTest, LiteralElementsPassTextUnchanged) {
    Make();
    Start(HTML_XMP);
    Chars("<B> \r");
    End(HTML_XMP);
    Start(HTML_PRE);
    Text(" x\r");
    End(HTML_PRE);
    Start(HTML_TEXTAREA);
    Chars(" t");
    End(HTML_TEXTAREA);
    Text(" n");
    EXPECT_EQ(Log(),
              "Fmt_SetStyle(9); \"<B> \r\"; Fmt_SetStyle(11); Fmt_AddString( x\r); "
              "Fmt_SetStyle(0); Form_BeginTextArea(-,-,-); \" t\"; Form_EndTextArea(); \" n\"");
}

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
    EXPECT_EQ(Log(), "\"x\"");
}

TEST_F(HTMLObjectTest, LinkTargets) {
    Make();
    Start(HTML_A, {{HTML_A_HREF, "#top"}, {HTML_A_NAME, "n"}});
    End(HTML_A);
    Start(HTML_A, {{HTML_A_HREF, " x.html\r\n"}});
    End(HTML_A);
    Start(HTML_BASE, {{HTML_BASE_HREF, "  http://other/base/  "}});
    Start(HTML_A, {{HTML_A_HREF, "x.html"}});
    Start(HTML_IMG, {{HTML_IMG_SRC, "i.gif"}, {HTML_IMG_USEMAP, " #m"}});
    Start(HTML_IMG, {{HTML_IMG_SRC, "i.gif"}, {HTML_IMG_USEMAP, "maps.html#m"}});
    EXPECT_STREQ(o_->base_url, "http://other/base/");
    EXPECT_EQ(calllog::calls, (std::vector<std::string>{
                                  "Fmt_Anchor(#top,n)",
                                  "Fmt_AnchorEnd()",
                                  "Fmt_Anchor(http://host/dir/x.html,-)",
                                  "Fmt_AnchorEnd()",
                                  "Fmt_Anchor(http://other/base/x.html,-)",
                                  "Fmt_AddImage(http://other/base/i.gif,-,-,-,0,"
                                  "http://host/dir/page.html#m,-,-,-,-,-)",
                                  "Fmt_AddImage(http://other/base/i.gif,-,-,-,0,"
                                  "http://other/base/maps.html#m,-,-,-,-,-)",
                              }));
}

TEST_F(HTMLObjectTest, ImageWithoutSourceDoesNothing) {
    Make();
    Start(HTML_H1);
    Start(HTML_IMG, {{HTML_IMG_ALT, "alt"}});
    Start(HTML_IMAGE, {});
    EXPECT_EQ(Log(), "");  // not even the pending heading style
    Start(HTML_IMAGE, {{HTML_IMAGE_SRC, "/p.gif"},
                       {HTML_IMAGE_WIDTH, "10"},
                       {HTML_IMAGE_HEIGHT, "20"},
                       {HTML_IMAGE_ALIGN, "left"},
                       {HTML_IMAGE_ISMAP, nullptr},
                       {HTML_IMAGE_ALT, "a"},
                       {HTML_IMAGE_BORDER, "0"},
                       {HTML_IMAGE_HSPACE, "1"},
                       {HTML_IMAGE_VSPACE, "2"},
                       {HTML_IMAGE_DOCK, "top"}});
    EXPECT_EQ(Log(), "Fmt_SetStyle(1); Fmt_AddImage(http://host/p.gif,10,20,left,1,-,a,0,1,2,top)");
}

// What each start and end tag calls, with the style of an enclosing H1 still pending: the
// operations that begin with "apply" show Fmt_SetStyle(1) first.
TEST_F(HTMLObjectTest, ElementActions) {
    struct Case {
        int element;
        Attrs attrs;
        const char* start;  // the log of the start tag
        const char* end;    // the log of the end tag
    } cases[] = {
        {HTML_B, {}, "Fmt_SetStyle(1); Fmt_StyleOn(1)", "Fmt_StyleOff(1)"},
        {HTML_STRONG, {}, "Fmt_SetStyle(1); Fmt_StyleOn(1)", "Fmt_StyleOff(1)"},
        {HTML_CITE, {}, "Fmt_SetStyle(1); Fmt_StyleOn(2)", "Fmt_StyleOff(2)"},
        {HTML_DFN, {}, "Fmt_SetStyle(1); Fmt_StyleOn(2)", "Fmt_StyleOff(2)"},
        {HTML_EM, {}, "Fmt_SetStyle(1); Fmt_StyleOn(2)", "Fmt_StyleOff(2)"},
        {HTML_I, {}, "Fmt_SetStyle(1); Fmt_StyleOn(2)", "Fmt_StyleOff(2)"},
        {HTML_CODE, {}, "Fmt_SetStyle(1); Fmt_StyleOn(8)", "Fmt_StyleOff(8)"},
        {HTML_SAMP, {}, "Fmt_SetStyle(1); Fmt_StyleOn(8)", "Fmt_StyleOff(8)"},
        {HTML_TT, {}, "Fmt_SetStyle(1); Fmt_StyleOn(8)", "Fmt_StyleOff(8)"},
        {HTML_VAR, {}, "Fmt_SetStyle(1); Fmt_StyleOn(8)", "Fmt_StyleOff(8)"},
        {HTML_KBD, {}, "Fmt_StyleOn(1); Fmt_StyleOn(8)", "Fmt_StyleOff(1); Fmt_StyleOff(8)"},
        {HTML_U, {}, "Fmt_SetStyle(1); Fmt_StyleOn(4)", "Fmt_StyleOff(4)"},
        {HTML_S, {}, "Fmt_SetStyle(1); Fmt_StyleOn(16)", "Fmt_StyleOff(16)"},
        {HTML_STRIKE, {}, "Fmt_SetStyle(1); Fmt_StyleOn(16)", "Fmt_StyleOff(16)"},
        {HTML_A, {}, "Fmt_SetStyle(1); Fmt_Anchor(-,-)", "Fmt_AnchorEnd()"},
        {HTML_BASEFONT, {{HTML_BASEFONT_SIZE, "5"}}, "Fmt_BaseFont(5)", ""},
        {HTML_BODY,
         {{HTML_BODY_ALINK, "a"},
          {HTML_BODY_BACKGROUND, "bg.gif"},
          {HTML_BODY_BGCOLOR, "b"},
          {HTML_BODY_LINK, "l"},
          {HTML_BODY_TEXT, "t"},
          {HTML_BODY_VLINK, "v"}},
         "Fmt_Body(a,http://host/dir/bg.gif,b,l,t,v)", ""},
        {HTML_BR, {{HTML_BR_CLEAR, "all"}}, "Fmt_SetStyle(1); Fmt_Break(all)", ""},
        {HTML_CAPTION, {{HTML_CAPTION_ALIGN, "top"}}, "Table_Caption(top)",
         "Fmt_SetStyle(1); Table_CaptionEnd()"},
        {HTML_CENTER, {}, "Fmt_CenterBegin()", "Fmt_SetStyle(1); Fmt_CenterEnd()"},
        {HTML_DD, {}, "Fmt_DefItem()", ""},
        {HTML_DT, {}, "Fmt_DefTerm()", ""},
        {HTML_DL, {}, "Fmt_DefListBegin()", "Fmt_DefListEnd()"},
        {HTML_DIR, {}, "Fmt_ListBegin(19)", "Fmt_ListEnd()"},
        {HTML_MENU, {}, "Fmt_ListBegin(48)", "Fmt_ListEnd()"},
        {HTML_OL, {}, "Fmt_ListBegin(50)", "Fmt_ListEnd()"},
        {HTML_UL, {}, "Fmt_ListBegin(72)", "Fmt_ListEnd()"},
        {HTML_LI, {}, "Fmt_SetStyle(1); Fmt_ListItem()", ""},
        {HTML_FONT,
         {{HTML_FONT_COLOR, "#f00"}, {HTML_FONT_FACE, "Arial"}, {HTML_FONT_SIZE, "+1"}},
         "Fmt_FontBegin(#f00,Arial,+1)", "Fmt_FontEnd()"},
        {HTML_FORM, {{HTML_FORM_METHOD, "post"}}, "Form_Begin(http://host/dir/page.html,post)",
         "Form_End()"},
        {HTML_FORM, {{HTML_FORM_ACTION, "/cgi"}}, "Form_Begin(http://host/cgi,-)", "Form_End()"},
        {HTML_HEAD, {}, "", ""},
        {HTML_HL, {}, "Fmt_HighlightBegin()", "Fmt_SetStyle(1); Fmt_HighlightEnd()"},
        {HTML_HR,
         {{HTML_HR_SIZE, "3"}, {HTML_HR_ALIGN, "left"}, {HTML_HR_WIDTH, "50%"},
          {HTML_HR_NOSHADE, nullptr}},
         "Fmt_SetStyle(1); Fmt_AddRule(3,left,50%,1)", ""},
        {HTML_INPUT,
         {{HTML_INPUT_CHECKED, nullptr},
          {HTML_INPUT_NAME, "n"},
          {HTML_INPUT_TYPE, "image"},
          {HTML_INPUT_SRC, "b.gif"},
          {HTML_INPUT_MAXLENGTH, "9"}},
         "Fmt_SetStyle(1); Form_AddInput(1,0,-,-,n,-,image,-,9,-,http://host/dir/b.gif)", ""},
        {HTML_ISINDEX, {}, "Fmt_SetStyle(1); Fmt_IsIndex(http://host/dir/page.html,-)", ""},
        {HTML_ISINDEX, {{HTML_ISINDEX_ACTION, "s"}},
         "Fmt_SetStyle(1); Fmt_IsIndex(http://host/dir/s,-)", ""},
        {HTML_OPTION, {{HTML_OPTION_SELECTED, nullptr}, {HTML_OPTION_VALUE, "v"}},
         "Form_BeginOption(1,v)", ""},
        {HTML_P, {{HTML_P_ALIGN, "center"}}, "Fmt_SetStyle(1); Fmt_Paragraph(center)",
         "Fmt_EndParagraphAlign()"},
        {HTML_SELECT, {{HTML_SELECT_NAME, "s"}, {HTML_SELECT_SIZE, "4"}},
         "Fmt_SetStyle(1); Form_BeginSelect(s,0,4)", "Form_EndSelect()"},
        {HTML_TABLE, {{HTML_TABLE_BORDER, nullptr}, {HTML_TABLE_WIDTH, "90%"}},
         "Table_Begin(-,,-,-,-,-,90%)", "Fmt_SetStyle(1); Table_End()"},
        {HTML_TABLE, {{HTML_TABLE_BORDER, "0"}, {HTML_TABLE_BORDERSTYLE, "frame"}},
         "Table_Begin(-,0,frame,-,-,-,-)", "Fmt_SetStyle(1); Table_End()"},
        {HTML_TBODY, {}, "Table_Section()", ""},
        {HTML_TFOOT, {}, "Table_Section()", ""},
        {HTML_THEAD, {}, "Table_Section()", ""},
        {HTML_TR, {{HTML_TR_VALIGN, "top"}}, "Table_Row(-,-,top)",
         "Fmt_SetStyle(1); Table_RowEnd()"},
        {HTML_TD, {{HTML_TD_COLSPAN, "2"}, {HTML_TD_ALIGN, "right"}},
         "Table_DataCell(right,2,-,-,-)", ""},
        {HTML_TH, {{HTML_TH_ROWSPAN, "3"}, {HTML_TH_NOWRAP, nullptr}},
         "Table_HeaderCell(-,-,-,3,-)", ""},
        {HTML_TEXTAREA, {{HTML_TEXTAREA_ROWS, "4"}, {HTML_TEXTAREA_NAME, "t"}},
         "Fmt_SetStyle(1); Form_BeginTextArea(-,t,4)", "Form_EndTextArea()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HTML_Dtd.tags[c.element].name);
        Make();
        Start(HTML_H1);
        calllog::Reset();
        Start(c.element, c.attrs);
        EXPECT_EQ(Log(), c.start);
        // The end with the style still pending, when the start did not apply it.
        Start(HTML_H1);
        calllog::Reset();
        End(c.element);
        EXPECT_EQ(Log(), c.end);
        calllog::Reset();
        Obj()->isa->abort(Obj(), 0);
        o_ = nullptr;
    }
}

TEST_F(HTMLObjectTest, ProgramBuiltPagesMayPassNoAttributeArrays) {
    Make();
    for (int element : {HTML_BR, HTML_HR, HTML_P, HTML_ISINDEX})
        Obj()->isa->start_element(Obj(), element, nullptr, nullptr);
    EXPECT_EQ(Log(),
              "Fmt_Break(-); Fmt_AddRule(-,-,-,0); Fmt_Paragraph(-); "
              "Fmt_IsIndex(http://host/dir/page.html,-)");
}

TEST_F(HTMLObjectTest, EmitAnchorStartsALink) {
    Make();
    HTML_EmitAnchor(Obj(), "n", "sub/");
    End(HTML_A);
    HTML_EmitAnchor(Obj(), nullptr, "#here");
    HTML_EmitAnchor(Obj(), "only", nullptr);
    EXPECT_EQ(Log(),
              "Fmt_Anchor(http://host/dir/sub/,n); Fmt_AnchorEnd(); Fmt_Anchor(#here,-); "
              "Fmt_Anchor(-,only)");
}

TEST_F(HTMLObjectTest, FullStackKeepsStartsAndEndsMatched) {
    Make();
    Start(HTML_H2);
    for (int i = 0; i < 62; ++i) Start(HTML_Q);  // H2 and 62 Qs fill the 63 places
    EXPECT_EQ(o_->top, o_->stack + HTML_STACK_SIZE - 1);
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
    EXPECT_EQ(Log(),
              "Fmt_SetStyle(3); \"x\"; Fmt_SetStyle(2); \"yz\"; Fmt_SetStyle(0); \"w\"");
}

TEST_F(HTMLObjectTest, MapsAreReadBetweenMapAndItsEnd) {
    Make();
    Start(HTML_AREA, {{HTML_AREA_COORDS, "0,0,1,1"}});  // no map: nothing
    Start(HTML_BASE, {{HTML_BASE_HREF, "http://b/"}});
    Start(HTML_MAP, {{HTML_MAP_NAME, "m"}});
    Start(HTML_AREA, {{HTML_AREA_COORDS, "1,2,3,4"},
                      {HTML_AREA_HREF, "a.html"},
                      {HTML_AREA_NOHREF, nullptr},
                      {HTML_AREA_SHAPE, "rect"}});
    Start(HTML_MAP, {{HTML_MAP_NAME, "k"}});  // finishes m
    End(HTML_MAP);
    End(HTML_MAP);  // nothing left to finish
    Start(HTML_MAP, {});  // without NAME no map is read
    Start(HTML_AREA, {{HTML_AREA_COORDS, "1,2,3,4"}});
    EXPECT_EQ(calllog::calls, (std::vector<std::string>{
                                  "Map_BeginMap(m,http://host/dir/page.html,http://b/)",
                                  "Map_AddArea(1,2,3,4,a.html,1,rect)",
                                  "Map_EndParse()",
                                  "Map_BeginMap(k,http://host/dir/page.html,http://b/)",
                                  "Map_EndParse()",
                              }));
}

TEST_F(HTMLObjectTest, MapStillOpenAtTheEnd) {
    Make();
    Start(HTML_MAP, {{HTML_MAP_NAME, "m"}});
    Finish();
    EXPECT_EQ(Log(), "Map_BeginMap(m,http://host/dir/page.html,http://host/dir/page.html); "
                     "Fmt_EndDocument(); Map_EndParse()");
    calllog::Reset();
    Make();
    Start(HTML_MAP, {{HTML_MAP_NAME, "m"}});
    calllog::Reset();
    Obj()->isa->abort(Obj(), STREAM_USER_STOP);
    o_ = nullptr;
    EXPECT_EQ(Log(), "Fmt_Free(); Map_Free()");
}

TEST_F(HTMLObjectTest, SourceAndBlocks) {
    Make();
    const char page[] = "<P>a\r\nb";
    const int32_t n = (int32_t)strlen(page);
    EXPECT_EQ(Obj()->isa->put_source(Obj(), page, n), 0);
    EXPECT_EQ(ByteBuf_Length(o_->source), n);
    EXPECT_EQ(std::string(ByteBuf_Data(o_->source), n), page);
    // Past the first 8 KB block the buffer has to grow.
    std::string big(BYTEBUF_STEP, 'x');
    Mem_FailAfter(1, true);
    EXPECT_EQ(Obj()->isa->put_source(Obj(), big.data(), (int32_t)big.size()), -1);
    Mem_FailAfter(0);
    EXPECT_LE(ByteBuf_Length(o_->source), o_->source->capacity);
    Obj()->isa->block_done(Obj());
    Obj()->isa->write(Obj(), "ab\r", 3);
    EXPECT_EQ(Log(), "Fmt_ScrollToFragment(); \"ab \"");
}

// A downstream stream that records what reaches it.
std::vector<std::string> g_downstream;
void DownFree(Stream*) { g_downstream.push_back("free"); }
void DownAbort(Stream*, int16_t reason) { g_downstream.push_back("abort " + std::to_string(reason)); }
const StreamClass kDownClass = {"Down", "", "", nullptr, DownFree, DownAbort,
                                nullptr, nullptr, nullptr};

TEST_F(HTMLObjectTest, EndsApplyThePendingStyleAndPassOn) {
    Stream down = {&kDownClass};
    g_downstream.clear();
    Make(&down);
    Start(HTML_H4);
    Finish();
    EXPECT_EQ(Log(), "Fmt_SetStyle(4); Fmt_EndDocument()");
    EXPECT_EQ(g_downstream, std::vector<std::string>{"free"});

    g_downstream.clear();
    Make(&down);
    Start(HTML_H5);
    Obj()->isa->abort(Obj(), STREAM_USER_STOP);
    o_ = nullptr;
    EXPECT_EQ(Log(), "Fmt_SetStyle(5); Fmt_Free()");
    EXPECT_EQ(g_downstream, std::vector<std::string>{"abort -10000"});
}

TEST_F(HTMLObjectTest, PresentFeedsATokenizer) {
    int extra = 0;
    Stream sink = {&kDownClass};
    g_downstream.clear();
    Stream* s = HTML_Present(kWindow, &request_, &extra, Atom_Get("text/html"),
                             Atom_Get("www/present"), &sink);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->isa->name, "SGMLParser");
    const SGMLParser* parser = reinterpret_cast<const SGMLParser*>(s);
    EXPECT_EQ(parser->dtd, &HTML_Dtd);
    const HTMLObject* o = reinterpret_cast<const HTMLObject*>(parser->target);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->isa->name, "text/html");
    EXPECT_EQ(o->downstream, &sink);
    EXPECT_TRUE(doubles::errors.empty());
    calllog::Reset();

    // The tokenizer's end passes on to the object, and the object's to the sink.
    s->isa->free(s);
    EXPECT_EQ(Log(), "Fmt_EndDocument()");
    EXPECT_EQ(g_downstream, std::vector<std::string>{"free"});
}

TEST_F(HTMLObjectTest, PresentFailures) {
    fmtdoubles::fail_create = true;
    EXPECT_EQ(HTML_Present(kWindow, &request_, nullptr, 0, 0, nullptr), nullptr);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].window, kWindow);
    EXPECT_EQ(doubles::errors[0].message, 20055);
    EXPECT_EQ(doubles::errors[0].text,
              "Insufficient memory for requested operation.  Close unused applications and try "
              "again.");
    // Without a tokenizer (which reports for itself) the object goes with its formatter: the
    // object, the source record and block and the formatter state come before the parser.
    fmtdoubles::fail_create = false;
    doubles::errors.clear();
    calllog::Reset();
    Mem_FailAfter(5);
    EXPECT_EQ(HTML_Present(kWindow, &request_, nullptr, 0, 0, nullptr), nullptr);
    Mem_FailAfter(0);
    EXPECT_EQ(Log(), "Fmt_Create(source); Fmt_SetStyle(0); Fmt_Free()");
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20070);
}

// Pages through the tokenizer: the calls the formatter gets.
TEST_F(HTMLObjectTest, PagesThroughTheTokenizer) {
    struct Case {
        const char* page;
        const char* calls;
    } cases[] = {
        {"<H1>  \r\nTitle</H1>B", "Fmt_SetStyle(1); \"Title\"; Fmt_SetStyle(0); \"B\""},
        {"<TITLE>A &amp; B</TITLE>x", "Fmt_SetTitle(A & B); \"x\""},
        {"<XMP><B>x</XMP>", "Fmt_SetStyle(9); \"<B>x\""},
        {"<BASE HREF=\"http://b/d/\"><A HREF=x.html NAME=n>l</A><A HREF=#top>t</A>"
         "<IMG SRC=i.gif USEMAP=#m>",
         "Fmt_Anchor(http://b/d/x.html,n); \"l\"; Fmt_AnchorEnd(); Fmt_Anchor(#top,-); \"t\"; "
         "Fmt_AnchorEnd(); Fmt_AddImage(http://b/d/i.gif,-,-,-,0,http://host/dir/page.html#m,"
         "-,-,-,-,-)"},
        {"<UL><LI>a<LI>b</UL>",
         "Fmt_ListBegin(72); Fmt_ListItem(); \"a\"; Fmt_ListItem(); \"b\"; Fmt_ListEnd()"},
        {"<IMG ALT=x>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Make();
        Stream* parser = SGML_New(kWindow, &HTML_Dtd, Obj(), nullptr);
        ASSERT_NE(parser, nullptr);
        o_ = nullptr;  // the parser owns it now
        parser->isa->put_block(parser, c.page, (int32_t)strlen(c.page));
        // Every block ends with the progressive step.
        std::string expected = c.calls;
        expected += expected.empty() ? "Fmt_ScrollToFragment()" : "; Fmt_ScrollToFragment()";
        EXPECT_EQ(Log(), expected);
        parser->isa->free(parser);
    }
}

TEST(HTMLMakeAbsolute, TrimsAndResolves) {
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {nullptr, "http://h/d/p.html"},
        {" \tq.html\r\n", "http://h/d/q.html"},
        {"../up", "http://h/up"},
        {"ftp://f/x", "ftp://f/x"},
        {"   ", "http://h/d/p.html"},
        {"#frag", "http://h/d/p.html#frag"},
    };
    int32_t live = Mem_LiveCount();
    for (const Case& c : cases) {
        char* r = HTML_MakeAbsolute(c.url, "http://h/d/p.html");
        ASSERT_NE(r, nullptr) << (c.url ? c.url : "(null)");
        EXPECT_STREQ(r, c.expected) << (c.url ? c.url : "(null)");
        Mem_Free(r);
    }
    std::string too_long = "/" + std::string(1100, 'a');
    EXPECT_EQ(HTML_MakeAbsolute(too_long.c_str(), "http://h/"), nullptr);
    EXPECT_EQ(Mem_LiveCount(), live);
}

class PlainTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        calllog::Reset();
        fmtdoubles::Reset();
        doubles::Reset();
        live_ = Mem_LiveCount();
    }
    void TearDown() override { EXPECT_EQ(Mem_LiveCount(), live_); }
    int32_t live_ = 0;
};

TEST_F(PlainTextTest, OnePreformattedBlockWithProgress) {
    Request request = {};
    request.content_length = 200;
    Stream* s = PlainText_Present(kWindow, &request, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->isa->name, "PlainText");
    EXPECT_STREQ(s->isa->status_format, "Receiving text file: %s");
    EXPECT_STREQ(s->isa->status_format_length, "Receiving text file (%s): %s");
    EXPECT_EQ(s->isa->setup, nullptr);
    EXPECT_EQ(s->isa->put_character(s, 'a'), 1);
    EXPECT_EQ(s->isa->put_string(s, "bc"), 1);
    EXPECT_EQ(s->isa->put_block(s, "d\te", 3), 1);
    s->isa->free(s);
    EXPECT_EQ(calllog::Joined(),
              "Fmt_Create(-); Fmt_SetStyle(11); \"a\"; Fmt_AddString(bc); \"d\te\"; "
              "Fmt_ScrollToFragment(); Fmt_EndDocument()");
    ASSERT_EQ(doubles::progress.size(), 4u);
    EXPECT_EQ(doubles::progress[0].op, "range");
    EXPECT_EQ(doubles::progress[0].level, 200);
    EXPECT_EQ(doubles::progress[0].text, "0..100");
    const int consumed[] = {1, 3, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doubles::progress[i + 1].op, "update");
        EXPECT_EQ(doubles::progress[i + 1].level, consumed[i]);
        EXPECT_EQ(doubles::progress[i + 1].window, kWindow);
    }
}

TEST_F(PlainTextTest, UnknownLengthAndFailures) {
    Request request = {};
    Stream* s = PlainText_Present(kWindow, &request, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    s->isa->put_block(s, "x", 1);
    s->isa->abort(s, 0);
    EXPECT_TRUE(doubles::progress.empty());
    EXPECT_EQ(calllog::Joined(), "Fmt_Create(-); Fmt_SetStyle(11); \"x\"; Fmt_ScrollToFragment(); Fmt_Free()");

    fmtdoubles::fail_create = true;
    EXPECT_EQ(PlainText_Present(kWindow, &request, nullptr, 0, 0, nullptr), nullptr);
    Mem_FailAfter(1);
    EXPECT_EQ(PlainText_Present(kWindow, &request, nullptr, 0, 0, nullptr), nullptr);
    Mem_FailAfter(0);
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
        EXPECT_EQ(c->quality, row.quality);
        EXPECT_EQ(c->extra, nullptr);
    }
    Request_Free(r);
    EXPECT_EQ(Mem_LiveCount(), live);
    Conv_RegisterDefaults(nullptr);
}

}  // namespace
