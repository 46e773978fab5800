// Tests of the Gopher and CSO client.
#include <string>
#include <vector>

#include "browser/net/gopher.h"
#include "client_fixture.h"

namespace {

using clients::g_page;
using clients::Hex;

// Checks how a URL is split into an item type, a request line and a search flag, with no network
// in use. With no path the type falls back to '1' and the selector is empty, so the request is a
// bare CR LF.
TEST(GopherUrl, TypesSelectorsAndQueries) {
    struct Case {
        const char* url;
        char type;
        bool search_page;
        const char* line;
    };
    // The escaped rows pin down the decoding. "%6E" becomes 'n', '+' in a query becomes a space,
    // and the unfinished "%2" at the end of a selector is dropped. Type 7 joins selector and query
    // with a tab, while type 2 sends "query " and the words without the selector. A '?' with
    // nothing after it counts as no query.
    const Case cases[] = {
        {"gopher://h/", '1', false, "\r\n"},
        {"gopher://h", '1', false, "\r\n"},
        {"gopher://h/0/docs/a.txt", '0', false, "/docs/a.txt\r\n"},
        {"gopher://h/1/a%20b%2", '1', false, "/a b\r\n"},
        {"gopher://h/7/find", '7', true, ""},
        {"gopher://h/7/find?", '7', true, ""},
        {"gopher://h/7/fi%6Ed?two+words", '7', false, "/find\ttwo words\r\n"},
        {"gopher://h/2/ph?smith", '2', false, "query smith\r\n"},
        {"gopher://h/2", '2', true, ""},
    };
    for (const Case& c : cases) {
        GopherTarget t = Gopher_Analyse(c.url);
        EXPECT_EQ(t.type, c.type) << c.url;
        EXPECT_EQ(t.search_page, c.search_page) << c.url;
        // The request line is compared only when one would be sent; for search pages the empty
        // string in the table is just a filler.
        if (!c.search_page) {
            EXPECT_EQ(t.line, c.line) << c.url;
        }
        EXPECT_FALSE(t.unsafe) << c.url;
    }
    // The escapes decode to CR LF, NUL and a lone LF. A line break would end the one-line request
    // early and turn the rest of the selector into a second line.
    for (const char* url : {"gopher://h/0/a%0D%0Ab", "gopher://h/0/a%00b", "gopher://h/7/s%0a?x"})
        EXPECT_TRUE(Gopher_Analyse(url).unsafe) << url;
}

// Links carry no scheme unless the item is a terminal session. A '?' in a selector must become
// %3f, or reading the link back would take the rest as a query. For types 8 and T the selector
// becomes the user name, and an empty one leaves out the '@' too.
TEST(GopherUrl, MenuLinksEscapeTheSelector) {
    EXPECT_EQ(Gopher_MenuLink('0', "/about.txt", "h:70"), "//h:70/0/about.txt");
    EXPECT_EQ(Gopher_MenuLink('1', "/a b?c\"\xE9", "h"), "//h/1/a%20b%3fc%22%e9");
    EXPECT_EQ(Gopher_MenuLink('8', "guest", "bbs:23"), "telnet://guest@bbs:23/");
    EXPECT_EQ(Gopher_MenuLink('T', "", "ibm"), "tn3270://ibm/");
}

class GopherTest : public clients::ClientTest {
  protected:
    // The port comes from the running peer, so call this only after the peer has started.
    std::string At(const std::string& path) const {
        return "gopher://127.0.0.1:" + std::to_string(peer_.port()) + path;
    }
    // The scripted peer with one answer per connection.
    void StartPeer(const std::string& name, const std::vector<std::string>& answers) {
        // The answers are passed as hex so that tabs, quotes and line breaks need no JSON
        // escaping. The first item gets only an opening quote, later ones a comma before it.
        std::string json = "{\"answers\": [";
        for (size_t i = 0; i < answers.size(); ++i)
            json += (i ? ", \"" : "\"") + Hex(answers[i]) + "\"";
        json += "]}";
        // GTEST_SKIP returns from this helper only, so each test that calls it must check
        // IsSkipped() and return itself.
        if (!peer_.Start(name, "line_peer.py", peer_.Config(name, json)))
            GTEST_SKIP() << "python3 did not start";
    }
    clients::HostPeer peer_;
};

TEST_F(GopherTest, GophernicusServesMenusTextAndImages) {
    std::string root = peers::Scratch("gophernicus-root");
    if (!peers::HostFileExists("/usr/sbin/gophernicus")) GTEST_SKIP() << "gophernicus missing";
    if (!peer_.Start("gophernicus", "gopherd.py", root))
        GTEST_SKIP() << "gophernicus did not start";
    // The menu file has to name the port, which is known only once the server is up, so the files
    // are written after the start.
    std::string port = std::to_string(peer_.port());
    // 606 bytes in all. The values run from 0 to 250 and include NUL, CR and LF, so any text
    // conversion of the image would change it.
    std::string gif = "GIF89a";
    for (int i = 0; i < 600; ++i) gif += (char)(i % 251);
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(root + "/about.txt"), "hello gopher\nsecond line\n"));
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(root + "/pic.gif"), gif));
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(root + "/gophermap"),
                               "Welcome\n0About\t/about.txt\t127.0.0.1\t" + port +
                                   "\nIPicture\t/pic.gif\t127.0.0.1\t" + port +
                                   "\n7Search\t/find me\t127.0.0.1\t0\n8Log in\tguest\tbbs\t23\n"
                                   "hWeb\tURL:http://x/\t127.0.0.1\t" +
                                   port + "\n"));
    EXPECT_EQ(Run(At("/")), LOAD_DONE);
    std::string h = "127.0.0.1:" + port;
    // The plain "Welcome" line comes back as an 'i' item on null.host port 1 and is still drawn as
    // a link. The Search entry, given port 0, yields a link without a port. In the Web entry the
    // colons of the selector are escaped but its slashes are kept.
    EXPECT_EQ(g_page,
              "Select one of:\n\n<MENU>"
              "<LI>        <A href=//null.host:1/i title=Welcome>Welcome</A>\n"
              "<LI>        <A href=//" +
                  h +
                  "/0/about.txt title=About>About</A>\n"
                  "<LI>        <A href=//" +
                  h +
                  "/I/pic.gif title=Picture>Picture</A>\n"
                  "<LI>        <A href=//127.0.0.1/7/find%20me title=Search>Search</A>\n"
                  "<LI>        <A href=telnet://guest@bbs:23/ title=Log in>Log in</A>\n"
                  "<LI>        <A href=//" +
                  h +
                  "/hURL%3ahttp%3a//x/ title=Web>Web</A>\n"
                  "</MENU>[free]");
    EXPECT_EQ(Run(At("/0/about.txt")), LOAD_DONE);
    EXPECT_EQ(Run(At("/I/pic.gif")), LOAD_DONE);
    EXPECT_EQ(Run(At("/g/pic.gif")), LOAD_DONE);
    // Four loads leave three documents, because the menu is written to g_page instead. This must
    // be an ASSERT, since the entries are indexed below.
    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[0].type, "text/plain");
    // Served with CR LF line ends, text reads as it does over HTTP: one line end each.
    EXPECT_NE(g_docs[0].bytes.find("hello gopher\rsecond line\r"), std::string::npos)
        << peers::Hex(g_docs[0].bytes);
    EXPECT_EQ(g_docs[0].bytes.find("\r\r"), std::string::npos);
    EXPECT_EQ(g_docs[0].bytes.find('\n'), std::string::npos);
    // Types 'I' and 'g' must give the same result for the same file.
    for (int i : {1, 2}) {
        EXPECT_EQ(g_docs[i].type, "image/gif");
        EXPECT_EQ(g_docs[i].bytes, gif);
    }
}

