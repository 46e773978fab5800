// Tests of the string utilities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/document.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/services.h"

namespace {

// A byte string with its non-printable bytes as \xNN, for failure messages; null shows too.
std::string Shown(const char* s) {
    if (!s) return "<null>";
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if (*p >= 0x20 && *p < 0x7f) {
            out += static_cast<char>(*p);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", *p);
            out += hex;
        }
    }
    return out;
}

TEST(Str, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        int n;
        int casecmp, casecmpn, compare, comparen;
    } cases[] = {
        {"Content-Type", "content-type", 99, 0, 0, 0, 0},
        {"abc", "abcd", 99, -1, -1, -1, -'d'},
        {"abcd", "abc", 99, 1, 1, 1, 'd'},
        {"abcX", "abcY", 3, -1, 0, 'x' - 'y', 0},
        {"b", "a", 0, 1, 0, 1, 0},
        {"b", "a", -5, 1, 0, 1, 0},
        // Bytes from 0x80 up are not folded and sort before ASCII (signed comparison).
        {"\xc4", "a", 9, -1, -1, (signed char)0xc4 - 'a', (signed char)0xc4 - 'a'},
        {"\xc4", "\xe4", 9, -1, -1, (signed char)0xc4 - (signed char)0xe4,
         (signed char)0xc4 - (signed char)0xe4},
        {"[", "a", 9, -1, -1, '[' - 'a', '[' - 'a'},  // only A-Z fold: '[' stays below 'a'
        {"[", "A", 1, -1, -1, '[' - 'a', '[' - 'a'},  // 'A' folds before it meets '['
        {"ABC", "abd", 3, -1, -1, -1, -1},
        {"Z", "\x80", 9, 1, 1, 'z' + 128, 'z' + 128},
        // Where a string ends within n, the bounded difference takes the bytes as they stand:
        // 'C' unfolded, and 0 - (-23) for 0xE9.
        {"ab", "abC", 9, -1, -1, -1, -'C'},
        {"a", "a\xe9", 9, -1, -1, -1, 23},
        {"", "", 9, 0, 0, 0, 0},
        {"", "x", 9, -1, -1, -1, -'x'},
        // A null string compares as the empty one.
        {nullptr, "", 9, 0, 0, 0, 0},
        {nullptr, "a", 9, -1, -1, -1, -'a'},
        {"a", nullptr, 9, 1, 1, 1, 'a'},
        {nullptr, nullptr, 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.a) + " / " + Shown(c.b) + " n " + std::to_string(c.n));
        EXPECT_EQ(Str_CaseCmp(c.a, c.b), c.casecmp);
        EXPECT_EQ(Str_CaseCmpN(c.a, c.b, c.n), c.casecmpn);
        EXPECT_EQ(Str_CompareNoCase(c.a, c.b), c.compare);
        EXPECT_EQ(Str_CompareNoCaseN(c.a, c.b, c.n), c.comparen);
    }
    EXPECT_EQ(Str_CompareNoCaseN("abc", "xyz", 0), 0);
}

TEST(Str, IsYes) {
    for (const char* yes : {"YES", "yes", "True", "tRuE"}) EXPECT_EQ(Str_IsYes(yes), 1) << yes;
    for (const char* no : {"y", "1", "", "no", "yes ", "truest",
                           "\xd9"
                           "es"})
        EXPECT_EQ(Str_IsYes(no), 0) << Shown(no);
    EXPECT_EQ(Str_IsYes(nullptr), 0);
}

