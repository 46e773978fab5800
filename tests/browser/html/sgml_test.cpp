// Tests of the SGML tokenizer.
#include "browser/html/sgml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "browser/core/buffer.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/services.h"
#include "support/doubles.h"

namespace {

WindowContext* const W = reinterpret_cast<WindowContext*>(0x5000);

// A structured stream that writes every call into a transcript: text as it comes, start tags
// as "[NAME ATTR=value ATTR]" (present attributes in table order), end tags as "[/NAME]",
// entities as "{name}".
struct Recorder {
    StructuredStream base;
    std::string log;
    std::string source;
    int source_calls = 0;
    int fail_source_at = 0;  // the nth put_source call fails; 0 never
    int blocks = 0;
    int freed = 0, aborted = 0;
    int16_t reason = 0;
    bool bad_call = false;  // a number outside the tables, or a flag that is not 0 or 1
};

Recorder* Rec(StructuredStream* s) { return reinterpret_cast<Recorder*>(s); }

void RecFree(StructuredStream* s) { ++Rec(s)->freed; }
void RecAbort(StructuredStream* s, int16_t reason) {
    ++Rec(s)->aborted;
    Rec(s)->reason = reason;
}
void RecPutCharacter(StructuredStream* s, char c) { Rec(s)->log += c; }
void RecPutString(StructuredStream* s, const char* text) { Rec(s)->log += text; }
void RecWrite(StructuredStream* s, const char* data, int32_t count) {
    Rec(s)->log.append(data, count);
}
void RecStartElement(StructuredStream* s, int element, const int16_t* present,
                     const char* const* values) {
    Recorder* r = Rec(s);
    if (element < 0 || element >= HTML_ELEMENTS) {
        r->bad_call = true;
        return;
    }
    const TagRecord& tag = HTML_Dtd.tags[element];
    r->log += "[";
    r->log += tag.name;
    for (int i = 0; i < tag.attribute_count; ++i) {
        if (present[i] != 0 && present[i] != 1) r->bad_call = true;
        if (!present[i]) continue;
        r->log += " ";
        r->log += tag.attribute_names[i];
        if (values[i]) r->log += std::string("=") + values[i];
    }
    r->log += "]";
}
void RecEndElement(StructuredStream* s, int element) {
    Recorder* r = Rec(s);
    if (element < 0 || element >= HTML_ELEMENTS) {
        r->bad_call = true;
        return;
    }
    r->log += std::string("[/") + HTML_Dtd.tags[element].name + "]";
}
void RecPutEntity(StructuredStream* s, int entity) {
    Recorder* r = Rec(s);
    if (entity < 0 || entity >= HTML_ENTITIES) {
        r->bad_call = true;
        return;
    }
    r->log += std::string("{") + HTML_Dtd.entity_names[entity] + "}";
}
int RecPutSource(StructuredStream* s, const char* data, int32_t count) {
    Recorder* r = Rec(s);
    if (++r->source_calls == r->fail_source_at) return -1;
    r->source.append(data, count);
    return 0;
}
void RecBlockDone(StructuredStream* s) { ++Rec(s)->blocks; }

// Like the HTML object: keeps the source and hears of every block.
const StructuredStreamClass kFullClass = {
    "text/html",     RecFree,       RecAbort,     RecPutCharacter, RecPutString, RecWrite,
    RecStartElement, RecEndElement, RecPutEntity, RecPutSource,    RecBlockDone,
};
// Like the history, hotlist and map readers: the last two slots are null.
const StructuredStreamClass kReaderClass = {
    "HTMLToMap",     RecFree,       RecAbort,     RecPutCharacter, RecPutString, RecWrite,
    RecStartElement, RecEndElement, RecPutEntity, nullptr,         nullptr,
};

class SgmlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        Prefs.strict_html = 0;
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Mem_FailAfter(0);
        Prefs.strict_html = 0;
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }

    Stream* New(Recorder& r, const StructuredStreamClass* cls = &kFullClass,
                Request* request = nullptr) {
        r.base.isa = cls;
        return SGML_New(W, &HTML_Dtd, &r.base, request);
    }

    // The transcript of one text given as one block.
    std::string Parse(const std::string& input, const StructuredStreamClass* cls = &kFullClass) {
        Recorder r;
        Stream* s = New(r, cls);
        EXPECT_NE(s, nullptr);
        if (!s) return "";
        EXPECT_EQ(SGML_Write(s, input.data(), (int32_t)input.size()), 1);
        SGML_Free(s);
        EXPECT_FALSE(r.bad_call) << input;
        return r.log;
    }

    int32_t live_ = 0;
};

