// Tests of HTTP messages: building, formatting and parsing.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/net/httpmsg.h"
#include "support/doubles.h"

namespace {

// ---- Helpers ----

struct Param {
    // HTTP_SetParam takes the separator last, so rows here put it first to read in written order.
    // A null separator stands for a parameter that follows without one, as the realm of "Basic
    // realm=x" does.
    const char* separator;
    const char* name;
    const char* value;
};

// A null value builds a header that has nothing but parameters, such as "Authorization: a=1, b".
// An empty string also leaves the stored value null, because the setters keep no empty texts.
struct Header {
    const char* name;
    const char* value;
    std::vector<Param> params;
};

// Builds an HTTP/1.0 request through the module's own setters. The caller owns the result and must
// pass it to HTTP_FreeMessage, or hand it to FormatAndFree, before TearDown counts the live
// blocks.
HttpMessage* MakeMessage(const char* method, const char* target, const char* host,
                         const std::vector<Header>& headers, const char* body = nullptr) {
    HttpMessage* m = HTTP_NewMessage();
    EXPECT_TRUE(HTTP_SetRequestLine(m, method, target, "HTTP/1.0"));
    // The host is kept in the record, but none of the request texts expected in FormatRequest
    // shows it.
    EXPECT_TRUE(HTTP_SetHost(m, host));
    for (const Header& h : headers) {
        // The header is linked into the message before its texts are set, so freeing the message
        // releases it even if one of the setters below fails.
        HttpHeader* header = HTTP_AddHeader(m, HTTP_NewHeader());
        EXPECT_TRUE(HTTP_SetHeader(header, h.name, h.value));
        for (const Param& p : h.params)
            EXPECT_TRUE(HTTP_SetParam(HTTP_AddParam(header, HTTP_NewParam()), p.name, p.value,
                                      p.separator));
    }
    // The body must be a Mem_Alloc block with room for the closing zero, since it is freed with
    // the message. An empty body differs from a null one: "" still allocates one byte and makes
    // the formatter write one more CR LF.
    if (body) m->body = strcpy(static_cast<char*>(Mem_Alloc((uint32_t)strlen(body) + 1)), body);
    return m;
}

// Takes ownership of the text: it is copied first and then freed. A null becomes "(null)", so a
// failed format shows up as a mismatch instead of building a std::string from a null pointer.
std::string Take(char* text) {
    std::string s = text ? text : "(null)";
    Mem_Free(text);
    return s;
}

// Consumes the message. The returned string is a copy, so it stays valid after the message is
// gone.
std::string FormatAndFree(HttpMessage* m) {
    std::string s = Take(HTTP_FormatRequest(m));
    HTTP_FreeMessage(m);
    return s;
}

// Returns a buffer that the caller releases with Mem_Free. The length comes from the std::string,
// so zero bytes inside it are kept, while bytes past NETBUF_SIZE are dropped.
NetBuffer* MakeBuffer(const std::string& bytes) {
    NetBuffer* b = static_cast<NetBuffer*>(Mem_Alloc(sizeof(NetBuffer)));
    size_t n = bytes.size() < (size_t)NETBUF_SIZE ? bytes.size() : (size_t)NETBUF_SIZE;
    memcpy(b->data, bytes.data(), n);
    // The unread bytes run from read up to, but not including, end. The parser moves read forward,
    // which lets the tests check what is left over.
    b->read = b->data;
    b->end = b->data + n;
    return b;
}

const char* Or(const char* s, const char* none) { return s ? s : none; }

// "name=value" per header, joined by "|".
std::string DumpHeaders(const HttpMessage* m) {
    std::string s;
    // An entry adds at least "=", so the string is empty just before the first one, and that is
    // where the "|" is left out. Null texts appear as "~".
    for (const HttpHeader* h = m->first_header; h; h = h->next)
        s += std::string(s.empty() ? "" : "|") + Or(h->name, "~") + "=" + Or(h->value, "~");
    return s;
}

// "token [sep name=value] ..." with ~ for a null text.
std::string DumpValue(const HttpHeader* h) {
    // For example, a header parsed from "Basic realm=x" gives "Basic [~ realm=x]": the parameter
    // has no separator of its own. Sub-parameters are not written.
    std::string s = Or(h->value, "~");
    for (const HttpParam* p = h->first_param; p; p = p->next)
        s += std::string(" [") + Or(p->separator, "~") + " " + Or(p->name, "~") + "=" +
             Or(p->value, "~") + "]";
    return s;
}

// Runs a leak check around each test: SetUp notes the number of live blocks and TearDown expects
// the same number. A test must therefore free what it built on its normal path to the end.
class Http : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        // Switches off a simulated allocation failure that a test may have left armed by returning
        // early from an ASSERT.
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    int32_t live_ = 0;
};

