// The agent programs' frame, toolbar and tooltip: the status-bar prompt before a command
// string's line break, the tip after it, and the bubble's delay.
#include <gtest/gtest.h>

#include "agents/common/agentmessages.h"
#include "agents/common/bubble.h"
#include "agents/common/framewndex.h"
#include "agents/common/toolbarex.h"
#include "agents/manager/resource.h"
#include "manager_fixture.h"
#include "platform/mfc/cstatusbar.h"

namespace {

// Checks how a command string splits into a status-bar prompt and a tip, and how the tooltip
// bubble delays, shows and ends a tip. The frame carries a one-pane status bar; a test sends it
// WM_SETMESSAGESTRING and reads the pane back. The bubble tests give the bubble a plain window as
// owner, which records the prompts and activations it is sent. Because showing a tip goes on after
// the call returns, those tests pump messages until the wanted state is reached or a time limit
// runs out.
class PromptFrame : public CFrameWndEx {
  public:
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWndEx::OnCreate(lpcs) == -1) return -1;
        // The frame writes its messages into pane 0, and a separator as the only indicator makes
        // that pane the one the test reads.
        static const UINT indicators[] = {ID_SEPARATOR};
        // A result of -1 from WM_CREATE makes the window creation fail, so a missing status bar
        // stops the test at its first assertion.
        return bar.Create(this) && bar.SetIndicators(indicators, 1) ? 0 : -1;
    }
    // CFrameWnd deletes itself here by default. The test's frame is a local variable, so that
    // delete would hit the stack.
    void PostNcDestroy() override {}
    CStatusBar bar;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PromptFrame, CFrameWndEx)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(PromptTest, PromptIsTheTextBeforeTheLineBreakAndTheTipTheTextAfterIt) {
    struct Case {
        const char* command;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {"Save the table\nSave As", "Save the table", "Save As"},
        {"No break at all", "No break at all", "No break at all"},
        {"Two\nbreaks\nhere", "Two", "breaks\nhere"},
        {"\nOnly a tip", "", "Only a tip"},
        {"Only a prompt\n", "Only a prompt", ""},
    };
    // Only the first break splits: "Two\nbreaks\nhere" gives the prompt "Two" and the tip
    // "breaks\nhere". Without a break both functions give the whole string, while a break at
    // either end leaves one side empty.
    for (const Case& c : cases) {
        EXPECT_EQ(CFrameWndEx::PromptOf(c.command), c.prompt) << c.command;
        EXPECT_EQ(CToolBarEx::TipOf(c.command), c.tip) << c.command;
    }
}

TEST(PromptTest, PromptOfAStringIdOnTheStatusBar) {
    ManagerTestApp app;
    PromptFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Prompts"));
    // A null text makes the frame look the string up by its id; a text given in lParam is used in
    // place of the id. SendMessage returns after the frame has handled it, so the pane can be read
    // at once.
    auto shown = [&](WPARAM id, LPCSTR text) {
        frame.SendMessage(WM_SETMESSAGESTRING, id, (LPARAM)text);
        return frame.bar.GetPaneText(0);
    };
    EXPECT_EQ(shown(ID_FILE_SAVE_AS, nullptr), "Save the current page's table to a file");
    EXPECT_EQ(shown(AFX_IDS_IDLEMESSAGE, nullptr), "For Help, press F1")
        << "a string without break";
    EXPECT_EQ(shown(0, "A text\nwith a break"), "A text\nwith a break") << "a text is shown whole";
    EXPECT_EQ(shown(ID_AGENT_SUSPEND, nullptr), "Stop or again allow the arrival of agents");
    frame.DestroyWindow();
}

// The bubble's owner: the prompts and "TOOLTIP_ACTIVATED" it hears.
class Owner : public CWnd {
  public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETMESSAGESTRING) prompts.push_back((UINT)wParam);
        if (message == AgentMessage(AgentMsgTooltipActivated)) ++activated;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // In order of arrival, so back() is the prompt that stands now.
    std::vector<UINT> prompts;
    int activated = 0;
};

class NoTimerBubble : public CBubble {
  protected:
    // Acts as a timer that could not be set, which makes the bubble show the tip without waiting.
    BOOL SetDelayTimer() override { return FALSE; }
};

class TooltipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr);
    }
    // Declared before the owner, so the application object is built first and outlives the window.
    ManagerTestApp app;
    Owner owner;
};

