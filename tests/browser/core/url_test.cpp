// Tests of URL parsing, escaping and simplifying, with random input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/url.h"

namespace {

// A URL_Parse result as a std::string; "<null>" for none.
std::string Parse(const char* url, const char* base, int32_t flags) {
    char* r = URL_Parse(url, base, flags);
    // Keeps a refused or failed parse apart from a successful one whose text is empty, such as the
    // result for flags 0.
    if (!r) return "<null>";
    std::string s = r;
    // The result belongs to the caller, so it is released once its text has been copied.
    Mem_Free(r);
    return s;
}

// One row of the resolve table; url and base may be null, which URL_Parse treats like an empty
// text.
struct ResolveCase {
    const char* url;
    const char* base;
    // A sum of bits: 16 scheme, 8 host, 4 path, 2 fragment and 1 the punctuation around them. 31
    // asks for the whole URL, while 5 gives the path with its leading slash.
    int32_t flags;
    const char* expected;
};

TEST(URLParse, ResolvesAgainstBase) {
    const ResolveCase cases[] = {
        // Relative paths join the base's directory and lose their dot segments.
        {"b.html", "http://h/a/c.html", 31, "http://h/a/b.html"},
        {"b.html", "http://h/a/c.html", 5, "/a/b.html"},
        {"../x", "http://h/a/b/c", 31, "http://h/a/x"},
        {"./", "http://h/a/b", 31, "http://h/a/"},
        {"../../../x", "http://h/a/b", 31, "http://h/../../x"},  // never climbs over the host
        {"g.htm", "file:///c|/dir/f.htm", 31, "file:///c|/dir/g.htm"},
        // A query's slashes are not directories.
        {"x", "http://h/a/b?q=1/2", 31, "http://h/a/x"},
        {"x", "http://h/a/b?q=1/2", 5, "/a/x"},
        // Absolute paths and hosts.
        {"/abs", "http://h/a/b", 31, "http://h/abs"},
        {"//other/x", "http://h/a/b", 31, "http://other/x"},
        {"//other", "http://h/a/b#f", 31, "http://other/"},
        {"//h", "http://h/a/b", 31, "http://h/a/b"},
        {"x", "http://h", 31, "http://h/x"},
        {"x", "http://h", 5, "x"},
        {"http://h", "", 31, "http://h/"},
        // Another scheme takes nothing from the base.
        {"ftp://f/p", "http://h/a/b#frag", 31, "ftp://f/p"},
        {"mailto:x@y", "http://h/a/b", 31, "mailto:x@y"},
        {"news:comp.lang", "http://h/a", 31, "news:comp.lang"},
        {"HTTP://h/x", "http://h/y", 31, "HTTP://h/x"},
        // The same scheme without a host takes the base's host.
        {"http:foo", "http://h/a/b", 31, "http://h/a/foo"},
        // Fragments: the given one, else the base's.
        {"#top", "http://h/a/b.html", 31, "http://h/a/b.html#top"},
        {"", "http://h/a#f", 31, "http://h/a#f"},
        {"b", "http://h/a#f", 31, "http://h/b#f"},
        {"b#g", "http://h/a#f", 31, "http://h/b#g"},
        {"b#g#h", "", 3, "#g"},
        // Default ports go; other ports and other schemes' ports stay.
        {"http://h:80/a", "", 31, "http://h/a"},
        {"gopher://g:70/1x", "", 31, "gopher://g/1x"},
        {"http://h:8080/a", "", 31, "http://h:8080/a"},
        {"ftp://f:21/a", "", 31, "ftp://f:21/a"},
        {"gopher://g:80/", "", 31, "gopher://g:80/"},
        {"http://h:70/", "", 31, "http://h:70/"},
        {"http://h:800/", "", 31, "http://h:800/"},
        {"/x", "http://h:80/a", 31, "http://h/x"},
        {"http://u:pw@h:80/", "", 31, "http://u:pw@h/"},
        // A dot that ends the host name goes before a port; the port itself stays.
        {"http://h.:8080/", "", 31, "http://h:8080/"},
        {"http://h.:80/", "", 31, "http://h./"},
        // Missing texts count as empty.
        {nullptr, "http://h/a", 31, "http://h/a"},
        {"http://h/a", nullptr, 31, "http://h/a"},
        {nullptr, nullptr, 31, "/"},
        {"x", "file:", 16, "file"},
        {"http://x/", "file:", 16, "http"},
    };
    for (const ResolveCase& c : cases)
        EXPECT_EQ(Parse(c.url, c.base, c.flags), c.expected)
            << "url=" << (c.url ? c.url : "<null>") << " base=" << (c.base ? c.base : "<null>")
            << " flags=" << c.flags;
}

TEST(URLParse, EachPartFlag) {
    // Port 81 is not the default of http, so it stays visible in each result that includes the
    // host.
    const char* url = "http://h:81/p/q#f";
    // Punctuation belongs to the part it goes with: 17 gives "http:" without slashes, because "//"
    // comes with the host as in 9. Flag 1 alone therefore writes nothing, and 24 runs scheme and
    // host together as "httph:81".
    const struct {
        int32_t flags;
        const char* expected;
    } cases[] = {
        {16, "http"},
        {17, "http:"},
        {8, "h:81"},
        {9, "//h:81"},
        {4, "p/q"},
        {5, "/p/q"},
        {2, "f"},
        {3, "#f"},
        {0, ""},
        {1, ""},
        {24, "httph:81"},
        {25, "http://h:81"},
        {13, "//h:81/p/q"},
        {31, "http://h:81/p/q#f"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(url, "", c.flags), c.expected) << c.flags;

    // Parts that neither text has write nothing, not even their punctuation.
    EXPECT_EQ(Parse("x", "", 16 | 8 | 2 | 1), "");
    // Without a path anywhere the path is "/".
    EXPECT_EQ(Parse("", "", 4), "/");
    // The path taken from "news:x" is relative, so no slash is put before it even though
    // punctuation is asked for.
    EXPECT_EQ(Parse("news:", "news:x", 5), "x");
}

TEST(URLParse, RefusesResultsLongerThanTheLimit) {
    const std::string head = "http://h/";
    // Pads to exactly URL_MAX_LENGTH characters, terminator not counted; this is the longest
    // result that must still be accepted.
    std::string fits = head + std::string(URL_MAX_LENGTH - head.size(), 'a');
    EXPECT_EQ(Parse(fits.c_str(), "", 31), fits);
    // One character past the limit must give null, not a shortened URL.
    std::string over = fits + "b";
    EXPECT_EQ(Parse(over.c_str(), "", 31), "<null>");
    // A long base and a relative URL whose join goes past the limit.
    EXPECT_EQ(Parse("bb", (fits.substr(0, fits.size() - 1) + "/").c_str(), 31), "<null>");

    // Long inputs are read whole: the parts asked for come from past the 1024th character.
    std::string longBase = "http://h/" + std::string(1100, 'd') + "/f#frag";
    EXPECT_EQ(Parse("x", longBase.c_str(), 8), "h");
    // The '#' of the base is at offset 9 + 1100 + 2 = 1111, so a reader that stopped at 1024 would
    // miss the fragment.
    EXPECT_EQ(Parse("", longBase.c_str(), 3), "#frag");
    std::string longUrl = "gopher://g:70/" + std::string(1500, 'p') + "#end";
    // 25 is scheme, host and punctuation. Port 70 is the gopher default and is dropped even when
    // the path is not asked for.
    EXPECT_EQ(Parse(longUrl.c_str(), "", 25), "gopher://g");
    EXPECT_EQ(Parse(longUrl.c_str(), "", 2), "end");
}

TEST(URLParse, OutOfMemoryGivesNullAndLeaksNothing) {
    // Fails the first and then the second allocation of the same call. In the second round a block
    // may already be held, and the live count shows whether it was given back.
    for (uint32_t nth = 1; nth <= 2; ++nth) {
        int32_t live = Mem_LiveCount();
        Mem_FailAfter(nth);
        EXPECT_EQ(URL_Parse("b", "http://h/a", 31), nullptr) << nth;
        // Switched off at once, so the armed failure can't reach a later allocation.
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live) << nth;
    }
    Mem_FailAfter(1);
    EXPECT_EQ(URL_Escape("a b", 4, 0), nullptr);
    Mem_FailAfter(0);
}

// Split results as text, "-" for a null part.
std::string SplitText(const char* text) {
    // URL_Split takes writable text, so the literal is copied, and the + 1 brings its terminator
    // along.
    std::vector<char> buf(text, text + strlen(text) + 1);
    URLParts p;
    URL_Split(buf.data(), &p);
    // The parts point into buf and must become strings before it goes away. "-" keeps a missing
    // part apart from an empty one: "//h/" has an empty absolute path, "//h" has none.
    auto part = [](const char* s) { return s ? std::string(s) : std::string("-"); };
    return part(p.access) + "|" + part(p.host) + "|" + part(p.absolute) + "|" + part(p.relative) +
           "|" + part(p.fragment);
}

TEST(URLSplit, Parts) {
    // The absolute part is given without its leading slash. A '|' can also belong to the text
    // itself: in "file||c|/x|-|-" the host is empty and the absolute path is "c|/x". In "a:b:c/d"
    // the scheme is cut at the first ':' and the rest starts after the last, so b is in no part.
    const struct {
        const char* text;
        const char* expected;  // access|host|absolute|relative|fragment
    } cases[] = {
        {"http://h:80/a/b#f", "http|h:80|a/b|-|f"},
        {"file:///c|/x", "file||c|/x|-|-"},
        {"//h", "-|h|-|-|-"},
        {"//h/", "-|h||-|-"},
        {"/p", "-|-|p|-|-"},
        {"", "-|-|-|-|-"},
        {"news:a#b", "news|-|-|a|b"},
        {"a:b:c/d", "a|-|-|c/d|-"},  // the scheme ends at the last ':' before '/'
        {"x/y:z", "-|-|-|x/y:z|-"},  // a ':' after a '/' is no scheme's
        {"a#b:c", "-|-|-|a|b:c"},    // nor one after a '#'
        {"#f#g", "-|-|-|-|f"},
        {"http:", "http|-|-|-|-"},
        {":x", "|-|-|x|-"},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitText(c.text), c.expected) << c.text;
    // Left uninitialised on purpose of the check: a null text must still set the fields to null.
    URLParts p;
    URL_Split(nullptr, &p);
    EXPECT_EQ(p.access, nullptr);
    EXPECT_EQ(p.relative, nullptr);
}

TEST(URLSimplify, DotSegments) {
    // "/a/b/c/../../d" first loses "c/..", then "b/..", and ends as "/a/d". Once nothing removable
    // is left before it, a ".." stays, so "/a/../../b" becomes "/../b".
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"/a/./b", "/a/b"},
        {"/a/.", "/a"},
        {"a/b/../c", "a/c"},
        {"/a/b/..", "/a"},
        {"/a/..", "/"},
        {"/a/b/c/../../d", "/a/d"},
        {"/a/.././x", "/x"},
        {"/a/../../b", "/../b"},
        {"/../a/../b", "/../b"},
        {"../a/../b", "../b"},
        {"a/../b", "a/../b"},  // no '/' before the segment
        {"a/../../b", "a/../../b"},
        {"../x", "../x"},  // the leading run stays
        {"./../x", "./../x"},
        {"http://h/../x", "http://h/../x"},  // the host is never removed
        {"http://h/a/../x", "http://h/x"},
        {"http://h/./x", "http://h/x"},
        {"/a/..b/.c/c..", "/a/..b/.c/c.."},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The text is simplified in place, so each case needs its own writable copy.
        std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
        URL_Simplify(buf.data());
        EXPECT_STREQ(buf.data(), c.expected) << c.text;
    }
    URL_Simplify(nullptr);
}