// The Accept part of a page request with the default conversions.
const std::vector<Header> kPageAccept = {
    {"Accept", "*/*", {{";", "q", "0.300"}}},
    {"Accept", "image/jpeg", {}},
    {"Accept", "image/gif", {}},
    {"Accept", "text/plain", {}},
    {"Accept", "text/html", {}},
};
// Two cases of FormatRequest send this text and spell it out again in their expected output, so a
// change here has to be made there too.
const char* const kAgent = "Quellin/2.10.17 Win16 Tarvik/Brindle/17";

// The first list is taken by value, so the shared kPageAccept is copied and stays as it is.
std::vector<Header> With(std::vector<Header> a, const std::vector<Header>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Records ----

TEST_F(Http, RecordLayoutIsTheModuleInterface) {
    // Other modules reach these fields by offset, so the order and size of the members are fixed.
    // The steps of four bytes hold where pointers are 32 bits wide; a 64-bit build fails here.
    EXPECT_EQ(offsetof(HttpMessage, first_header), 0u);
    EXPECT_EQ(offsetof(HttpMessage, last_header), 4u);
    EXPECT_EQ(offsetof(HttpMessage, method), 8u);
    EXPECT_EQ(offsetof(HttpMessage, target), 12u);
    EXPECT_EQ(offsetof(HttpMessage, version), 16u);
    EXPECT_EQ(offsetof(HttpMessage, host), 20u);
    EXPECT_EQ(offsetof(HttpMessage, body), 24u);
    EXPECT_EQ(offsetof(HttpMessage, proxy_kind), 28u);
    EXPECT_EQ(offsetof(HttpHeader, name), 4u);
    EXPECT_EQ(offsetof(HttpHeader, value), 8u);
    EXPECT_EQ(offsetof(HttpHeader, first_param), 12u);
    EXPECT_EQ(offsetof(HttpHeader, last_param), 16u);
    EXPECT_EQ(offsetof(HttpParam, separator), 4u);
    EXPECT_EQ(offsetof(HttpParam, name), 8u);
    EXPECT_EQ(offsetof(HttpParam, value), 12u);
    EXPECT_EQ(offsetof(HttpParam, first_sub), 16u);
    EXPECT_EQ(offsetof(HttpParam, last_sub), 20u);
}

TEST_F(Http, SettersCopyAndLeaveEmptyTextsNull) {
    HttpMessage* m = HTTP_NewMessage();
    char method[] = "GET";
    EXPECT_EQ(HTTP_SetRequestLine(m, method, "/a", ""), 1);
    method[0] = 'X';  // the message holds its own copy
    EXPECT_STREQ(m->method, "GET");
    EXPECT_STREQ(m->target, "/a");
    // The empty version was accepted, as the result 1 shows, but is stored as null and not as an
    // empty string.
    EXPECT_EQ(m->version, nullptr);

    // The old text may be handed in as the new one.
    EXPECT_EQ(HTTP_SetText(&m->target, m->target + 1), 1);
    // The new text pointed into the old one, at the second character of "/a". The setter has to
    // copy it before it frees the old block, or it would read freed memory.
    EXPECT_STREQ(m->target, "a");
    EXPECT_EQ(HTTP_SetText(&m->target, nullptr), 1);
    EXPECT_EQ(m->target, nullptr);
    EXPECT_EQ(HTTP_SetRequestLine(nullptr, "GET", "/", "HTTP/1.0"), 0);
    EXPECT_EQ(HTTP_SetHost(nullptr, "h"), 0);

    HttpParam* p = HTTP_NewParam();
    // A null name refuses the whole parameter, while an empty name is allowed and leaves just that
    // field null.
    EXPECT_EQ(HTTP_SetParam(p, nullptr, "v", ";"), 0);
    EXPECT_EQ(p->value, nullptr);  // refused before anything was set
    EXPECT_EQ(HTTP_SetParam(p, "", "v", ";"), 1);
    EXPECT_EQ(p->name, nullptr);
    EXPECT_STREQ(p->value, "v");
    EXPECT_STREQ(p->separator, ";");
    HTTP_FreeParams(p);

    HttpHeader* loose = HTTP_NewHeader();
    // Without a message the header comes back unlinked, so it still belongs to the caller and has
    // to be freed separately below.
    EXPECT_EQ(HTTP_AddHeader(nullptr, loose), loose);
    EXPECT_EQ(HTTP_AddHeader(m, nullptr), nullptr);
    EXPECT_EQ(m->first_header, nullptr);
    HTTP_FreeHeaders(loose);
    HTTP_FreeMessage(m);
    HTTP_FreeMessage(nullptr);
    // Refused arguments are answered by the return value alone and put no error message on the
    // screen.
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(Http, FindHeaderIgnoresCaseAndTakesTheFirst) {
    HttpMessage* m = MakeMessage(
        "GET", "/", "h",
        {{"Content-Type", "text/html", {}}, {"X", "1", {}}, {"CONTENT-TYPE", "text/plain", {}}});
    HttpHeader* h = HTTP_FindHeader(m, "content-type");
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->value, "text/html");
    // The whole name has to match: neither a shorter name such as "Content-Typ" nor a longer one
    // such as "x-" for "X" finds a header.
    EXPECT_EQ(HTTP_FindHeader(m, "Content-Typ"), nullptr);
    EXPECT_EQ(HTTP_FindHeader(m, "x-"), nullptr);
    EXPECT_EQ(HTTP_FindHeader(nullptr, "X"), nullptr);
    // Headers are appended at the tail, so with three of them last_header is the second one after
    // the first.
    EXPECT_EQ(m->last_header, m->first_header->next->next);
    HTTP_FreeMessage(m);
}

// ---- Request text ----

TEST_F(Http, FormatRequest) {
    struct Case {
        const char* what;
        // The messages of all rows are built when the table is, and live until the loop below
        // formats and frees them. Leaving that loop early would leak the remaining ones.
        HttpMessage* message;
        std::string expected;
    } cases[] = {
        {"no headers", MakeMessage("GET", "/", "h", {}), "GET / HTTP/1.0\r\n\r\n"},
        {"body after the empty line",
         MakeMessage("POST", "/f", "h", {{"Content-length", "3", {}}}, "a=b"),
         "POST /f HTTP/1.0\r\nContent-length: 3\r\n\r\na=b\r\n"},
        {"empty body", MakeMessage("POST", "/f", "h", {}, ""), "POST /f HTTP/1.0\r\n\r\n\r\n"},
        {"page request, direct: header order, q values, no Host",
         MakeMessage("GET", "/docs/index.html", "www.example.org",
                     With(kPageAccept, {{"User-Agent", kAgent, {}},
                                        {"Accept-Language", "en", {}},
                                        {"Connection", "Keep-Alive", {}},
                                        {"Referer", "http://a.example/", {}}})),
         "GET /docs/index.html HTTP/1.0\r\n"
         "Accept: */*; q=0.300\r\n"
         "Accept: image/jpeg\r\n"
         "Accept: image/gif\r\n"
         "Accept: text/plain\r\n"
         "Accept: text/html\r\n"
         "User-Agent: Quellin/2.10.17 Win16 Tarvik/Brindle/17\r\n"
         "Accept-Language: en\r\n"
         "Connection: Keep-Alive\r\n"
         "Referer: http://a.example/\r\n"
         "\r\n"},
        {"inline image through a proxy, reload",
         MakeMessage("GET", "http://www.example.org:8080/i.gif", "proxy:3128",
                     {{"Accept", "image/x-xbitmap", {{";", "q", "0.800"}}},
                      {"Accept", "image/jpeg", {}},
                      {"Accept", "image/gif", {}},
                      {"User-Agent", kAgent, {}},
                      {"Pragma", "no-cache", {}}}),
         "GET http://www.example.org:8080/i.gif HTTP/1.0\r\n"
         "Accept: image/x-xbitmap; q=0.800\r\n"
         "Accept: image/jpeg\r\n"
         "Accept: image/gif\r\n"
         "User-Agent: Quellin/2.10.17 Win16 Tarvik/Brindle/17\r\n"
         "Pragma: no-cache\r\n"
         "\r\n"},
        {"value-less header: first parameter without separator or blank",
         MakeMessage("GET", "/", "h",
                     {{"Authorization",
                       nullptr,
                       {{nullptr, "a", "1"}, {",", "b", nullptr}, {";", "", "v"}}}}),
         "GET / HTTP/1.0\r\nAuthorization: a=1, b; v\r\n\r\n"},
        {"empty value and empty parameter write nothing",
         MakeMessage("GET", "/", "h", {{"X-Empty", "", {}}, {"X", "t", {{";", "", nullptr}}}}),
         "GET / HTTP/1.0\r\nX-Empty: \r\nX: t; \r\n\r\n"},
        {"control bytes cannot break the framing",
         MakeMessage("GET", "/a\r\nX-Injected: 1\r\n\r\nGET /b", "h",
                     {{"Referer", "http://e/\r\nCookie: x\x7f", {}},
                      {"Bad Name\r\n", "tab\tkept", {{";\n", "q\r", "1\x01"}}}}),
         "GET /a%0D%0AX-Injected:%201%0D%0A%0D%0AGET%20/b HTTP/1.0\r\n"
         "Referer: http://e/%0D%0ACookie: x%7F\r\n"
         "Bad%20Name%0D%0A: tab\tkept;%0A q%0D=1%01\r\n"
         "\r\n"},
    };
    for (Case& c : cases) EXPECT_EQ(FormatAndFree(c.message), c.expected) << c.what;
}

TEST_F(Http, FormatRequestSubParameters) {
    // Modules may build sub-lists; the host formats them after their parameter.
    HttpMessage* m = MakeMessage("GET", "/", "h", {{"X-Module", "tok", {{";", "p", "1"}}}});
    // The two sub-parameters follow "p=1" in the order they are added: ", s1=a" with its
    // separator, then " s2" with a blank because its separator is null and no "=" because its
    // value is null.
    HttpParam* parent = m->first_header->first_param;
    HTTP_SetParam(HTTP_AddSubParam(parent, HTTP_NewParam()), "s1", "a", ",");
    HTTP_SetParam(HTTP_AddSubParam(parent, HTTP_NewParam()), "s2", nullptr, nullptr);
    HttpParam* bare = HTTP_AddParam(m->first_header, HTTP_NewParam());  // no name, no value
    // The parent writes no text of its own, yet its sub-parameter still goes out. It appears as "
    // s3=b", without the comma it was given.
    HTTP_SetParam(HTTP_AddSubParam(bare, HTTP_NewParam()), "s3", "b", ",");
    EXPECT_EQ(FormatAndFree(m), "GET / HTTP/1.0\r\nX-Module: tok; p=1, s1=a s2 s3=b\r\n\r\n");
}

// The complete request comes to 34041 characters, with a long text in the request line, in a
// header and in the body, so growth is needed in all three places.
TEST_F(Http, FormatRequestLongTextsGrowTheBuffer) {
    std::string url = "/" + std::string(20000, 'u');
    std::string referer = "http://r/" + std::string(9000, 'r');
    std::string body(5000, 'b');
    HttpMessage* m =
        MakeMessage("POST", url.c_str(), "h", {{"Referer", referer.c_str(), {}}}, body.c_str());
    std::string expected =
        "POST " + url + " HTTP/1.0\r\nReferer: " + referer + "\r\n\r\n" + body + "\r\n";
    char* text = HTTP_FormatRequest(m);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), expected);
    // The block must also hold the closing zero. The text is kept in its own block here, not
    // passed to Take, because its size can be asked for only while it is allocated.
    EXPECT_GE(Mem_Size(text), expected.size() + 1);
    Mem_Free(text);
    HTTP_FreeMessage(m);
    EXPECT_EQ(HTTP_FormatRequest(nullptr), nullptr);
}

