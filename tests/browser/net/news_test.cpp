// Tests of the news client.
#include <memory>
#include <string>
#include <vector>

#include "browser/net/news.h"
#include "client_fixture.h"

namespace {

using clients::g_page;
using clients::Hex;

// Articles and groups are plain test data: StartPeer writes them into the peer's JSON
// configuration, the client fetches them over NNTP, and the tests compare the page left in g_page.
// The id includes its angle brackets, and raw holds the whole article with its CR LF line ends and
// closing dot line.
struct Article {
    long number;
    std::string id, subject, from, raw;
};
struct Group {
    std::string name, description;
    std::vector<Article> articles;
};

// Escapes only the quote and the backslash. Control characters pass through unchanged and are not
// valid inside a JSON string, so text with line ends has to go through Hex first, as StartPeer
// does for raw.
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Articles first..last of a group, each with a subject and an author.
Group Numbered(const std::string& name, long first, long last) {
    Group g{name, "", {}};
    // Both ends are included, so 1 to 35 gives 35 articles. Number 981 of "big" gets the id
    // <981@big> and the author "a981@x (A 981)", which an index shows as "A 981".
    for (long n = first; n <= last; ++n)
        g.articles.push_back({n, "<" + std::to_string(n) + "@" + name + ">",
                              "Subject " + std::to_string(n),
                              "a" + std::to_string(n) + "@x (A " + std::to_string(n) + ")", ""});
    return g;
}

// Each test starts a peer, points Prefs.nntp_server at it, runs loads with Page, and then checks
// g_page, the reported messages and the commands the peer recorded.
class NewsTest : public clients::ClientTest {
  protected:
    // GTEST_SKIP only returns from this helper, not from the test that called it. Every caller
    // therefore has to check IsSkipped() and return before it loads anything.
    void StartPeer(const std::string& name, const std::vector<Group>& groups,
                   const std::string& greeting = "200 Test news server ready", bool xhdr = true,
                   const std::vector<std::pair<std::string, std::string>>& replies = {},
                   const std::string& endless = "") {
        std::string json = "{\"greeting\": " + Json(greeting) +
                           ", \"xhdr\": " + (xhdr ? "true" : "false") + ", \"replies\": {";
        for (size_t i = 0; i < replies.size(); ++i)
            json += (i ? ", " : "") + Json(replies[i].first) + ": " + Json(Hex(replies[i].second));
        json += "}, \"groups\": [";
        for (size_t i = 0; i < groups.size(); ++i) {
            const Group& g = groups[i];
            // The std::string is needed because both operands would otherwise be character
            // pointers, which cannot be added. The replies loop gets by without it, as Json
            // already returns a string.
            json += std::string(i ? ", " : "") + "{\"name\": " + Json(g.name) +
                    ", \"description\": " + Json(g.description) + ", \"articles\": [";
            for (size_t k = 0; k < g.articles.size(); ++k) {
                const Article& a = g.articles[k];
                // The raw article is sent as hex because Json would leave its line ends unescaped.
                json += std::string(k ? ", " : "") + "{\"number\": " + std::to_string(a.number) +
                        ", \"id\": " + Json(a.id) + ", \"subject\": " + Json(a.subject) +
                        ", \"from\": " + Json(a.from) + ", \"raw\": " + Json(Hex(a.raw)) + "}";
            }
            json += "]}";
        }
        json += "]";
        // This text goes in unquoted, so the caller must pass a complete JSON object. When it is
        // empty the key is left out altogether.
        if (!endless.empty()) json += ", \"endless\": " + endless;
        json += "}";
        if (!peer_->Start(name, "nntp_peer.py", peer_->Config(name, json)))
            GTEST_SKIP() << "python3 did not start";
        strcpy(Prefs.nntp_server, ("127.0.0.1:" + std::to_string(peer_->port())).c_str());
    }
    // As the tests read them, each line is the connection's index from 0, a space and the command,
    // for example "0 GROUP big". Checking only the first character works while there are fewer
    // than ten connections.
    std::vector<std::string> Commands() const { return peer_->Lines("commands"); }
    // Clearing g_page first means that whatever it holds afterwards came from this load alone,
    // even when a test loads several pages in a row.
    int32_t Page(const std::string& url) {
        g_page.clear();
        return Run(url);
    }
    // Held by pointer so that the tests that loop over cases can put a new peer in place of the
    // old one.
    std::unique_ptr<clients::HostPeer> peer_ = std::make_unique<clients::HostPeer>();
};

TEST_F(NewsTest, TheGroupListLinksEveryGroup) {
    // The three descriptions cover a real text, a lone "?" and an empty one. Only the first gives
    // a <DD> in the expected page.
    Group a{"comp.test", "Testing things", {}}, b{"alt.quiet", "?", {}}, c{"misc.bare", "", {}};
    StartPeer("nntp-list", {a, b, c});
    if (IsSkipped()) return;
    EXPECT_EQ(Page("news:*"), LOAD_DONE);
    EXPECT_EQ(g_page,
              "<TITLE>Available Newsgroups</TITLE><DL>"
              "<DT><A href=comp.test>comp.test</A><DD>Testing things"
              "<DT><A href=alt.quiet>alt.quiet</A><DT><A href=misc.bare>misc.bare</A>"
              "</DL>[free]");
}

TEST_F(NewsTest, GroupIndexesShowTheirRangeWithEarlierAndLaterLinks) {
    StartPeer("nntp-index",
              {Numbered("big", 1, 1000), Numbered("small", 1, 35), Numbered("mid", 50, 80)});
    if (IsSkipped()) return;
    EXPECT_EQ(Page("news:big"), LOAD_DONE);
    // With 1000 articles the last 20 are shown, 1000 - 20 + 1 = 981 onwards, and the link before
    // them covers the 20 from 961 to 980.
    std::string head =
        "<TITLE>Newsgroup big (Articles 981 - 1000)</TITLE>"
        "There are 1000 articles in big.  Articles 981 - 1000 are shown.<BR>"
        " (<A href=big/961-980>Earlier articles</A>...) <BR><UL>"
        "<LI><A href=981@big>#981 \"Subject 981\" - A 981</A>";
    EXPECT_EQ(g_page.substr(0, head.size()), head);
    EXPECT_NE(g_page.find("<LI><A href=1000@big>#1000 \"Subject 1000\" - A 1000</A></UL>[free]"),
              std::string::npos);
    EXPECT_EQ(Page("news:big/961-980"), LOAD_DONE);
    EXPECT_NE(g_page.find(" (<A href=big/941-960>Earlier articles</A>...)  (<A "
                          "href=big/981-1000>Later articles</A>...)<BR><UL>"),
              std::string::npos);
    // Twenty articles before 30 would be 10-29, leaving only 1-9 for a further page. The expected
    // link takes those nine in as well and reads 1-29.
    EXPECT_EQ(Page("news:big/30-50"), LOAD_DONE);
    EXPECT_NE(g_page.find(" (<A href=big/1-29>Earlier articles</A>"), std::string::npos);
    // The last 20 of 35 would leave 15 behind, and here the whole group is shown instead, with no
    // link to earlier articles.
    EXPECT_EQ(Page("news:small"), LOAD_DONE);
    EXPECT_EQ(g_page.find("Earlier"), std::string::npos);
    EXPECT_NE(g_page.find("Articles 1 - 35 are shown."), std::string::npos);
    // A range wider than the group is cut to the articles it has, so 1-100 becomes 50-80.
    EXPECT_EQ(Page("news:mid/1-100"), LOAD_DONE);
    EXPECT_NE(g_page.find("(Articles 50 - 80)"), std::string::npos);
    // Every load went over the one connection, its greeting read once.
    std::vector<std::string> c = Commands();
    ASSERT_FALSE(c.empty());
    for (const std::string& line : c) EXPECT_EQ(line[0], '0') << line;
    // GROUP has to come first, since the range 981-1000 in the XHDR command depends on the article
    // numbers the group has.
    EXPECT_EQ(c[0], "0 GROUP big");
    EXPECT_EQ(c[1], "0 XHDR Message-ID 981-1000");
}

TEST_F(NewsTest, AnArticleWithItsHeadersReferencesAndAddresses) {
    Group g{"comp.test", "", {}};
    // The raw text has a Subject folded with a tab and References folded with a space, both of
    // which must be joined into one line. The doubled dot of "..dotted" must lose one dot, and the
    // lone dot ends the article without being shown.
    g.articles.push_back(
        {7, "<abc@host>", "s", "f",
         "Path: x\r\nFrom: Ann <ann@x>\r\nNewsgroups: comp.test,alt.two\r\nSubject: Folded\r\n"
         "\tsubject line\r\nDate: today\r\nReferences: <r1@h> <r2@h>\r\n <r3@h>\r\n\r\n"
         "Write to <ann@x> or <not an address> <b@c>.\r\n..dotted\r\n.\r\n"});
    StartPeer("nntp-article", {g});
    if (IsSkipped()) return;
    EXPECT_EQ(Page("news:abc@host"), LOAD_DONE);
    // The expected page puts author, subject and date first, then the groups and references as
    // links, and leaves Path out. In the body <ann@x> becomes a link, while <b@c>, coming after
    // <not an address> on the same line, stays plain text.
    EXPECT_EQ(g_page,
              "<ADDRESS>Ann <ann@x>\n<BR><TITLE>Folded subject line</TITLE>today\n<BR></ADDRESS>"
              "<DL><DT>Newsgroups:<DD><A href=news:comp.test>comp.test,</A><BR>"
              "<A href=news:alt.two>alt.two</A><BR>"
              "<DT>References:<DD><A href=news:r1@h>r1@h </A><BR><A href=news:r2@h>r2@h </A><BR>"
              "<A href=news:r3@h>r3@h</A><BR></DL><HR><H2>Folded subject line</H2><PRE>"
              "Write to <A href=ann@x><ann@x></A> or <not an address> <b@c>.\n.dotted\n"
              "</PRE>[free]");
    // The message id may be given with or without its angle brackets; both forms must send the
    // same ARTICLE command.
    EXPECT_EQ(Page("news:<abc@host>"), LOAD_DONE);
    std::vector<std::string> c = Commands();
    // Exactly two commands for two loads also shows that fetching by message id selects no group
    // first.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], "0 ARTICLE <abc@host>");
    EXPECT_EQ(c[1], "0 ARTICLE <abc@host>");
}

TEST_F(NewsTest, ServersAndGroupsThatSayNo) {
    // Not every message means a failed load: an empty group and a range outside the group are
    // reported, yet end with LOAD_DONE.
    struct Case {
        const char* name;
        const char* greeting;
        bool xhdr;
        const char* url;
        int32_t status;
        int message;
    };
    const Case cases[] = {
        {"not allowed", "502 Go away", true, "news:comp.test", LOAD_FAILED, MSG_NEWS_NOT_ALLOWED},
        {"no such group", "200 ok", true, "news:no.such", LOAD_FAILED, MSG_NEWS_NO_GROUP},
        {"no XHDR", "200 ok", false, "news:comp.test", LOAD_FAILED, MSG_NEWS_NO_XHDR},
        {"empty group", "200 ok", true, "news:empty", LOAD_DONE, MSG_NEWS_EMPTY_GROUP},
        {"range outside", "200 ok", true, "news:comp.test/900-950", LOAD_DONE, MSG_NEWS_BAD_RANGE},
        {"no group at all", "200 ok", true, "news://host/", LOAD_FAILED, MSG_NEWS_NO_GROUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: earlier messages are cleared so that Reported cannot match
        // them, and the kept connection is closed before its peer is replaced.
        doubles::Reset();
        Win_CloseCachedConnection(&window_.kept);
        peer_ = std::make_unique<clients::HostPeer>();
        // The address difference is the index of the case, which gives each peer its own name. It
        // works only because c is a reference into the array; a copy would have an unrelated
        // address.
        StartPeer(std::string("nntp-no-") + std::to_string(&c - cases),
                  {Numbered("comp.test", 1, 5), Group{"empty", "", {}}}, c.greeting, c.xhdr);
        if (IsSkipped()) return;
        EXPECT_EQ(Page(c.url), c.status);
        EXPECT_TRUE(Reported(c.message));
        if (c.message == MSG_NEWS_NOT_ALLOWED) {
            EXPECT_EQ(doubles::errors[0].first, Prefs.nntp_server);
        }
        // A URL without a group must be turned down before a GROUP command with an empty name goes
        // out.
        for (const std::string& line : Commands()) EXPECT_NE(line, "0 GROUP ") << line;
    }
}

TEST_F(NewsTest, AChangedServerIsNotReused) {
    StartPeer("nntp-change", {Numbered("comp.test", 1, 3)});
    if (IsSkipped()) return;
    EXPECT_EQ(Page("news:comp.test"), LOAD_DONE);
    std::string first = Prefs.nntp_server;
    // The same server under another name is another setting: a new connection.
    strcpy(Prefs.nntp_server, ("localhost:" + std::to_string(peer_->port())).c_str());
    EXPECT_EQ(Page("news:comp.test"), LOAD_DONE);
    std::vector<std::string> c = Commands();
    ASSERT_FALSE(c.empty());
    // The leading 1 is the index of the second connection, so the load did not use the one opened
    // under the old setting.
    EXPECT_EQ(c.back()[0], '1');
    Prefs.nntp_server[0] = 0;
    // With the kept connection closed, the next load has nothing to fall back on but the empty
    // setting.
    Win_CloseCachedConnection(&window_.kept);
    doubles::Reset();
    EXPECT_EQ(Page("news:comp.test"), LOAD_FAILED);
    EXPECT_TRUE(Reported(MSG_NEWS_NOT_CONFIGURED));
}

// Replies that never end (an index reply, a header folded for ever) end the load with a
// message instead of taking all memory.
TEST_F(NewsTest, EndlessRepliesEndTheLoad) {
    // The peer answers the verb with head once and then repeat without end. The second case
    // repeats the same article number, so a limit that counted only different articles would never
    // be reached.
    struct Case {
        const char* name;
        const char* url;
        const char* verb;
        std::string head, repeat;
    } cases[] = {
        {"endless XHDR", "news:comp.test", "XHDR", "221 Header follows\r\n", "{n} <{n}@x>\r\n"},
        {"one article over and over", "news:comp.test", "XHDR", "221 Header follows\r\n",
         "2 <2@x>\r\n"},
        {"endless folded header", "news:2@comp.test", "ARTICLE",
         "220 2 <2@comp.test>\r\nSubject: folded\r\n", " and on and on and on\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doubles::Reset();
        Win_CloseCachedConnection(&window_.kept);
        peer_ = std::make_unique<clients::HostPeer>();
        // The endless argument becomes, for example, {"XHDR": {"head": "...", "repeat": "..."}},
        // with both texts in hex so that their line ends need no escaping.
        StartPeer(std::string("nntp-endless-") + std::to_string(&c - cases),
                  {Numbered("comp.test", 1, 3)}, "200 Test news server ready", true, {},
                  "{\"" + std::string(c.verb) + "\": {\"head\": \"" + Hex(c.head) +
                      "\", \"repeat\": \"" + Hex(c.repeat) + "\"}}");
        if (IsSkipped()) return;
        EXPECT_EQ(Run(NewRequest(c.url), 120000), LOAD_FAILED);
        EXPECT_TRUE(Reported(MSG_REPLY_TOO_LARGE));
        // The rest of the reply is still on its way, so the next command on this connection would
        // read it as its own answer.
        EXPECT_EQ(window_.kept.kind, KEPT_NONE) << "a half-read connection is not kept";
    }
}

TEST_F(NewsTest, AStoppedLoadDoesNotKeepItsHalfReadConnection) {
    StartPeer("nntp-abort", {Numbered("big", 1, 1000)});
    if (IsSkipped()) return;
    status_ = 12345;
    // The load is started by hand because the test has to stop it midway instead of waiting for
    // its end.
    LoadParams* p = net::NewBlock<LoadParams>();
    p->request = NewRequest("news:big");
    p->status = &status_;
    Thread* t = Thread_Create(Load_Dispatch, p, &window_);
    // Killing the thread before the window holds a connection would let the last check pass
    // without testing anything.
    ASSERT_TRUE(net::RunUntil([&] { return window_.kept.kind == KEPT_NEWS; }));
    Thread_Kill(t);
    EXPECT_EQ(window_.kept.kind, KEPT_NONE);
}

// ---- Debian's sn ----

TEST_F(NewsTest, SnServesTheGroupListIndexesAndArticles) {
    // Here GTEST_SKIP stands in the test body itself and so ends the test, with no IsSkipped()
    // check needed.
    if (!peers::HostFileExists("/usr/sbin/snntpd.bin")) GTEST_SKIP() << "sn is not installed";
    std::string spool = peers::Scratch("sn-spool");
    std::string articles;
    // All articles go into one file, each closed by a line with a lone dot. Only number 45 has
    // references.
    for (int n = 1; n <= 45; ++n)
        articles += "From: Ann Writer <ann@test>\r\nNewsgroups: local.test\r\nSubject: Article " +
                    std::to_string(n) + "\r\nMessage-ID: <" + std::to_string(n) + "@test>\r\n" +
                    (n == 45 ? "References: <1@test> <2@test> <3@test>\r\n" : "") + "\r\nBody of " +
                    std::to_string(n) + ", write to <ann@test>.\r\n.\r\n";
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(spool + "/group"), "local.test\n"));
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(spool + "/articles"), articles));
    if (!peer_->Start("sn", "snntpd.py", spool)) GTEST_SKIP() << "sn did not start";
    strcpy(Prefs.nntp_server, ("127.0.0.1:" + std::to_string(peer_->port())).c_str());

    EXPECT_EQ(Page("news:*"), LOAD_DONE);
    EXPECT_NE(g_page.find("<DT><A href=local.test>local.test</A>"), std::string::npos) << g_page;
    // sn numbers the 45 articles from 10: the last 20 are shown, the rest behind one link.
    EXPECT_EQ(Page("news:local.test"), LOAD_DONE);
    // The numbers run from 10 to 10 + 45 - 1 = 54, and the last 20 of them start at 54 - 20 + 1 =
    // 35.
    EXPECT_NE(g_page.find("There are 45 articles in local.test.  Articles 35 - 54 are shown."),
              std::string::npos)
        << g_page;
    // The link spans 25 articles, as a page of 15-34 would leave just the five from 10 to 14
    // behind it.
    EXPECT_NE(g_page.find("(<A href=local.test/10-34>Earlier articles</A>...)"), std::string::npos);
    EXPECT_NE(g_page.find("<LI><A href=45@test>#54 \"Article 45\" - Ann Writer</A>"),
              std::string::npos);
    EXPECT_EQ(Page("news:local.test/10-34"), LOAD_DONE);
    EXPECT_NE(g_page.find("(<A href=local.test/35-54>Later articles</A>...)"), std::string::npos);
    // This page begins with the group's first article, so it has a link to later articles only.
    EXPECT_EQ(g_page.find("Earlier"), std::string::npos);
    EXPECT_EQ(Page("news:45@test"), LOAD_DONE);
    EXPECT_NE(g_page.find("<DT>References:<DD><A href=news:1@test>1@test </A><BR>"
                          "<A href=news:2@test>2@test </A><BR><A href=news:3@test>3@test</A><BR>"),
              std::string::npos)
        << g_page;
    EXPECT_NE(g_page.find("Body of 45, write to <A href=ann@test><ann@test></A>."),
              std::string::npos);
}

