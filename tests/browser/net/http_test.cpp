// Tests of the HTTP client: headers, statuses, keep-alive and security modules, against the
// scripted peer and nginx.
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/list.h"
#include "browser/core/load.h"
#include "browser/core/netbuf.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/net/http.h"
#include "browser/net/httpmsg.h"
#include "doc_recorder.h"
#include "load_fixture.h"
#include "net_support.h"
#include "peer_support.h"
#include "support/net_doubles.h"
#include "support/spm_doubles.h"
#include "support/tables.h"

namespace {

using net::RunUntil;
using peers::Connection;
using peers::Exchange;

// Tests the HTTP client at three depths: its status and header functions called directly, whole
// loads against a scripted peer, and loads against a real nginx. A wire test hands the peer a list
// of connections, builds a Request and runs it, then reads the load status, the Docs in g_docs,
// the recorded errors and progress, and the request text that the peer received. The peer's
// connections are used in the order of the script, so loads must follow the same order. Prefs, the
// doubles and the window's kept connection carry over from load to load within a test, which is
// why some tests clear them between steps.
const char* const kUserAgent = "User-Agent: Quellin/2.10.17 Win16 Tarvik/Brindle/17\r\n";
const char* const kPageAccepts =
    "Accept: */*; q=0.300\r\nAccept: image/jpeg\r\nAccept: image/gif\r\n"
    "Accept: text/plain\r\nAccept: text/html\r\n";

// The head is given without its last line end: the four characters added here end the last header
// line and make the blank line. "HTTP/1.0 204 No Content" alone thus becomes a complete response.
std::string Response(const std::string& head, const std::string& body = "") {
    return head + "\r\n\r\n" + body;
}

// Bytes of a literal, zero bytes included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the literal's closing zero, hence N - 1. Building the string from the pointer alone
    // would stop at the first zero byte inside the text.
    return std::string(text, N - 1);
}

// The response goes out as one piece. Tests that need it split fill in the pieces themselves.
Exchange Reply(const std::string& response) {
    Exchange x;
    x.pieces = {response};
    return x;
}

// A connection that serves one response and is then closed, or with `wait` left open until
// the client closes it.
Connection Once(const std::string& response, bool wait = false) {
    Connection c;
    c.exchanges = {Reply(response)};
    c.wait = wait;
    return c;
}

// Base of the tests that run whole loads. Tests change the module and cache doubles freely and do
// not put them back; the resets in RegisterClients give the next test a clean start.
class HttpTest : public net::LoadTest {
  protected:
    void RegisterClients() override {
        Proto_RegisterBuiltins();
        spmdoubles::Reset();
        netdoubles::Reset();
    }

    // A Request with the conversions a window registers, each presenting into a Doc.
    Request* NewRequest(const std::string& url, Atom format = 0) {
        // The Request goes into requests_ and the tests here do not free it. It stays usable after
        // its load, so a test may look at its fields or run it a second time.
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        // A format of 0 stands for a page.
        r->output_format = format ? format : Format_Present();
        // Inline images get no catch-all conversion, so their requests name just the three image
        // types.
        if (r->output_format == Format_InlineImage()) {
            Conv_Register(r->conversions, "image/gif", "www/inline_image", ToDoc, 1.0f);
            Conv_Register(r->conversions, "image/jpeg", "www/inline_image", ToDoc, 1.0f);
            Conv_Register(r->conversions, "image/x-xbitmap", "www/inline_image", ToDoc, 0.8f);
        } else {
            // The order of these calls shows on the wire, as the Accept lines follow it backwards.
            // A change here needs the same change in kPageAccepts.
            for (const char* type : {"text/html", "text/plain", "image/gif", "image/jpeg"})
                Conv_Register(r->conversions, type, "www/present", ToDoc, 1.0f);
            Conv_Register(r->conversions, "*/*", "www/present", ToDoc, 0.3f);
        }
        requests_.push_back(r);
        return r;
    }
    // Looks for the exact text in what was recorded since the last clear. A test that expects a
    // text to be absent must therefore clear doubles::progress before the load, or an earlier
    // load's text is found.
    bool SawProgressText(const std::string& text) const {
        for (const ProgressCall& p : doubles::progress)
            if (p.op == "text" && p.text == text) return true;
        return false;
    }
};

// ---- Without the network ----

TEST(HttpStatus, CodesMapToResultsAndMessages) {
    // Two codes stand out: 401 and 402 come back negated and without a message, for the
    // authentication step to deal with. 204 ends with 29999 but silently, and 3xx gives 29998. The
    // other failures carry a message, and numbers outside the known classes, such as 99, 600 and
    // -1, get the general one, 20064.
    struct Case {
        int16_t code;
        int result;
        int message;  // 0: none
        // With Prefs.show_server_errors set, the codes that would give a message, and 204 too,
        // return 0, so that the server's own page is loaded. Redirects, 401 and 402 keep their
        // results.
        int with_server_errors;
    } cases[] = {
        {200, 0, 0, 0},         {206, 0, 0, 0},         {204, 29999, 0, 0},
        {301, 29998, 0, 29998}, {399, 29998, 0, 29998}, {400, 29999, 20065, 0},
        {401, -401, 0, -401},   {402, -402, 0, -402},   {403, 29999, 20066, 0},
        {404, 29999, 20067, 0}, {418, 29999, 20064, 0}, {500, 29999, 20069, 0},
        {503, 29999, 20069, 0}, {100, 29999, 20064, 0}, {0, 29999, 20064, 0},
        {99, 29999, 20064, 0},  {600, 29999, 20064, 0}, {-1, 29999, 20064, 0},
    };
    Prefs = Preferences();
    // The fragment is there to be dropped: the message must name the page without it.
    Destination* d = Dest_Create("http://h/page#frag");
    Request r = {};
    r.dest = d;
    for (int errors = 0; errors <= 1; ++errors) {
        Prefs.show_server_errors = (int16_t)errors;
        for (const Case& c : cases) {
            doubles::Reset();
            HttpState s = {};
            s.request = &r;
            int result = HTTP_StatusToResult(nullptr, c.code, &s);
            EXPECT_EQ(result, errors ? c.with_server_errors : c.result) << c.code;
            // Integer division picks out the class: 301 and 399 give 3, 400 gives 4, and -1 gives
            // 0. The flag does not depend on the preference.
            EXPECT_EQ(s.redirect, c.code / 100 == 3 ? 1 : 0) << c.code;
            // With server errors shown, the server's page takes the place of the message, so
            // nothing may be recorded.
            if (c.message && !errors) {
                ASSERT_EQ(doubles::errors.size(), 1u) << c.code;
                EXPECT_EQ(doubles::errors[0].message, c.message);
                EXPECT_EQ(doubles::errors[0].first, "http://h/page") << "without its fragment";
            } else {
                EXPECT_TRUE(doubles::errors.empty()) << c.code << " errors " << errors;
            }
        }
    }
    // Prefs is global and this test has no fixture to restore it.
    Prefs = Preferences();
    Dest_Free(d);
}

TEST(HttpStatus, RedirectTargetsStayOnTheNetwork) {
    // A scheme is compared without regard to case and must be one of the network ones. Text
    // without a scheme is relative and allowed, and in "?q=a:b" the colon comes too late to end a
    // scheme. Schemes that reach local files, other programs or the browser's internals are
    // refused, and so are https and a null URL.
    struct Case {
        const char* url;
        int allowed;
    } cases[] = {
        {"http://h/x", 1},    {"ftp://h/f", 1},
        {"gopher://h/1", 1},  {"news:comp.lang.c", 1},
        {"HTTP://h/", 1},     {"/relative", 1},
        {"relative/path", 1}, {"//other/path", 1},
        {"?q=a:b", 1},        {"file:///c|/autoexec.bat", 0},
        {"FILE:///c|/x", 0},  {"telnet://h", 0},
        {"mailto:a@b", 0},    {"javascript:x", 0},
        {"dcache:x", 0},      {"_viewsource_:x", 0},
        {"https://h/", 0},    {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTTP_RedirectAllowed(c.url), c.allowed) << (c.url ? c.url : "(null)");
}

// Feeds header text straight into the parser and the header processing, with no thread, socket or
// peer. A test calls Process and then looks at the returned type, request_ and dest_, which hold
// the results until the next call.
class HttpHeaders : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs = Preferences();
        // Loads the default file types, which the cases that take a type from a name such as
        // pic.gif depend on.
        FileType_InitDefaults();
    }
    void TearDown() override {
        FileType_FreeAll();
        Prefs = Preferences();
    }
    // The headers of the text, processed into a Request for the URL.
    Atom Process(const std::string& headers, const char* url = "http://h/dir/page") {
        Dest_Free(dest_);
        // Made anew for each call, because a Location header moves the working URL and the next
        // case must start from the plain one.
        dest_ = Dest_Create(url);
        request_ = Request();
        request_.dest = dest_;
        // 7 is neither 0 nor 1, so a response that leaves the field alone is noticed. The 99 below
        // does the same for the two dates.
        request_.keep_alive = 7;
        request_.last_modified = request_.expires = 99;  // an earlier load's
        NetBuffer* b = NetBuf_New(0);
        // Cuts a longer text to what one buffer holds, so the copy below cannot run past its end.
        size_t n = std::min(headers.size(), (size_t)NETBUF_SIZE);
        memcpy(b->data, headers.data(), n);
        b->end = b->data + n;
        HttpState s = {};
        s.request = &request_;
        s.response_message = HTTP_ParseHeaderBlock(b);
        Atom type = HTTP_ProcessHeaders(&s);
        // The message and buffer are freed before the caller looks at the results; what the tests
        // read afterwards is in request_, in dest_ or an atom.
        HTTP_FreeMessage(s.response_message);
        NetBuf_Free(b);
        return type;
    }
    // Gives a printable text for an atom without a name, so that a missing charset or encoding can
    // be compared as a string.
    std::string Name(Atom a) {
        const char* n = Atom_Name(a);
        return n ? n : "(none)";
    }
    Request request_ = {};
    Destination* dest_ = nullptr;
};