// A binary item far larger than a block arrives whole and in order, however many blocks the
// socket has ready at a time.
TEST_F(GopherTest, ALargeBinaryItemArrivesWhole) {
    std::string root = peers::Scratch("gophernicus-large");
    if (!peers::HostFileExists("/usr/sbin/gophernicus")) GTEST_SKIP() << "gophernicus missing";
    if (!peer_.Start("gophernicus-large", "gopherd.py", root))
        GTEST_SKIP() << "gophernicus did not start";
    std::string bytes(3 << 20, '\0');
    // A fixed seed makes the same bytes on each run. The unsigned product wraps modulo 2^32, and
    // the byte is taken from bit 16 up because the low bits of such a generator repeat quickly.
    // Lost, doubled or swapped blocks would therefore show.
    uint32_t x = 70;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = (char)(x >> 16);
    }
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(root + "/big.bin"), bytes));
    EXPECT_EQ(Run(At("/9/big.bin")), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes.size(), bytes.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print three megabytes twice.
    EXPECT_TRUE(g_docs[0].bytes == bytes);
    EXPECT_EQ(g_docs[0].end, "free");
}

// The .invalid domain is reserved and never resolves, so a finished load with no error shows that
// the page was made locally.
TEST_F(GopherTest, ASearchItemWithoutAQueryNeedsNoServer) {
    // The host does not exist: a search page must not even look it up.
    EXPECT_EQ(Run("gopher://no-such-host.invalid/7/find"), LOAD_DONE);
    EXPECT_EQ(g_page,
              "<TITLE>gopher://no-such-host.invalid/7/find index</TITLE>"
              "<H1>gopher://no-such-host.invalid/7/find index</H1><ISINDEX>"
              "\nThis is a searchable Gopher index. Please enter keywords to search for.\n"
              "[free]");
    EXPECT_TRUE(doubles::errors.empty());
    g_page.clear();
    EXPECT_EQ(Run("gopher://no-such-host.invalid/2"), LOAD_DONE);
    EXPECT_NE(g_page.find("searchable index of a CSO database"), std::string::npos);
}