TEST(Str, NewStrings) {
    int32_t live = Mem_LiveCount();
    char* d = Str_Dup("hello");
    EXPECT_STREQ(d, "hello");
    char* n = Str_DupN("hello", 3);
    EXPECT_STREQ(n, "hel");
    char* z = Str_DupN("hi", 5);
    EXPECT_EQ(memcmp(z, "hi\0\0\0\0", 6), 0);
    void* m = Mem_Dup("a\0b", 3);
    EXPECT_EQ(memcmp(m, "a\0b", 3), 0);
    EXPECT_EQ(Str_Dup(nullptr), nullptr);
    Mem_FailAfter(1);
    EXPECT_EQ(Str_Dup("x"), nullptr);
    Mem_FailAfter(0);
    for (void* p : {(void*)d, (void*)n, (void*)z, m}) Mem_Free(p);
    EXPECT_EQ(Mem_LiveCount(), live);
}

TEST(Str, BoundedCopiesNeverPassTheirLimit) {
    char buf[16];
    memset(buf, '#', sizeof buf);
    Str_CopyN(buf, "abcdef", 3);
    EXPECT_EQ(std::string(buf, 5), std::string("abc\0#", 5));  // 4 bytes written
    Str_CopyN(buf, nullptr, 3);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Str_CopyN(nullptr, "x", 3), nullptr);

    strcpy(buf, "ab");
    Str_AppendN(buf, "cdef", 2);
    EXPECT_STREQ(buf, "abcd");
    memset(buf, '#', sizeof buf);
    strcpy(buf, "abc");
    Str_AppendBounded(buf, "defgh", 5);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(buf[6], '#');
    Str_AppendBounded(buf, "xyz", 5);  // already full
    EXPECT_STREQ(buf, "abcde");
    Str_AppendBounded(buf, "xyz", 3);  // more than the limit already
    EXPECT_STREQ(buf, "abcde");

    strcpy(buf, "a b  ");
    EXPECT_STREQ(Str_TrimRight(buf), "a b");
    strcpy(buf, "x\t");
    EXPECT_STREQ(Str_TrimRight(buf), "x\t");  // blanks only
    strcpy(buf, "MiXeD\xc4");
    EXPECT_STREQ(Str_Lower(buf), "mixed\xc4");
    EXPECT_EQ(*Str_End(buf), 0);
}

// Each call on a 12-byte destination filled with '#' shows every byte that it writes.
TEST(Str, BoundedCopiesWriteOnlyWhatTheCountsAllow) {
    enum { COPY, APPEND, BOUNDED };
    const struct {
        const char* start;  // the destination's text before the call
        int op;
        const char* source;
        int32_t count;
        const char* after;  // the destination's first bytes afterwards, '#' beyond them
        size_t afterBytes;
    } cases[] = {
        {"", COPY, "abcdef", 3, "abc", 4},
        {"", COPY, "ab", 5, "ab", 3},  // stops at the source's end, no padding
        {"", COPY, nullptr, 3, "", 1},
        {"", COPY, "abc", 0, "", 1},
        {"", COPY, "abc", -4, "", 1},
        {"xy", APPEND, "abcdef", 3, "xyabc", 6},
        {"xy", APPEND, "abc", -1, "xy", 3},
        {"xy", APPEND, nullptr, 3, "xy", 3},
        {"xy", BOUNDED, "abcdef", 5, "xyabc", 6},
        {"xy", BOUNDED, "abcdef", 10, "xyabcdef", 9},
        {"xy", BOUNDED, "abcdef", 2, "xy", 3},    // full
        {"xyz", BOUNDED, "abcdef", 1, "xyz", 4},  // over the limit already
        {"xy", BOUNDED, "abcdef", -3, "xy", 3},
        {"xy", BOUNDED, nullptr, 5, "xy", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " op " + std::to_string(c.op) + " " + Shown(c.source) +
                     " " + std::to_string(c.count));
        char d[12];
        memset(d, '#', sizeof d);
        memcpy(d, c.start, strlen(c.start) + 1);
        char* r = c.op == COPY     ? Str_CopyN(d, c.source, c.count)
                  : c.op == APPEND ? Str_AppendN(d, c.source, c.count)
                                   : Str_AppendBounded(d, c.source, c.count);
        EXPECT_EQ(r, d);
        std::string expected(c.after, c.afterBytes);
        expected.resize(sizeof d, '#');
        EXPECT_EQ(std::string(d, sizeof d), expected);
    }
    EXPECT_EQ(Str_AppendN(nullptr, "x", 3), nullptr);
    EXPECT_EQ(Str_AppendBounded(nullptr, "x", 3), nullptr);
    EXPECT_EQ(Str_End(nullptr), nullptr);
    EXPECT_EQ(Str_TrimRight(nullptr), nullptr);
    EXPECT_EQ(Str_Lower(nullptr), nullptr);
}