TEST_F(TooltipTest, TooltipShowsAfterTheDelayThenAtOnceUntilCancelled) {
    CBubble bubble;
    ASSERT_TRUE(bubble.Create(&owner));
    // The negative x asks for centring: -100 puts the middle at 100, so a bubble 60 wide would
    // start at 100 - 30 = 70.
    bubble.Show(CPoint(-100, 50), "Print", ID_FILE_PRINT);
    // Show only starts the work; the delay begins later, while messages are pumped.
    EXPECT_FALSE(bubble.IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return bubble.IsDelayRunning(); }, 2000)) << "placed, then waits";
    EXPECT_FALSE(bubble.IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return bubble.IsWindowVisible() != FALSE; }, 3000));
    EXPECT_TRUE(bubble.IsActive());
    EXPECT_EQ(owner.prompts, std::vector<UINT>{ID_FILE_PRINT});
    // The owner hears of the activation once, by the time the tip is visible.
    EXPECT_EQ(owner.activated, 1);
    CRect rc;
    bubble.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), CBubble::GetBubbleHeight());
    EXPECT_EQ(rc.left, 100 - rc.Width() / 2) << "centred under the point";
    EXPECT_EQ(rc.top, 50);

    // The next tip needs no delay while the bubble is active.
    bubble.Show(CPoint(10, 20), "Copy", ID_EDIT_COPY);
    EXPECT_FALSE(bubble.IsWindowVisible()) << "hidden while its text changes";
    ASSERT_TRUE(PumpUntil([&] { return bubble.IsWindowVisible() != FALSE; }, 800));
    EXPECT_FALSE(bubble.IsDelayRunning());
    EXPECT_EQ(owner.prompts.back(), (UINT)ID_EDIT_COPY);

    bubble.Cancel();
    EXPECT_FALSE(bubble.IsWindowVisible());
    EXPECT_FALSE(bubble.IsActive());
    EXPECT_EQ(owner.prompts.back(), (UINT)AFX_IDS_IDLEMESSAGE) << "the idle prompt comes back";
    // Cancel also ended the active state, so even the tip shown last has to wait again.
    bubble.Show(CPoint(10, 20), "Copy", ID_EDIT_COPY);
    EXPECT_TRUE(PumpUntil([&] { return bubble.IsDelayRunning(); }, 2000)) << "the delay again";
    bubble.DestroyWindow();
}

TEST_F(TooltipTest, TooltipWithoutADelayTimerShowsAtOnce) {
    NoTimerBubble bubble;
    ASSERT_TRUE(bubble.Create(&owner));
    bubble.Show(CPoint(10, 20), "Print", ID_FILE_PRINT);
    ASSERT_TRUE(PumpUntil([&] { return bubble.IsWindowVisible() != FALSE; }, 800));
    EXPECT_FALSE(bubble.IsDelayRunning());
    EXPECT_TRUE(bubble.IsActive());
    EXPECT_EQ(owner.activated, 1);
    bubble.DestroyWindow();
}

TEST_F(TooltipTest, TooltipKeyboardHookLivesWithTheToolBarsAndAKeyEndsTheTip) {
    // No toolbar exists yet, so there must be no hook left over from an earlier test.
    EXPECT_EQ(CToolBarEx::GetKeyboardHook(), nullptr);
    {
        CToolBarEx first;
        HHOOK hook = CToolBarEx::GetKeyboardHook();
        EXPECT_NE(hook, nullptr);
        {
            // The second toolbar comes and goes while the first lives; neither step may replace or
            // remove the hook.
            CToolBarEx second;
            EXPECT_EQ(CToolBarEx::GetKeyboardHook(), hook) << "one hook for every toolbar";
        }
        EXPECT_EQ(CToolBarEx::GetKeyboardHook(), hook);
        ASSERT_TRUE(first.Create(&owner));
        CBubble& bubble = CToolBarEx::GetBubble();
        ASSERT_TRUE(bubble.IsCreated());
        bubble.Show(CPoint(10, 20), "Print", ID_FILE_PRINT);
        // The key must arrive while a tip is pending, otherwise the wait for its end would pass
        // without the hook doing anything.
        ASSERT_TRUE(PumpUntil([&] { return bubble.IsDelayRunning(); }, 2000));
        // A key pressed in the program reaches the hook, which ends the tip and lets the key on.
        owner.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(owner.m_hWnd);
        ::SetFocus(owner.m_hWnd);
        // Shift alone types no character, and the release is sent with the press so that the key
        // is not left down for the whole desktop.
        INPUT key[2] = {};
        key[0].type = key[1].type = INPUT_KEYBOARD;
        key[0].ki.wVk = key[1].ki.wVk = VK_SHIFT;
        key[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, key, sizeof(INPUT));
        EXPECT_TRUE(PumpUntil([&] { return !bubble.IsRunning(); }, 2000));
    }
    EXPECT_EQ(CToolBarEx::GetKeyboardHook(), nullptr);
    EXPECT_FALSE(CToolBarEx::GetBubble().IsCreated()) << "the last toolbar takes the bubble along";
}

}  // namespace