TEST_F(GopherTest, SearchesAndMenusAgainstAScriptedPeer) {
    // 2001 characters before the line end. The '0' and 1022 of the x's make up the 1023 that are
    // kept, and the other 978 must vanish rather than start a new line.
    std::string long_line = "0" + std::string(2000, 'x') + "\r\n";
    // The second answer is there for a connection that should never come, so an empty req-1 below
    // is not due to the peer having run out of answers.
    StartPeer("gopher-peer",
              {"0One\t/1\th\t70\r\n3Oops\r\n" + long_line + ".\r\n0Late\t/l\th\t70\r\n", "text"});
    if (IsSkipped()) return;
    EXPECT_EQ(Run(At("/7/find?two+words")), LOAD_DONE);
    EXPECT_EQ(peer_.File("req-0"), "/find\ttwo words\r\n");
    // A line without four fields is written as text; a long one keeps 1023 characters; the
    // '.' line ends the menu.
    EXPECT_EQ(g_page,
              "Select one of:\n\n<MENU><LI>        <A href=//h:70/0/1 title=One>One</A>\n"
              "<LI>3Oops<LI>0" +
                  std::string(1022, 'x') + "</MENU>[free]");
    // A selector that decodes to a line break is never sent.
    EXPECT_EQ(Run(At("/0/a%0D%0Ab")), LOAD_FAILED);
    EXPECT_TRUE(Reported(MSG_URL_UNSAFE));
    EXPECT_EQ(peer_.File("req-1"), "");
}

TEST_F(GopherTest, CsoAnswersBecomeRecordHeadings) {
    // The number after the code is the record number, and a change in it starts a new heading. The
    // 200 line ends the answer, so record 3 behind it must not appear, and the 102 count line is
    // not shown either.
    StartPeer("cso-peer", {"102:There were 2 matches to your request.\r\n"
                           "-200:1:        name: Smith, Ann\r\n-200:1:       phone: 123\r\n"
                           "-200:1:        room: 7\r\n-200:2:        name: Smith, Bob\r\n"
                           "-200:2:       phone: 456\r\n-200:2:        room: 9\r\n200:Ok.\r\n"
                           "-200:3:        name: never shown\r\n",
                           "501:No matches to your query.\r\n"});
    if (IsSkipped()) return;
    EXPECT_EQ(Run(At("/2/ph?smith")), LOAD_DONE);
    EXPECT_EQ(peer_.File("req-0"), "query smith\r\n");
    // At "1:" the open PRE is closed, the name line goes into an H2 and a new PRE takes phone and
    // room. The same happens when the number changes to 2. The spaces after the second colon are
    // kept.
    EXPECT_EQ(g_page,
              "<H1>CSO Search Results</H1><PRE>"
              "</PRE><H2>        name: Smith, Ann\n</H2><PRE>"
              "       phone: 123\n        room: 7\n"
              "</PRE><H2>        name: Smith, Bob\n</H2><PRE>"
              "       phone: 456\n        room: 9\n"
              "\n</PRE>\n[free]");
    // Emptied so that the comparison below sees only the second answer, where the text after the
    // 501 code becomes the heading.
    g_page.clear();
    EXPECT_EQ(Run(At("/2/ph?nobody")), LOAD_DONE);
    EXPECT_EQ(g_page,
              "<H1>CSO Search Results</H1><PRE><H2>No matches to your query.</H2>"
              "\n</PRE>\n[free]");
}

}  // namespace
