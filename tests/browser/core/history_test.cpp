// Tests of the per-window session history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "support/doc_doubles.h"

namespace {

// Fixture for one window whose history list and document cache start empty. Navigation is judged
// without running it: Nav_Back and Nav_Forward start a page-load thread, and the tests read that
// thread's parameters while it still waits at the head of the thread list.
class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        docdoubles::Reset();
        Thread_Init();
        // Counted before the list and the cache are made, so the check in TearDown covers their
        // blocks as well as those of the entries.
        live_ = Mem_LiveCount();
        w_ = {};
        w_.history = List_New();
        Hash_Init(&w_.doc_cache);
    }
    // Loads are ended while the window still has its history and cache, because they were started
    // for that window. The loop relies on each kill taking the thread off the list.
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        Hash_FreeContents(&w_.doc_cache);
        Nav_HistoryFree(&w_);
        // Freeing the history must also clear the window's pointer to it.
        EXPECT_EQ(w_.history, nullptr);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    // The URLs newest first, with the POST ones marked.
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < List_Count(w_.history); ++i) {
            auto* e = static_cast<SessionHistoryEntry*>(List_ObjectAt(w_.history, i));
            out.push_back(std::string(e->is_post ? "POST " : "") + e->url +
                          (e->post_data ? std::string("?") + e->post_data : ""));
        }
        return out;
    }
    // The page load that navigation started last (each new one kills the one before).
    struct Load {
        std::string url;
        int record, is_post;
        std::string post;
        Thread* thread;
    };
    // The strings are copied, so a Load can still be read after a later navigation kills its
    // thread; the thread pointer is then good only for comparing. With no load the flags are -1,
    // which matches neither 0 nor 1.
    Load LastLoad() {
        Thread* t = Thread_First();
        if (!t || !t->top) return {"", -1, -1, "", nullptr};
        auto* p = static_cast<NavLoadParams*>(t->top->data);
        return {p->dest->url, p->record, p->is_post, p->post_data ? p->post_data : "", t};
    }
    WindowContext w_;
    int32_t live_ = 0;
};

using Urls = std::vector<std::string>;

TEST_F(HistoryTest, PushBackAndForward) {
    Nav_HistoryPush(&w_, "http://h/a", 0, nullptr);
    Nav_HistoryPush(&w_, "http://h/b", 0, nullptr);
    Nav_HistoryPush(&w_, "http://h/b", 0, nullptr);  // the newest page again: not twice
    Nav_HistoryPush(&w_, "http://h/c", 0, nullptr);
    EXPECT_EQ(Entries(), (Urls{"http://h/c", "http://h/b", "http://h/a"}));
    EXPECT_EQ(Nav_CanForward(&w_), 0);
    EXPECT_EQ(Nav_CanBack(&w_), 1);

    // The index counts from the newest entry: it goes from 0 (c) to 1 (b) and then to 2 (a), the
    // oldest of three.
    Nav_Back(&w_);
    EXPECT_EQ(LastLoad().url, "http://h/b");
    Nav_Back(&w_);
    Load a = LastLoad();
    EXPECT_EQ(a.url, "http://h/a");
    EXPECT_EQ(a.record, 0);  // Back does not record
    EXPECT_EQ(w_.history_index, 2);
    EXPECT_EQ(Nav_CanBack(&w_), 0);
    Nav_Back(&w_);  // nothing older: no new load
    EXPECT_EQ(LastLoad().thread, a.thread);
    Nav_Forward(&w_);
    EXPECT_EQ(w_.history_index, 1);
    EXPECT_EQ(LastLoad().url, "http://h/b");

    // Following a link from here drops the newer entry.
    Nav_HistoryPush(&w_, "http://h/d", 0, nullptr);
    // At index 1 (b) the push drops c, which was at index 0, and puts d in front of b.
    EXPECT_EQ(Entries(), (Urls{"http://h/d", "http://h/b", "http://h/a"}));
    EXPECT_EQ(w_.history_index, 0);
}

TEST_F(HistoryTest, PostEntries) {
    Nav_HistoryPush(&w_, "http://h/form", 1, "q=1");
    Nav_HistoryPush(&w_, "http://h/form", 1, "q=1");    // the same
    Nav_HistoryPush(&w_, "http://h/form", 1, "q=2");    // other data
    Nav_HistoryPush(&w_, "http://h/form", 0, nullptr);  // a GET of the same URL
    // Two entries are the same only if URL, method and data all agree, so four pushes leave three
    // entries.
    EXPECT_EQ(Entries(),
              (Urls{"http://h/form", "POST http://h/form?q=2", "POST http://h/form?q=1"}));
    Nav_Back(&w_);
    Load back = LastLoad();
    EXPECT_EQ(back.is_post, 1);
    EXPECT_EQ(back.post, "q=2");
}

TEST_F(HistoryTest, NoMemoryKeepsNothingHalfMade) {
    Nav_HistoryPush(&w_, "a", 0, nullptr);
    // Each round makes a different allocation of the push fail. An entry that does appear must be
    // complete, and the blocks of one given up halfway would show in TearDown's count.
    for (int nth = 1; nth <= 4; ++nth) {
        Mem_FailAfter(nth);
        Nav_HistoryPush(&w_, "x", 1, "data");
        Mem_FailAfter(0);
        Urls e = Entries();
        if (e.size() == 2) {
            EXPECT_EQ(e[0], "POST x?data");
            Nav_HistoryPush(&w_, "a", 0, nullptr);
        }
    }
}

}  // namespace
