// The push buttons' tooltips and help texts, and the globe's frames.
#include <windows.h>
#include <gtest/gtest.h>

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
    // The mouse at rest on the Stop button of the active frame; false where the cursor cannot
    // be put there.
    bool RestOnStop(POINT* at) {
        RECT r;
        GetWindowRect(window_->stop_button, &r);
        SetActiveWindow(frame_);
        return SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2) && GetCursorPos(at) &&
               PtInRect(&r, *at);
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
    EXPECT_NE(std::string(ToolTip_Text()).find("btn:999 !str"), std::string::npos)
        << ToolTip_Text();
    ToolTip_Track(0, nullptr);
    EXPECT_EQ(ToolTip_Ticks(), 13);
    EXPECT_FALSE(IsWindowVisible(ToolTip_Window()));
}

TEST_F(ButtonsTest, MovingToTheNextButtonWhileATipShowsKeepsTipsComing) {
    // The mouse rests on the button of an active window, so the ticks count on.
    POINT at;
    if (!RestOnStop(&at)) GTEST_SKIP() << "the cursor cannot be placed on the button";
    ToolTip_Track(CMD_BACK, window_->stop_button);
    for (int i = 0; i < 4; ++i) SendMessageA(ToolTip_Window(), WM_TIMER, 1, 0);
    ToolTip_Track(CMD_STOP, window_->stop_button);
    EXPECT_EQ(ToolTip_Ticks(), 2);  // the next tick shows it
    ToolTip_Track(0, nullptr);
    ToolTip_Track(CMD_BACK, window_->stop_button);
    EXPECT_EQ(ToolTip_Ticks(), 0);  // after none, the full delay again
}

TEST_F(ButtonsTest, TheTipShowsFromTheThirdTickToTheTwelfthWhileTheMouseStays) {
    POINT at;
    if (!RestOnStop(&at)) GTEST_SKIP() << "the cursor cannot be placed on the button";
    ToolTip_Track(CMD_STOP, window_->stop_button);
    HWND popup = ToolTip_Window();
    for (int tick = 1; tick <= 14; ++tick) {
        SendMessageA(popup, WM_TIMER, 1, 0);
        EXPECT_EQ(IsWindowVisible(popup) != 0, tick >= 3 && tick <= 12) << "tick " << tick;
    }
    // Shown without taking the activation from the frame, 16 pixels below the mouse.
    EXPECT_EQ(GetActiveWindow(), frame_);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y + 16);
}

TEST_F(ButtonsTest, WithoutItsOwnPopupTheTipIsDrawnOnTheScreenAndTheScreenPutBack) {
    HWND popup = ToolTip_Window();
    ASSERT_NE(popup, nullptr);
    if (!SetCursorPos(200, 200)) GTEST_SKIP() << "no cursor";
    POINT at;
    GetCursorPos(&at);
    // Where the display keeps screen pixels (not the null driver's), they are checked too.
    const COLORREF kUnder = RGB(10, 200, 30), kTip = RGB(255, 255, 132);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    RECT area = {at.x - 10, at.y, at.x + 300, at.y + 60};
    HBRUSH brush = CreateSolidBrush(kUnder);
    FillRect(screen, &area, brush);
    DeleteObject(brush);
    const int x = at.x + 6, y = at.y + 17;  // inside the tip, above its text
    const bool pixels = GetPixel(screen, x, y) == kUnder;
    auto shows = [&](bool tip) {
        EXPECT_EQ(ToolTip_DrawnOnScreen(), tip);
        if (pixels) {
            EXPECT_EQ(GetPixel(screen, x, y), tip ? kTip : kUnder);
        }
    };
    // Subclassed, the popup is no longer the tip's own.
    LONG_PTR own = SetWindowLongPtrA(popup, GWLP_WNDPROC, (LONG_PTR)DefWindowProcA);
    SetActiveWindow(frame_);

    ToolTip_Track(CMD_BACK, window_->stop_button);
    shows(true);  // at once: there is no popup to show later
    EXPECT_FALSE(IsWindowVisible(popup));
    ToolTip_Track(CMD_STOP, window_->stop_button);  // the next button's tip replaces it
    shows(true);
    ToolTip_Track(0, nullptr);
    shows(false);

    // The mouse gone: the next tick takes the drawn tip away too.
    ToolTip_Track(CMD_BACK, window_->stop_button);
    shows(true);
    SetCursorPos(at.x + 400, at.y + 400);
    Tip_TimerProc(popup, WM_TIMER, 1, 0);
    shows(false);

    SetWindowLongPtrA(popup, GWLP_WNDPROC, own);
    DeleteDC(screen);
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