// ---- Response header blocks ----

TEST_F(Http, ParseHeaderBlock) {
    struct Case {
        const char* what;
        // A std::string, because one block holds a zero byte. That row gives its length, 21,
        // explicitly; without it the text would end at the zero.
        std::string block;
        const char* headers;
        const char* left;  // what is still unread after the block
    } cases[] = {
        {"plain block", "Content-Type: text/html\r\nContent-Length: 12\r\n\r\n<html>",
         "Content-Type=text/html|Content-Length=12", "<html>"},
        {"bare LF and case kept", "content-TYPE: Text/Plain\nServer: x\n\nbody",
         "content-TYPE=Text/Plain|Server=x", "body"},
        {"continuation lines are joined", "X-Long: one\r\n two\r\n\tthree\r\nNext: 1\r\n\r\n",
         "X-Long=one two\tthree|Next=1", ""},
        {"trimming and the first colon", "Name : value \t\r\nLocation:\thttp://h:80/a:b\r\n\r\n",
         "Name=value|Location=http://h:80/a:b", ""},
        {"empty names, values and colon-less lines are dropped",
         "Name:\r\n: value\r\nno colon here\r\n  :  \r\nKept: 1\r\n\r\n", "Kept=1", ""},
        {"no empty line: the block ends with the data", "A: 1\r\nB: 2", "A=1|B=2", ""},
        {"empty block", "\r\nrest", "", "rest"},
        {"a zero byte ends the block", std::string("A: 1\r\nB: \0x\r\nC: 3\r\n\r\n", 21), "A=1",
         nullptr},
        {"high bytes pass", "X-L: \xe4\xf6\xfc\r\n\r\n", "X-L=\xe4\xf6\xfc", ""},
    };
    for (const Case& c : cases) {
        NetBuffer* b = MakeBuffer(c.block);
        HttpMessage* m = HTTP_ParseHeaderBlock(b);
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(DumpHeaders(m), c.headers) << c.what;
        // A null entry in the table leaves open where reading stops, as after a zero byte in the
        // data.
        if (c.left) {
            EXPECT_EQ(std::string(b->read, b->end), c.left) << c.what;
        }
        // Responses use the same record as requests, and parsing a header block fills in nothing
        // but the header list.
        EXPECT_EQ(m->method, nullptr);
        EXPECT_EQ(m->host, nullptr);
        EXPECT_EQ(m->proxy_kind, 0);
        HTTP_FreeMessage(m);
        Mem_Free(b);
    }
}