TEST_F(HttpHeaders, ContentTypeCharsetLengthAndEncoding) {
    Atom type = Process(
        "Content-Type: TEXT/HTML; Charset=x-sjis; boundary=zz\r\nContent-Length: 1234\r\n"
        "Content-Transfer-Encoding: 8Bit\r\n\r\n");
    // The media type is made lower case and its parameters are split off, while the encoding below
    // keeps its spelling.
    EXPECT_EQ(Name(type), "text/html");
    EXPECT_EQ(Name(request_.charset), "x-sjis");
    EXPECT_EQ(Name(request_.boundary), "zz");
    EXPECT_EQ(request_.content_length, 1234);
    EXPECT_EQ(Name(request_.content_encoding), "8Bit") << "case kept";
    EXPECT_EQ(request_.keep_alive, 0);
    EXPECT_EQ(request_.last_modified, 0) << "no date in this response";
    EXPECT_EQ(request_.expires, 0);

    Process("Content-Type: text/plain\r\n\r\n");
    EXPECT_EQ(Name(request_.charset), "iso-8859-1") << "the default charset";

    // One is negative, one is no number, and one is too large for 32 bits. They count as no length
    // instead of stopping the load.
    for (const char* length : {"-5", "abc", "99999999999"}) {
        Process("Content-Type: text/plain\r\nContent-Length: " + std::string(length) + "\r\n\r\n");
        EXPECT_EQ(request_.content_length, 0) << length << " counts as no length";
    }
}

TEST_F(HttpHeaders, KeepAliveOnlyForTheWholeValue) {
    // The value is compared as a whole and without regard to case. A list such as "Keep-Alive,
    // close" does not match, and neither does a longer word that begins the same way.
    struct Case {
        const char* value;
        int16_t kept;
    } cases[] = {{"keep-alive", 1},        {"Keep-Alive", 1}, {"KEEP-ALIVE", 1},
                 {"Keep-Alive, close", 0}, {"close", 0},      {"keep-alive2", 0}};
    for (const Case& c : cases) {
        Process("Connection: " + std::string(c.value) + "\r\n\r\n");
        EXPECT_EQ(request_.keep_alive, c.kept) << c.value;
    }
    Process("Content-Type: text/html\r\n\r\n");
    EXPECT_EQ(request_.keep_alive, 0) << "no Connection header";
}

TEST_F(HttpHeaders, DatesInAllThreeForms) {
    // The three forms that HTTP/1.0 allows: RFC 1123, RFC 850 with its two-digit year, and the
    // form of C's asctime. They name the same second and must give the same number.
    for (const char* date : {"Tue, 15 Nov 1994 12:45:26 GMT", "Tuesday, 15-Nov-94 12:45:26 GMT",
                             "Tue Nov 15 12:45:26 1994"}) {
        Process("Last-Modified: " + std::string(date) + "\r\nExpires: " + date + "\r\n\r\n");
        EXPECT_EQ(request_.last_modified, HTTP_ParseDate("Tue, 15 Nov 1994 12:45:26 GMT")) << date;
        // If the parser gave 0 for the header and for the expected date alike, the comparison
        // above would still hold. This line rules that out.
        EXPECT_NE(request_.last_modified, 0);
        EXPECT_EQ(request_.expires, request_.last_modified);
    }
}

TEST_F(HttpHeaders, TypeFromTheNameWhenTheServerGivesNone) {
    struct Case {
        const char* url;
        const char* headers;
        const char* type;
        const char* encoding;
    } cases[] = {
        {"http://h/pic.gif", "", "image/gif", "binary"},
        {"http://h/README", "", "text/plain", "8bit"},
        {"http://h/x.zzz", "", "application/octet-stream", "(none)"},
        {"http://h/pic.gif", "Content-Type: text/html\r\n", "text/html", "(none)"},
        {"http://h/pic.gif", "Content-Type: ;x=1\r\n", "image/gif", "binary"},
    };
    for (const Case& c : cases) {
        Atom type = Process(std::string(c.headers) + "\r\n", c.url);
        EXPECT_EQ(Name(type), c.type) << c.url << " " << c.headers;
        EXPECT_EQ(Name(request_.content_encoding), c.encoding) << c.url << " " << c.headers;
    }
}

TEST_F(HttpHeaders, ProxiedVagueTypesGiveWayToTheName) {
    // Sets a proxy for ftp alone. The last case is an http URL, which therefore goes direct and
    // keeps the server's text/plain.
    strcpy(Prefs.ftp_proxy_server, "http://proxy:8080/");
    struct Case {
        const char* headers;
        const char* url;
        const char* type;
    } cases[] = {
        {"Content-Type: text/plain\r\n", "ftp://h/pic.gif", "image/gif"},
        {"Content-Type: application/octet-stream\r\n", "ftp://h/a.htm", "text/html"},
        {"Content-Type: application/octet-stream\r\n", "ftp://h/a.zzz", "application/octet-stream"},
        {"Content-Type: image/jpeg\r\n", "ftp://h/pic.gif", "image/jpeg"},
        {"Content-Type: text/plain\r\n", "http://h/pic.gif", "text/plain"},  // not proxied
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(Process(std::string(c.headers) + "\r\n", c.url)), c.type) << c.url;
}

TEST_F(HttpHeaders, LocationMovesTheDestinationOnlyToTheNetwork) {
    struct Case {
        const char* location;
        const char* working;
    } cases[] = {
        {"http://elsewhere/next", "http://elsewhere/next"},
        {"/other#part", "/other"},
        {"file:///c|/autoexec.bat", "http://h/dir/page"},
        {"telnet://h", "http://h/dir/page"},
    };
    for (const Case& c : cases) {
        Process("Location: " + std::string(c.location) + "\r\n\r\n");
        EXPECT_STREQ(dest_->working_url, c.working) << c.location;
        // The original URL stays whatever the redirect does; the working URL is the one that
        // moves.
        EXPECT_STREQ(dest_->url, "http://h/dir/page");
    }
    Dest_Free(dest_);
    dest_ = nullptr;
}

TEST_F(HttpHeaders, DefaultConversionsGiveTheAcceptLines) {
    struct Case {
        Atom format;
        std::string accepts;
    } cases[] = {
        {Format_Present(), kPageAccepts},
        {Format_InlineImage(),
         "Accept: image/x-xbitmap; q=0.800\r\nAccept: image/jpeg\r\nAccept: image/gif\r\n"},
    };
    for (const Case& c : cases) {
        Request* r = Request_NewForFormat(c.format);
        r->dest = Dest_Create("http://h/p");
        HttpMessage* m = HTTP_NewRequestMessage(r);
        ASSERT_NE(m, nullptr);
        char* text = HTTP_FormatRequest(m);
        // Compares the whole text, so an extra header or another order of headers fails too. The
        // fixture's fresh Prefs account for the absent Accept-Language.
        EXPECT_EQ(std::string(text), "GET /p HTTP/1.0\r\n" + c.accepts + kUserAgent +
                                         "Connection: Keep-Alive\r\n\r\n");
        // The formatted text is a block of its own, separate from the message, and both are freed
        // here.
        Mem_Free(text);
        HTTP_FreeMessage(m);
        Dest_Free(r->dest);
        Request_Free(r);
    }
}