TEST(Str, NextToken) {
    char text[] = "  \"a\\\"b\" last";
    char* cursor = text;
    char* t1 = Str_NextToken(&cursor);
    ASSERT_NE(t1, nullptr);
    EXPECT_STREQ(t1, "a\\\"b");
    EXPECT_STREQ(Str_NextToken(&cursor), "last");
    EXPECT_EQ(Str_NextToken(&cursor), nullptr);
    EXPECT_EQ(*cursor, 0);

    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"a=1; b", {"a=1;", "b"}},
        {"\"unterminated", {"unterminated"}},
        {"\"ends with\\", {"ends with\\"}},
        {"\"\"", {""}},
        {"\"\" x", {"", "x"}},
        {"\xe9t\xe9 x", {"\xe9t\xe9", "x"}},  // bytes from 0x80 up are token bytes
        {"\x01\x1f tok\x80"
         "en\xff",
         {"tok\x80"
          "en\xff"}},
        {"a b\tc\r\n", {"a", "b", "c"}},
        {"a\"b c", {"a\"b", "c"}},  // a quote inside a token is a token byte
        {"\"two words\"next", {"two words", "next"}},
        {"\"a\\\\\" b", {"a\\\\", "b"}},  // an escaped backslash does not escape the quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        std::string copy = c.text;
        std::vector<char> buf(copy.begin(), copy.end());
        buf.push_back(0);
        char* cur = buf.data();
        std::vector<std::string> got;
        while (char* t = Str_NextToken(&cur)) {
            ASSERT_LT(got.size(), 10u);
            got.push_back(t);
        }
        EXPECT_EQ(got, c.tokens);
        EXPECT_EQ(cur, buf.data() + buf.size() - 1);  // left at the terminator
        EXPECT_EQ(Str_NextToken(&cur), nullptr);
    }
}

TEST(Str, NextTokenStaysWithinTheText) {
    // The cursor goes behind the byte that ended a token.
    char text[] = "ab cd";
    char* cursor = text;
    EXPECT_STREQ(Str_NextToken(&cursor), "ab");
    EXPECT_EQ(cursor, text + 3);

    // A backslash before the terminator does not carry the quoted token over it: the bytes
    // behind the terminator are not read.
    const char trailing[] = "\"ab\\\0zz\" q";
    std::vector<char> buf(trailing, trailing + sizeof trailing);
    cursor = buf.data();
    EXPECT_STREQ(Str_NextToken(&cursor), "ab\\");
    EXPECT_EQ(cursor, buf.data() + 4);
    EXPECT_EQ(Str_NextToken(&cursor), nullptr);
    EXPECT_EQ(std::string(buf.data() + 5, 5), "zz\" q");

    EXPECT_EQ(Str_NextToken(nullptr), nullptr);
    char* none = nullptr;
    EXPECT_EQ(Str_NextToken(&none), nullptr);
}