TEST_F(Http, StrSplitAt) {
    struct Case {
        const char* text;
        char delimiter;
        const char* before;
        const char* after;
    } cases[] = {
        {"  Name : value  ", ':', "Name", "value"},
        {"a:b:c", ':', "a", "b:c"},
        {":x", ':', nullptr, "x"},
        {"x: \r\n", ':', "x", nullptr},
        {"  token rest", ':', "token", "rest"},  // no delimiter: the next token
        {"", ':', nullptr, ""},
    };
    for (const Case& c : cases) {
        // The split works inside the text and ends the pieces there, so it needs a writable copy
        // and not the literal. Both results point into this array, and nothing has to be freed.
        char text[64];
        strcpy(text, c.text);
        char* cursor = text;
        // The call moves the cursor to the rest as it returns the part before the delimiter. A
        // part with nothing but blanks becomes null: ":x" has no first part, and "x: \r\n" leaves
        // the cursor null.
        char* before = Str_SplitAt(&cursor, c.delimiter);
        EXPECT_STREQ(before, c.before) << c.text;
        EXPECT_STREQ(cursor, c.after) << c.text;
    }
    EXPECT_EQ(Str_SplitAt(nullptr, ':'), nullptr);
}

// ---- Header values ----

TEST_F(Http, ParseHeaderValue) {
    struct Case {
        const char* value;
        // Written as DumpValue shows it. A first word followed by "=" is a parameter, not the
        // token, so "a=1, b" has no value. A blank ends the token, so "text/html ; charset=x" gets
        // an empty parameter ahead of charset. A separator at the very end adds nothing, as in
        // "t,".
        const char* parsed;
    } cases[] = {
        {"text/html; charset=ISO-8859-1", "text/html [; charset=ISO-8859-1]"},
        {"Basic realm=\"Our, Site; here\"", "Basic [~ realm=Our, Site; here]"},
        {"a=1, b", "~ [~ a=1] [, b=~]"},
        {"Keep-Alive", "Keep-Alive"},
        {"Keep-Alive, close", "Keep-Alive [, close=~]"},
        {"text/html ; charset=x", "text/html [~ ~=~] [; charset=x]"},
        {"  multipart/mixed;boundary = \"--b\" ;x=1", "multipart/mixed [; boundary=--b] [; x=1]"},
        {"a = 1 2 \t,b", "a [~ ~=1 2] [, b=~]"},  // the token ends at the blank
        {"t; q=\"open", "t [; q=open]"},
        {"t; q=\"\"", "t [; q=~]"},
        {"t;;x", "t [; ~=~] [; x=~]"},
        {"t,", "t"},
        {"=x", "~ [~ ~=x]"},
        {"t; n=", "t [; n=~]"},
        {"t; \"q\"y=1", "t [; \"q\"y=1]"},
        {"Digest realm=\"r\"x, nonce=1", "Digest [~ realm=r] [~ x=~] [, nonce=1]"},
        {"   ", "   "},
        {"", "~"},
    };
    for (const Case& c : cases) {
        HttpHeader* h = HTTP_NewHeader();
        HTTP_SetHeader(h, "Name", c.value);
        // The result is a new header with its own copy of the name, so it and the given header are
        // freed separately.
        HttpHeader* parsed = HTTP_ParseHeaderValue(h);
        ASSERT_NE(parsed, nullptr) << c.value;
        EXPECT_EQ(DumpValue(parsed), c.parsed) << c.value;
        EXPECT_STREQ(parsed->name, "Name");
        // The setter stored the empty value as null, so Or turns it back into "" for the
        // comparison.
        EXPECT_STREQ(Or(h->value, ""), c.value) << "the given header is not changed";
        EXPECT_EQ(h->first_param, nullptr);
        HTTP_FreeHeaders(parsed);
        HTTP_FreeHeaders(h);
    }
    EXPECT_EQ(HTTP_ParseHeaderValue(nullptr), nullptr);
}

