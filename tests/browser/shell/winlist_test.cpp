// The window list: the Window menu's entries, switching, cycling, tile and cascade over real
// browser frames.
#include "browser/shell/winlist.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "browser/shell/commands.h"
#include "browser_window_fixture.h"

namespace {

class WinListTest : public BrowserWindowTest {
  protected:
    // Frames are known by their class, "%s_Frame", registered once for the whole program
    // under whatever short name was set then.
    void UseFrameClassName(HWND frame) {
        char cls[80] = "";
        GetClassNameA(frame, cls, sizeof cls);
        short_name_.assign(cls, strlen(cls) >= 6 ? strlen(cls) - 6 : 0);
        App.short_name = short_name_.c_str();
    }
    std::string short_name_;
    // n frames, newest first in App.window_list (Open links at the head).
    std::vector<WindowContext*> OpenFrames(int n) {
        std::vector<WindowContext*> made;
        for (int i = 0; i < n; ++i) {
            WindowContext* w = Open();
            EXPECT_NE(w, nullptr);
            if (!w) break;
            ShowWindow(w->frame, SW_SHOWNORMAL);
            if (made.empty()) UseFrameClassName(w->frame);
            made.push_back(w);
        }
        return made;
    }
    static std::vector<std::pair<UINT, std::string>> Items(HMENU popup) {
        std::vector<std::pair<UINT, std::string>> items;
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[256] = "";
            GetMenuStringA(popup, (UINT)i, text, sizeof text, MF_BYPOSITION);
            items.emplace_back(GetMenuItemID(popup, i), text);
        }
        return items;
    }
    static RECT Rect(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    }
};

