#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"

namespace {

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
        {"\xc4", "\xe4", 9, -1, -1, (signed char)0xc4 - (signed char)0xe4, (signed char)0xc4 - (signed char)0xe4},
        {"[", "a", 9, -1, -1, '[' - 'a', '[' - 'a'},  // only A-Z fold: '[' stays below 'a'
        {"", "", 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str_CaseCmp(c.a, c.b), c.casecmp) << c.a << " " << c.b;
        EXPECT_EQ(Str_CaseCmpN(c.a, c.b, c.n), c.casecmpn) << c.a << " " << c.b;
        EXPECT_EQ(Str_CompareNoCase(c.a, c.b), c.compare) << c.a << " " << c.b;
        if (c.n > 0) {
            EXPECT_EQ(Str_CompareNoCaseN(c.a, c.b, c.n), c.comparen) << c.a << " " << c.b;
        }
    }
    EXPECT_EQ(Str_CompareNoCaseN("abc", "xyz", 0), 0);
}

TEST(Str, IsYes) {
    for (const char* yes : {"YES", "yes", "True", "tRuE"}) EXPECT_EQ(Str_IsYes(yes), 1) << yes;
    for (const char* no : {"y", "1", "", "no", "yes ", "truest"}) EXPECT_EQ(Str_IsYes(no), 0) << no;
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
        {"\xe9t\xe9 x", {"\xe9t\xe9", "x"}},  // bytes from 0x80 up are token bytes
    };
    for (const Case& c : cases) {
        std::string copy = c.text;
        std::vector<char> buf(copy.begin(), copy.end());
        buf.push_back(0);
        char* cur = buf.data();
        std::vector<std::string> got;
        while (char* t = Str_NextToken(&cur)) got.push_back(t);
        EXPECT_EQ(got, c.tokens) << c.text;
        EXPECT_GE(cur, buf.data());
        EXPECT_LE(cur, buf.data() + buf.size() - 1);
    }
}

TEST(Str, ShortForDisplay) {
    std::string s48 = "http://host/" + std::string(36, 'a');
    ASSERT_EQ(s48.size(), 48u);
    EXPECT_EQ(URL_ShortForDisplay(s48.c_str()), s48);
    std::string s49 = s48 + "b";
    std::string got = URL_ShortForDisplay(s49.c_str());
    EXPECT_LE(got.size(), 48u);
    EXPECT_NE(got, s49);

    // The site, "/..." and the longest tail that fits.
    EXPECT_STREQ(URL_ShortForDisplay("http://www.example.com/one/two/three/four/five/six.html"),
                 "http://www.example.com/.../four/five/six.html");
    // A 50-character host leaves no room: "..." and the last 45 characters.
    std::string host(50, 'h');
    std::string url = "http://" + host + "/index.html";
    EXPECT_EQ(URL_ShortForDisplay(url.c_str()), "..." + url.substr(url.size() - 45));
}

TEST(Str, FromLocalPath) {
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"c:\\windows\\navora.ini", "c|/windows/navora.ini"},
        {"C:\\My Files\\a#b.htm", "C|/My%20Files/a%23b.htm"},
        {"plain", "plain"},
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
}

}  // namespace

#include "browser/core/dest.h"
#include "browser/core/history.h"
#include "browser/core/request.h"
#include "browser/html/element.h"
#include "browser/shell/prefs.h"
#include "support/doc_doubles.h"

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
        EXPECT_EQ(d->last_valid_line, -1);
        for (int e = 0; e < 3; ++e) EXPECT_EQ(d->elements[e].font_index, -1);
    }
    EXPECT_EQ(docdoubles::reformats, 1);  // the current one is laid out again
    Prefs.display_text_size = 2;
    Nav_HistoryFree(w);
    Win_FreeDocuments(w);
    Request_Free(w->present_request);
    Request_Free(w->post_request);
    Request_Free(w->image_request);
    Mem_Free(w);
    App.window_list = nullptr;
}

}  // namespace