struct Case {
    const char* input;
    const char* expected;
    int16_t strict;
};

const Case kCases[] = {
    // A '<' that cannot begin a tag is text; a letter, '/', '!' or '?' begins markup.
    {"a < b > c", "a < b > c", 0},
    {"zpipe < foo.txt > foo.txt.z", "zpipe < foo.txt > foo.txt.z", 0},
    {"x<>y", "x<>y", 0},
    {"1<2 &amp;<3", "1<2 {amp}<3", 0},
    {"<<B>x", "<[B]x", 0},
    {"a<&amp;", "a<{amp}", 0},
    {"a<\xE9b", "a<\xE9b", 0},
    {"x<?xml version=\"1.0\"?>y", "xy", 0},
    {"x<b>y", "x[B]y", 0},
    {"x<UL", "x", 0},  // a text that ends inside a tag loses it
    {"x<A HREF=\"abc", "x", 0},
    // Unknown tags and attributes.
    {"<FOO X=1>text</FOO>", "text", 0},
    {"<A BOGUS=1 HREF=x>", "[A HREF=x]", 0},
    // Tags: case, digits, bytes above 127 ending a name (and being consumed with it).
    {"<ul>x</Ul>", "[UL]x[/UL]", 0},
    {"<H1>t</H1>", "[H1]t[/H1]", 0},
    {"<UL\xE9X>x", "[UL]x", 0},
    // Empty, unnested and tracked elements.
    {"a<br/>b", "ab", 0},
    {"<UL><BR></BR></UL>", "[UL][BR][/UL]", 0},
    {"<B>x</B>", "[B]x[/B]", 0},
    {"</B>", "[/B]", 0},
    {"<UL><B></UL>", "[UL][B][/UL]", 0},
    {"<UL>x</OL>y", "[UL]xy", 0},
    {"<UL><OL><DL>x</UL>", "[UL][OL][DL]x[/DL][/OL][/UL]", 0},
    {"<UL><OL>x</>y</>z</>", "[UL][OL]x[/OL]y[/UL]z", 0},
    // References in text.
    {"&amp;", "{amp}", 0},
    {"&amp x", "{amp}x", 0},
    {"&amp\xE9x", "{amp}x", 0},
    {"AT&T rocks", "AT&T rocks", 0},
    {"&AMP;", "&AMP;", 0},
    {"a&<UL>b", "a&[UL]b", 0},
    {"&lt;&gt", "{lt}", 0},
    {"<PRE>&amp;</PRE>", "[PRE]{amp}[/PRE]", 0},
    {"&#65;", "A", 0},
    {"&#65 B", "AB", 0},
    {"&#x41;", "", 0},
    {"&#0;", "", 0},
    {"&#;x", "x", 0},
    {"&#255;", "\xFF", 0},
    {"&#065;", "A", 0},
    // A code above 255 has no character here: shown as written, with what ended it.
    {"&#256;", "&#256;", 0},
    {"&#8212;x", "&#8212;x", 0},
    {"&#268 <B>", "&#268 [B]", 0},
    {"&#1070<B>", "&#1070[B]", 0},
    {"&#99999999999999999999;", "&#99999999999999999999;", 0},
    {"&#300x;", "&#300x;", 0},
    // Literal elements.
    {"<XMP>&amp;<B>x</B></xmp>y", "[XMP]&amp;<B>x</B>[/XMP]y", 0},
    {"<XMP></XMP ></XMP>", "[XMP]</XMP >[/XMP]", 0},
    {"<XMP></XM>", "[XMP]</XM>", 0},
    {"<XMP></</XMP>", "[XMP]</</XMP>", 0},
    {"<XMP>a</XM", "[XMP]a", 0},
    {"<LISTING><P></LISTING>", "[LISTING]<P>[/LISTING]", 0},
    {"<PLAINTEXT>a</PLAINTEXTX>", "[PLAINTEXT]a</PLAINTEXTX>", 0},
    // A '>' inside quotes ends the tag unless HTML is strict.
    {"<A HREF=\"a>b\">x", "[A HREF=a]b\">x", 0},
    {"<A HREF=\"a>b\">x", "[A HREF=a>b]x", 1},
    {"<A HREF='a\"b'>", "[A HREF=a\"b]", 0},
    // Attribute forms.
    {"<a href = 'x' name>", "[A HREF=x NAME]", 0},
    {"<A HREF=\"x\"TITLE=t>", "[A HREF=x TITLE=t]", 0},
    {"<A HREF=1 HREF=2>", "[A HREF=2]", 0},
    {"<A HREF=1 HREF>", "[A HREF]", 0},
    {"<A HREF=>", "[A HREF]", 0},
    {"<A HREF=x><A NAME=y>", "[A HREF=x][A NAME=y]", 0},
    {"<A HREF=\"a\nb\">", "[A HREF=a\nb]", 0},
    // References in values.
    {"<A HREF=\"x&amp;y\">", "[A HREF=x&y]", 0},
    {"<A HREF=\"x&#38;y\">", "[A HREF=x&y]", 0},
    {"<A HREF=x&amp;y>", "[A HREF=x&y]", 0},
    {"<A HREF='x&lt;y'>", "[A HREF=x<y]", 0},
    {"<A HREF=\"x&foo;y\">", "[A HREF=x&foo;y]", 0},
    {"<A HREF=\"x&AMP;y\">", "[A HREF=x&AMP;y]", 0},
    {"<A HREF=\"x&shy;y\">", "[A HREF=xy]", 0},
    {"<A HREF=&amp;>", "[A HREF=&amp;]", 0},  // a value's first character is never a reference
    {"<A HREF=\"x&amp\" TITLE=\"t\">", "[A HREF=x& TITLE=]", 0},
    {"<A HREF=\"a&#256;b\">", "[A HREF=a&#256;b]", 0},
    {"<A HREF=\"a&#0;b\">", "[A HREF=a&#0;b]", 0},
    {"<A HREF=\"a&#65;b\">", "[A HREF=aAb]", 0},
    {"<A HREF=\"a&#8212;b\">", "[A HREF=a&#8212;b]", 0},
    // Comments and declarations.
    {"x<!-- a -- b -->y", "xy", 0},
    {"<!---->z", "z", 0},
    {"<!-->z", "", 0},
    {"<!-x>z", "z", 0},
    {"<!DOCTYPE HTML>z", "z", 0},
    {"<!>z", "z", 0},
    // Bytes 128 to 255 are text.
    {"caf\xE9 \xFF\x80", "caf\xE9 \xFF\x80", 0},
};