TEST(URLEscape, MasksAndKeptCharacter) {
    // The mask selects which characters may stay unescaped. Mask 1 escapes both '+' and '/', 2
    // keeps '+', and 4 keeps both; with 0 even letters are escaped. The bits combine, and kept
    // exempts one more character, with 0 for none. '%' is escaped under mask 7 too, or the text
    // could not be decoded back.
    const struct {
        const char* text;
        int32_t mask;
        char kept;
        const char* expected;
    } cases[] = {
        {"a b", 4, 0, "a%20b"},
        {"a b", 4, ' ', "a b"},
        {"a+b/c", 1, 0, "a%2Bb%2Fc"},
        {"a+b/c", 2, 0, "a+b%2Fc"},
        {"a+b/c", 4, 0, "a+b/c"},
        {"a+b/c", 3, 0, "a+b%2Fc"},
        {"*-.@_AZaz09", 1, 0, "*-.@_AZaz09"},
        {"c:|x", 4, '|', "c%3A|x"},
        {"100%", 7, 0, "100%25"},
        {"\x01\x1f\x7f\x80\xff", 7, 0, "%01%1F%7F%80%FF"},
        {"\xe9t\xe9", 4, '\xe9', "\xe9t\xe9"},
        {"ab", 0, 0, "%61%62"},
        {"~?&=", 7, '&', "%7E%3F&%3D"},
        {"", 4, 0, ""},
    };
    for (const auto& c : cases) {
        char* r = URL_Escape(c.text, c.mask, c.kept);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r, c.expected) << c.text << " mask " << c.mask;
        // URL_Escape returns a new block for each call, even for an empty text, and the caller
        // frees it.
        Mem_Free(r);
    }
    EXPECT_EQ(URL_Escape(nullptr, 4, 0), nullptr);
}