TEST(Str, ShortForDisplay) {
    std::string s48 = "http://host/" + std::string(36, 'a');
    ASSERT_EQ(s48.size(), 48u);
    EXPECT_EQ(URL_ShortForDisplay(s48.c_str()), s48);
    std::string s49 = s48 + "b";
    EXPECT_EQ(URL_ShortForDisplay(s49.c_str()), "..." + s49.substr(4));  // no '/' in the path
    EXPECT_STREQ(URL_ShortForDisplay("http://www.example.com/docs/manual/chapter12.html"),
                 "http://www.example.com/.../manual/chapter12.html");
    EXPECT_STREQ(URL_ShortForDisplay(nullptr), "");

    // The site, "/..." and the longest tail that fits.
    EXPECT_STREQ(URL_ShortForDisplay("http://www.example.com/one/two/three/four/five/six.html"),
                 "http://www.example.com/.../four/five/six.html");
    // A 50-character host leaves no room: "..." and the last 45 characters.
    std::string host(50, 'h');
    std::string url = "http://" + host + "/index.html";
    EXPECT_EQ(URL_ShortForDisplay(url.c_str()), "..." + url.substr(url.size() - 45));
    // The fragment is not part of the path.
    std::string fragment = "http://h.com/a#" + std::string(50, 'f');
    EXPECT_EQ(URL_ShortForDisplay(fragment.c_str()), "..." + std::string(45, 'f'));
}

TEST(Str, ShortForDisplayNeverPassesItsBuffer) {
    for (const char* shape : {"http://h.example.org/", "ftp://f/", "news:", "file:///c|/", "x"}) {
        for (size_t extra = 0; extra < 120; ++extra) {
            std::string url = shape;
            for (size_t i = 0; i < extra; ++i)
                url += i % 7 == 6 ? '/' : static_cast<char>('a' + i % 26);
            const char* shown = URL_ShortForDisplay(url.c_str());
            ASSERT_LE(strlen(shown), 48u) << url;
            if (url.size() <= 48) {
                EXPECT_EQ(shown, url);
            }
        }
    }
    // Without memory for the parts: "..." and the last 45 characters.
    int32_t live = Mem_LiveCount();
    const std::string url = "http://www.example.com/docs/manual/chapter12.html";
    Mem_FailAfter(1, true);
    std::string shown = URL_ShortForDisplay(url.c_str());
    Mem_FailAfter(0);
    EXPECT_EQ(shown, "..." + url.substr(url.size() - 45));
    EXPECT_EQ(Mem_LiveCount(), live);
}
TEST(Str, FromLocalPath) {
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"c:\\windows\\navora.ini", "c|/windows/navora.ini"},
        {"C:\\My Files\\a#b.htm", "C|/My%20Files/a%23b.htm"},
        {"plain", "plain"},
        {"d:\\caf\xe9\\#1;%.htm", "d|/caf%E9/%231%3B%25.htm"},
        {"a|b", "a|b"},
        {"", ""},
    };
    char buf[260];
    for (const Case& c : cases) {
        strcpy(buf, c.path);
        EXPECT_EQ(URL_FromLocalPath(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, c.url) << c.path;
    }
    char small[8] = "a b c";
    EXPECT_EQ(URL_FromLocalPath(small, sizeof small), -1);  // "a%20b%20c" does not fit
    EXPECT_STREQ(small, "a b c");

    // Three escapes and the terminator fill ten bytes exactly; nine are too few.
    char exact[11];
    memset(exact, '#', sizeof exact);
    memcpy(exact, "   ", 4);
    EXPECT_EQ(URL_FromLocalPath(exact, 9), -1);
    EXPECT_EQ(std::string(exact, 4), std::string("   \0", 4));
    EXPECT_EQ(URL_FromLocalPath(exact, 10), 0);
    EXPECT_EQ(std::string(exact, sizeof exact), std::string("%20%20%20\0#", 11));

    // Without memory the path stays as it was.
    strcpy(buf, "c:\\a b");
    Mem_FailAfter(1, true);
    EXPECT_EQ(URL_FromLocalPath(buf, sizeof buf), -1);
    Mem_FailAfter(0);
    EXPECT_STREQ(buf, "c:\\a b");
    EXPECT_EQ(URL_FromLocalPath(nullptr, 10), -1);
}

TEST(Str, FontSizes) {
    int expected[] = {6, 8, 9, 14, 18, 9, 9};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Util_FontSizePoints(i), expected[i]) << i;
    EXPECT_EQ(Util_FontSizePoints(-1), 9);
}