TEST_F(WinListTest, FrameMenuListsItselfCheckedThenEightOthersThenMoreWindows) {
    std::vector<WindowContext*> frames = OpenFrames(12);
    ASSERT_EQ(frames.size(), 12u);
    HWND own = frames[5]->frame;
    HMENU bar = GetMenu(own);
    HMENU popup = Frame_FindWindowMenu(bar);
    ASSERT_NE(popup, nullptr);
    // Built twice: the second build replaces the entries instead of adding to them.
    WinList_BuildMenu(own, bar, nullptr);
    WinList_BuildMenu(own, bar, nullptr);
    auto items = Items(popup);
    ASSERT_EQ(items.size(), 3u + 9u + 1u);  // Tile, Cascade, separator; nine entries; More
    EXPECT_EQ(items[3].first, (UINT)CMD_WINDOW_FIRST);
    EXPECT_EQ(items[3].second.rfind("&1 ", 0), 0u);
    EXPECT_TRUE(GetMenuState(popup, CMD_WINDOW_FIRST, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(popup, CMD_WINDOW_FIRST + 1, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(items[11].first, (UINT)CMD_WINDOW_LAST);
    EXPECT_EQ(items[11].second.rfind("&9 ", 0), 0u);
    EXPECT_EQ(items[12].first, (UINT)CMD_SELECT_WINDOW);
    EXPECT_EQ(items[12].second, "&More Windows...");
}

TEST_F(WinListTest, HiddenPopupNumbersFramesFromTheFirstOfTheList) {
    OpenFrames(3);
    HMENU popup = CreatePopupMenu();
    WinList_BuildMenu(nullptr, popup, nullptr);
    auto items = Items(popup);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].first, (UINT)CMD_WINDOW_FIRST);
    EXPECT_FALSE(GetMenuState(popup, CMD_WINDOW_FIRST, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(popup);
}

TEST_F(WinListTest, SwitchToCountsFromTheRightFirstEntryAndRestoresIconic) {
    std::vector<WindowContext*> frames = OpenFrames(3);
    // List order: frames[2], frames[1], frames[0].
    HWND active = frames[2]->frame;
    ShowWindow(frames[0]->frame, SW_MINIMIZE);
    // From frames[2]'s menu, entry 3 is the second of the others: frames[0].
    WinList_SwitchTo(CMD_WINDOW_FIRST + 2, -1, active);
    EXPECT_FALSE(IsIconic(frames[0]->frame));
    // Entry 1 is the frame itself: nothing changes.
    ShowWindow(frames[1]->frame, SW_MINIMIZE);
    WinList_SwitchTo(CMD_WINDOW_FIRST, -1, frames[1]->frame);
    EXPECT_TRUE(IsIconic(frames[1]->frame));
    // From the hidden window, entry 2 is the second frame of the list: frames[1].
    WinList_SwitchTo(CMD_WINDOW_FIRST + 1, CMD_WINDOW_FIRST + 1, nullptr);
    EXPECT_FALSE(IsIconic(frames[1]->frame));
    // Select Window positions: 0 the owner (nothing), 1 the first of the others.
    ShowWindow(frames[1]->frame, SW_MINIMIZE);
    WinList_SwitchTo(0, 0, frames[1]->frame);
    EXPECT_TRUE(IsIconic(frames[1]->frame));
    WinList_SwitchTo(0, 1, frames[0]->frame);
    EXPECT_TRUE(IsIconic(frames[1]->frame));  // position 1 from frames[0] is frames[2]
    WinList_SwitchTo(0, 2, frames[0]->frame);
    EXPECT_FALSE(IsIconic(frames[1]->frame));
    // A menu id past the windows that exist does nothing.
    WinList_SwitchTo(CMD_WINDOW_LAST, -1, active);
}

TEST_F(WinListTest, NextWrapsFromTheLastFrameAndTopFrameFollowsTheZOrder) {
    std::vector<WindowContext*> frames = OpenFrames(3);
    EXPECT_EQ(WinList_Next(frames[2]->frame), frames[1]->frame);
    EXPECT_EQ(WinList_Next(frames[0]->frame), frames[2]->frame);  // the last wraps
    EXPECT_EQ(WinList_Next(nullptr), frames[2]->frame);           // not found: the first
    SetWindowPos(frames[1]->frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WinList_TopFrameContext(), frames[1]);
    EXPECT_TRUE(WinList_IsAppWindow(frames[0]->frame));
    EXPECT_FALSE(WinList_IsAppWindow(frames[0]->doc_window));
}

TEST_F(WinListTest, TilePlacesColumnsByCount) {
    const int H = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYICONSPACING);
    const int W = GetSystemMetrics(SM_CXFULLSCREEN);
    struct Case {
        int n;
        std::vector<RECT> want;  // lowest in the Z order first
    };
    const std::vector<Case> cases = {
        {1, {{0, 0, W, H}}},
        {2, {{0, 0, W / 2, H}, {W / 2, 0, W / 2 * 2, H}}},
        {5,
         {{0, 0, W / 3, H},
          {W / 3, 0, W / 3 * 2, H},
          {W / 3 * 2, 0, W / 3 * 3, H / 3},
          {W / 3 * 2, H / 3, W / 3 * 3, H / 3 * 2},
          {W / 3 * 2, H / 3 * 2, W / 3 * 3, H / 3 * 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<WindowContext*> frames = OpenFrames(c.n);
        WinList_Tile();
        // The places are handed out in the windows' Z order, which other programs on the same
        // desktop may change by activating a window of this one: the places are compared as a
        // set.
        auto key = [](const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); };
        std::vector<std::tuple<LONG, LONG, LONG, LONG>> got, want;
        for (int i = 0; i < c.n; ++i) {
            got.push_back(key(Rect(frames[(size_t)i]->frame)));
            want.push_back(key(c.want[(size_t)i]));
        }
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        for (WindowContext* w : frames) DestroyWindow(w->frame);
    }
}

TEST_F(WinListTest, CascadeStepsAndWrapsAtTheNinthAndSkipsIconic) {
    std::vector<WindowContext*> frames = OpenFrames(10);
    ShowWindow(frames[9]->frame, SW_MINIMIZE);
    WinList_Cascade();
    const int m = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE);
    const int l = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
    for (int i = 0; i < 9; ++i) {
        RECT r = Rect(frames[(size_t)i]->frame);
        EXPECT_EQ(r.left, m * (i % 8)) << i;
        EXPECT_EQ(r.top, l * (i % 8)) << i;
        EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXFULLSCREEN) - 7 * m) << i;
    }
    EXPECT_TRUE(IsIconic(frames[9]->frame));
}

TEST_F(WinListTest, FrameCommandsRouteToTheWindowList) {
    std::vector<WindowContext*> frames = OpenFrames(2);
    ShowWindow(frames[0]->frame, SW_MINIMIZE);
    // Entry 2 of frames[1]'s menu is frames[0].
    Cmd_Dispatch(frames[1]->frame, CMD_WINDOW_FIRST + 1, 0);
    EXPECT_FALSE(IsIconic(frames[0]->frame));
    // frames[0] came to the top, so Tile puts it second.
    Cmd_Dispatch(frames[1]->frame, CMD_TILE, 0);
    EXPECT_EQ(Rect(frames[1]->frame).left, 0);
    EXPECT_EQ(Rect(frames[0]->frame).left, GetSystemMetrics(SM_CXFULLSCREEN) / 2);
}

}  // namespace