TEST(URLUnescape, DecodesOnlyWholeEscapes) {
    // In "%2541" the "%25" becomes '%' and reading goes on after it, so "41" stays plain. In
    // "%%41" the first '%' has no two hex digits behind it and is copied alone, which leaves "%41"
    // to be decoded to 'A'.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%41%4a", "AJ"}, {"%41%4A", "AJ"},   {"%20a%2f", " a/"},
        {"%e9", "\xe9"},  {"%2541", "%41"},  // one pass only
        {"%%41", "%A"},   {"100%", "100%"},   {"%A", "%A"},
        {"x%4", "x%4"},   {"%zz", "%zz"},     {"%4g", "%4g"},
        {"%g4", "%g4"},   {"a%00b", "a%00b"},  // a decoded zero would cut the text
        {"", ""},
    };
    for (const auto& c : cases) {
        std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
        // Decoding happens in place and returns the same pointer, so there is no block to free.
        EXPECT_EQ(URL_Unescape(buf.data()), buf.data());
        EXPECT_STREQ(buf.data(), c.expected) << c.text;
    }
    EXPECT_EQ(URL_Unescape(nullptr), nullptr);

    // The rejected characters include the neighbours of the valid ranges: '/' and ':' around the
    // digits, '@' and 'G' around A to F, '`' and 'g' around a to f. The zero matters for a '%'
    // near the end of a text, and 0xff is negative where char is signed.
    const struct {
        char c;
        int32_t value;
    } hex[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15},  {'G', -1},
               {'g', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {'\0', -1}, {'\xff', -1}};
    // Converted to int so that a failure prints a number even for unprintable characters.
    for (const auto& h : hex) EXPECT_EQ(URL_HexValue(h.c), h.value) << int(h.c);
}