TEST_F(HttpHeaders, AModuleRetargetsTheRequest) {
    // What host service 4108 does for a module: the Destination moves and the message gets
    // the request line and host of the new URL, keeping its method.
    strcpy(Prefs.http_proxy_server, "http://proxy:8080/");
    dest_ = Dest_Create("http://h/old");
    request_ = Request();
    request_.dest = dest_;
    struct Case {
        const char* method;
        const char* url;
        const char* line;
        const char* host;
    } cases[] = {
        {"POST", "http://other:81/new path", "POST /new%20path HTTP/1.0", "other:81"},
        {"GET", "http://third/", "GET / HTTP/1.0", "third"},
    };
    for (const Case& c : cases) {
        HttpMessage* m = HTTP_NewMessage();
        HTTP_SetRequestLine(m, c.method, "/old", "HTTP/1.0");
        // Both target hosts are exempt from the proxy set above, so the target is a bare path and
        // proxy_kind stays 0.
        strcpy(Prefs.no_proxy, "other,third");
        HttpRequestTarget block = {c.url, m};
        HTTP_BuildRequestMessage(nullptr, &request_, &block);
        // dest_ is shared by the cases: the second one moves it on from where the first left it.
        EXPECT_STREQ(dest_->working_url, c.url);
        EXPECT_EQ(std::string(m->method) + " " + m->target + " " + m->version, c.line);
        EXPECT_STREQ(m->host, c.host);
        EXPECT_EQ(m->proxy_kind, 0);
        HTTP_FreeMessage(m);
    }
    // Through the proxy the whole URL is the target and the proxy the host.
    Prefs.no_proxy[0] = 0;
    HttpMessage* m = HTTP_NewMessage();
    HTTP_SetRequestLine(m, "GET", "/", "HTTP/1.0");
    HttpRequestTarget block = {"http://far/x", m};
    HTTP_BuildRequestMessage(nullptr, &request_, &block);
    EXPECT_STREQ(m->target, "http://far/x");
    EXPECT_STREQ(m->host, "proxy:8080");
    EXPECT_EQ(m->proxy_kind, PROXY_HTTP);
    HTTP_FreeMessage(m);
    Dest_Free(dest_);
    dest_ = nullptr;
}

// ---- Requests on the wire (the scripted peer) ----

TEST_F(HttpTest, RequestsCarryTheirHeadersInOrder) {
    // One row is one load with the exact request text expected for it. A row's place in the table
    // is also the number of its connection at the peer.
    struct Case {
        const char* name;
        const char* url;  // on the peer, or through it as a proxy when `proxy`
        // Such a URL names far.example, but the load goes to the peer, because the peer's address
        // is set as the HTTP proxy.
        bool proxy;
        int16_t method;
        // The length counts the text alone: "a=1&b=2" is 7, and the line end sent after it is not
        // included. An empty text still announces its type and a length of 0 but sends nothing
        // after the headers.
        const char* post;
        uint32_t flags;
        bool inline_image;
        bool no_keepalive;
        std::string expected;
    };
    const std::string ka = "Connection: Keep-Alive\r\n";
    std::vector<Case> cases = {
        {"page with blanks, language and referer", "/dir/a b.html", false, 0, nullptr, 0, false,
         false,
         "GET /dir/a%20b.html HTTP/1.0\r\n" + std::string(kPageAccepts) + kUserAgent +
             "Accept-Language: de\r\n" + ka + "Referer: http://ref/page\r\n\r\n"},
        {"a direct reload carries no Pragma", "/", false, METHOD_GET, nullptr, REQ_RELOAD, false,
         false, "GET / HTTP/1.0\r\n" + std::string(kPageAccepts) + kUserAgent + ka + "\r\n"},
        {"through a proxy: the whole URL, Pragma on reload", "http://far.example/x y.gif", true, 0,
         nullptr, REQ_RELOAD, false, false,
         "GET http://far.example/x%20y.gif HTTP/1.0\r\n" + std::string(kPageAccepts) + kUserAgent +
             ka + "Pragma: no-cache\r\n\r\n"},
        {"through a proxy without reload", "http://far.example/", true, 0, nullptr, 0, false, false,
         "GET http://far.example/ HTTP/1.0\r\n" + std::string(kPageAccepts) + kUserAgent + ka +
             "\r\n"},
        {"a form post", "/form", false, METHOD_POST, "a=1&b=2", 0, false, false,
         "POST /form HTTP/1.0\r\n" + std::string(kPageAccepts) + kUserAgent + ka +
             "Content-type: application/x-www-form-urlencoded\r\nContent-length: 7\r\n\r\n"
             "a=1&b=2\r\n"},
        {"an empty post", "/form", false, METHOD_POST, "", 0, false, false,
         "POST /form HTTP/1.0\r\n" + std::string(kPageAccepts) + kUserAgent + ka +
             "Content-type: application/x-www-form-urlencoded\r\nContent-length: 0\r\n\r\n"},
        {"an inline image without keep-alive", "/i.gif", false, 0, nullptr, 0, true, true,
         "GET /i.gif HTTP/1.0\r\nAccept: image/x-xbitmap; q=0.800\r\nAccept: image/jpeg\r\n"
         "Accept: image/gif\r\n" +
             std::string(kUserAgent) + "\r\n"},
    };
    // An image, which pages and inline images alike accept.
    std::vector<Connection> script(
        cases.size(), Once(Response("HTTP/1.0 200 OK\r\nContent-Type: image/gif", "ok")));
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start("request-headers", script)) << "python3 peer could not start";

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Proxy, language and keep-alive settings of the row before must not leak into this one.
        Prefs = Preferences();
        strcpy(Prefs.accept_language_header, i == 0 ? "de" : "");
        Prefs.disable_keepalive = c.no_keepalive ? 1 : 0;
        if (c.proxy) strcpy(Prefs.http_proxy_server, peer.Url("/").c_str());
        Request* r = NewRequest(c.proxy ? c.url : peer.Url(c.url),
                                c.inline_image ? Format_InlineImage() : 0);
        r->method = c.method;
        r->post_data = c.post;
        r->flags = c.flags;
        if (i == 0) r->referrer = "http://ref/page";
        // The sender of a form sets its type on the Request, and it comes out as the Content-type
        // header.
        if (c.method == METHOD_POST)
            r->content_type = Atom_Get("application/x-www-form-urlencoded");
        g_docs.clear();
        EXPECT_EQ(Run(r), LOAD_DONE) << c.name;
        // Each response ends with the connection's close, so row i is request 0 on connection i.
        EXPECT_EQ(peer.Request((int)i, 0), c.expected) << c.name;
        ASSERT_EQ(g_docs.size(), 1u) << c.name;
        EXPECT_EQ(g_docs[0].bytes, "ok");
        EXPECT_EQ(window_.kept.kind, 0) << c.name << ": no length, so nothing to keep";
        if (i == 0) {
            // The blank is escaped in the request line only; the Destination keeps its readable
            // form.
            EXPECT_STREQ(r->dest->working_url, peer.Url("/dir/a b.html").c_str());
        }
    }
    Prefs = Preferences();
    EXPECT_TRUE(peer.Finished());
}

// ---- Hostile and unusual responses ----

