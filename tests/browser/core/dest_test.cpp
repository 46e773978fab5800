// Tests of destinations and proxies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/services.h"
#include "support/records_guard.h"

namespace {

std::string Text(const char* s) { return s ? s : "(null)"; }

// Proxy settings are global; each test starts without proxies and leaves none behind.
class DestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProxies("", "", "", "");
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    static void SetProxies(const char* http, const char* gopher, const char* ftp,
                           const char* noProxy) {
        strcpy(Prefs.http_proxy_server, http);
        strcpy(Prefs.gopher_proxy_server, gopher);
        strcpy(Prefs.ftp_proxy_server, ftp);
        strcpy(Prefs.no_proxy, noProxy);
    }
    RecordsGuard records_;  // App and Prefs put back after the test
    int32_t live_ = 0;
};

TEST_F(DestTest, CreateSplitsAtTheLastHash) {
    struct Case {
        const char* given;
        const char* url;
        const char* fragment;
    } cases[] = {
        {"http://h/a.html#part", "http://h/a.html", "part"},
        {"http://h/a#one#two", "http://h/a#one", "two"},
        {"http://h/a", "http://h/a", nullptr},
        {"http://h/a#", "http://h/a", ""},
        {"#top", "", "top"},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        Destination* d = Dest_Create(c.given);
        ASSERT_NE(d, nullptr) << c.given;
        EXPECT_EQ(Text(d->url), c.url) << c.given;
        EXPECT_EQ(Text(d->working_url), c.url) << c.given;
        EXPECT_NE(d->working_url, d->url) << "a copy of its own";
        EXPECT_EQ(Text(d->fragment), Text(c.fragment)) << c.given;
        EXPECT_EQ(Text(d->working_fragment), Text(c.fragment)) << c.given;
        if (c.fragment) {
            EXPECT_NE(d->working_fragment, d->fragment);
        }
        EXPECT_EQ(d->proxy_kind, PROXY_DIRECT);
        Dest_Free(d);
    }
    EXPECT_EQ(Dest_Create(nullptr), nullptr);
    Dest_Free(nullptr);
}

TEST_F(DestTest, CreateWithoutMemoryLeavesNothing) {
    for (uint32_t nth = 1; nth <= 4; ++nth) {
        Mem_FailAfter(nth);
        Destination* d = Dest_Create("http://h/a#b");
        Mem_FailAfter(0);
        EXPECT_EQ(d, nullptr) << "allocation " << nth;
        Dest_Free(d);
    }
    EXPECT_EQ(Mem_LiveCount(), live_);
}

TEST_F(DestTest, SetUrlReplacesTheWorkingCopies) {
    SetProxies("proxy:8080", "", "ftpproxy:21", "");
    Destination* d = Dest_Create("http://h/first#intro");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->proxy_kind, PROXY_HTTP);

    // A redirection without fragment still scrolls to the first URL's fragment.
    EXPECT_EQ(Dest_SetUrl(d, "ftp://f/second"), PROXY_FTP);
    EXPECT_EQ(d->proxy_kind, PROXY_FTP);
    EXPECT_STREQ(d->working_url, "ftp://f/second");
    EXPECT_STREQ(d->working_fragment, "intro");
    EXPECT_STREQ(d->url, "http://h/first");
    EXPECT_STREQ(d->fragment, "intro");

    EXPECT_EQ(Dest_SetUrl(d, "news:third#end"), PROXY_DIRECT);
    EXPECT_STREQ(d->working_url, "news:third");
    EXPECT_STREQ(d->working_fragment, "end");
    EXPECT_STREQ(d->fragment, "intro");
    Dest_Free(d);

    d = Dest_Create("http://h/plain");
    ASSERT_NE(d, nullptr);
    Dest_SetUrl(d, "http://h/other");
    EXPECT_EQ(d->working_fragment, nullptr);
    Dest_Free(d);
}

TEST_F(DestTest, SetUrlWithoutMemoryKeepsTheOldTarget) {
    Destination* d = Dest_Create("http://h/first#intro");
    ASSERT_NE(d, nullptr);
    for (uint32_t nth = 1; nth <= 2; ++nth) {
        Mem_FailAfter(nth);
        Dest_SetUrl(d, nth == 1 ? "http://h/second#x" : "http://h/second");
        Mem_FailAfter(0);
        EXPECT_STREQ(d->working_url, "http://h/first") << nth;
        EXPECT_STREQ(d->working_fragment, "intro") << nth;
    }
    EXPECT_EQ(Dest_SetUrl(d, nullptr), PROXY_DIRECT);
    EXPECT_STREQ(d->working_url, "http://h/first");
    Dest_Free(d);
}