TEST(StrTrim, CutsBlanksTabsAndLineEnds) {
    const struct {
        const char* text;
        const char* expected;  // null: no text left
    } cases[] = {
        {" \t a b \r\n", "a b"}, {"x", "x"},
        {"\va\f", "\va\f"},  // only blanks, tabs, CR and LF are trimmed
        {"", nullptr},           {" \t\r\n", nullptr},
    };
    for (const auto& c : cases) {
        std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
        // The result points into buf, past the leading blanks, so it must not be freed and lasts
        // as long as the buffer. Blanks inside the text stay.
        char* r = Str_Trim(buf.data());
        if (!c.expected) {
            EXPECT_EQ(r, nullptr) << '"' << c.text << '"';
        } else {
            ASSERT_NE(r, nullptr) << c.text;
            EXPECT_STREQ(r, c.expected);
            EXPECT_GE(r, buf.data());
        }
    }
    EXPECT_EQ(Str_Trim(nullptr), nullptr);
}

TEST(StrCopyOverlap, BothDirections) {
    char down[] = "xxabcdef";
    // The target lies before the source, so the copy has to run from front to back; the other way
    // would overwrite characters not yet read.
    Str_CopyOverlap(down, down + 2);
    EXPECT_STREQ(down, "abcdef");
    // Room for the shifted text: 2 + 6 characters and the terminator make 9 bytes.
    char up[12] = "abcdef";
    // Here the target lies after the source. Copying from the front would turn the start into
    // "abab" before "cd" was read and would overwrite the terminator too.
    Str_CopyOverlap(up + 2, up);
    EXPECT_STREQ(up, "ababcdef");
    Str_CopyOverlap(nullptr, up);
    Str_CopyOverlap(up, nullptr);
}