TEST_F(HttpTest, ResponsesOfEveryShapeEndTheLoad) {
    // Lives longer than the table below, which stores a pointer to this text instead of a copy.
    const std::string big(300, 'a');
    struct Case {
        const char* name;
        const char* path;
        std::vector<std::string> pieces;
        int gap_ms;
        bool endless;
        // Shows how a load ends. A body cut short of its announced length fails, while without a
        // length the server's close is a normal end. A redirect gives LOAD_MOVED if it names a
        // network URL; without a location, or with one on the local disk or for telnet, it fails.
        // 204 and 503 count as done although no document appears.
        int32_t status;
        // Without a status line the response is all body, and its type comes from the name:
        // "/page" gives text/plain and "/pic.gif" gives image/gif even for HTML text. For the
        // unknown ".zzz" the bytes decide: "<HTML>y" is text/html, and bytes from 0x80 up make it
        // application/octet-stream.
        const char* type;   // of the one Doc, or null for none
        // Bytes past an announced length are dropped: with a length of 3, "abcdef" gives "abc". A
        // length of -5 counts as none, so there the whole text arrives.
        const char* bytes;  // the Doc's bytes, or null when not checked
        // "free" is the normal end of a Doc. The truncated body ends with "abort 0", because its
        // Doc already existed when the data ran out.
        const char* end;
        std::vector<int> errors;
        // Just the accepted redirect changes it. The refused ones must leave the Destination where
        // it was.
        const char* working;  // the working URL's path afterwards, null: unchanged
    };
    std::vector<Case> cases = {
        {"no status line, no suffix",
         "/page",
         {"<HTML><p>hi"},
         0,
         false,
         LOAD_DONE,
         "text/plain",
         "<HTML><p>hi",
         "free",
         {},
         nullptr},
        {"no status line, .gif",
         "/pic.gif",
         {"<HTML>x"},
         0,
         false,
         LOAD_DONE,
         "image/gif",
         "<HTML>x",
         "free",
         {},
         nullptr},
        {"no status line, unknown suffix, text",
         "/x.zzz",
         {"<HTML>y"},
         0,
         false,
         LOAD_DONE,
         "text/html",
         "<HTML>y",
         "free",
         {},
         nullptr},
        {"no status line, binary",
         "/x.zzz",
         {"\x80\x81\x82 data"},
         0,
         false,
         LOAD_DONE,
         "application/octet-stream",
         "\x80\x81\x82 data",
         "free",
         {},
         nullptr},
        {"headers split over many sends",
         "/s",
         {"HT", "TP/1.0 2", "00 OK\r\nCont", "ent-Type: te", "xt/html\r\n", "\r", "\nbo", "dy"},
         40,
         false,
         LOAD_DONE,
         "text/html",
         "body",
         "free",
         {},
         nullptr},
        {"a NUL byte in a header",
         "/n",
         {Bytes("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nX-A: a\0b\r\n\r\nafter")},
         0,
         false,
         LOAD_DONE,
         "text/html",
         nullptr,
         "free",
         {},
         nullptr},
        {"a NUL byte in the status line",
         "/n.txt",
         {Bytes("HTTP/1.0 200\0 OK\r\n\r\nrest")},
         0,
         false,
         LOAD_DONE,
         "text/plain",
         nullptr,
         "free",
         {},
         nullptr},
        {"endless headers",
         "/e",
         {"HTTP/1.0 200 OK\r\n"},
         0,
         true,
         LOAD_FAILED,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr},
        {"a truncated body",
         "/t",
         {Response("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000",
                   std::string(500, 'b'))},
         0,
         false,
         LOAD_FAILED,
         "text/html",
         nullptr,
         "abort 0",
         {},
         nullptr},
        {"a close mid-body without a length",
         "/c",
         {Response("HTTP/1.0 200 OK\r\nContent-Type: text/html", big.substr(0, 100)),
          big.substr(100)},
         40,
         false,
         LOAD_DONE,
         "text/html",
         big.c_str(),
         "free",
         {},
         nullptr},
        {"nothing at all", "/z", {}, 0, false, LOAD_FAILED, nullptr, nullptr, nullptr, {}, nullptr},
        {"a status line and then the end",
         "/s.html",
         {"HTTP/1.0 200 OK\r\n"},
         0,
         false,
         LOAD_DONE,
         "text/html",
         "",
         "free",
         {},
         nullptr},
        {"a negative length",
         "/neg",
         {Response("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: -5", "abcdef")},
         0,
         false,
         LOAD_DONE,
         "text/plain",
         "abcdef",
         "free",
         {},
         nullptr},
        {"bytes past the length",
         "/past",
         {Response("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3", "abcdef")},
         0,
         false,
         LOAD_DONE,
         "text/plain",
         "abc",
         "free",
         {},
         nullptr},
        {"204 leaves the document",
         "/nc",
         {Response("HTTP/1.0 204 No Content")},
         0,
         false,
         LOAD_DONE,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr},
        {"503",
         "/busy",
         {Response("HTTP/1.0 503 Service Unavailable", "busy")},
         0,
         false,
         LOAD_DONE,
         nullptr,
         nullptr,
         nullptr,
         {20069},
         nullptr},
        {"302 with Location",
         "/old",
         {Response("HTTP/1.0 302 Found\r\nLocation: http://elsewhere/new", "moved")},
         0,
         false,
         LOAD_MOVED,
         nullptr,
         nullptr,
         nullptr,
         {},
         "http://elsewhere/new"},
        {"302 without Location",
         "/old",
         {Response("HTTP/1.0 302 Found", "moved")},
         0,
         false,
         LOAD_FAILED,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr},
        {"302 to a local file",
         "/old",
         {Response("HTTP/1.0 302 Found\r\nLocation: file:///c|/autoexec.bat")},
         0,
         false,
         LOAD_FAILED,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr},
        {"302 to telnet",
         "/old",
         {Response("HTTP/1.0 301 Moved\r\nLocation: telnet://h")},
         0,
         false,
         LOAD_FAILED,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr},
        {"304",
         "/old",
         {Response("HTTP/1.0 304 Not Modified")},
         0,
         false,
         LOAD_FAILED,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr},
    };
    // A header sent a byte per segment, and one of 17 lines in 17 segments: the bound on the
    // header counts its bytes, so both load.
    std::string tiny = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    std::vector<std::string> bytes;
    // The header has 44 bytes, which makes 44 pieces with 2 ms between them, and the body follows
    // as one more piece.
    for (char ch : tiny) bytes.push_back(std::string(1, ch));
    bytes.push_back("tiny");
    cases.push_back({"a header a byte per segment",
                     "/b",
                     bytes,
                     2,
                     false,
                     LOAD_DONE,
                     "text/html",
                     "tiny",
                     "free",
                     {},
                     nullptr});
    std::vector<std::string> lines = {"HTTP/1.0 200 OK\r\n", "Content-Type: text/html\r\n"};
    // Starts from two lines and adds X-0 to X-14, which makes 17.
    for (int i = 0; lines.size() < 17; ++i) lines.push_back("X-" + std::to_string(i) + ": v\r\n");
    // The blank line and the body travel with the last header line, so the number of pieces stays
    // at 17.
    lines.back() += "\r\nlines";
    cases.push_back({"17 header lines in 17 segments",
                     "/l",
                     lines,
                     5,
                     false,
                     LOAD_DONE,
                     "text/html",
                     "lines",
                     "free",
                     {},
                     nullptr});
    // Built after the last case was added, so that the peer has a connection for each of them, in
    // table order.
    std::vector<Connection> script;
    for (const Case& c : cases) {
        Exchange x;
        x.pieces = c.pieces;
        x.gap_ms = c.gap_ms;
        x.endless = c.endless;
        Connection one;
        one.exchanges = {x};
        script.push_back(one);
    }
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start("hostile", script)) << "python3 peer could not start";

    for (const Case& c : cases) {
        // The loads share one peer and one window, so what the case before recorded is dropped
        // here.
        g_docs.clear();
        doubles::errors.clear();
        Request* r = NewRequest(peer.Url(c.path));
        EXPECT_EQ(Run(r), c.status) << c.name;
        if (c.type) {
            // Stops the test if no Doc was made, as the lines below index the first one.
            ASSERT_EQ(g_docs.size(), 1u) << c.name;
            EXPECT_EQ(g_docs[0].type, c.type) << c.name;
            if (c.bytes) {
                EXPECT_EQ(g_docs[0].bytes, c.bytes) << c.name;
            }
            EXPECT_EQ(g_docs[0].end, c.end) << c.name;
        } else {
            EXPECT_TRUE(g_docs.empty()) << c.name;
        }
        // The complete list of messages is compared, so an unexpected second one fails as well.
        EXPECT_EQ(Errors(), c.errors) << c.name;
        EXPECT_STREQ(r->dest->working_url, c.working ? c.working : peer.Url(c.path).c_str())
            << c.name;
        // None of these responses asks for keep-alive, so a connection left in the window would be
        // a mistake whatever the outcome.
        EXPECT_EQ(window_.kept.kind, 0) << c.name;
        // Also holds for the responses that announced a length, such as 1000 or 3: it must not
        // stay behind in the Request once the load is over.
        EXPECT_EQ(r->content_length, 0) << c.name;
    }
    EXPECT_TRUE(peer.Finished());
}

