// Tests of the hotlist's watch list: registration, the change notices and forgetting items.
#include <gtest/gtest.h>

#include "tree_fixture.h"

namespace {

HWND W(int n) { return reinterpret_cast<HWND>((INT_PTR)n); }

TEST(HotWatch, MasksUseCountsAndEmptyWatcherVariables) {
    WatchRecorder rec;
    HotItem* root = NewRoot();
    HotItem* item = Url(root, "x");
    HWND first = W(1), second = W(2), none = nullptr;
    HotWatch_Add(&first, item, HOT_REMOVED);
    HotWatch_Add(&first, item, HOT_CHANGED);  // same record: mask ORed, used twice
    HotWatch_Add(&second, item, HOT_CHANGED);
    HotWatch_Add(&none, item, 7);
    EXPECT_EQ(HotWatch_Count(), 3);

    struct Step {
        int event;
        std::vector<HWND> told;
    };
    const Step steps[] = {
        {HOT_CHANGED, {second, first}},  // newest first; the empty variable is skipped
        {HOT_REMOVED, {first}},
        {HOT_CHILD_ADDED, {}},
    };
    for (const Step& s : steps) {
        WatchRecorder::Events().clear();
        HotWatch_Notify(item, s.event, nullptr);
        std::vector<HWND> told;
        for (const WatchEvent& e : WatchRecorder::Events()) told.push_back(e.watcher);
        EXPECT_EQ(told, s.told) << "event " << s.event;
    }

    HotWatch_Remove(first, item);  // one use of two
    EXPECT_EQ(HotWatch_Count(), 3);
    HotWatch_Remove(first, item);
    EXPECT_EQ(HotWatch_Count(), 2);
    // The watcher is whatever the variable names now.
    none = W(3);
    WatchRecorder::Events().clear();
    HotWatch_Notify(item, HOT_REMOVED, nullptr);
    ASSERT_EQ(WatchRecorder::Events().size(), 1u);
    EXPECT_EQ(WatchRecorder::Events()[0].watcher, W(3));

    HotItem* other = Url(root, "y");
    HotWatch_Add(&second, other, 1);
    HotWatch_RemoveWindow(second);
    EXPECT_EQ(HotWatch_Count(), 1);
    HotTree_Delete(root, nullptr);
}

// A watcher that drops its own record and a later one while it is being told.
HWND g_a = W(10), g_b = W(11), g_c = W(12);
HotItem* g_item;
void DropDuringNotify(const WatchEvent& e) {
    if (e.watcher == g_c) {
        HotWatch_RemoveWindow(g_c);
        HotWatch_Remove(g_b, g_item);
    }
}

TEST(HotWatch, ANotificationSurvivesWatchersRemovedDuringIt) {
    WatchRecorder rec;
    HotItem* root = NewRoot();
    g_item = Url(root, "x");
    HotWatch_Add(&g_a, g_item, 2);
    HotWatch_Add(&g_b, g_item, 2);
    HotWatch_Add(&g_c, g_item, 2);  // newest: told first
    WatchRecorder::Hook() = DropDuringNotify;

    HotWatch_Notify(g_item, HOT_CHANGED, nullptr);

    std::vector<HWND> told;
    for (const WatchEvent& e : WatchRecorder::Events()) told.push_back(e.watcher);
    EXPECT_EQ(told, (std::vector<HWND>{g_c, g_a})) << "b was removed before its turn";
    EXPECT_EQ(HotWatch_Count(), 1);
    WatchRecorder::Events().clear();
    HotWatch_Notify(g_item, HOT_CHANGED, nullptr);
    EXPECT_EQ(WatchRecorder::Events().size(), 1u);
    HotTree_Delete(root, nullptr);
}

}  // namespace
