// Tests of the progress stack.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/progress.h"
#include "browser/shell/toolbar.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/tables.h"

namespace {

// A stand-in Stop button: remembers the last enable message it was sent (-1 for none).
LRESULT CALLBACK StopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == BTN_SETENABLED) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The real stack on a window without a status bar; the globe and the cursor are recorded.
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        doubles::Reset();
        docdoubles::Reset();
        real_stack_.emplace(tables::ProgressEntries);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = StopProc;
        wc.hInstance = App.instance;
        wc.lpszClassName = "ProgressTestStop";
        RegisterClassA(&wc);
        stop_ = CreateWindowA("ProgressTestStop", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              App.instance, nullptr);
        SetWindowLongPtrA(stop_, GWLP_USERDATA, -1);
        w_.stop_button = stop_;
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Mem_FailAfter(0);
        while (w_.progress) Progress_Pop(&w_);
        EXPECT_EQ(Mem_LiveCount(), live_) << "every entry and its text freed";
        DestroyWindow(stop_);
        real_stack_.reset();
    }
    int Depth() {
        int n = 0;
        for (StatusEntry* e = w_.progress; e; e = e->next) ++n;
        return n;
    }
    int StopState() { return (int)GetWindowLongPtrA(stop_, GWLP_USERDATA); }
    std::vector<int> Levels() {
        std::vector<int> out;
        for (StatusEntry* e = w_.progress; e; e = e->next) out.push_back(e->level);
        return out;
    }

    std::optional<tables::SetAside> real_stack_;  // the stack itself, not its recorder
    WindowContext w_ = {};
    HWND stop_ = nullptr;
    int32_t live_ = 0;
};

TEST_F(ProgressTest, LevelsAreRaisedAndInherited) {
    EXPECT_EQ(Progress_GetLevel(&w_), 0);
    Progress_Push(&w_, -1, "wait");  // -1 on an empty stack: usable busy
    EXPECT_EQ(Progress_GetLevel(&w_), 1);
    Progress_Pop(&w_);

    // A page load over an image fetch shows level 3; its pop gives the window back level 2.
    Progress_Push(&w_, 2, "image");
    Progress_Push(&w_, 3, "page");
    EXPECT_EQ(Progress_GetLevel(&w_), 3);
    Progress_Pop(&w_);
    EXPECT_EQ(Progress_GetLevel(&w_), 2);
    Progress_Push(&w_, -1, nullptr);  // the top's level and text
    EXPECT_EQ(Levels(), (std::vector<int>{2, 2}));
    EXPECT_STREQ(w_.progress->text, "image");
    EXPECT_NE(w_.progress->text, w_.progress->next->text) << "a copy of its own";
    Progress_Pop(&w_);
    Progress_Pop(&w_);

    // A push at 1 over level 3 is raised; SetLevel with a count lowers the top entries only.
    Progress_Push(&w_, 1, "bottom");
    Progress_Push(&w_, 3, "load");
    Progress_Push(&w_, 1, "inner");
    EXPECT_EQ(Levels(), (std::vector<int>{3, 3, 1}));
    Progress_SetLevel(&w_, 2, 2);
    EXPECT_EQ(Levels(), (std::vector<int>{2, 2, 1}));
    Progress_SetLevel(&w_, 0, 0x7fff);  // more than there are
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0}));
    Progress_Pop(&w_);
    Progress_Pop(&w_);
    Progress_Pop(&w_);
    Progress_Pop(&w_);  // an empty stack is left alone
    EXPECT_EQ(w_.progress, nullptr);
}

TEST_F(ProgressTest, SetRangeClamps) {
    struct Case {
        int32_t low, high, divisor;
        int32_t want_low, want_high, want_divisor;
    } cases[] = {
        {150, 100, 1, 99, 100, 1}, {20, 0, 5, 20, 100, 5},   {0, 100, 0, 0, 100, 1},
        {-5, 50, 3, 0, 50, 3},     {30, 200, 7, 30, 100, 7}, {40, 40, 2, 40, 40, 2},
    };
    Progress_Push(&w_, 3, "x");
    for (const Case& c : cases) {
        w_.progress->current = 9;
        Progress_SetRange(&w_, c.low, c.high, c.divisor);
        StatusEntry* e = w_.progress;
        EXPECT_EQ(e->low, c.want_low) << c.low << " " << c.high;
        EXPECT_EQ(e->high, c.want_high) << c.low << " " << c.high;
        EXPECT_EQ(e->divisor, c.want_divisor);
        EXPECT_EQ(e->current, 0);
        EXPECT_EQ(w_.last_gauge_percent, c.want_low) << "the gauge starts at the new low";
    }
}