// A text in the middle of a buffer with guard bytes on both sides.
class Guarded {
  public:
    // For "ab" size_ is 3 and the buffer 16 + 3 + 16 = 35 bytes: the text begins at 16 and the
    // rear guard fills 19 to 34.
    explicit Guarded(const std::string& text)
        : buf_(kGuard + text.size() + 1 + kGuard, kFill), size_(text.size() + 1) {
        std::copy(text.c_str(), text.c_str() + size_, buf_.begin() + kGuard);
    }
    char* text() { return buf_.data() + kGuard; }
    // The terminator counts as inside, because an empty part may point right at it.
    bool Contains(const char* p) const {
        return p >= buf_.data() + kGuard && p < buf_.data() + kGuard + size_;
    }
    // Detects a write that changes a byte up to kGuard places before the text or after its
    // terminator.
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i)
            if (buf_[i] != kFill || buf_[kGuard + size_ + i] != kFill) return false;
        return true;
    }

  private:
    static constexpr size_t kGuard = 16;
    // Not zero, so a text that lost its terminator runs on into the guard instead of seeming to
    // end there.
    static constexpr char kFill = '\x5A';
    std::vector<char> buf_;
    size_t size_;
};

std::string RandomText(std::mt19937& rng) {
    static const char alphabet[] = "/:#.?%@+*-_ aAzZ09fF\t\r\n|~";
    // About one text in 40 has 900 to 1599 characters, which reaches past 1024; the others have 0
    // to 59.
    size_t length = rng() % 40 == 0 ? 900 + rng() % 700 : rng() % 60;
    std::string s;
    for (size_t i = 0; i < length; ++i) {
        // One character in five is an arbitrary byte from 1 to 255. Zero is left out because it
        // would end the C string early and make its length differ from size().
        if (rng() % 5 == 0)
            s += static_cast<char>(1 + rng() % 255);
        else
            s += alphabet[rng() % (sizeof alphabet - 1)];
    }
    // Some texts start like real URLs so that the host and path paths get exercised.
    static const char* heads[] = {"http://", "gopher://h:70/", "file:///", "//", "/", "../", "#"};
    // The 7 must match the number of heads.
    if (rng() % 2) s = heads[rng() % 7] + s;
    return s;
}