// ---- Out of memory ----

TEST_F(Http, EveryAllocationFailureIsCleanedUp) {
    const std::string block =
        "Content-Type: text/html; charset=x\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n";
    // Makes the first allocation fail, then the second, and so on, until a round gets through with
    // complete results. That way each allocation in the three calls under test has its turn.
    for (uint32_t nth = 1;; ++nth) {
        doubles::Reset();
        // The inputs are built before the failure is armed, so it can strike only in the code
        // being tested.
        NetBuffer* b = MakeBuffer(block);
        HttpMessage* request = MakeMessage("GET", "/x", "h", kPageAccept);
        Mem_FailAfter(nth);
        char* text = HTTP_FormatRequest(request);
        HttpMessage* response = HTTP_ParseHeaderBlock(b);
        HttpHeader* parsed = response ? HTTP_ParseHeaderValue(response->first_header) : nullptr;
        // The block may have ended before its second line, so each link is checked before it is
        // followed.
        HttpHeader* auth = response && response->first_header && response->first_header->next
                               ? HTTP_ParseHeaderValue(response->first_header->next)
                               : nullptr;
        Mem_FailAfter(0);
        const std::string full =
            "Content-Type=text/html; charset=x|WWW-Authenticate=Basic realm=\"r\"";
        // A line that cannot be read ends the block early: the headers before it are kept.
        std::string got = response ? DumpHeaders(response) : "";
        bool all = text && got == full && parsed && auth;
        if (text) {
            // The 21 characters are the 17 of the request line with its CR LF and the first four
            // of "Accept".
            EXPECT_EQ(std::string(text).substr(0, 21), "GET /x HTTP/1.0\r\nAcce");
        }
        // What was read must be a beginning of the full dump. With the second line lost, got is
        // "Content-Type=text/html; charset=x"; with no headers it is empty and passes as well.
        EXPECT_EQ(full.compare(0, got.size(), got), 0) << got;
        if (parsed) {
            // A parsed value is either missing or complete; a header that lost its parameters on
            // the way would fail here.
            EXPECT_EQ(DumpValue(parsed), "text/html [; charset=x]");
        }
        if (auth) {
            EXPECT_EQ(DumpValue(auth), "Basic [~ realm=r]");
        }
        for (const ErrCall& e : doubles::errors) {
            EXPECT_EQ(e.message, ERR_HTTP_NO_MEMORY);
            EXPECT_EQ(e.window, nullptr);
        }
        Mem_Free(text);
        HTTP_FreeHeaders(parsed);
        HTTP_FreeHeaders(auth);
        HTTP_FreeMessage(response);
        HTTP_FreeMessage(request);
        Mem_Free(b);
        // The loop is left only after this round's blocks have been freed, since the fixture
        // counts them at the end.
        if (all) break;
        // Keeps the test from running forever if no round ever succeeds.
        ASSERT_LT(nth, 200u);
    }
}