TEST_F(SgmlTest, EdgeCases) {
    for (const Case& c : kCases) {
        Prefs.strict_html = c.strict;
        EXPECT_EQ(Parse(c.input), c.expected) << "input: " << c.input;
        // The readers' classes have no put_source or block_done; the output is the same.
        EXPECT_EQ(Parse(c.input, &kReaderClass), c.expected) << "input: " << c.input;
    }
}

const char kDocument[] =
    "<!DOCTYPE HTML><HTML><HEAD><TITLE>T &amp; t</TITLE></HEAD>\r\n"
    "<BODY BGCOLOR=\"#FFFFFF\" TEXT=black><H1 ID=top>Head&nbsp;line</H1>\r\n"
    "<!-- note -- more -->"
    "<UL><LI>one <A HREF=\"a.htm?x=1&amp;y=2\" NAME='n'>link</A>"
    "<LI>two &lt;3&gt; &#169; &copy AT&T<BR></UL>"
    "<XMP><B>&amp;</B></XMP><P>a < b > c <IMG SRC=x.gif ALT=\"a b\" ISMAP><P>end";

TEST_F(SgmlTest, ByteByByteGivesTheSameCallsAsOneBlock) {
    std::vector<std::string> inputs = {kDocument};
    for (const Case& c : kCases) inputs.push_back(c.input);
    for (const std::string& input : inputs) {
        Recorder whole, bytes, chars;
        Stream* a = New(whole);
        Stream* b = New(bytes);
        Stream* c = New(chars);
        ASSERT_TRUE(a && b && c);
        SGML_Write(a, input.data(), (int32_t)input.size());
        for (char ch : input) SGML_Write(b, &ch, 1);
        for (char ch : input) SGML_PutCharacter(c, ch);
        SGML_Free(a);
        SGML_Free(b);
        SGML_Free(c);
        EXPECT_EQ(bytes.log, whole.log) << input;
        EXPECT_EQ(chars.log, whole.log) << input;
        EXPECT_EQ(whole.blocks, 1);
        EXPECT_EQ(bytes.blocks, (int)input.size());
        EXPECT_EQ(chars.blocks, 0);
    }
}

