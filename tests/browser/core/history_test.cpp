#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/history.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "support/doc_doubles.h"

namespace {

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        docdoubles::Reset();
        live_ = Mem_LiveCount();
        w_ = {};
        w_.history = List_New();
    }
    void TearDown() override {
        Nav_HistoryFree(&w_);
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
    WindowContext w_;
    int32_t live_ = 0;
};

using Urls = std::vector<std::string>;

TEST_F(HistoryTest, PushBackAndForward) {
    Nav_HistoryPush(&w_, "a", 0, nullptr);
    Nav_HistoryPush(&w_, "b", 0, nullptr);
    Nav_HistoryPush(&w_, "b", 0, nullptr);  // the newest page again: not twice
    Nav_HistoryPush(&w_, "c", 0, nullptr);
    EXPECT_EQ(Entries(), (Urls{"c", "b", "a"}));
    EXPECT_EQ(Nav_CanForward(&w_), 0);
    EXPECT_EQ(Nav_CanBack(&w_), 1);

    Nav_Back(&w_);
    Nav_Back(&w_);
    EXPECT_EQ(w_.history_index, 2);
    EXPECT_EQ(Nav_CanBack(&w_), 0);
    Nav_Back(&w_);  // nothing older
    ASSERT_EQ(docdoubles::loads.size(), 2u);
    EXPECT_EQ(docdoubles::loads[0].url, "b");
    EXPECT_EQ(docdoubles::loads[1].url, "a");
    EXPECT_EQ(docdoubles::loads[1].record, 0);  // Back does not record
    Nav_Forward(&w_);
    EXPECT_EQ(w_.history_index, 1);
    EXPECT_EQ(docdoubles::loads.back().url, "b");

    // Following a link from here drops the newer entry.
    Nav_HistoryPush(&w_, "d", 0, nullptr);
    EXPECT_EQ(Entries(), (Urls{"d", "b", "a"}));
    EXPECT_EQ(w_.history_index, 0);
}

TEST_F(HistoryTest, PostEntries) {
    Nav_HistoryPush(&w_, "form", 1, "q=1");
    Nav_HistoryPush(&w_, "form", 1, "q=1");  // the same
    Nav_HistoryPush(&w_, "form", 1, "q=2");  // other data
    Nav_HistoryPush(&w_, "form", 0, nullptr);  // a GET of the same URL
    EXPECT_EQ(Entries(), (Urls{"form", "POST form?q=2", "POST form?q=1"}));
    Nav_Back(&w_);
    ASSERT_EQ(docdoubles::loads.size(), 1u);
    EXPECT_EQ(docdoubles::loads[0].is_post, 1);
    EXPECT_EQ(docdoubles::loads[0].post, "q=2");
}

TEST_F(HistoryTest, NoMemoryKeepsNothingHalfMade) {
    Nav_HistoryPush(&w_, "a", 0, nullptr);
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