TEST_F(Http, FailedTextCopyReportsAndLeavesTheFieldNull) {
    HttpHeader* h = HTTP_NewHeader();
    HTTP_SetHeader(h, "Old", "old");
    // The next allocation fails, which is the copy of the name, since HTTP_SetHeader sets the name
    // before the value.
    Mem_FailAfter(1);
    EXPECT_EQ(HTTP_SetHeader(h, "New", "new"), 0);
    Mem_FailAfter(0);
    // The old name is already gone when the copy fails, so the field ends up null and does not
    // keep "Old".
    EXPECT_EQ(h->name, nullptr);
    EXPECT_STREQ(h->value, "old");  // setting stopped at the first failure
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20072);
    EXPECT_EQ(doubles::errors[0].text,
              "The program was unable to process a network response because of low system memory.");
    HTTP_FreeHeaders(h);
}

// ---- Numbers and dates ----

TEST_F(Http, StatusCodeAndContentLength) {
    struct Status {
        const char* line;
        // The code is cut to 16 bits: 70000 is 65536 + 4464 and so comes out as 4464.
        int16_t code;
    } statuses[] = {
        {"HTTP/1.0 200 OK", 200},
        {"  HTTP/1.1\t404 Not Found", 404},
        {"HTTP/1.0 -5", -5},
        {"HTTP/1.0 70000 Big", (int16_t)(70000 & 0xffff)},
        {"HTTP/1.0 99999999999999999999", -1},  // saturates like strtol, then the low 16 bits
        {"HTTP/1.0", 0},
        {"HTTP/1.0 OK", 0},
        {"", 0},
        {"ABCDEFGHIJKLMNOPQRST302", 302},  // the first word is at most 20 characters
    };
    for (const Status& s : statuses) EXPECT_EQ(HTTP_ParseStatusCode(s.line), s.code) << s.line;
    EXPECT_EQ(HTTP_ParseStatusCode(nullptr), 0);

    struct Length {
        const char* value;
        // Negative and oversized lengths give 0 and are not clamped: 2147483647 is still accepted,
        // 2147483648 is not. Digits count up to the first other character, so "12abc" is 12.
        int32_t length;
    } lengths[] = {
        {"1000", 1000}, {"  +12", 12}, {"12abc", 12},     {"2147483647", INT32_MAX},
        {"-1", 0},      {"-0", 0},     {"2147483648", 0}, {"99999999999999999999", 0},
        {"abc", 0},     {"", 0},       {" \t\r\n 7 ", 7},
    };
    for (const Length& l : lengths) EXPECT_EQ(HTTP_ContentLength(l.value), l.length) << l.value;
    EXPECT_EQ(HTTP_ContentLength(nullptr), 0);
}

