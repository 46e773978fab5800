// Tests of navigation: loads, the document cache, fragments, downloads and view source.
#include "browser/core/nav_fixture.h"

namespace {

using Texts = std::vector<std::string>;

TEST(NavUrl, TypedUrlsAreCompletedAndNormalised) {
    netdoubles::Reset();
    netdoubles::cache["cached.page"] = DiskCacheEntry{};
    struct Case {
        const char* typed;
        const char* loaded;
    } cases[] = {
        {"www.host.com", "http://www.host.com/"},
        {"  www.host.com/dir/ \t\r\n", "http://www.host.com/dir/"},
        {"ftp.host.com/pub", "ftp://ftp.host.com/pub"},
        {"my.gopher.org", "gopher://my.gopher.org"},
        {"host.com", "http://host.com/"},
        {"WWW.HOST.COM", "http://WWW.HOST.COM/"},  // only a lower-case "www." counts
        {"HTTP://Host.COM/Path", "http://Host.COM/Path"},
        {"Mailto:Some.One", "mailto:Some.One"},
        {"news:comp.lang.c", "news:comp.lang.c"},
        {"localhost:8080", "localhost:8080"},           // a ':' and no '.': a scheme
        {"host.com:8080/x", "http://host.com:8080/x"},  // the '.' comes first: none
        {"cached.page", "cached.page"},                 // the disk cache knows the text
        {"http://host", "http://host/"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        char buffer[NAV_URL_MAX + 1];
        strcpy(buffer, c.typed);
        URL_GuessScheme(buffer);
        URL_Canonicalize(buffer);
        EXPECT_STREQ(buffer, c.loaded) << "[" << c.typed << "]";
    }
    char bare[] = "Some.HOST";  // no ':': all of it is lower-cased
    URL_Canonicalize(bare);
    EXPECT_STREQ(bare, "some.host");
    // A full buffer keeps its terminator: the scheme and slash are cut, not overrun.
    char buffer[NAV_URL_MAX + 1];
    memset(buffer, 'x', NAV_URL_MAX);
    buffer[NAV_URL_MAX] = 0;
    URL_GuessScheme(buffer);
    URL_Canonicalize(buffer);
    EXPECT_EQ(strlen(buffer), (size_t)NAV_URL_MAX);
    EXPECT_EQ(strncmp(buffer, "http://xxx", 10), 0);
}

TEST_F(NavTest, PageLoadShowsAndRecords) {
    EXPECT_EQ(Go("fake://host/a"), 0);
    EXPECT_EQ(CurrentUrl(), "fake://host/a");
    ASSERT_NE(w_->current, nullptr);
    EXPECT_EQ(w_->current->complete, 1);
    EXPECT_STREQ(w_->current->title, "Page A");
    ASSERT_EQ(g_served.size(), 1u);
    EXPECT_EQ(g_served[0].flags & (REQ_HISTORY | REQ_RELOAD), (uint32_t)REQ_HISTORY);
    EXPECT_EQ(History(), Texts{"fake://host/a"});
    uint32_t visited = 0;
    EXPECT_TRUE(GHist_LastVisit("fake://host/a", &visited));
    EXPECT_EQ(viewdoubles::url_bar, Texts{"fake://host/a"});
    // Progress: pushed at level 3, emptied when the load ends, popped.
    ASSERT_GE(doubles::progress.size(), 2u);
    EXPECT_EQ(doubles::progress[0].op, "push");
    EXPECT_EQ(doubles::progress[0].level, 3);
    EXPECT_EQ(doubles::progress[0].text, "Accessing URL: fake://host/a");
    EXPECT_EQ(doubles::progress.back().op, "pop");
    EXPECT_TRUE(doubles::errors.empty());
    // The window's Request forgets the finished load.
    EXPECT_EQ(w_->present_request->referrer, nullptr);
    EXPECT_EQ(w_->present_request->dest, nullptr);
    EXPECT_EQ(w_->present_request->flags & REQ_HISTORY, 0u);
}

TEST_F(NavTest, CachedPageIsShownWithoutALoad) {
    Go("fake://host/a");
    Go("fake://host/b");
    Document* a = nullptr;
    for (int32_t i = 0; i < Hash_Count(&w_->doc_cache); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(&w_->doc_cache, i, nullptr, nullptr, &data);
        Document* d = reinterpret_cast<Document*>(data);
        if (strcmp(d->url, "fake://host/a") == 0) a = d;
    }
    ASSERT_NE(a, nullptr);
    // A link to a fragment of the page counts as visited once the page is shown again.
    Element& link = a->elements[1];
    link.flags = (link.flags | ELF_LINK) & ~ELF_VISITED;
    link.link_offset = Pool_Length(&a->pool);
    link.link_length = (uint16_t)a->pool.methods->append(&a->pool, "#Top", 0);
    fmtdoubles::Reset();
    GHist_Free();

    EXPECT_EQ(Nav_LoadURL(w_, "fake://host/a", 1, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Thread_First(), nullptr) << "no load for a cached page";
    EXPECT_EQ(w_->current, a);
    EXPECT_EQ(g_served.size(), 2u);
    EXPECT_EQ(History(), (Texts{"fake://host/a", "fake://host/b", "fake://host/a"}));
    uint32_t visited = 0;
    EXPECT_TRUE(GHist_LastVisit("fake://host/a", &visited));
    EXPECT_NE(a->elements[1].flags & ELF_VISITED, 0u);  // the links were marked again
    // It is the newest cache entry now.
    int32_t data = 0;
    Hash_GetByIndex(&w_->doc_cache, Hash_Count(&w_->doc_cache) - 1, nullptr, nullptr, &data);
    EXPECT_EQ(reinterpret_cast<Document*>(data), a);
}

TEST_F(NavTest, FragmentOfTheShownPageScrollsWithoutALoad) {
    Go("fake://host/a");
    Document* d = w_->current;
    ASSERT_NE(d, nullptr);
    int32_t sec = Doc_FindNamedAnchor(d, "sec");
    ASSERT_GT(sec, 0);
    // Laid out by hand: the section sits 400 pixels down a page that scrolls 1000.
    d->v_limit = 1000;
    d->elements[sec].top = 400;
    struct Case {
        const char* link;
        int32_t v_pos;
    } cases[] = {
        {"#Sec", 400},
        {"#nowhere", 0},  // an unknown anchor shows the top
        {"fake://host/a#SEC", 400},
    };
    for (const Case& c : cases) {
        w_->v_pos = 77;
        EXPECT_EQ(Nav_LoadURL(w_, c.link, 1, 0, 0, 0, nullptr, nullptr), 0);
        EXPECT_EQ(Thread_First(), nullptr) << c.link;
        EXPECT_EQ(w_->current, d) << c.link;
        EXPECT_EQ(w_->v_pos, c.v_pos) << c.link;
    }
    EXPECT_EQ(g_served.size(), 1u);
}

TEST_F(NavTest, ReloadBypassesTheCache) {
    Go("fake://host/a");
    Go("fake://host/b");
    Nav_Reload(w_);
    Drain();
    ASSERT_EQ(g_served.size(), 3u);
    EXPECT_EQ(g_served[2].url, "fake://host/b");
    EXPECT_EQ(g_served[2].flags & (REQ_RELOAD | REQ_HISTORY), (uint32_t)REQ_RELOAD);
    EXPECT_EQ(CurrentUrl(), "fake://host/b");
    EXPECT_EQ(w_->current->complete, 1);
    EXPECT_EQ(History(), (Texts{"fake://host/b", "fake://host/a"}));
    // Exactly one Document of the page is left in the cache.
    int count = 0;
    for (int32_t i = 0; i < Hash_Count(&w_->doc_cache); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(&w_->doc_cache, i, nullptr, nullptr, &data);
        count += strcmp(reinterpret_cast<Document*>(data)->url, "fake://host/b") == 0;
    }
    EXPECT_EQ(count, 1);
}

TEST_F(NavTest, BackAndForwardDoNotRecord) {
    Prefs.document_cache_number = 2;  // so that the oldest page has to be fetched again
    Go("fake://host/a");
    Go("fake://host/b");
    Go("fake://host/c");
    const Texts all = {"fake://host/c", "fake://host/b", "fake://host/a"};
    ASSERT_EQ(History(), all);

    Nav_Back(w_);
    Drain();
    EXPECT_EQ(CurrentUrl(), "fake://host/b");
    EXPECT_EQ(g_served.size(), 3u) << "b was cached";
    Nav_Back(w_);
    Drain();
    EXPECT_EQ(CurrentUrl(), "fake://host/a");
    ASSERT_EQ(g_served.size(), 4u);
    EXPECT_EQ(g_served[3].url, "fake://host/a");
    EXPECT_EQ(g_served[3].flags & REQ_HISTORY, 0u);
    EXPECT_EQ(History(), all);
    EXPECT_EQ(w_->history_index, 2);
    Nav_Forward(w_);
    Drain();
    EXPECT_EQ(CurrentUrl(), "fake://host/b");
    EXPECT_EQ(History(), all);
    EXPECT_EQ(w_->history_index, 1);
}

TEST_F(NavTest, FailedLoadsReportUnlessCancelled) {
    Go("fake://host/b");
    Document* shown = w_->current;
    Go("fake://host/missing");
    EXPECT_EQ(Messages(), Texts{"The attempt to load 'fake://host/missing' failed."});
    EXPECT_EQ(w_->current, shown);
    EXPECT_EQ(History(), Texts{"fake://host/b"});
    EXPECT_EQ(doubles::progress.back().op, "pop");

    doubles::errors.clear();
    g_cancel = true;
    Go("fake://host/missing");
    EXPECT_TRUE(doubles::errors.empty());
    EXPECT_EQ(w_->current, shown);

    struct Case {
        const char* url;
    } empty[] = {{nullptr}, {""}};
    for (const Case& c : empty) {
        doubles::errors.clear();
        char* post = static_cast<char*>(Mem_Alloc(4));  // taken over even when refused
        strcpy(post, "q=1");
        EXPECT_EQ(Nav_LoadURL(w_, c.url, 1, 1, 0, 0, post, nullptr), -1);
        EXPECT_EQ(Messages(), Texts{"No URL was specified."});
    }
}

// A scheme whose client is not registered ends its load with the one message that says so, and
// no general failure follows it; the page shown stays.
TEST_F(NavTest, UnregisteredSchemesReportOneMessage) {
    Go("fake://host/b");
    Document* shown = w_->current;
    for (const char* url :
         {"ftp://host/pub/file.txt", "gopher://host/1/menu", "news:comp.lang.c"}) {
        doubles::errors.clear();
        Go(url);
        ASSERT_EQ(doubles::errors.size(), 1u) << url;
        EXPECT_EQ(doubles::errors[0].message, 20088) << url;
        EXPECT_EQ(doubles::errors[0].first, url);
        EXPECT_EQ(w_->current, shown) << url;
    }
}

TEST_F(NavTest, FragmentWithoutADocumentIsRefused) {
    EXPECT_EQ(Nav_LoadURL(w_, "#top", 1, 0, 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Messages(), Texts{"No URL was specified."});
    EXPECT_EQ(Thread_First(), nullptr);
}

TEST_F(NavTest, RedirectionRecordsTheAskedForUrlAsMoved) {
    Go("fake://host/old");
    EXPECT_EQ(CurrentUrl(), "fake://host/b");
    ASSERT_EQ(g_served.size(), 2u);
    const char* title = nullptr;
    HashTable* table = GHist_Table();
    ASSERT_GE(Hash_Find(table, "fake://host/old", &title, nullptr), 0);
    EXPECT_STREQ(title, "Document moved");
    EXPECT_EQ(History(), Texts{"fake://host/b"});
    EXPECT_TRUE(doubles::errors.empty());
}

// A page that moves to itself, and a ring of two, are asked for once and then for each of the
// moves up to the limit, ending with one message and no general failure.
TEST_F(NavTest, ChainsOfMovesStopAtTheLimit) {
    g_pages["fake://host/self"] = "=> fake://host/self";
    g_pages["fake://host/ping"] = "=> fake://host/pong";
    g_pages["fake://host/pong"] = "=> fake://host/ping";
    for (const char* url : {"fake://host/self", "fake://host/ping"}) {
        g_served.clear();
        doubles::errors.clear();
        Go("fake://host/b");
        g_served.clear();
        Go(url);
        EXPECT_EQ(g_served.size(), (size_t)LOAD_MAX_MOVES + 1) << url;
        EXPECT_EQ(Messages().size(), 1u) << url;
        EXPECT_NE(Messages().front().find("redirected too many times"), std::string::npos) << url;
        EXPECT_EQ(CurrentUrl(), "fake://host/b") << url;
        EXPECT_EQ(Thread_First(), nullptr) << url;
    }
}

TEST_F(NavTest, NewLoadKillsTheRunningOne) {
    Nav_LoadURL(w_, "fake://host/a", 1, 0, 0, 0, nullptr, "fake://host/ref");
    ASSERT_NE(Thread_First(), nullptr);
    Thread_RunOnce();  // started: its progress entry is pushed
    // The running load's referrer, which the kill frees, is the one handed on.
    Nav_LoadURL(w_, "fake://host/b", 1, 0, 0, 0, nullptr, w_->present_request->referrer);
    Drain();
    EXPECT_EQ(CurrentUrl(), "fake://host/b");
    int pushes = 0, pops = 0;
    for (const ProgressCall& p : doubles::progress) {
        pushes += p.op == "push";
        pops += p.op == "pop";
    }
    EXPECT_EQ(pushes, pops);
}

TEST_F(NavTest, DownloadsGoToDisk) {
    g_pages["fake://host/file.zip"] = "bytes";
    Thread* t = Nav_StartDownload(w_, "FAKE://host/file.zip", "fake://host/a", "C:\\out.zip");
    ASSERT_NE(t, nullptr);
    Drain();
    ASSERT_EQ(g_served.size(), 1u);
    EXPECT_EQ(g_served[0].url, "fake://host/file.zip");
    EXPECT_EQ(g_served[0].format, Atom_Get("www/unknown"));
    EXPECT_EQ(g_served[0].flags, (uint32_t)REQ_BINARY);
    EXPECT_EQ(g_served[0].target, "C:\\out.zip");
    EXPECT_EQ(doubles::progress.front().text, "Downloading: fake://host/file.zip");
    EXPECT_TRUE(doubles::errors.empty());

    Nav_DownloadURL(w_, "fake://host/none", nullptr);
    Drain();
    EXPECT_EQ(Messages(), Texts{"The attempt to load 'fake://host/none' failed."});
    doubles::errors.clear();
    EXPECT_EQ(Nav_StartDownload(w_, "", nullptr, nullptr), nullptr);
    EXPECT_EQ(Messages(), Texts{"No URL was specified."});
}

TEST_F(NavTest, SetHomePage) {
    Go("fake://host/a");
    Preferences kept = Prefs;
    Nav_SetHomePage(w_);
    EXPECT_STREQ(Prefs.home_page, "fake://host/a");
    Prefs = kept;
}

TEST_F(NavTest, NamedAnchorSearch) {
    Go("fake://host/a");
    Document* d = w_->current;
    int32_t top = Doc_FindNamedAnchor(d, "top");
    int32_t sec = Doc_FindNamedAnchor(d, "SEC");
    ASSERT_GT(top, 0);
    EXPECT_GT(sec, top);
    EXPECT_EQ(Doc_FindNamedAnchor(d, "Sec"), sec);
    EXPECT_EQ(d->elements[sec].flags & ELF_NAME, (uint32_t)ELF_NAME);
    EXPECT_EQ(Doc_FindNamedAnchor(d, "Se"), -1);       // the whole name must match
    EXPECT_EQ(Doc_FindNamedAnchor(d, "Section"), -1);  // longer
    EXPECT_EQ(Doc_FindNamedAnchor(d, ""), -1);
    EXPECT_EQ(Doc_FindNamedAnchor(nullptr, "top"), -1);
    Document empty = {};
    EXPECT_EQ(Doc_FindNamedAnchor(&empty, "top"), 0);
}

}  // namespace