TEST(Str, CaptionText) {
    App.instance = GetModuleHandleA(nullptr);
    WindowContext w = {};
    EXPECT_STREQ(Win_CaptionText(&w), "(No Document)");
    Document d = {};
    w.current = &d;
    d.title = const_cast<char*>("");
    d.url = const_cast<char*>("");
    EXPECT_STREQ(Win_CaptionText(&w), "Untitled");
    d.url = const_cast<char*>("http://x/");
    EXPECT_STREQ(Win_CaptionText(&w), "http://x/");
    std::string title(60, 't');
    d.title = &title[0];
    EXPECT_EQ(Win_CaptionText(&w), std::string(45, 't') + "...");

    // A document without a title (a text file, an image) shows its URL without the password;
    // so do the image viewer's title and the window lists, which show the same short text.
    d.title = nullptr;
    d.url = const_cast<char*>("ftp://joe:secret@host/notes.txt");
    EXPECT_STREQ(Win_CaptionText(&w), "ftp://joe@host/notes.txt");
    const std::string long_url =
        "ftp://joe:secret@files.example.org/pub/archive/2024/reports/annual.txt";
    std::string shown = URL_ShortForDisplay(long_url.c_str());
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_EQ(shown, "ftp://joe@files.example.org/.../annual.txt");
    const std::string tail = "ftp://joe:" + std::string(60, 's') + "@h/f";
    EXPECT_EQ(std::string(URL_ShortForDisplay(tail.c_str())), "ftp://joe@h/f");
}

}  // namespace

#include "browser/core/dest.h"
#include "browser/core/history.h"
#include "browser/core/request.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "support/doc_doubles.h"
#include "support/windows.h"