TEST_F(Http, MonthFromName) {
    const char* names[] = {"jan",  "Feb", "MAR",  "apr", "May",      "jun",
                           "July", "aug", "sept", "Oct", "november", "DEC"};
    // Months count from 0, so "jan" is 0 and "DEC" is 11. Longer spellings such as "sept" and
    // "november" are accepted too.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(HTTP_MonthFromName(names[i]), i) << names[i];
    // Fewer than three letters are not enough. The last name starts with a byte above 127, which
    // is negative where char is signed and must not be taken for a letter.
    for (const char* bad : {"Ja", "J", "", "xyz", "GMT", "j4n", "\xe4pr"})
        EXPECT_EQ(HTTP_MonthFromName(bad), -1) << bad;
    EXPECT_EQ(HTTP_MonthFromName(nullptr), -1);
}

TEST_F(Http, ParseDate) {
    struct Case {
        const char* text;
        // Seconds since the start of 1970 in GMT, negative before it. Values beyond 32 bits stop
        // at the nearest limit. Unreadable texts give 0, which is also the time of 1 January 1970,
        // so a caller cannot tell the two apart.
        int32_t time;
    } cases[] = {
        // The three forms, read as GMT whatever zone the machine is in.
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Tue, 15 Nov 1994 12:45:26 GMT", 784903526},
        {"Tuesday, 15-Nov-94 12:45:26 GMT", 784903526},
        {"Tue Nov 15 12:45:26 1994", 784903526},
        {"tue, 15 NOV 1994 12:45:26 +0100", 784903526},  // the zone is not looked at
        // Two-digit years are 1970 to 2069; past 2038 the time is clamped.
        {"Fri, 02-Jan-70 00:00:00 GMT", 86400},
        {"Fri, 31-Dec-99 23:59:59 GMT", 946684799},
        {"Sat, 01-Jan-00 00:00:00 GMT", 946684800},
        {"Wed, 01-Mar-00 00:00:00 GMT", 951868800},
        {"Thu, 01-Jan-37 00:00:00 GMT", 2114380800},
        {"Tue, 19 Jan 2038 03:14:07 GMT", INT32_MAX},
        {"Tue, 01-Jan-69 00:00:00 GMT", INT32_MAX},
        {"Fri, 31 Dec 9999 23:59:59 GMT", INT32_MAX},
        {"Sat, 14 Dec 1901 00:00:00 GMT", -2147472000},
        {"Mon, 01 Jan 1000 00:00:00 GMT", INT32_MIN},
        // Fields out of range are carried over.
        {"Thu, 31 Feb 1994 00:00:00 GMT", 762652800},
        {"Sun, 06 Nov 1994 08:49:97 GMT", 784111777 + 60},
        // Unreadable texts.
        {"Tue, 15 Nov 1994", 0},
        {"Tue, 15 Nov 1994 12:45", 0},
        {"Tue, 15 Xyz 1994 12:45:26 GMT", 0},
        {"Tue Nov 15 12:45:26", 0},
        {"Sun Nov  6 08:49:37 1994 GMT", 0},  // a letter after the day: read as the RFC form
        {"never", 0},
        {"0", 0},
        {"", 0},
        {"99999999999999999999 Jan 99999999999999999999 99999999999:99999999999:9999999999",
         INT32_MAX},
    };
    // Two rows carried over: 31 February 1994 is read as 3 March, and 08:49:97 as 08:50:37, one
    // minute after 08:49:37.
    for (const Case& c : cases) EXPECT_EQ(HTTP_ParseDate(c.text), c.time) << c.text;
    EXPECT_EQ(HTTP_ParseDate(nullptr), 0);
}

// ---- Random input ----