TEST_F(HttpTest, ShowServerErrorsLoadsTheServersPage) {
    peers::ScriptedPeer peer;
    ASSERT_TRUE(
        peer.Start("server-errors",
                   {Once(Response("HTTP/1.0 404 Not Found\r\nContent-Type: text/html", "<p>gone")),
                    Once(Response("HTTP/1.0 204 No Content"))}));
    // Reverses two outcomes of the table test above: a 404 now shows the server's text instead of
    // a message, and a 204 replaces the document with an empty one instead of leaving it.
    Prefs.show_server_errors = 1;
    EXPECT_EQ(Run(NewRequest(peer.Url("/gone"))), LOAD_DONE);
    EXPECT_EQ(Run(NewRequest(peer.Url("/empty"))), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[0].bytes, "<p>gone");
    EXPECT_EQ(g_docs[1].bytes, "") << "an empty document in place of the current one";
    EXPECT_EQ(g_docs[1].end, "free");
    EXPECT_TRUE(doubles::errors.empty());
}

// ---- The kept connection ----

std::string KeptResponse(const std::string& body, const char* extra = "") {
    // Has the two things a kept connection needs: the header that asks for it and the exact
    // length, by which the client can tell the end of the body without a close.
    return Response(
        "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: Keep-Alive\r\n"
        "Content-Length: " +
            std::to_string(body.size()) + extra,
        body);
}

TEST_F(HttpTest, KeptConnectionCarriesTheNextRequestToTheSameServerOnly) {
    peers::ScriptedPeer first, second;
    Connection both;
    // Two exchanges on one connection: the second can be answered only if the client really sends
    // its next request on the same socket.
    both.exchanges = {Reply(KeptResponse(std::string(1000, 'x'))), Reply(KeptResponse("second"))};
    both.wait = true;  // the server keeps it open: the client must stop at the length
    ASSERT_TRUE(first.Start("kept-first", {both}));
    ASSERT_TRUE(second.Start("kept-second", {Once(KeptResponse("other"), true)}));

    EXPECT_EQ(Run(NewRequest(first.Url("/a"))), LOAD_DONE);
    EXPECT_EQ(window_.kept.kind, KEPT_HTTP);
    // The window holds the port in network byte order, while the peer reports it in host order.
    EXPECT_EQ(window_.kept.port, htons(first.port()));
    EXPECT_FALSE(SawProgressText("KEEPALIVE"));
    EXPECT_EQ(Run(NewRequest(first.Url("/b"))), LOAD_DONE);
    EXPECT_TRUE(SawProgressText("KEEPALIVE"));
    // 17 is the length of "GET /b HTTP/1.0" with its line end. The arguments mean connection 0,
    // request 1, that is the second request on the first connection.
    EXPECT_EQ(first.Request(0, 1).substr(0, 17), "GET /b HTTP/1.0\r\n") << "on the same connection";

    // The same address on another port is another server: the kept connection is closed and a
    // new one made.
    doubles::progress.clear();
    EXPECT_EQ(Run(NewRequest(second.Url("/c"))), LOAD_DONE);
    EXPECT_FALSE(SawProgressText("KEEPALIVE"));
    // The first peer was told to wait, so this close can have come only from the client.
    EXPECT_TRUE(first.SawClose(0));
    EXPECT_EQ(second.Request(0, 0).substr(0, 17), "GET /c HTTP/1.0\r\n");
    EXPECT_EQ(window_.kept.port, htons(second.port()));

    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[0].bytes, std::string(1000, 'x'));
    EXPECT_EQ(g_docs[1].bytes, "second");
    EXPECT_EQ(g_docs[2].bytes, "other");
    // The load is long over, but the connection belongs to the window and stays open until it is
    // closed here, which the second peer then sees.
    Win_CloseCachedConnection(&window_.kept);
    EXPECT_TRUE(second.SawClose(0));
}

TEST_F(HttpTest, ConnectionIsKeptOnlyAfterAWholeBody) {
    // Each response asks for keep-alive; only the one whose body was read to its end is kept.
    // Without a length only the server's close ends the body; every other server here keeps
    // its end open, and the client must be the one that closes.
    struct Case {
        const char* name;
        std::string response;
        int32_t status;
        // A kept connection must be at the start of a new response. Unread bytes of a redirect or
        // an error page would be taken for the next answer, so those are closed although they
        // announce their length.
        int16_t kept;
    } cases[] = {
        {"no length",
         Response("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\n"
                  "Content-Type: text/html",
                  "no length"),
         LOAD_DONE, 0},
        {"a 302 with a body",
         Response("HTTP/1.0 302 Found\r\nConnection: Keep-Alive\r\n"
                  "Location: http://e/\r\nContent-Length: 5",
                  "moved"),
         LOAD_MOVED, 0},
        {"an error message",
         Response("HTTP/1.0 404 Not Found\r\nConnection: Keep-Alive\r\n"
                  "Content-Length: 4",
                  "gone"),
         LOAD_DONE, 0},
        {"Keep-Alive, close",
         Response("HTTP/1.0 200 OK\r\nConnection: Keep-Alive, close\r\n"
                  "Content-Type: text/html\r\nContent-Length: 1",
                  "x"),
         LOAD_DONE, 0},
        {"a whole body", KeptResponse("whole"), LOAD_DONE, KEPT_HTTP},
    };
    std::vector<Connection> script;
    // The first response has no length and needs the server's close to end it. The others wait, so
    // that their close must come from the client.
    for (size_t i = 0; i < std::size(cases); ++i) script.push_back(Once(cases[i].response, i > 0));
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start("kept-whole", script));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Run(NewRequest(peer.Url("/p"))), c.status) << c.name;
        // The row that is kept comes last. A kept connection before another row would carry that
        // row's request and upset the numbering of connections.
        EXPECT_EQ(window_.kept.kind, c.kept) << c.name;
        // Not asked of the first row, where the server closes by itself, nor of the last, whose
        // connection stays in the window.
        if (i > 0 && !c.kept) {
            EXPECT_TRUE(peer.SawClose((int)i)) << c.name;
        }
    }
}

TEST_F(HttpTest, KeptConnectionThatTheServerClosedIsReplaced) {
    peers::ScriptedPeer peer;
    // Two connections that close after one response each, although both promise to keep the
    // connection.
    ASSERT_TRUE(peer.Start("kept-closed", {Once(KeptResponse("one")), Once(KeptResponse("two"))}));
    // With Disable_KeepAlive the request asks for nothing, but a server that keeps the
    // connection open gets it kept all the same.
    Prefs.disable_keepalive = 1;
    EXPECT_EQ(Run(NewRequest(peer.Url("/1"))), LOAD_DONE);
    // Shows that the preference took effect: the request has no Connection header.
    EXPECT_EQ(peer.Request(0, 0).find("Connection"), std::string::npos);
    // The client goes by the response's headers and does not yet know that the peer is closing its
    // end.
    EXPECT_EQ(window_.kept.kind, KEPT_HTTP);
    Sleep(200);  // the peer has closed its end after the one response
    doubles::progress.clear();
    EXPECT_EQ(Run(NewRequest(peer.Url("/2"))), LOAD_DONE);
    EXPECT_FALSE(SawProgressText("KEEPALIVE")) << "the dead connection was noticed";
    // Connection 1, request 0: the request went out on a new connection and not on the one left in
    // the window.
    EXPECT_EQ(peer.Request(1, 0).substr(0, 17), "GET /2 HTTP/1.0\r\n");
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[1].bytes, "two");
}

TEST_F(HttpTest, AbortingALoadOnTheKeptConnectionClosesIt) {
    Connection k;
    k.exchanges = {Reply(KeptResponse("one")),
                   Reply(Response("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\n"
                                  "Content-Type: text/html\r\nContent-Length: 100",
                                  "ten bytes."))};
    k.wait = true;
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start("kept-abort", {k}));
    EXPECT_EQ(Run(NewRequest(peer.Url("/1"))), LOAD_DONE);
    ASSERT_EQ(window_.kept.kind, KEPT_HTTP);
    // A value that no load reports, so that the check after the kill proves that the status was
    // written.
    status_ = 12345;
    Thread* t = Start(NewRequest(peer.Url("/2")));
    // Waits until the ten bytes have reached the second Doc. Killed earlier, the load might not
    // have a Doc to abort yet.
    ASSERT_TRUE(RunUntil([&] { return g_docs.size() == 2 && g_docs[1].bytes.size() == 10; }));
    Thread_Kill(t);
    EXPECT_EQ(status_, LOAD_FAILED);
    EXPECT_EQ(g_docs[1].end, "abort -10000");
    // A half-read connection is useless for another request. The window's record must be emptied
    // too, or the next load would try a closed socket.
    EXPECT_EQ(window_.kept.kind, 0);
    EXPECT_EQ(window_.kept.socket, -1);
    EXPECT_TRUE(peer.SawClose(0));
}

// ---- Authentication ----

