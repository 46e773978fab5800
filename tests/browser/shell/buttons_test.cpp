// The push buttons' tooltips and help texts, and the globe's frames.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "browser/shell/progress.h"
#include "browser/shell/tooltip.h"
#include "commands_fixture.h"

namespace {
using namespace cmdtest;

class ButtonsTest : public BrowserWindowTest {
protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        Prefs.kiosk = 0;
        Prefs.show_toolbar = 1;
        URLBar_InitMetrics();
        ButtonBar_InitMetrics();
        ASSERT_EQ(TBar_Create(frame_), 1);
        ShowWindow(frame_, SW_SHOW);
        Pump();
    }
    void TearDown() override {
        ToolTip_Track(0, nullptr);
        BrowserWindowTest::TearDown();
    }
};

TEST_F(ButtonsTest, TipTextsComeFromTheStringAfterItsLineBreakOrSayWhatIsMissing) {
    ASSERT_NE(ToolTip_Window(), nullptr);  // made with the push-button class
    char name[32];
    GetClassNameA(ToolTip_Window(), name, sizeof name);
    EXPECT_STREQ(name, "Quellin_ToolTip");
    ToolTip_Track(CMD_BACK, window_->stop_button);
    EXPECT_STREQ(ToolTip_Text(), "Previous Page");
    EXPECT_EQ(ToolTip_Ticks(), 0);
    ToolTip_Track(CMD_STOP, window_->stop_button);
    EXPECT_STREQ(ToolTip_Text(), "Stop");
    ToolTip_Track(999, window_->stop_button);  // no such string
    EXPECT_NE(std::string(ToolTip_Text()).find("btn:999 !str"), std::string::npos) << ToolTip_Text();
    ToolTip_Track(0, nullptr);
    EXPECT_EQ(ToolTip_Ticks(), 13);
    EXPECT_FALSE(IsWindowVisible(ToolTip_Window()));
}

TEST_F(ButtonsTest, MovingToTheNextButtonWhileATipShowsKeepsTipsComing) {
    // The mouse rests on the button of an active window, so the ticks count on.
    RECT r;
    GetWindowRect(window_->stop_button, &r);
    SetActiveWindow(frame_);
    if (!SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2)) GTEST_SKIP() << "no cursor";
    POINT at;
    GetCursorPos(&at);
    if (!PtInRect(&r, at)) GTEST_SKIP() << "the cursor cannot be placed here";
    ToolTip_Track(CMD_BACK, window_->stop_button);
    for (int i = 0; i < 4; ++i) SendMessageA(ToolTip_Window(), WM_TIMER, 1, 0);
    ToolTip_Track(CMD_STOP, window_->stop_button);
    EXPECT_EQ(ToolTip_Ticks(), 2);  // the next tick shows it
    ToolTip_Track(0, nullptr);
    ToolTip_Track(CMD_BACK, window_->stop_button);
    EXPECT_EQ(ToolTip_Ticks(), 0);  // after none, the full delay again
}

TEST_F(ButtonsTest, HelpTextAndTipOnlyWhileTheFrameIsActive) {
    HWND stop = window_->stop_button;
    ASSERT_NE(stop, nullptr);
    Button_SetEnabled(stop, 1);
    for (bool active : {false, true}) {
        ToolTip_Track(0, nullptr);
        Status_SetText(window_, "");
        SetActiveWindow(active ? frame_ : nullptr);
        SendMessageA(stop, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        // Status_SetText answers 0 when the text is already the one shown.
        EXPECT_EQ(Status_SetText(window_, "Interrupt current operation") == 0, active);
        EXPECT_EQ(std::string(ToolTip_Text()) == "Stop", active);
        // Leaving the button with the mouse pressed takes the help text away again.
        SendMessageA(stop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(stop, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 5));
        EXPECT_EQ(Status_SetText(window_, "Interrupt current operation") != 0, active);
        SendMessageA(stop, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    }
}

}  // namespace
