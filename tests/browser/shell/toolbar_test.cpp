// Tests of the toolbar strip.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "browser/core/list.h"
#include "commands_fixture.h"

namespace {
using namespace cmdtest;

// Builds the toolbar strip in a real frame and checks its layout, the states of its buttons and
// the commands that clicks send. Make stores the two preferences, recomputes the metrics of both
// bars and only then creates the strip, so a test chooses its layout by two flags. Clicks are
// mouse messages sent straight to a button or the globe, and the commands that result are read
// back with FrameCommands. The busy level comes from doubles::progress_level, not from a real
// progress stack.
class ToolbarTest : public BrowserWindowTest {
  protected:
    void Make(int kiosk, int show_toolbar) {
        Prefs.kiosk = (int16_t)kiosk;
        Prefs.show_toolbar = (int16_t)show_toolbar;
        URLBar_InitMetrics();
        ButtonBar_InitMetrics();
        // A failure here ends only Make, not the test that called it.
        ASSERT_EQ(TBar_Create(frame_), 1);
        ShowWindow(frame_, SW_SHOW);
        Pump();
    }
    int Height(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r.bottom - r.top;
    }
    int Top(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        // Taken relative to the parent, so the result does not depend on where the frame stands on
        // the screen.
        MapWindowPoints(HWND_DESKTOP, GetParent(h), (POINT*)&r, 2);
        return r.top;
    }
};

TEST_F(ToolbarTest, StripHeightInEverySettingsCombination) {
    int b = App.border;
    // The height is the sum of two parts: 6 borders + 32, left out in kiosk mode, and 9 borders +
    // 24, left out without show_toolbar. With a border of 1 the rows give 38, 71, 0 and 33.
    struct Case {
        int kiosk, show_toolbar, height;
    } cases[] = {
        {0, 0, 4 * b + 32 + 2 * b},
        {0, 1, 4 * b + 32 + 2 * b + 8 * b + 24 + b},
        {1, 0, 0},
        {1, 1, 8 * b + 24 + b},
    };
    for (const Case& c : cases) {
        Prefs.kiosk = (int16_t)c.kiosk;
        Prefs.show_toolbar = (int16_t)c.show_toolbar;
        URLBar_InitMetrics();
        ButtonBar_InitMetrics();
        EXPECT_EQ(TBar_Height(), c.height) << "kiosk " << c.kiosk << " toolbar " << c.show_toolbar;
    }
}

TEST_F(ToolbarTest, ButtonBarHasThirteenButtonsWithTheirCommandsAndPlaces) {
    Make(0, 1);
    ASSERT_NE(window_->button_bar, nullptr);
    ASSERT_NE(window_->url_bar, nullptr);
    int count = 0;
    const ToolbarButton* rows = ButtonBar_Table(&count);
    // Listed in strip order; window_->buttons runs parallel to the table, so one index serves
    // both.
    const int commands[] = {22, 3, 4, 27, 26, 15, 16, 7, 6, 24, 25, 30, 43};
    ASSERT_EQ(count, 13);
    int b = App.border, x = 8 * b;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i].command, commands[i]);
        EXPECT_EQ(rows[i].x, x);
        // A button is 24 wide and its spacing, counted in borders, is the gap behind it. With a
        // border of 1 the first stands at 8, and a spacing of 2 would put the next at 34.
        x += b * rows[i].spacing + 24;
        HWND button = window_->buttons[i];
        ASSERT_TRUE(IsWindow(button));
        EXPECT_EQ(GetDlgCtrlID(button), commands[i]);
    }
    EXPECT_EQ(window_->stop_button, window_->buttons[12]);

    // A click on a button sends its command to the frame.
    g_received.clear();
    SendMessageA(window_->buttons[1], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(window_->buttons[1], WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Pressed, moved out and released outside: no command.
    SendMessageA(window_->buttons[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // With a width of 24, x = 40 is outside the button.
    SendMessageA(window_->buttons[0], WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 5));
    SendMessageA(window_->buttons[0], WM_LBUTTONUP, 0, MAKELPARAM(40, 5));
    EXPECT_EQ(FrameCommands(), std::vector<int>{CMD_OPEN_URL});
}

TEST_F(ToolbarTest, KioskStripHasOnlyBackAndPrint) {
    Make(1, 1);
    EXPECT_EQ(window_->url_bar, nullptr);
    ASSERT_NE(window_->button_bar, nullptr);
    int count = 0;
    const ToolbarButton* rows = ButtonBar_Table(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[0].command, CMD_BACK);
    EXPECT_EQ(rows[1].command, CMD_PRINT);
    EXPECT_EQ(GetDlgCtrlID(window_->buttons[0]), CMD_BACK);
    // Neither of the two rows is the Stop button, so code that uses this pointer has to expect
    // null.
    EXPECT_EQ(window_->stop_button, nullptr);
}

TEST_F(ToolbarTest, ButtonStatesFollowTheDocumentAndTheBusyLevel) {
    Make(0, 1);
    const int commands[] = {22, 3, 4, 27, 26, 15, 16, 7, 6, 24, 25, 30, 43};
    // Collects the commands of the enabled buttons in strip order, so one comparison covers the
    // grey buttons as well.
    auto states = [&]() {
        std::vector<int> on;
        for (int i = 0; i < 13; ++i)
            if (PushButton_IsEnabled(window_->buttons[i])) on.push_back(commands[i]);
        return on;
    };
    doubles::progress_level = 0;
    ButtonBar_UpdateStates(window_);
    EXPECT_EQ(states(), (std::vector<int>{3, 4, 24, 30}));  // no document, nothing loading

    GiveDocument("http://a.example/");
    // A stack that is not empty (its entry's fields do not matter here).
    alignas(8) static char entry[256] = {};
    window_->progress = reinterpret_cast<StatusEntry*>(entry);
    struct Case {
        int level;
        std::vector<int> on;
    } cases[] = {
        {0, {22, 3, 4, 27, 15, 7, 6, 24, 25, 30, 43}},
        {1, {22, 3, 4, 27, 15, 7, 6, 24, 25, 30, 43}},
        {2, {22, 3, 4, 27, 24, 25, 30, 43}},
        {3, {3, 4, 24, 30, 43}},
    };
    // Level 2 greys 15, 7 and 6, and level 3 also 22, 27 and 25. Stop (43) follows the stack and
    // not the level: it is on even at level 0, because the stack is not empty.
    for (const Case& c : cases) {
        doubles::progress_level = c.level;
        ButtonBar_UpdateStates(window_);
        EXPECT_EQ(states(), c.on) << "level " << c.level;
    }
    // A find text enables Find Again; a document that may not be reloaded greys Reload.
    doubles::progress_level = 0;
    strcpy(window_->find_text, "word");
    doc_->flags |= DOCF_SOURCE;
    ButtonBar_UpdateStates(window_);
    // Compared with the level 0 row above, 16 has come in and 27 has dropped out.
    EXPECT_EQ(states(), (std::vector<int>{22, 3, 4, 15, 16, 7, 6, 24, 25, 30, 43}));
    // The entry is static storage that was never allocated, so it is unhooked before the fixture
    // takes the window down.
    window_->progress = nullptr;
}

TEST_F(ToolbarTest, ShowToolbarTurnedOnAndOffRebuildsTheButtonBar) {
    Make(0, 0);
    EXPECT_EQ(window_->button_bar, nullptr);
    int url_top = Top(window_->url_bar);
    int strip = Height(window_->toolbar);

    Prefs.show_toolbar = 1;
    // Emptied just before the call, so that a TBM_LAYOUT found below comes from this relayout and
    // not from Make.
    g_received.clear();
    TBAR_RelayoutAll();
    ASSERT_NE(window_->button_bar, nullptr);
    EXPECT_EQ(Height(window_->toolbar), TBar_Height());
    EXPECT_GT(Height(window_->toolbar), strip);
    EXPECT_GT(Top(window_->url_bar), url_top);  // the URL bar moved down below the buttons
    EXPECT_GT(Top(window_->url_bar), Top(window_->button_bar));
    bool frame_laid_out = false;
    for (const Received& r : g_received)
        frame_laid_out |= r.window == frame_ && r.msg == TBM_LAYOUT;
    EXPECT_TRUE(frame_laid_out);

    Prefs.show_toolbar = 0;
    TBAR_RelayoutAll();
    EXPECT_EQ(window_->button_bar, nullptr);
    EXPECT_EQ(window_->buttons, nullptr);
    EXPECT_EQ(window_->stop_button, nullptr);
    // Exactly the starting height again, so switching back and forth leaves no offset behind.
    EXPECT_EQ(Height(window_->toolbar), strip);
    EXPECT_EQ(Top(window_->url_bar), url_top);
}

TEST_F(ToolbarTest, GlobeStartsAndStopsOnce) {
    EXPECT_EQ(TBar_AnimateGlobe(window_, 1), 0);  // no URL bar yet
    Make(0, 0);
    ASSERT_NE(window_->globe, nullptr);
    // The answer is the state before the call, not the new one: the first start gives 0, a second
    // start 1, the first stop 1 and a second stop 0.
    EXPECT_EQ(TBar_AnimateGlobe(window_, 1), 0);
    EXPECT_EQ(TBar_AnimateGlobe(window_, 1), 1);  // already running
    EXPECT_EQ(TBar_AnimateGlobe(window_, 0), 1);
    EXPECT_EQ(TBar_AnimateGlobe(window_, 0), 0);
    EXPECT_EQ(TBar_AnimateGlobe(nullptr, 1), 0);
}

TEST_F(ToolbarTest, GlobeClickIsACommandOnlyWithGlobeStopHome) {
    Make(0, 0);
    for (int stophome = 0; stophome <= 1; ++stophome) {
        // Nothing is rebuilt after this change, so the preference has to take effect on the
        // existing globe.
        Prefs.globe_stophome = (int16_t)stophome;
        g_received.clear();
        SendMessageA(window_->globe, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        SendMessageA(window_->globe, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        SendMessageA(window_->globe, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        SendMessageA(window_->globe, WM_LBUTTONUP, 0, MAKELPARAM(50, 10));  // released outside
        // Two presses are made but only the first is released on the globe, so one command is
        // expected and not two.
        EXPECT_EQ(FrameCommands(),
                  stophome ? std::vector<int>{CMD_GLOBE_FIRST} : std::vector<int>{});
        // The command is Stop and then Home.
        EXPECT_EQ(DocCommands(), stophome ? std::vector<int>{CMD_HOME} : std::vector<int>{});
    }
}

TEST_F(ToolbarTest, StopButtonIsEnabledAndDisabledByMessage1355) {
    Make(0, 1);
    Button_SetEnabled(window_->stop_button, 1);
    EXPECT_EQ(PushButton_IsEnabled(window_->stop_button), 1);
    // WM_USER is 1024, which makes this message 1355; wParam carries the new state, here disabled.
    SendMessageA(window_->stop_button, WM_USER + 331, 0, 0);
    EXPECT_EQ(PushButton_IsEnabled(window_->stop_button), 0);
    // A disabled button ignores presses.
    g_received.clear();
    SendMessageA(window_->stop_button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(window_->stop_button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(FrameCommands().empty());
    Button_SetEnabled(nullptr, 1);  // no button: nothing
}

TEST_F(ToolbarTest, DestroyingTheFrameFreesTheBarsBlocks) {
    // Counted before Make, so that the difference is what creating the strip and its bars
    // allocated.
    int32_t before = Mem_LiveCount();
    Make(0, 1);
    EXPECT_GT(Mem_LiveCount(), before);
    // The children are destroyed along with the frame. The context outlives them, so its pointers
    // must be null afterwards, or later calls would use windows and blocks that are gone.
    DestroyWindow(frame_);
    EXPECT_EQ(Mem_LiveCount(), before);
    EXPECT_EQ(window_->url_bar_state, nullptr);
    EXPECT_EQ(window_->buttons, nullptr);
    EXPECT_EQ(window_->toolbar, nullptr);
}

}  // namespace