std::string RandomText(std::mt19937& rng, size_t max_length) {
    // Characters with a meaning to the parsers are listed more than once so that they are drawn
    // more often.
    static const char alphabet[] = "::;;,,==\"\"  \t\r\n\r\nabcXYZ019-/.%\x01\x7f\xe4";
    std::uniform_int_distribution<size_t> length(0, max_length);
    // sizeof counts the closing zero, so the last usable index is two less than it. A zero byte
    // can still come from the full range 0 to 255.
    std::uniform_int_distribution<int> pick(0, (int)sizeof alphabet - 2), any(0, 255), mode(0, 9);
    std::string s(length(rng), ' ');
    // About one character in ten is any byte at all; the others come from the alphabet.
    for (char& c : s) c = (char)(mode(rng) == 0 ? any(rng) : alphabet[pick(rng)]);
    return s;
}

// Every line of a request text ends with CR LF and holds neither CR nor LF.
void ExpectFramed(const std::string& text, size_t lines) {
    size_t count = 0, at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << text;
        std::string line = text.substr(at, end - at);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << text;
        // The first line is the request line and the last is the empty one, so the header checks
        // cover those between. With three lines only the second is checked.
        if (count > 0 && count + 1 < lines) {
            EXPECT_NE(line.find(':'), std::string::npos) << "a header line: " << line;
            // Guards the look at line[0]. It returns from this helper alone; the calling test goes
            // on and notices the failure at the end of its round.
            ASSERT_FALSE(line.empty());
            EXPECT_TRUE(line[0] != ' ' && line[0] != '\t') << "no continuation: " << line;
        }
        ++count;
        at = end + 2;
    }
    EXPECT_EQ(count, lines) << text;
}

TEST_F(Http, RandomInputNeverBreaksTheParsers) {
    // A fixed seed repeats the same inputs on each run with the same library, so a failing round
    // can be reproduced.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string block = RandomText(rng, 300);
        if (round % 7 == 0) block = "Content-Type: " + block;  // a long first line
        NetBuffer* b = MakeBuffer(block);
        HttpMessage* m = HTTP_ParseHeaderBlock(b);
        ASSERT_NE(m, nullptr);
        // The received headers are collected first because the loop below appends its results to
        // the same list. Walking the list itself would reach those new headers as well and keep
        // adding more.
        std::vector<HttpHeader*> received;
        for (HttpHeader* h = m->first_header; h; h = h->next) {
            // The block parser drops lines with an empty name or value, so whatever it keeps has
            // both.
            ASSERT_TRUE(h->name && *h->name && h->value && *h->value);
            received.push_back(h);
        }
        for (HttpHeader* h : received) {
            HttpHeader* parsed = HTTP_ParseHeaderValue(h);
            ASSERT_NE(parsed, nullptr);
            for (HttpParam* p = parsed->first_param; p; p = p->next) {
                // A null separator is allowed, as for a parameter that follows the token after a
                // blank.
                if (p->separator) {
                    EXPECT_TRUE(!strcmp(p->separator, ",") || !strcmp(p->separator, ";"));
                }
                if (p->name) {
                    EXPECT_NE(p->name[0], 0);
                }
            }
            // Parsed parameters go out again, hostile bytes and all, within the framing.
            HTTP_AddHeader(m, parsed);
        }
        // The temporary strings last until the end of this statement, which is enough because the
        // message keeps its own copies.
        HTTP_SetRequestLine(m, RandomText(rng, 20).c_str(), RandomText(rng, 40).c_str(),
                            "HTTP/1.0");
        size_t count = 0;
        for (HttpHeader* h = m->first_header; h; h = h->next) ++count;
        std::string text = Take(HTTP_FormatRequest(m));
        // Besides the headers there are the request line and the empty line. No body is set, so
        // nothing follows them.
        ExpectFramed(text, count + 2);
        // The parsed headers were added to this message, so they are freed with it and not one by
        // one.
        HTTP_FreeMessage(m);
        Mem_Free(b);

        // Values as modules may set them: leading blanks, separators first, anything at all.
        HttpHeader* loose = HTTP_NewHeader();
        HTTP_SetHeader(loose, "X", RandomText(rng, 80).c_str());
        // The result is not looked at: the parser just has to cope with the text, and the fixture
        // finds any block left behind.
        HTTP_FreeHeaders(HTTP_ParseHeaderValue(loose));
        HTTP_FreeHeaders(loose);

        std::string t = RandomText(rng, 60);
        HTTP_ParseDate(t.c_str());
        HTTP_ParseStatusCode(t.c_str());
        EXPECT_GE(HTTP_ContentLength(t.c_str()), 0);
        // The split may write into the text, so it comes after the calls that read the same
        // string.
        char* cursor = &t[0];
        Str_SplitAt(&cursor, ':');
        // Stops at the first bad round, so one fault is not reported for thousands of rounds.
        if (HasFailure()) break;
    }
}

}  // namespace