TEST_F(SgmlTest, ADocument) {
    EXPECT_EQ(Parse(kDocument),
              "[HTML][HEAD][TITLE]T {amp} t[/TITLE][/HEAD]\r\n"
              "[BODY BGCOLOR=#FFFFFF TEXT=black][H1 ID=top]Head{nbsp}line[/H1]\r\n"
              "[UL][LI]one [A HREF=a.htm?x=1&y=2 NAME=n]link[/A]"
              "[LI]two {lt}3{gt} \xA9 {copy}AT&T[BR][/UL]"
              "[XMP]<B>&amp;</B>[/XMP][P]a < b > c [IMG ALT=a b ISMAP SRC=x.gif][P]end");
}

TEST_F(SgmlTest, QuotedValuesStopAt1024CharactersUnquotedOnesDoNot) {
    std::string quoted(2000, 'q'), unquoted(70000, 'u');
    EXPECT_EQ(Parse("<A HREF=\"" + quoted + "\">"), "[A HREF=" + quoted.substr(0, 1024) + "]");
    EXPECT_EQ(Parse("<A HREF='" + quoted + "'>"), "[A HREF=" + quoted.substr(0, 1024) + "]");
    EXPECT_EQ(Parse("<A HREF=" + unquoted + ">"), "[A HREF=" + unquoted + "]");
    // A reference that begins at the limit keeps only its '&'; the rest is dropped.
    std::string at_limit(1023, 'q');
    EXPECT_EQ(Parse("<A HREF=\"" + at_limit + "&amp;x\">"), "[A HREF=" + at_limit + "&]");
    // References longer than 254 characters ('&' included) stay as written.
    EXPECT_EQ(Parse("<A HREF=\"&#" + std::string(251, '0') + "65;\">"),
              "[A HREF=&#" + std::string(251, '0') + "65;]");
    EXPECT_EQ(Parse("<A HREF=\"&#" + std::string(250, '0') + "65;\">"), "[A HREF=A]");
    // Text has no limit: a run longer than 16 bits passes through whole.
    std::string text(70000, 't');
    EXPECT_EQ(Parse(text + "<B>"), text + "[B]");
}

