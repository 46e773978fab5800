// Tests of the URL bar.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/history.h"
#include "browser/core/thread.h"
#include "commands_fixture.h"

namespace {
using namespace cmdtest;

// Drives the URL bar by sending keys and commands to the edit field inside its combo box, then
// checks the loads started, the text, the list and the focus. TBar_NotifyDocChanged brings the bar
// in line with the window's document and history, and tests call it after changing either. Enter
// compares the text with the current URL, so a test has to change the text before a load can
// follow. Focus and the Shift and Ctrl state are shared by the whole thread, which is why the
// frame is activated first and the keys are released afterwards.
class URLBarTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        Prefs.show_toolbar = 0;
        ASSERT_EQ(TBar_Create(frame_), 1);
        ShowWindow(frame_, SW_SHOW);
        SetForegroundWindow(frame_);
        // Focus checks need an active frame: GetFocus reports only windows of the calling thread's
        // own queue.
        SetActiveWindow(frame_);
        Pump();
        state_ = static_cast<URLBarState*>(window_->url_bar_state);
        ASSERT_NE(state_, nullptr);
        COMBOBOXINFO info = {};
        // GetComboBoxInfo fails unless the structure's size is filled in first.
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(state_->combo, &info));
        edit_ = info.hwndItem;
    }
    void TearDown() override {
        // Loads and downloads begun by a test may still have threads here; they end before the
        // window they belong to.
        Thread_KillWindow(window_);
        SetShift(false, false);
        BrowserWindowTest::TearDown();
    }
    void Type(const char* text) {
        SetFocus(edit_);
        // The cast keeps characters above 127 from being sign-extended into a wrong character
        // code. The text goes in at the caret, so what the field already holds stays.
        for (const char* p = text; *p; ++p) SendMessageA(edit_, WM_CHAR, (unsigned char)*p, 1);
    }
    void Key(WPARAM key) { SendMessageA(edit_, WM_KEYDOWN, key, 1); }
    std::string Text() {
        char text[1100] = "";
        GetWindowTextA(state_->combo, text, sizeof text);
        return text;
    }
    // Index 0 is the top of the list, so the result reads from the newest entry down.
    std::vector<std::string> List() {
        std::vector<std::string> out;
        int n = (int)SendMessageA(state_->combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[1100] = "";
            SendMessageA(state_->combo, CB_GETLBTEXT, i, (LPARAM)text);
            out.push_back(text);
        }
        return out;
    }
    static void SetShift(bool shift, bool control) {
        BYTE keys[256];
        GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as down. SetKeyboardState changes the table GetKeyState
        // reads for this thread, so no real key press is needed.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    URLBarState* state_ = nullptr;
    HWND edit_ = nullptr;
};

TEST_F(URLBarTest, EnterLoadsOnlyAChangedTextWithoutTrailingBlanks) {
    GiveDocument("http://current.example/");
    TBar_NotifyDocChanged(window_);
    EXPECT_EQ(Text(), "http://current.example/");
    SetFocus(edit_);
    Key(VK_RETURN);  // unchanged: nothing
    EXPECT_TRUE(Loads().empty());

    // Emptied first, or the typed address would be joined to the current one.
    SetWindowTextA(state_->combo, "");
    Type("http://typed.example/x  ");
    Key(VK_RETURN);
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].window, window_);
    EXPECT_EQ(Loads()[0].url, "http://typed.example/x");
    EXPECT_EQ(Loads()[0].referrer, "http://current.example/");
    EXPECT_EQ(GetFocus(), frame_);
}

TEST_F(URLBarTest, ShiftEnterOpensANewWindowAndCtrlEnterDownloads) {
    Type("http://shift.example/");
    SetShift(true, false);
    Key(VK_RETURN);
    SetShift(false, false);
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_NE(Loads()[0].window, window_);
    EXPECT_EQ(Loads()[0].referrer, "");
    EXPECT_EQ(Loads()[0].url, "http://shift.example/");

    // There is no document, so this empties the field and the second address does not run on from
    // the first.
    TBar_NotifyDocChanged(window_);
    Type("http://ctrl.example/file.zip");
    SetShift(false, true);
    Key(VK_RETURN);
    SetShift(false, false);
    EXPECT_EQ(Loads().size(), 1u);      // not loaded into a window
    EXPECT_EQ(Thread_AnyRunning(), 1);  // the download's thread
}

TEST_F(URLBarTest, TabLoadsAndGivesTheFocusToTheFrameAndBack) {
    Type("http://tab.example/");
    Key(VK_TAB);
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].url, "http://tab.example/");
    EXPECT_EQ(GetFocus(), frame_);
    SendMessageA(window_->toolbar, TBM_FOCUS_FIRST, 0, 0);  // Tab in the frame
    EXPECT_EQ(GetFocus(), edit_);
    EXPECT_EQ(state_->label, 1);  // "Go To:" while the bar has the focus
}

TEST_F(URLBarTest, EscapeAndLeavingTheBarRestoreTheCurrentUrl) {
    GiveDocument("http://current.example/");
    TBar_NotifyDocChanged(window_);
    Type("http://half-typed");
    Key(VK_ESCAPE);
    EXPECT_EQ(Text(), "http://current.example/");
    EXPECT_EQ(GetFocus(), frame_);
    EXPECT_EQ(state_->edited, 0);

    // The same restoring, this time by losing the focus instead of by Escape.
    Type("elsewhere");
    SetFocus(window_->doc_window);  // a click elsewhere
    EXPECT_EQ(Text(), "http://current.example/");
    // The text is the current URL again, so Enter finds nothing changed.
    Key(VK_RETURN);
    EXPECT_TRUE(Loads().empty());
}