TEST_F(HttpTest, ChallengesWithoutAModuleShowTheServersPage) {
    peers::ScriptedPeer peer;
    // Neither response has a length, so each body ends with the server's close and each load takes
    // one connection.
    ASSERT_TRUE(peer.Start(
        "auth-none",
        {Once(Response("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
                       "Content-Type: text/html",
                       "<p>who are you")),
         Once(Response("HTTP/1.0 402 Payment Required\r\nContent-Type: text/html", "<p>pay"))}));
    EXPECT_EQ(Run(NewRequest(peer.Url("/private"))), LOAD_DONE);
    EXPECT_EQ(Run(NewRequest(peer.Url("/paid"))), LOAD_DONE);
    // 20105 belongs to the 401 and 20106 to the 402. In contrast to a 404, the message does not
    // replace the server's page: both are shown.
    EXPECT_EQ(Errors(), (std::vector<int>{20105, 20106}));
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[0].bytes, "<p>who are you");
    EXPECT_EQ(g_docs[1].bytes, "<p>pay");
}

// A fixed 401 whose body, "denied", tells the tests which page was shown in the end.
std::string Challenge() {
    return Response(
        "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
        "Content-Type: text/html",
        "denied");
}

TEST_F(HttpTest, AModuleAddsItsCredentialsAndTheRequestGoesAgain) {
    peers::ScriptedPeer peer;
    // The 401 closes its connection, so the repeated request needs a second one in the script.
    ASSERT_TRUE(peer.Start(
        "auth-again", {Once(Challenge()),
                       Once(Response("HTTP/1.0 200 OK\r\nContent-Type: text/html", "secret"))}));
    spmdoubles::loaded = true;
    // One answer for each challenge, used in order.
    spmdoubles::answers = {SPM_SEND_AGAIN};
    // Changes the request message in place. The header is added to the request that was just
    // refused, and SPM_SEND_AGAIN sends that message once more.
    spmdoubles::on_challenge = [](HttpMessage* request, HttpMessage**, int16_t) {
        HttpHeader* h = HTTP_AddHeader(request, HTTP_NewHeader());
        HTTP_SetHeader(h, "Authorization", "Basic dTpw");
    };
    EXPECT_EQ(Run(NewRequest(peer.Url("/private"))), LOAD_DONE);
    std::string again = peer.Request(1, 0);
    // 23 is the length of "GET /private HTTP/1.0" with its line end: the second request asks for
    // the same page.
    EXPECT_EQ(again.substr(0, 23), "GET /private HTTP/1.0\r\n");
    // The blank line in the pattern shows that the new header comes after those the client wrote
    // itself.
    EXPECT_NE(again.find("\r\nAuthorization: Basic dTpw\r\n\r\n"), std::string::npos) << again;
    // One Doc for two responses: the refused page was not shown.
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "secret");
    // The page that is shown at last is offered to the modules too.
    EXPECT_EQ(spmdoubles::calls, (std::vector<std::string>{"find 401", "challenge 1", "find 0"}));
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(HttpTest, AFourthChallengeShowsTheServersPage) {
    peers::ScriptedPeer peer;
    // Exactly as many connections as the client may use. Finished below shows that the script was
    // played to its end.
    ASSERT_TRUE(peer.Start("auth-four", std::vector<Connection>(4, Once(Challenge()))));
    spmdoubles::loaded = true;
    // The module is ready to try a fourth time, so it is the client that ends the rounds.
    spmdoubles::answers = {SPM_SEND_AGAIN, SPM_SEND_AGAIN, SPM_SEND_AGAIN, SPM_SEND_AGAIN};
    EXPECT_EQ(Run(NewRequest(peer.Url("/private"))), LOAD_DONE);
    EXPECT_EQ(Errors(), std::vector<int>{20104});
    // Each round is a "find" and a "challenge", so three rounds make six. The fourth 401 is not
    // offered to the module; it gives message 20104 and its page is shown.
    EXPECT_EQ(spmdoubles::calls.size(), 6u) << "three module rounds";
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "denied");
    EXPECT_TRUE(peer.Finished());
}

TEST_F(HttpTest, AModuleAsksTheUserInTheModalStep) {
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start(
        "auth-modal", {Once(Challenge()),
                       Once(Response("HTTP/1.0 200 OK\r\nContent-Type: text/html", "granted"))}));
    spmdoubles::loaded = true;
    // The first answer puts the matter off to a step where the user can be asked. The second comes
    // from that step and hands back a new message.
    spmdoubles::answers = {SPM_ASK_MODAL, SPM_SEND_REPLACEMENT};
    spmdoubles::on_challenge = [](HttpMessage* request, HttpMessage** replacement, int16_t caller) {
        // The module is asked twice, first with 1 and then with 0, as the recorded calls show. The
        // replacement is made in the second call, the one that answers SPM_SEND_REPLACEMENT.
        if (caller != 0) return;
        HttpMessage* m = HTTP_NewMessage();
        HTTP_SetRequestLine(m, "GET", "/granted", "HTTP/1.0");
        // The client connects to the host named in the message, so the replacement has to take it
        // over from the refused request.
        HTTP_SetHost(m, request->host);
        *replacement = m;
    };
    EXPECT_EQ(Run(NewRequest(peer.Url("/private"))), LOAD_DONE);
    EXPECT_EQ(spmdoubles::calls,
              (std::vector<std::string>{"find 401", "challenge 1", "challenge 0", "find 0"}));
    // The replacement goes out exactly as the module made it. The client adds no Accept,
    // User-Agent or Connection lines, and the host is not sent as a header.
    EXPECT_EQ(peer.Request(1, 0), "GET /granted HTTP/1.0\r\n\r\n");
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "granted");
    EXPECT_TRUE(SawProgressText("Processing Server Response"));
}

TEST_F(HttpTest, AModuleThatCannotUnwrapIsReported) {
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start("spm-check", {Once(Response("HTTP/1.0 200 OK\r\n"
                                                       "Content-Type: text/html\r\n"
                                                       "WWW-Authenticate: Wrapped",
                                                       "wrapped"))}));
    spmdoubles::loaded = true;
    // The module claims a successful response as wrapped. The load must still end well, with one
    // message and with the body unchanged.
    spmdoubles::check_answer = SPM_DEENVELOPE;
    EXPECT_EQ(Run(NewRequest(peer.Url("/w"))), LOAD_DONE);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20054);
    EXPECT_EQ(doubles::errors[0].text,
              "The security module 'Tester' has indicated that de-enveloping be performed on "
              "this document.  However, message unwrapping is not supported in this copy of "
              "navora.  Therefore, the document will be displayed as received.");
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "wrapped");
}

// ---- The disk cache ----