TEST_F(SgmlTest, SourceCopyGetsEveryByteWithCrLfLineEnds) {
    Recorder r;
    Stream* s = New(r);
    ASSERT_NE(s, nullptr);
    const char input[] = "a\r\nb\rc<!-- x -->\n";
    EXPECT_EQ(SGML_PutString(s, input), 1);
    EXPECT_EQ(r.source, "a\r\n\nb\r\nc<!-- x -->\n");
    EXPECT_EQ(r.log, "a\r\nb\rc\n");  // the tokenizer sees the CR alone
    EXPECT_EQ(r.blocks, 0);
    SGML_Free(s);
    EXPECT_EQ(r.freed, 1);
}

TEST_F(SgmlTest, FailedSourceCopyStopsBeforeTheCharacter) {
    struct {
        const char* input;
        int fail_at;
        const char* text;  // what was read before the failure
    } cases[] = {
        {"abcdef", 3, "ab"},
        {"a\rbc", 3, "a"},  // the line feed added after the CR fails: the CR is not read
        {"a\rbc", 2, "a"},
    };
    for (const auto& c : cases) {
        doubles::Reset();
        Recorder r;
        r.fail_source_at = c.fail_at;
        Stream* s = New(r);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SGML_Write(s, c.input, (int32_t)strlen(c.input)), 0);
        EXPECT_EQ(r.log, c.text) << c.input;
        EXPECT_EQ(r.blocks, 0) << "block_done only after a whole block";
        ASSERT_EQ(doubles::errors.size(), 1u);
        EXPECT_EQ(doubles::errors[0].message, 20055);
        EXPECT_EQ(doubles::errors[0].text,
                  "Insufficient memory for requested operation.  Close unused applications and "
                  "try again.");
        // The rest of the data can still come.
        r.fail_source_at = 0;
        EXPECT_EQ(SGML_PutString(s, "z"), 1);
        EXPECT_EQ(r.log, std::string(c.text) + "z");
        SGML_Free(s);
    }
}

TEST_F(SgmlTest, ProgressFollowsTheContentLength) {
    Request request{};
    request.content_length = 4;
    Recorder r;
    Stream* s = New(r, &kFullClass, &request);
    ASSERT_NE(s, nullptr);
    SGML_PutString(s, "ab");
    SGML_Free(s);
    ASSERT_EQ(doubles::progress.size(), 4u);
    EXPECT_EQ(doubles::progress[0].op, "range");
    EXPECT_EQ(doubles::progress[0].window, W);
    EXPECT_EQ(doubles::progress[0].text, "0..100");
    EXPECT_EQ(doubles::progress[0].level, 4);  // the divisor
    for (int i = 1; i < 4; ++i) EXPECT_EQ(doubles::progress[i].op, "update");
    EXPECT_EQ(doubles::progress[1].level, 1);
    EXPECT_EQ(doubles::progress[2].level, 2);
    EXPECT_EQ(doubles::progress[3].level, 4);  // the free moves the gauge to the end

    // Without a length, and on abort, the gauge is left alone.
    doubles::Reset();
    request.content_length = 0;
    Stream* t = New(r, &kFullClass, &request);
    ASSERT_NE(t, nullptr);
    SGML_PutString(t, "ab");
    SGML_Free(t);
    EXPECT_TRUE(doubles::progress.empty());
    request.content_length = 9;
    Stream* u = New(r, &kFullClass, &request);
    ASSERT_NE(u, nullptr);
    doubles::Reset();
    SGML_Abort(u, 0);
    EXPECT_TRUE(doubles::progress.empty());
}