TEST_F(DestTest, ProxyKindBySchemeAndSetting) {
    struct Case {
        const char* url;
        int16_t withProxies;
    } cases[] = {
        {"http://h/", PROXY_HTTP},
        {"gopher://h/", PROXY_GOPHER},
        {"ftp://h/", PROXY_FTP},
        {"https://h/", PROXY_DIRECT},  // not one of the three schemes
        {"HTTP://h/", PROXY_DIRECT},   // schemes compare exactly
        {"ftps://h/", PROXY_DIRECT},
        {"ht://h/", PROXY_DIRECT},  // a part of a scheme name is not that scheme
        {"file:///c|/x", PROXY_DIRECT},
        {"no colon at all", PROXY_DIRECT},
        {":http", PROXY_DIRECT},
        {"abcdefghijklmnop:x", PROXY_DIRECT},  // 16 characters before the ':'
        {"", PROXY_DIRECT},
    };
    SetProxies("p:1", "p:2", "p:3", "");
    for (const Case& c : cases) EXPECT_EQ(Dest_ProxyKind(c.url), c.withProxies) << c.url;
    EXPECT_EQ(Dest_ProxyKind(nullptr), PROXY_DIRECT);

    // Each kind needs its own server: the others being set does not make a proxy.
    SetProxies("", "p:2", "p:3", "");
    EXPECT_EQ(Dest_ProxyKind("http://h/"), PROXY_DIRECT);
    EXPECT_EQ(Dest_ProxyKind("ftp://h/"), PROXY_FTP);
    SetProxies("p:1", "", "", "");
    EXPECT_EQ(Dest_ProxyKind("gopher://h/"), PROXY_DIRECT);
    EXPECT_EQ(Dest_ProxyKind("ftp://h/"), PROXY_DIRECT);
}

TEST_F(DestTest, NoProxyEntries) {
    struct Case {
        const char* list;
        const char* url;
        int exempt;
    } cases[] = {
        // A domain exempts every host whose name ends with it, with no dot boundary.
        {"example.com", "http://www.example.com/a", 1},
        {"example.com", "http://example.com/", 1},
        {"example.com", "http://badexample.com/", 1},
        {"example.com", "http://example.org/", 0},
        {"example.com", "http://com/", 0},              // the host is shorter than the entry
        {"EXAMPLE.COM", "http://www.example.com/", 0},  // case-sensitive
        // Entries separated by blanks, commas and control characters; all are tried in order.
        {"a.org, b.net\tc.edu", "http://x.c.edu/", 1},
        {",, ,b.net,", "http://b.net/", 1},
        {"a.org b.net", "http://c.edu/", 0},
        // A port makes the entry apply to that port only; no port is the scheme's default.
        {"example.com:8080", "http://example.com:8080/", 1},
        {"example.com:8080", "http://example.com/", 0},
        {"example.com:80", "http://example.com/", 1},
        {"example.com:70", "gopher://example.com/", 1},
        {"example.com:21", "ftp://example.com/", 1},
        {"example.com:21", "http://example.com/", 0},
        {"example.com:80", "news://example.com/", 1},  // other schemes count as port 80
        {"example.com:", "http://example.com:9/", 1},  // an empty port is no port
        // A port alone exempts every host on that port.
        {":8080", "http://anything.at.all:8080/", 1},
        {":8080", "http://anything.at.all/", 0},
        // Nothing to compare with.
        {"", "http://example.com/", 0},
        {"example.com", "mailto:someone", 0},
        {"example.com", "", 0},
        {"example.com:99999999999999", "http://example.com/", 0},
    };
    for (const Case& c : cases) {
        SetProxies("", "", "", c.list);
        EXPECT_EQ(Dest_NoProxy(c.url), c.exempt) << "'" << c.list << "' " << c.url;
    }
    SetProxies("", "", "", "example.com");
    EXPECT_EQ(Dest_NoProxy(nullptr), 0);
}

TEST_F(DestTest, ExemptHostsGoDirect) {
    SetProxies("proxy:8080", "gproxy:70", "", "intra.net, :7000");
    struct Case {
        const char* url;
        int16_t kind;
    } cases[] = {
        {"http://www.intra.net/", PROXY_DIRECT},
        {"http://intra.net/", PROXY_DIRECT},
        {"http://www.outside.com/", PROXY_HTTP},
        {"http://www.outside.com:7000/", PROXY_DIRECT},
        {"gopher://gopher.intra.net/", PROXY_DIRECT},
        {"gopher://gopher.outside.com/", PROXY_GOPHER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dest_ProxyKind(c.url), c.kind) << c.url;
        Destination* d = Dest_Create(c.url);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->proxy_kind, c.kind) << c.url;
        Dest_Free(d);
    }
}

}  // namespace