TEST_F(HttpTest, LastModifiedResponsesMeetTheDiskCache) {
    const char* date = "Tue, 15 Nov 1994 12:45:26 GMT";
    const int32_t when = HTTP_ParseDate(date);
    // Makes a response that carries the fixed date, an exact length and a wish to be kept, so that
    // a connection closed below is closed for another reason.
    auto dated = [&](const std::string& body) {
        return Response(
            "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nLast-Modified: " + std::string(date) +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: Keep-Alive",
            body);
    };
    peers::ScriptedPeer peer;
    // The four connections serve the four loads below in order. The first one waits, so that its
    // close can be put down to the client.
    ASSERT_TRUE(peer.Start("dcache", {Once(dated("same"), true), Once(dated("newer")),
                                      Once(dated("reload")), Once("<p>no status line")}));
    Prefs.enable_disk_cache = 1;
    Prefs.disk_cache_verify_policy = 2;  // the load driver asks the server every time
    netdoubles::make_entries = true;
    const std::string url = peer.Url("/page.html");

    // The cache's copy is as new: it is served, and the body is left unread.
    DiskCacheEntry entry = {};
    entry.main = 1;
    // The same second as the server's date, the edge of "as new": equal dates are enough to use
    // the cache's copy.
    entry.last_modified = when;
    netdoubles::cache[url] = entry;
    EXPECT_EQ(Run(NewRequest(url)), LOAD_DONE);
    ASSERT_EQ(netdoubles::served.size(), 1u);
    // The answer is handed over to the disk cache's protocol, which a double stands in for here.
    // That is why no Doc appears in g_docs.
    EXPECT_EQ(netdoubles::served[0].protocol, "dcache");
    EXPECT_EQ(netdoubles::cache[url].verified, 1);
    EXPECT_EQ(netdoubles::cache[url].use_count, 1u);
    EXPECT_TRUE(g_docs.empty());
    // The response had a length and asked for keep-alive, but its body is still on the line and
    // would be read as the next response.
    EXPECT_EQ(window_.kept.kind, 0) << "the unread body closes the connection";
    EXPECT_TRUE(peer.SawClose(0));

    // The server's copy is newer: the old entry goes and the new copy is written through.
    netdoubles::cache[url].last_modified = when - 1;
    netdoubles::calls.clear();
    EXPECT_EQ(Run(NewRequest(url)), LOAD_DONE);
    // The number after the URL is the announced length: "newer" has 5 bytes. The old entry is
    // removed before the new one is made under the same URL, and the commit comes last, when the
    // body is complete.
    EXPECT_EQ(netdoubles::calls, (std::vector<std::string>{"remove " + url, "new " + url + " 5",
                                                           "touch", "commit " + url + " newer"}));

    // A reload never takes the cache's copy but still writes the new one.
    entry.last_modified = when + 10;
    netdoubles::cache[url] = entry;
    netdoubles::calls.clear();
    netdoubles::served.clear();
    Request* r = NewRequest(url);
    r->flags = REQ_RELOAD;
    EXPECT_EQ(Run(r), LOAD_DONE);
    EXPECT_TRUE(netdoubles::served.empty());
    // The number is 6 for "reload". Here no "remove" comes first, unlike in the load before.
    EXPECT_EQ(netdoubles::calls, (std::vector<std::string>{"new " + url + " 6", "touch",
                                                           "commit " + url + " reload"}));
    // The first load was served by the cache double and made no Doc, so this is the second.
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[1].bytes, "reload");

    // A response without dates is no copy of the cached one, whatever an earlier response of
    // the same Request said.
    netdoubles::served.clear();
    // Runs the same Request again without the reload flag. Its last_modified still comes from the
    // response before; unless the load clears it, an undated response would be compared with the
    // cache by that old date.
    r->flags = 0;
    EXPECT_EQ(Run(r), LOAD_DONE);
    EXPECT_TRUE(netdoubles::served.empty());
    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[2].bytes, "<p>no status line");
    EXPECT_EQ(r->last_modified, 0);
}

TEST_F(HttpTest, ATruncatedCopyIsNotCommitted) {
    peers::ScriptedPeer peer;
    // Announces 100 bytes and sends the 9 of "only part" before closing.
    ASSERT_TRUE(peer.Start("dcache-truncated",
                           {Once(Response("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n"
                                          "Last-Modified: Tue, 15 Nov 1994 12:45:26 GMT\r\n"
                                          "Content-Length: 100",
                                          "only part"))}));
    Prefs.enable_disk_cache = 1;
    netdoubles::make_entries = true;
    EXPECT_EQ(Run(NewRequest(peer.Url("/t.html"))), LOAD_FAILED);
    ASSERT_FALSE(netdoubles::calls.empty());
    // The last call on the entry decides its fate: the load had begun to write a copy, and it must
    // end in "discard" instead of "commit", or a later load would be served half a page.
    EXPECT_EQ(netdoubles::calls.back(), "discard " + peer.Url("/t.html"));
}

// ---- Failures before the response ----

TEST_F(HttpTest, LoadsThatCannotStart) {
    // No server: the connect fails with the socket error.
    EXPECT_LT(Run(NewRequest("http://127.0.0.1:" + std::to_string(ntohs(net::ClosedPort())) + "/")),
              -10000);
    // No URL at all.
    Request* r = NewRequest("http://h/");
    // The working URL is a block of the Destination's own. It is freed before the pointer is
    // cleared, so that the block is not lost.
    Mem_Free(r->dest->working_url);
    r->dest->working_url = nullptr;
    status_ = 12345;
    // Starts HTTP_Load directly, so that the missing URL meets the client's own check.
    LoadParams* p = net::NewBlock<LoadParams>();
    p->request = r;
    p->status = &status_;
    Thread* t = Thread_Create(HTTP_Load, p, &window_);
    EXPECT_TRUE(RunUntil([&] { return !Thread_Exists(t); }));
    // Tells a load that was not begun from one that failed on the way, which reports LOAD_FAILED.
    EXPECT_EQ(status_, LOAD_NOT_MADE);
}

TEST_F(HttpTest, ALoadWithoutAWindowKeepsNothing) {
    peers::ScriptedPeer peer;
    // The peer waits for the client after a response that could be kept, so the close seen below
    // must be the client's doing.
    ASSERT_TRUE(peer.Start("no-window", {Once(KeptResponse("alone"), true)}));
    LoadParams* p = net::NewBlock<LoadParams>();
    p->request = NewRequest(peer.Url("/alone.html"));
    p->status = &status_;
    status_ = 12345;
    // The null is the window. The kept connection has its place in the window, so without one
    // there is nowhere to leave it.
    Thread* t = Thread_Create(HTTP_Load, p, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !Thread_Exists(t); }));
    EXPECT_EQ(status_, LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "alone");
    EXPECT_TRUE(peer.SawClose(0)) << "nothing keeps the connection";
}

TEST_F(HttpTest, OutOfMemoryAnywhereEndsTheLoadCleanly) {
    // Each allocation of a whole load fails in turn; every load ends, and nothing is left
    // behind (TearDown counts the blocks).
    const uint32_t most = 150;
    peers::ScriptedPeer peer;
    ASSERT_TRUE(peer.Start("memory", std::vector<Connection>(most, Once(KeptResponse("fine")))));
    bool loaded = false;
    // Moves the failure one allocation further each time. Once nth is beyond the last allocation
    // of a load, nothing fails, the load succeeds and the loop stops.
    for (uint32_t nth = 1; nth <= most && !loaded; ++nth) {
        Request* r = NewRequest(peer.Url("/m.html"));
        g_docs.clear();
        doubles::errors.clear();
        status_ = 12345;
        // Allocated before the failure is armed, so that the count starts with the thread and the
        // load and not with the test's own block.
        LoadParams* p = net::NewBlock<LoadParams>();
        p->request = r;
        p->status = &status_;
        Mem_FailAfter(nth);
        Thread* t = Thread_Create(Load_Dispatch, p, &window_);
        // When the thread itself gets no memory, nobody has taken over the parameter block and it
        // has to be freed here. After a successful start it belongs to the load.
        if (!t) {
            Mem_FailAfter(0);
            Mem_Free(p);
            continue;
        }
        EXPECT_TRUE(RunUntil([&] { return !Thread_Exists(t); })) << nth;
        // Switched off before the clean-up and the next round, whose set-up must not run into the
        // failure.
        Mem_FailAfter(0);
        // Each round has to begin without a kept connection. Otherwise the next load would reuse
        // it and make other allocations than the one before.
        Win_CloseCachedConnection(&window_.kept);
        loaded = status_ == LOAD_DONE && g_docs.size() == 1 && g_docs[0].bytes == "fine";
        // Whatever allocation fails, the caller must get a status; an unwritten one would leave it
        // waiting.
        EXPECT_NE(status_, 12345) << nth;
    }
    EXPECT_TRUE(loaded) << "a load with enough memory succeeds";
}

// ---- Debian's nginx ----

class NginxTest : public HttpTest {
  protected:
    // `locations` is nginx configuration text for the tests that need a redirect or a password. It
    // is passed on as it is, so it must be complete blocks.
    void StartOrSkip(const char* name, const std::string& locations = "") {
        if (!peers::HostFileExists(peers::Nginx::kBinary))
            GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
        if (!nginx_.Start(name, locations)) GTEST_SKIP() << "nginx did not start";
    }
    // Lines of the access log: "<connection> <request on it> <status> <request line>".
    // The server writes a line once it has sent its response; waits (bounded) for `count`.
    std::vector<std::string> Log(size_t count) { return nginx_.LogLines(count); }
    // The connection's number is the first field of a line. Equal numbers mean that the requests
    // shared one connection.
    std::string ConnectionOf(const std::string& line) { return line.substr(0, line.find(' ')); }
    peers::Nginx nginx_;
};