namespace {

TEST(Str, SetCaption) {
    App.instance = GetModuleHandleA(nullptr);
    App.product_name = "Quellin";
    WindowContext w = {};
    Win_SetCaption(&w);
    EXPECT_EQ(docdoubles::title, "Quellin - [(No Document)]");
    Document d = {};
    d.title = const_cast<char*>("x");  // one character: the product name alone
    w.current = &d;
    Win_SetCaption(&w);
    EXPECT_EQ(docdoubles::title, "Quellin");

    docdoubles::title = "unchanged";
    Win_SetCaption(nullptr);  // no window, no frame to set
    EXPECT_EQ(docdoubles::title, "unchanged");

    // A product name of any length is cut to the caption buffer.
    const std::string longName(1000, 'p');
    App.product_name = longName.c_str();
    d.title = const_cast<char*>("Hello");
    Win_SetCaption(&w);
    EXPECT_LT(docdoubles::title.size(), 1000u);
    EXPECT_EQ(docdoubles::title.substr(0, 10), std::string(10, 'p'));
    App.product_name = "Quellin";
}

TEST(Str, ResetDocumentFontsReachesEveryCachedDocument) {
    docdoubles::Reset();
    App.window_list = nullptr;
    WindowContext* w = Win_NewContext(1);
    ASSERT_NE(w, nullptr);
    Document* docs[2];
    for (int i = 0; i < 2; ++i) {
        Destination dest = {};
        dest.working_url = const_cast<char*>(i ? "http://b/" : "http://a/");
        Request r = {};
        r.dest = &dest;
        docs[i] = Doc_Create(w, &r, nullptr);
        ASSERT_NE(docs[i], nullptr);
        docs[i]->complete = 1;
        docs[i]->element_count = 3;
        for (int e = 0; e < 3; ++e) {
            docs[i]->elements[e].font_index = 7;
            docs[i]->elements[e].next = e < 2 ? e + 1 : -1;
        }
        docs[i]->last_valid_line = 12;
    }
    Prefs.display_text_size = 4;
    Win_ResetDocumentFonts();
    for (Document* d : docs) {
        EXPECT_EQ(d->base_font_size, 18);
        for (int e = 0; e < 3; ++e) EXPECT_EQ(d->elements[e].font_index, -1);
    }
    // Every line is invalid; the current one is laid out again from the top.
    ASSERT_EQ(w->current, docs[1]);
    EXPECT_EQ(docs[0]->last_valid_line, -1);
    EXPECT_EQ(docs[0]->layout, nullptr);
    EXPECT_EQ(docs[1]->last_valid_line, 0);
    ASSERT_GT(docs[1]->line_count, 0);
    EXPECT_EQ(docs[1]->lines[0].first_element, 0);
    Prefs.display_text_size = 2;
    FreeTestWindow(w);
    App.window_list = nullptr;
}

// Hand-made windows and Documents: which Elements the walk reaches, and that a broken chain
// neither runs away nor leaves the element pool.
TEST(Str, ResetDocumentFontsFollowsOnlyTheChain) {
    docdoubles::Reset();
    WindowContext* saved = App.window_list;
    WindowContext shown = {}, hidden = {};
    ASSERT_EQ(Hash_Init(&shown.doc_cache), 0);
    ASSERT_EQ(Hash_Init(&hidden.doc_cache), 0);
    hidden.next = &shown;
    App.window_list = &hidden;

    Element pools[4][6] = {};
    Document docs[4] = {};
    for (int i = 0; i < 4; ++i) {
        docs[i].elements = pools[i];
        docs[i].element_count = docs[i].element_capacity = 6;
        docs[i].last_valid_line = 7;
        for (Element& e : pools[i]) e.font_index = 5;
    }
    pools[0][0].next = 2, pools[0][2].next = 1, pools[0][1].next = -1;
    pools[1][0].next = 1, pools[1][1].next = 0;   // a cycle
    pools[2][0].next = 5000;                      // outside the pool
    pools[3][0].next = 3, pools[3][3].next = -1;  // a Document in no cache
    Document noPool = {};
    const struct {
        WindowContext* window;
        Document* doc;
    } cached[] = {{&shown, &docs[0]}, {&shown, &docs[1]}, {&hidden, &docs[2]}, {&hidden, &noPool}};
    for (const auto& c : cached) {
        std::string key = std::to_string(reinterpret_cast<intptr_t>(c.doc));
        ASSERT_EQ(Hash_Add(&c.window->doc_cache, key.c_str(), nullptr,
                           static_cast<int32_t>(reinterpret_cast<intptr_t>(c.doc))),
                  0);
    }
    shown.current = &docs[0];
    Prefs.display_text_size = 0;

    Win_ResetDocumentFonts();

    auto fonts = [](const Element* pool) {
        std::vector<int> f;
        for (int i = 0; i < 6; ++i) f.push_back(pool[i].font_index);
        return f;
    };
    EXPECT_EQ(fonts(pools[0]), (std::vector<int>{-1, -1, -1, 5, 5, 5}));
    EXPECT_EQ(fonts(pools[1]), (std::vector<int>{-1, -1, 5, 5, 5, 5}));
    EXPECT_EQ(fonts(pools[2]), (std::vector<int>{-1, 5, 5, 5, 5, 5}));
    EXPECT_EQ(fonts(pools[3]), (std::vector<int>{5, 5, 5, 5, 5, 5}));  // not cached
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(docs[i].base_font_size, 6) << i;
        EXPECT_EQ(docs[i].last_valid_line, -1) << i;
    }
    EXPECT_EQ(noPool.base_font_size, 6);
    EXPECT_EQ(docs[3].last_valid_line, 7);
    // Only the window with a current Document lays it out.
    EXPECT_NE(docs[0].layout, nullptr);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(docs[i].layout, nullptr) << i;
    Mem_Free(docs[0].layout);
    Mem_Free(docs[0].lines);

    Prefs.display_text_size = 2;
    Hash_FreeContents(&shown.doc_cache);
    Hash_FreeContents(&hidden.doc_cache);
    App.window_list = saved;
}

}  // namespace