// Each window keeps its own news connection: one window's connection closing leaves the
// others' in use.
TEST_F(NewsTest, EachWindowKeepsItsOwnNewsConnection) {
    if (!peers::HostFileExists("/usr/sbin/snntpd.bin")) GTEST_SKIP() << "sn is not installed";
    std::string spool = peers::Scratch("sn-windows-spool");
    std::string articles;
    for (int n = 1; n <= 3; ++n)
        articles += "From: ann@test\r\nNewsgroups: local.test\r\nSubject: Article " +
                    std::to_string(n) + "\r\nMessage-ID: <" + std::to_string(n) +
                    "@test>\r\n\r\nBody " + std::to_string(n) + "\r\n.\r\n";
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(spool + "/group"), "local.test\n"));
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(spool + "/articles"), articles));
    if (!peer_->Start("sn-windows", "snntpd.py", spool)) GTEST_SKIP() << "sn did not start";
    strcpy(Prefs.nntp_server, ("127.0.0.1:" + std::to_string(peer_->port())).c_str());
    WindowContext other = {};
    other.type = 1;
    // The initialiser leaves 0 here, which is not the value of INVALID_SOCKET; -1 is.
    other.kept.socket = -1;
    window_.next = &other;
    // Runs a load in a given window. The thread writes its result through a pointer to the local
    // status, so the lambda waits for the thread to be gone before it returns. It uses EXPECT_TRUE
    // because ASSERT_TRUE cannot be used in a function that returns a value.
    auto run = [&](WindowContext* w, const std::string& url) {
        int32_t status = 12345;
        LoadParams* p = net::NewBlock<LoadParams>();
        p->request = NewRequest(url);
        p->status = &status;
        Thread* t = Thread_Create(Load_Dispatch, p, w);
        EXPECT_TRUE(net::RunUntil([&] { return !Thread_Exists(t); }));
        return status;
    };
    EXPECT_EQ(run(&window_, "news:local.test"), LOAD_DONE);
    EXPECT_EQ(run(&other, "news:local.test"), LOAD_DONE);
    EXPECT_EQ(window_.kept.kind, KEPT_NEWS);
    EXPECT_EQ(other.kept.kind, KEPT_NEWS);
    // Only the second window's connection is closed; the load after it must still find the first
    // window's usable.
    Win_CloseCachedConnection(&other.kept);
    EXPECT_EQ(run(&window_, "news:2@test"), LOAD_DONE);
    EXPECT_NE(g_page.find("Body 2"), std::string::npos) << g_page;
    EXPECT_EQ(window_.kept.kind, KEPT_NEWS);
    // Three loads over two connections: one opened for each window, and none for the last load.
    EXPECT_EQ(peer_->Lines("connections").size(), 2u) << "the first window's was used again";
    // The other window is a local of this test while window_ belongs to the fixture, so the link
    // must be gone before the local is.
    window_.next = nullptr;
}

TEST(NewsLines, AuthorsAndReplyLines) {
    struct Case {
        const char* from;
        const char* name;
    };
    // A name in parentheses or before the angle brackets is taken, and a bare address stands for
    // itself without its blanks. An address in angle brackets alone gives an empty string, not
    // null.
    const Case cases[] = {{"ann@x (Ann Smith)", "Ann Smith"},
                          {"Ann Smith <ann@x>", "Ann Smith"},
                          {"  ann@x  ", "ann@x"},
                          {"<ann@x>", ""}};
    for (const Case& c : cases) {
        char* name = News_AuthorName(c.from);
        EXPECT_STREQ(name, c.name) << c.from;
        // The caller owns the returned name and frees it with Mem_Free.
        Mem_Free(name);
    }
}

}  // namespace