TEST_F(URLBarTest, RefreshSetsBackAndForwardFromTheSessionHistory) {
    Nav_HistoryPush(window_, "http://one.example/", 0, nullptr);
    Nav_HistoryPush(window_, "http://two.example/", 0, nullptr);
    // Index 0 is the newest entry: with two entries there is one to go back to and none ahead.
    // Index 1 is the oldest, which turns both buttons round.
    window_->history_index = 0;
    TBar_NotifyDocChanged(window_);
    EXPECT_EQ(PushButton_IsEnabled(state_->back), 1);
    EXPECT_EQ(PushButton_IsEnabled(state_->forward), 0);
    window_->history_index = 1;
    TBar_NotifyDocChanged(window_);
    EXPECT_EQ(PushButton_IsEnabled(state_->back), 0);
    EXPECT_EQ(PushButton_IsEnabled(state_->forward), 1);
    EXPECT_EQ(Text(), "");  // no document
    g_received.clear();
    // Press and release at the same point inside the button make one click, and so one command.
    SendMessageA(state_->forward, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageA(state_->forward, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(FrameCommands(), std::vector<int>{CMD_FORWARD});
}

TEST_F(URLBarTest, HistoryListsAUrlOnceAtTheTop) {
    URLBar_AddToHistory(window_, "http://a/");
    URLBar_AddToHistory(window_, "http://b/");
    URLBar_AddToHistory(window_, "");
    // Already listed, so it moves up instead of appearing twice: b, a becomes a, b. The empty URL
    // before it adds nothing.
    URLBar_AddToHistory(window_, "http://a/");
    EXPECT_EQ(List(), (std::vector<std::string>{"http://a/", "http://b/"}));
    URLBar_AddToHistory(nullptr, "http://c/");  // no window: nothing

    // The list about to drop moves the typed URL to the top.
    URLBar_AddToHistory(window_, "http://c/");
    // The list is now c, a, b; the drop-down notice lifts b out of the last place and puts it
    // first.
    SetWindowTextA(state_->combo, "http://b/");
    SendMessageA(window_->url_bar, WM_COMMAND, MAKEWPARAM(1, CBN_DROPDOWN), (LPARAM)state_->combo);
    EXPECT_EQ(List(), (std::vector<std::string>{"http://b/", "http://c/", "http://a/"}));
}

// A combo box that runs out of list space at a given number of entries.
WNDPROC g_comboOwn;
// Number of entries at which the combo box starts refusing inserts.
int g_room;
// Refuses CB_INSERTSTRING alone; counting, deleting and reading still reach the real combo box, so
// dropping an entry really makes room.
LRESULT CALLBACK CrampedCombo(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CB_INSERTSTRING && CallWindowProcA(g_comboOwn, h, CB_GETCOUNT, 0, 0) >= g_room)
        return CB_ERRSPACE;
    return CallWindowProcA(g_comboOwn, h, msg, wp, lp);
}

TEST_F(URLBarTest, OutOfListSpaceDropsTheOldestAndNeverLoopsForEver) {
    g_comboOwn = (WNDPROC)SetWindowLongPtrA(state_->combo, GWLP_WNDPROC, (LONG_PTR)CrampedCombo);
    // The third URL finds two entries and pushes out the first, giving 3, 2; the fourth pushes out
    // the second, giving 4, 3.
    g_room = 2;
    for (const char* url : {"http://1/", "http://2/", "http://3/", "http://4/"})
        URLBar_AddToHistory(window_, url);
    EXPECT_EQ(List(), (std::vector<std::string>{"http://4/", "http://3/"}));
    // Even an empty list is refused now, so retrying has to stop once nothing is left to drop.
    g_room = 0;  // no room at all: the list empties and the call returns
    URLBar_AddToHistory(window_, "http://5/");
    EXPECT_TRUE(List().empty());
    SetWindowLongPtrA(state_->combo, GWLP_WNDPROC, (LONG_PTR)g_comboOwn);
}

TEST_F(URLBarTest, EditFieldTakesEditingAcceleratorsAndPassesTheRestOn) {
    GiveDocument("http://current.example/");
    TBar_NotifyDocChanged(window_);
    // A high word of 1 marks the command as coming from an accelerator.
    SendMessageA(edit_, WM_COMMAND, MAKEWPARAM(CMD_SELECT_ALL, 1), 0);
    // Preset to values the selection cannot have, so an unanswered EM_GETSEL fails the checks.
    DWORD start = 1, end = 0;
    SendMessageA(edit_, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, strlen("http://current.example/"));
    SendMessageA(edit_, WM_COMMAND, MAKEWPARAM(CMD_CUT, 1), 0);
    EXPECT_EQ(Text(), "");
    // Gets back what the cut put on the clipboard, so this test replaces the clipboard's contents.
    SendMessageA(edit_, WM_COMMAND, MAKEWPARAM(CMD_PASTE, 1), 0);
    EXPECT_EQ(Text(), "http://current.example/");
    g_received.clear();
    // Not an editing command, so the field hands it to the document window.
    SendMessageA(edit_, WM_COMMAND, MAKEWPARAM(CMD_FIND, 1), 0);
    EXPECT_EQ(DocCommands(), std::vector<int>{CMD_FIND});
}

}  // namespace