TEST_F(SgmlTest, FreeAndAbortLeaveOpenElementsToTheTarget) {
    Recorder r;
    Stream* s = New(r);
    ASSERT_NE(s, nullptr);
    SGML_PutString(s, "<UL><OL><A HREF=x>t");
    SGML_Free(s);
    EXPECT_EQ(r.log, "[UL][OL][A HREF=x]t");
    EXPECT_EQ(r.freed, 1);
    EXPECT_EQ(r.aborted, 0);

    Recorder q;
    Stream* t = New(q);
    ASSERT_NE(t, nullptr);
    SGML_PutString(t, "<UL><A HREF=\"x");
    SGML_Abort(t, STREAM_USER_STOP);
    EXPECT_EQ(q.log, "[UL]");
    EXPECT_EQ(q.freed, 0);
    EXPECT_EQ(q.aborted, 1);
    EXPECT_EQ(q.reason, STREAM_USER_STOP);
}

TEST_F(SgmlTest, IsAStreamOfClassSGMLParser) {
    Recorder r;
    Stream* s = New(r);
    ASSERT_NE(s, nullptr);
    const StreamClass* cls = s->isa;
    EXPECT_STREQ(cls->name, "SGMLParser");
    EXPECT_STREQ(cls->status_format, "Receiving HTML document: %s");
    EXPECT_STREQ(cls->status_format_length, "Receiving HTML document (%s): %s");
    EXPECT_EQ(cls->setup, nullptr);
    EXPECT_EQ(cls->put_character(s, 'a'), 1);
    EXPECT_EQ(cls->put_string(s, "<B>"), 1);
    EXPECT_EQ(cls->put_block(s, "c", 1), 1);
    EXPECT_EQ(r.log, "a[B]c");
    EXPECT_EQ(r.blocks, 1);
    cls->free(s);
    EXPECT_EQ(r.freed, 1);

    EXPECT_EQ(SGML_FindTag(&HTML_Dtd, "xmp") - HTML_Dtd.tags, HTML_XMP);
    EXPECT_EQ(SGML_FindTag(&HTML_Dtd, "Img") - HTML_Dtd.tags, HTML_IMG);
    EXPECT_EQ(SGML_FindTag(&HTML_Dtd, "FOO"), nullptr);
    EXPECT_EQ(SGML_FindTag(&HTML_Dtd, ""), nullptr);
}

TEST_F(SgmlTest, NoMemoryForTheParser) {
    for (uint32_t nth : {1u, 2u}) {  // the parser, then its name buffer
        doubles::Reset();
        Recorder r;
        r.base.isa = &kFullClass;
        Mem_FailAfter(nth);
        EXPECT_EQ(SGML_New(W, &HTML_Dtd, &r.base, nullptr), nullptr);
        Mem_FailAfter(0);
        ASSERT_EQ(doubles::errors.size(), 1u);
        EXPECT_EQ(doubles::errors[0].window, W);
        EXPECT_EQ(doubles::errors[0].message, 20070);
        EXPECT_EQ(doubles::errors[0].text,
                  "The program was unable to parse the document because of low system memory.");
    }
}

// Feeds `before`, then `after` with the nth allocation from then on failing.
std::string ParseStarved(const std::string& before, const std::string& after, uint32_t nth = 1) {
    Recorder r;
    r.base.isa = &kFullClass;
    Stream* s = SGML_New(W, &HTML_Dtd, &r.base, nullptr);
    if (!s) return "no parser";
    SGML_Write(s, before.data(), (int32_t)before.size());
    Mem_FailAfter(nth);
    SGML_Write(s, after.data(), (int32_t)after.size());
    Mem_FailAfter(0);
    SGML_Free(s);
    return r.log;
}