TEST(URLRandomInput, NoCrashesOrOverruns) {
    std::mt19937 rng(20240611u);
    int32_t live = Mem_LiveCount();
    for (int i = 0; i < 4000; ++i) {
        // Two declarators are evaluated in order, so a is drawn before b and the fixed seed gives
        // the same pairs on each run.
        std::string a = RandomText(rng), b = RandomText(rng);
        SCOPED_TRACE(i);

        {
            // The functions under test may write into their text, so each block starts from a
            // fresh guarded copy of a.
            Guarded g(a);
            URLParts p;
            URL_Split(g.text(), &p);
            for (const char* part : {p.access, p.host, p.absolute, p.relative, p.fragment}) {
                if (part) {
                    EXPECT_TRUE(g.Contains(part));
                }
            }
            EXPECT_TRUE(g.GuardsIntact());
        }
        {
            Guarded g(a);
            URL_Simplify(g.text());
            // Simplifying works within the given buffer, so the text may shrink or stay but not
            // grow.
            EXPECT_LE(strlen(g.text()), a.size());
            EXPECT_TRUE(g.GuardsIntact());
        }
        {
            Guarded g(a);
            URL_Unescape(g.text());
            EXPECT_LE(strlen(g.text()), a.size());
            EXPECT_TRUE(g.GuardsIntact());
        }
        {
            Guarded g(a);
            char* t = Str_Trim(g.text());
            if (t) {
                EXPECT_TRUE(g.Contains(t));
            }
            EXPECT_TRUE(g.GuardsIntact());
        }
        {
            Guarded g(a);
            // The shift may equal the length; then just the terminator is copied and the result is
            // empty.
            size_t shift = a.empty() ? 0 : rng() % (a.size() + 1);
            Str_CopyOverlap(g.text(), g.text() + shift);
            EXPECT_EQ(std::string(g.text()), a.substr(shift));
            EXPECT_TRUE(g.GuardsIntact());
        }

        int32_t flags = static_cast<int32_t>(rng() % 32);
        char* r = URL_Parse(a.c_str(), b.c_str(), flags);
        // With 8 characters to spare for what the join may add, the result must fit, so null is an
        // error here. For longer inputs either outcome is accepted.
        if (a.size() + b.size() + 8 <= URL_MAX_LENGTH) {
            EXPECT_NE(r, nullptr);
        }
        if (r) {
            EXPECT_LE(strlen(r), static_cast<size_t>(URL_MAX_LENGTH));
            // Strictly less, since the block must also hold the terminator.
            EXPECT_LT(strlen(r), Mem_Size(r));
            Mem_Free(r);
        }

        int32_t mask = static_cast<int32_t>(rng() % 8);
        char kept = static_cast<char>(rng() % 256);
        char* e = URL_Escape(a.c_str(), mask, kept);
        ASSERT_NE(e, nullptr);
        // A character grows to three at most, '%' and two hex digits.
        EXPECT_LE(strlen(e), a.size() * 3);
        EXPECT_LT(strlen(e), Mem_Size(e));
        // With '%' kept, an input of "%41" would pass through unescaped and then decode to "A", so
        // the round trip can't hold for it.
        if (kept != '%') {
            // Every escape comes back as the character it stood for.
            std::string round = e;
            URL_Unescape(&round[0]);
            // Unescaping shortens the text but not the std::string's own length, so the comparison
            // takes it up to the new terminator.
            EXPECT_EQ(std::string(round.c_str()), a);
        }
        Mem_Free(e);
    }
    // Compared once after 4000 rounds, so a block lost in one of them still shows.
    EXPECT_EQ(Mem_LiveCount(), live);
}

}  // namespace
