// A browser window keeps answering while a large page loads over HTTP: another thread sends
// WM_NULL to the frame and the document window all through the load and waits at most 1 s for
// each answer. The load itself is not timed; only the gaps between message checks are bounded.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "browser/core/document.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/nav.h"
#include "browser/core/proto.h"
#include "browser/html/style.h"
#include "net_support.h"
#include "support/records_guard.h"
#include "support/shell/browser_classes.h"
#include "support/windows.h"

namespace {

using net::RunUntil;

std::string LongPage() {
    std::string page = "<html><head><title>Long</title></head><body>\n";
    for (int i = 0; page.size() < 2 * 1024 * 1024; ++i) {
        page += "<h3>Section " + std::to_string(i) +
                "</h3><p>Some <b>bold</b> and <i>italic</i> "
                "words with <a href=\"/p" +
                std::to_string(i) +
                "\">a link</a> in a paragraph "
                "that runs over more than one line of the window, <font size=5>large</font> "
                "and <tt>fixed</tt> text.\n<ul><li>one<li>two</ul><pre>  pre text\n</pre>\n";
    }
    return page + "</body></html>\n";
}

std::string TablePage() {
    std::string page = "<html><body><p>before<table border=1>\n";
    for (int i = 0; i < 20000; ++i)
        page += "<tr><td>row " + std::to_string(i) + "</td><td>cell text of the table</td><td><b>" +
                std::to_string(i * 7) + "</b></td></tr>\n";
    return page + "</table><p>after</body></html>\n";
}

class ResponsiveTest : public net::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(BrowserClassesRegistered());
        Load();
        FileType_InitDefaults();
        Proto_FreeRegistry();
        Proto_RegisterBuiltins();
        Prefs.reformat_handling = 1;
        Prefs.document_cache_number = 1;
        Style_CreateSheet();
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
        App.window_list = w_;
        ASSERT_TRUE(GDOC_CreateBrowserWindow(w_));
        ShowWindow(w_->frame, SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        App.window_list = nullptr;
        if (w_->frame && IsWindow(w_->frame)) DestroyWindow(w_->frame);
        FreeTestWindow(w_);
        GHist_Free();
        net::FreePageModules();
        // The loads' own blocks are counted by the HTTP and navigation tests; what loads make
        // for the whole program (atoms among them) stays here.
        live_ = Mem_LiveCount();
        NetTest::TearDown();
    }

    // Loads `page` from a local peer into the window through the message loop's work (messages
    // served, thread steps between them); whether the load ended.
    bool LoadFromPeer(const std::string& page) {
        net::Peer peer;
        peer.Serve([&](SOCKET c) {
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) return;
                request.append(buf, n);
            }
            // No length: the recording progress stand-in would keep an entry per character.
            std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page;
            for (size_t at = 0; at < reply.size() && !peer.stopping();) {
                const int piece = (int)std::min<size_t>(65536, reply.size() - at);
                int n = ::send(c, reply.data() + at, piece, 0);
                if (n <= 0) return;
                at += n;
            }
        });
        const std::string url =
            "http://127.0.0.1:" + std::to_string(ntohs(peer.port())) + "/page.html";
        Nav_LoadURL(w_, url.c_str(), 1, 0, 0, 0, nullptr, nullptr);
        return RunUntil([] { return Thread_First() == nullptr; }, 120000);
    }

    // Loads `page` while another thread asks the frame and the document window, in turn, for
    // WM_NULL answers; gives the number of asks that got none within 1 s.
    int UnansweredWhileLoading(const std::string& page, int* asks) {
        std::atomic<bool> loading{true}, stopped{false};
        std::atomic<int> unanswered{0}, asked{0};
        HWND targets[] = {w_->frame, w_->doc_window};
        std::thread asker([&] {
            for (int i = 0; loading; ++i) {
                DWORD_PTR result;
                if (!SendMessageTimeoutA(targets[i % 2], WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result))
                    ++unanswered;
                ++asked;
                Sleep(10);  // pacing between asks, not a wait for a condition
            }
            stopped = true;
        });
        EXPECT_TRUE(LoadFromPeer(page)) << "the load did not end";
        // The last ask may be on its way: it is answered before the asker is joined.
        loading = false;
        RunUntil([&] { return stopped.load(); }, 5000);
        asker.join();
        *asks = asked;
        return unanswered;
    }

    WindowContext* w_ = nullptr;
    RecordsGuard records_;  // App and Prefs put back after the test
};

TEST_F(ResponsiveTest, WindowAnswersWhileLargePagesLoad) {
    struct Case {
        const char* name;
        std::string page;
        int32_t at_least;  // elements of the finished page
    } cases[] = {{"long page", LongPage(), 50000}, {"20,000-row table", TablePage(), 200000}};
    for (const Case& c : cases) {
        int asks = 0;
        EXPECT_EQ(UnansweredWhileLoading(c.page, &asks), 0) << c.name;
        EXPECT_GT(asks, 4) << c.name;
        ASSERT_NE(w_->current, nullptr) << c.name;
        EXPECT_TRUE(w_->current->complete) << c.name;
        EXPECT_GT(w_->current->element_count, c.at_least) << c.name;
        EXPECT_GT(w_->current->height, 20000 * 10) << c.name;
        EXPECT_TRUE(doubles::errors.empty()) << c.name;
    }
}

}  // namespace