TEST_F(SgmlTest, FailedGrowthLosesOnlyTheCharacter) {
    // The name buffer grows in steps of 128; 128 characters fill its first block.
    std::string full(128, 'x');
    // The '&' that begins a reference in a value is lost: nothing is replaced where it is not.
    EXPECT_EQ(ParseStarved("<A HREF=\"" + full, "&amp;\">"), "[A HREF=" + full + "amp;]");
    EXPECT_EQ(ParseStarved("<A HREF=" + full, "&#65;>"), "[A HREF=" + full + "#65;]");
    EXPECT_EQ(ParseStarved("<A HREF=\"" + full, "&xlt;\">"), "[A HREF=" + full + "xlt;]");
    // A name that cannot be terminated gives its last letter up to the zero.
    EXPECT_EQ(ParseStarved("&" + std::string(128, 'a'), ";"), "&" + std::string(127, 'a') + ";");
    // A value that cannot be copied leaves the attribute present without a value.
    EXPECT_EQ(ParseStarved("<A HREF=x", " NAME=y>"), "[A HREF NAME=y]");
    // An element without a stack node goes untracked.
    EXPECT_EQ(ParseStarved("<UL>x</UL>", "<UL>x</UL>"), "[UL]x[/UL][UL]x");
}

// Random and mutated inputs: nothing crashes or hangs, every call carries numbers from the
// tables, the name buffer stays within what was received, and every block is given back.
TEST_F(SgmlTest, RandomAndMutatedInputs) {
    std::mt19937 rng(20240601);
    const std::string alphabet = "<<<>>>&&#;;/!!--==\"\"'' \r\n\tAaBbHhIiLlMmPpRrTtXxUu019\xE9\xFF";
    std::vector<std::string> corpus = {kDocument};
    for (const Case& c : kCases) corpus.push_back(c.input);

    auto pick = [&](size_t n) { return (size_t)(rng() % n); };
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        if (round % 2 == 0) {
            size_t length = pick(600);
            for (size_t i = 0; i < length; ++i)
                input += pick(8) ? alphabet[pick(alphabet.size())] : (char)rng();
        } else {
            input = corpus[pick(corpus.size())];
            for (int m = 0, edits = 1 + (int)pick(8); m < edits; ++m) {
                size_t at = input.empty() ? 0 : pick(input.size() + 1);
                switch (pick(4)) {
                    case 0:
                        input.insert(at, 1, alphabet[pick(alphabet.size())]);
                        break;
                    case 1:
                        if (at < input.size()) input.erase(at, 1 + pick(8));
                        break;
                    case 2:
                        if (at < input.size()) input[at] = (char)rng();
                        break;
                    default:
                        input.insert(at, corpus[pick(corpus.size())]);
                        break;
                }
            }
        }
        Prefs.strict_html = (int16_t)(round % 3 == 0);
        bool starve = round % 5 == 0;

        Recorder r;
        r.base.isa = (round & 1) ? &kReaderClass : &kFullClass;
        int32_t before = Mem_LiveCount();
        if (starve) Mem_FailAfter(1 + (uint32_t)pick(40), (round & 2) != 0);
        Stream* s = SGML_New(W, &HTML_Dtd, &r.base, nullptr);
        if (!s) {
            Mem_FailAfter(0);
            ASSERT_TRUE(starve);
            continue;
        }
        SGMLParser* p = reinterpret_cast<SGMLParser*>(s);
        size_t depth_bound = 0;
        for (size_t at = 0; at < input.size();) {
            size_t n = std::min(input.size() - at, 1 + pick(64));
            for (size_t i = at; i < at + n; ++i) depth_bound += input[i] == '<';
            ASSERT_EQ(SGML_Write(s, input.data() + at, (int32_t)n), 1);
            at += n;
            ASSERT_LE(p->name_buffer->allocated, p->consumed + 128) << input;
            size_t depth = 0;
            for (SGMLElementNode* node = p->element_stack; node; node = node->next) ++depth;
            ASSERT_LE(depth, depth_bound);
            ASSERT_LT(p->state, 21);
        }
        if (round % 7 == 0)
            SGML_Abort(s, 0);
        else
            SGML_Free(s);
        Mem_FailAfter(0);
        ASSERT_FALSE(r.bad_call) << input;
        ASSERT_EQ(Mem_LiveCount(), before) << input;
    }
}

}  // namespace