TEST_F(ProgressTest, NestedEntryStartsWhereTheOneBelowStands) {
    Progress_Push(&w_, 3, "outer");
    Progress_SetRange(&w_, 50, 100, 10);
    Progress_Push(&w_, 3, "inner");
    EXPECT_EQ(w_.progress->low, 50);
    Progress_SetRange(&w_, 0, 100, 10);
    EXPECT_EQ(w_.progress->low, 50);
    EXPECT_EQ(w_.last_gauge_percent, 50);
    EXPECT_EQ(Progress_Update(&w_, 5), 5);
    EXPECT_EQ(w_.last_gauge_percent, 75);
}

TEST_F(ProgressTest, UpdateNeverMovesBack) {
    Progress_Push(&w_, 3, "x");
    Progress_SetRange(&w_, 0, 100, 200);
    EXPECT_EQ(Progress_Update(&w_, 100), 100);
    EXPECT_EQ(w_.last_gauge_percent, 50);
    EXPECT_EQ(Progress_Update(&w_, 50), 100) << "the current units are answered";
    EXPECT_EQ(w_.last_gauge_percent, 50);
    EXPECT_EQ(w_.progress->current, 100);
    EXPECT_EQ(Progress_Update(&w_, 101), 100) << "the same percentage does not move it";
    EXPECT_EQ(Progress_Update(&w_, 150), 150);
    EXPECT_EQ(w_.last_gauge_percent, 75);
    EXPECT_EQ(Progress_Update(&w_, 1000), 1000);
    EXPECT_EQ(w_.last_gauge_percent, 100) << "past the end the gauge stays full";
}

TEST_F(ProgressTest, ScaleOfLargeDownloads) {
    struct Case {
        int32_t low, high, divisor, value, want;
    } cases[] = {
        {0, 100, 1, 0, 0},
        {0, 100, 200, 199, 99},            // truncating
        {0, 100, 50000000, 30000000, 60},  // 3e9 would overflow 32 bits
        {0, 100, 2100000000, 2000000000, 95},
        {50, 100, 40000000, 40000000, 100},
        {0, 100, 0, 5, 500},                  // a zero divisor counts as 1
        {0, 100, 2, 2147483647, 2147483647},  // clamped, not wrapped
    };
    for (const Case& c : cases) {
        StatusEntry e = {};
        e.low = c.low;
        e.high = c.high;
        e.divisor = c.divisor;
        EXPECT_EQ(Progress_Scale(&e, c.value), c.want) << c.divisor << " " << c.value;
    }
    EXPECT_EQ(Progress_Scale(nullptr, 5), 0);

    Progress_Push(&w_, 3, "big");
    Progress_SetRange(&w_, 0, 100, 80000000);
    Progress_Update(&w_, 40000000);
    EXPECT_EQ(w_.last_gauge_percent, 50);
    Progress_Update(&w_, 79000000);
    EXPECT_EQ(w_.last_gauge_percent, 98);
}

TEST_F(ProgressTest, FailedPushDoesNotCostAnotherOwnerItsEntry) {
    Progress_Push(&w_, 2, "image");
    for (int nth : {1, 2}) {  // the entry, then its text, cannot be had
        Mem_FailAfter((uint32_t)nth);
        Progress_Push(&w_, 3, "page");
        Mem_FailAfter(0);
        EXPECT_EQ(Depth(), 1) << nth;
        EXPECT_EQ(Progress_GetLevel(&w_), 2);
        // The failed push's owner works on as if it had its entry, then pops it.
        Progress_SetText(&w_, 3, "page 2");
        Progress_SetRange(&w_, 0, 100, 10);
        Progress_Update(&w_, 5);
        EXPECT_STREQ(w_.progress->text, "image");
        EXPECT_EQ(w_.progress->level, 2);
        EXPECT_EQ(w_.last_gauge_percent, 0);
        Progress_Pop(&w_);
        ASSERT_EQ(Depth(), 1) << "the image fetch keeps its entry";
        EXPECT_STREQ(w_.progress->text, "image");
    }

    // Nested: a successful push above a failed one pops first; the failed one's pop is next.
    Mem_FailAfter(1);
    Progress_Push(&w_, 3, "lost");
    Mem_FailAfter(0);
    Progress_Push(&w_, 3, "later");
    EXPECT_EQ(Depth(), 2);
    Progress_SetLevel(&w_, 1, 2);  // "later" and the lost entry: "image" keeps its level
    EXPECT_EQ(Levels(), (std::vector<int>{1, 2}));
    Progress_Pop(&w_);
    EXPECT_STREQ(w_.progress->text, "image");
    Progress_Pop(&w_);
    EXPECT_EQ(Depth(), 1);
    Progress_Pop(&w_);
    EXPECT_EQ(Depth(), 0);

    // On an empty stack a failed push leaves nothing to pop.
    Mem_FailAfter(1);
    Progress_Push(&w_, 3, "none");
    Mem_FailAfter(0);
    EXPECT_EQ(w_.progress, nullptr);
    Progress_Pop(&w_);
    EXPECT_EQ(w_.progress, nullptr);
}