TEST_F(NginxTest, KeepAliveCarriesSeveralRequests) {
    StartOrSkip("nginx-keepalive");
    ASSERT_TRUE(nginx_.Put("/a.html", "<p>a"));
    ASSERT_TRUE(nginx_.Put("/b.txt", "b text"));
    ASSERT_TRUE(nginx_.Put("/c.gif", "GIF89a"));
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/a.html"))), LOAD_DONE);
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/b.txt"))), LOAD_DONE);
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/c.gif"))), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[0].type, "text/html");
    EXPECT_EQ(g_docs[0].bytes, "<p>a");
    EXPECT_EQ(g_docs[1].type, "text/plain");
    EXPECT_EQ(g_docs[2].type, "image/gif");
    EXPECT_EQ(g_docs[2].bytes, "GIF89a");
    std::vector<std::string> log = Log(3);
    // Stops here if a line is missing, as the checks below index the log.
    ASSERT_EQ(log.size(), 3u) << nginx_.AccessLog();
    // Cuts off the connection's number, which differs from run to run. What remains starts with
    // the request's number on that connection: 1, 2 and 3 show that the client reused it for three
    // different types of file.
    EXPECT_EQ(log[0].substr(log[0].find(' ') + 1), "1 200 GET /a.html HTTP/1.0");
    EXPECT_EQ(log[1].substr(log[1].find(' ') + 1), "2 200 GET /b.txt HTTP/1.0");
    EXPECT_EQ(log[2].substr(log[2].find(' ') + 1), "3 200 GET /c.gif HTTP/1.0");
    EXPECT_EQ(ConnectionOf(log[0]), ConnectionOf(log[2])) << "one connection";
}

TEST_F(NginxTest, ARedirectWithABodyIsFollowedOnAFreshConnection) {
    // nginx answers this with a small page of its own, which makes it a redirect with a body.
    StartOrSkip("nginx-redirect", "    location = /moved { return 302 /target.html; }\n");
    ASSERT_TRUE(nginx_.Put("/target.html", "<p>target"));
    ASSERT_TRUE(nginx_.Put("/next.html", "<p>next"));
    Request* r = NewRequest(nginx_.Url("/moved"));
    EXPECT_EQ(Run(r), LOAD_MOVED);
    // The body of the redirect still waits on the connection, so keeping it would spoil the next
    // response.
    EXPECT_EQ(window_.kept.kind, 0) << "the 302's body was not read";
    EXPECT_TRUE(g_docs.empty());
    // As the load driver does: the moved Destination is loaded again, then another page.
    EXPECT_EQ(Run(r), LOAD_DONE);
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/next.html"))), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[0].bytes, "<p>target");
    EXPECT_EQ(g_docs[1].bytes, "<p>next");
    std::vector<std::string> log = Log(3);
    ASSERT_EQ(log.size(), 3u) << nginx_.AccessLog();
    EXPECT_NE(log[0].find(" 302 GET /moved "), std::string::npos);
    // The redirect's connection was closed, so the target had to come over another one. That one
    // was read to its end and serves the next page as well.
    EXPECT_NE(ConnectionOf(log[0]), ConnectionOf(log[1]));
    EXPECT_EQ(ConnectionOf(log[1]), ConnectionOf(log[2])) << "the next page reuses";
}

TEST_F(NginxTest, AuthenticationAndMissingPages) {
    StartOrSkip("nginx-status",
                "    location /private/ { auth_basic \"members\"; auth_basic_user_file " +
                    nginx_.Dir() + "/htpasswd; }\n");
    // The server is already running, but it needs the file only when a request for /private/
    // arrives.
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(nginx_.Dir() + "/htpasswd"), "u:{PLAIN}p\n"));
    ASSERT_TRUE(nginx_.Put("/index.html", "<p>home"));
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/private/x.html"))), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u) << "the server's page is shown";
    EXPECT_NE(g_docs[0].bytes.find("401"), std::string::npos);
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/missing.html"))), LOAD_DONE);
    // Still one: the 404 gives a message and leaves the shown page alone, while the 401 before it
    // gave both a message and a page.
    EXPECT_EQ(g_docs.size(), 1u);
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].message, 20105);
    EXPECT_EQ(doubles::errors[1].message, 20067);
    EXPECT_EQ(doubles::errors[1].text,
              "The server could not find '" + nginx_.Url("/missing.html") + "'.");
    // A plain page after the two errors shows that neither left the window unable to load.
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/index.html"))), LOAD_DONE);
    EXPECT_EQ(g_docs.back().bytes, "<p>home");
}

TEST_F(NginxTest, ALargeFileArrivesWhole) {
    StartOrSkip("nginx-large");
    // 3,145,745 bytes. The odd 17 keep the size from being a multiple of a round buffer size, so
    // the last piece is a partial one.
    std::string data(3 * 1024 * 1024 + 17, '\0');
    uint32_t x = 12345;
    for (char& c : data) {
        // A simple generator with a fixed start gives the same data on each run. The bytes are
        // taken from the top of the number, as the low bits of such a generator repeat quickly.
        // Zero bytes and line ends occur too, which text handling would damage.
        x = x * 1103515245u + 12345u;
        c = (char)(x >> 24);
    }
    ASSERT_TRUE(nginx_.Put("/big.bin", data));
    // A longer limit than the other loads get, since three megabytes have to pass through.
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/big.bin")), 60000), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].type, "application/octet-stream");
    // Compared as a plain condition, because EXPECT_EQ would print both texts, megabytes of binary
    // data, on a failure.
    EXPECT_TRUE(g_docs[0].bytes == data) << "size " << g_docs[0].bytes.size();
    // Ends up with the level of the last update call. Progress that stops short of the size, or
    // counts the header too, shows up here.
    int32_t last = 0;
    for (const ProgressCall& p : doubles::progress)
        if (p.op == "update") last = p.level;
    EXPECT_EQ(last, (int32_t)data.size());
    EXPECT_EQ(window_.kept.kind, KEPT_HTTP);
}

TEST_F(NginxTest, ThroughTinyproxy) {
    StartOrSkip("nginx-proxied");
    peers::Tinyproxy proxy;
    if (!proxy.Start("tinyproxy"))
        GTEST_SKIP() << "tinyproxy did not start (scripts/setup installs it)";
    ASSERT_TRUE(nginx_.Put("/via.bin", "through the proxy\n"));
    // The URL still names nginx; this setting alone sends the load through the proxy.
    strcpy(Prefs.http_proxy_server, proxy.Url().c_str());
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/via.bin"))), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "through the proxy\n");
    // Two logs are checked: nginx's shows that the request arrived, and the proxy's that it went
    // by way of the proxy and not directly.
    std::vector<std::string> log = Log(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("GET /via.bin"), std::string::npos);  // nginx saw the proxy's request
    EXPECT_NE(proxy.WaitForLog("via.bin").find("via.bin"), std::string::npos);
}

}  // namespace

namespace {
// The tests' own module answers nginx's Basic challenge; the page then loads.
TEST_F(NginxTest, TheTestModuleAnswersABasicChallenge) {
    StartOrSkip("nginx-auth",
                "    location = /private.html { auth_basic \"area\";"
                " auth_basic_user_file htpasswd; }\n");
    ASSERT_TRUE(nginx_.Put("/private.html", "<p>inside"));
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(nginx_.Dir() + "/htpasswd"), "user:{PLAIN}pass\n"));
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // The process number in the name keeps test programs that run at the same time from sharing
    // one settings file.
    snprintf(App.ini_path, sizeof App.ini_path, "%snginx-spm-%lu.ini", dir, GetCurrentProcessId());
    // Registers the test module for the Basic scheme. Under Wine, drive Z: is the root of the Unix
    // file system, so the module's Unix path can follow it directly.
    WritePrivateProfileStringA("SecurityProtocols", "Basic",
                               (std::string("Init,Z:") + NAVORA_TEST_SPM).c_str(), App.ini_path);
    // Hands the credentials to the module through the environment; they must match the line
    // written to htpasswd above.
    SetEnvironmentVariableA("SPM_TEST_CREDENTIALS", "dXNlcjpwYXNz");  // user:pass
    // Brings in the program's real module code, which reads the settings file just written. The
    // other tests of this file use the doubles instead.
    SPM_Register();
    ASSERT_EQ(SPM_LoadAll(), 1);
    EXPECT_EQ(Run(NewRequest(nginx_.Url("/private.html"))), LOAD_DONE);
    // Module, tables, environment and file are put back before the results are checked: a failing
    // ASSERT below leaves the test at once, and later tests would otherwise run with this set-up.
    SPM_FreeSchemes();
    SPM_UnloadAll();
    tables::Apply();
    SetEnvironmentVariableA("SPM_TEST_CREDENTIALS", nullptr);
    DeleteFileA(App.ini_path);
    EXPECT_TRUE(doubles::errors.empty());
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "<p>inside");
    std::vector<std::string> log = Log(2);
    // Two lines for one load: nginx refused the first request, and the module's answer made the
    // client send it again.
    ASSERT_EQ(log.size(), 2u) << nginx_.AccessLog();
    EXPECT_NE(log[0].find(" 401 GET /private.html"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find(" 200 GET /private.html"), std::string::npos) << log[1];
}
}  // namespace
