// The About box's animation: three sequences of icons, a random pause after each pass and the
// choice of the next sequence, with the numbers drawn given by the test.
#include <gtest/gtest.h>

#include <deque>

#include "agents/manager/aboutdlg.h"
#include "manager_fixture.h"

namespace {
std::deque<int> g_draws;
int Drawn() {
    int r = g_draws.empty() ? 0 : g_draws.front();
    if (!g_draws.empty()) g_draws.pop_front();
    return r;
}

TEST(AboutTest, AboutSequenceChooser) {
    struct Case {
        int current, random, next;
    } cases[] = {{1, 0, 1}, {1, 26000, 1}, {1, 26001, 2}, {1, 32767, 2},
                 {2, 0, 3}, {2, 32767, 3}, {3, 0, 1},     {3, 32767, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CAboutDlg::NextSequence(c.current, c.random), c.next)
            << c.current << " after " << c.random;
}

TEST(AboutTest, AboutPassesThenPausesUpToAboutThreeSecondsBeforeTheNextSequence) {
    ManagerTestApp app;
    CAboutDlg dlg(nullptr, Drawn);
    ASSERT_EQ(dlg.GetFrameCount(1), 11);
    ASSERT_EQ(dlg.GetFrameCount(2), 11);
    ASSERT_EQ(dlg.GetFrameCount(3), 22);
    EXPECT_EQ(dlg.GetSequence(), 1);

    // Sequence 1 runs through its frames, then the pause is the number drawn / 10 (ms).
    g_draws = {32767, 0};
    for (int frame = 0; frame < 11; ++frame) {
        EXPECT_EQ(dlg.GetNextFrame(), frame);
        EXPECT_EQ(dlg.GetPause(), 0);
        dlg.OnStep(0, 0);
    }
    EXPECT_EQ(dlg.GetNextFrame(), 0);
    EXPECT_EQ(dlg.GetPause(), 3276) << "the longest pause, about 3.3 seconds";
    EXPECT_EQ(dlg.GetSequence(), 2);
    // The pause runs off 200 ms a tick, and never below 0.
    int ticks = 0;
    while (dlg.GetPause() > 0) {
        dlg.OnStep(0, 0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 17);
    EXPECT_EQ(dlg.GetNextFrame(), 0) << "no frame drawn while pausing";
    // Sequence 2 is followed by 3 whatever is drawn, and 3 by 1.
    for (int frame = 0; frame < 11; ++frame) dlg.OnStep(0, 0);
    EXPECT_EQ(dlg.GetSequence(), 3);
    EXPECT_EQ(dlg.GetPause(), 0);
    g_draws = {20000};
    for (int frame = 0; frame < 22; ++frame) dlg.OnStep(0, 0);
    EXPECT_EQ(dlg.GetSequence(), 1);
    EXPECT_EQ(dlg.GetPause(), 2000);
}

TEST(AboutTest, AboutIconsAreTheBoxsOwnAndItsTimerDrawsTheFrames) {
    ManagerTestApp app;
    auto* dlg = new CAboutDlg(nullptr, Drawn);
    HICON first = dlg->GetFrame(1, 0);
    ASSERT_NE(first, nullptr);
    // Not shared icons: another load gives another handle.
    HICON again = (HICON)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(300), IMAGE_ICON, 0,
                                    0, LR_DEFAULTCOLOR);
    EXPECT_NE(again, first);
    DestroyIcon(again);
    ASSERT_TRUE(dlg->Create(100, nullptr));
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetNextFrame() >= 2; }, 3000))
        << "the 200 ms timer steps the animation";
    dlg->DestroyWindow();
    delete dlg;
    ICONINFO info;
    EXPECT_FALSE(GetIconInfo(first, &info)) << "the box destroys its icons";
}

}  // namespace