TEST_F(ProgressTest, SetTextReplacesWithoutRaising) {
    Progress_Push(&w_, 3, "short");
    Progress_Push(&w_, 3, "x");
    std::string longer(600, 'L');
    Progress_SetText(&w_, 1, longer.c_str());
    EXPECT_EQ(w_.progress->text, longer);
    EXPECT_EQ(w_.progress->level, 1) << "no raise to the entry below";
    Progress_SetText(&w_, -1, "again");
    EXPECT_STREQ(w_.progress->text, "again");
    EXPECT_EQ(w_.progress->level, 1);

    // Below level 3 a link's text stays; from 3 on the next progress text clears it.
    Status_SetText(&w_, "http://link/");
    Progress_SetText(&w_, -1, "more");
    EXPECT_STREQ(w_.status_text, "http://link/");
    Progress_SetText(&w_, 3, "loading");
    EXPECT_STREQ(w_.status_text, "");
    Status_SetText(&w_, "http://link/");
    Progress_SetLevel(&w_, 3, 1);
    EXPECT_STREQ(w_.status_text, "");

    // Out of memory the old text stays.
    Mem_FailAfter(1);
    Progress_SetText(&w_, -1, std::string(4000, 'M').c_str());
    Mem_FailAfter(0);
    EXPECT_STREQ(w_.progress->text, "loading");
}

TEST_F(ProgressTest, StopButtonAndGlobeFollowTheStack) {
    Progress_Push(&w_, 2, "a");
    EXPECT_EQ(StopState(), 1);
    Progress_Push(&w_, 3, "b");
    Progress_Pop(&w_);
    EXPECT_EQ(StopState(), 1) << "still busy";
    EXPECT_EQ(doubles::globe_on[&w_], 1);
    Progress_Pop(&w_);
    EXPECT_EQ(StopState(), 0);
    EXPECT_EQ(doubles::globe_on[&w_], 0);
    EXPECT_EQ(doubles::globe.size(), 4u) << "one call per push and pop";
    EXPECT_EQ(docdoubles::cursor_refreshes, 4);
    EXPECT_EQ(w_.last_gauge_percent, 0) << "an empty stack shows no bar";

    // Kiosk windows have no status bar but the stack still sets the level and the cursor.
    EXPECT_EQ(w_.status_bar, nullptr);
    Progress_Push(&w_, 3, "kiosk");
    EXPECT_EQ(Progress_GetLevel(&w_), 3);
    EXPECT_EQ(docdoubles::cursor_refreshes, 5);
}

TEST_F(ProgressTest, NullWindowDoesNothing) {
    Progress_Push(nullptr, 3, "x");
    Progress_SetText(nullptr, 3, "x");
    Progress_SetLevel(nullptr, 3, 1);
    Progress_SetRange(nullptr, 0, 100, 1);
    EXPECT_EQ(Progress_Update(nullptr, 5), 0);
    EXPECT_EQ(Progress_GetLevel(nullptr), 0);
    Progress_Refresh(nullptr);
    Progress_Pop(nullptr);
    EXPECT_EQ(Status_SetText(nullptr, "x"), 0);
    // And calls on an empty stack.
    Progress_SetText(&w_, 3, "x");
    Progress_SetLevel(&w_, 3, 1);
    Progress_SetRange(&w_, 0, 100, 1);
    EXPECT_EQ(Progress_Update(&w_, 5), 0);
    EXPECT_EQ(Progress_GetLevel(&w_), 0);
}

TEST(ProgressSeam, OtherTestsRecordTheCalls) {
    doubles::Reset();
    WindowContext w = {};
    Progress_Push(&w, 3, "x");
    Progress_Pop(&w);
    ASSERT_EQ(doubles::progress.size(), 2u);
    EXPECT_EQ(doubles::progress[0].op, "push");
    EXPECT_EQ(w.progress, nullptr);
}

}  // namespace
