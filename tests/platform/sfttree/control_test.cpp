// Tests of the tree control's window.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sfttree/sfttree.h"

namespace {

// Drives the control purely through window messages and checks what it answers and what it tells
// its parent. The fixture makes a new parent and tree for each test; the parent's window procedure
// stores WM_COMMAND notifications in g_notes. Tests fill the tree, send messages or made-up
// clicks, and compare texts, levels, selection and stored codes. g_notes outlives a single test,
// so SetUp empties it.
struct Note {
    int id;
    int code;
    HWND from;
};
std::vector<Note> g_notes;

// Tests read g_notes right after a click without pumping messages, so the control has to send its
// notifications, not post them.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND)
        g_notes.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class TreeControl : public ::testing::Test {
  protected:
    HWND parent = nullptr, tree = nullptr;
    void SetUp() override {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        ASSERT_TRUE(SftTree_Register(inst));
        ASSERT_TRUE(SftTree_Register(inst)) << "a second registration is harmless";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = inst;
        wc.lpszClassName = "SftTreeTestParent";
        // Fails harmlessly when an earlier test in the same process has registered the class, so
        // the result isn't checked.
        RegisterClassA(&wc);
        parent = CreateWindowA("SftTreeTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400,
                               nullptr, nullptr, inst, nullptr);
        tree = CreateWindowA(SFTTREE_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | 0x1C, 0, 0,
                             300, 300, parent, (HMENU)7, inst, nullptr);
        ASSERT_TRUE(tree);
        g_notes.clear();
    }
    // Destroying the parent destroys its child, the tree, as well.
    void TearDown() override { DestroyWindow(parent); }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(tree, msg, w, l); }
    // A row's level is a separate message, sent for the index that STM_ADDSTRING returns.
    int Add(const char* text, int level) {
        int i = (int)Send(STM_ADDSTRING, 0, (LPARAM)text);
        Send(STM_SETLEVEL, i, level);
        return i;
    }
    std::string Text(int i) {
        char buf[256] = "";
        Send(STM_GETTEXT, i, (LPARAM)buf);
        return buf;
    }
    // With one-letter rows, a single string checks both number and order.
    std::string All() {
        std::string s;
        for (int i = 0; i < Send(STM_GETCOUNT); ++i) s += Text(i);
        return s;
    }
    // A click in the middle of the shown row `place`, at x.
    void Click(int place, int x, bool dbl = false) {
        int h = 18;
        HDC dc = GetDC(tree);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(tree, dc);
        // Worked out from the font, since no message is asked for it: a text height of 13 gives
        // 15, raised to 18, so place 2 is clicked at y 2 * 18 + 9 = 45.
        h = std::max((int)tm.tmHeight + 2, 18);
        Send(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, 0, MAKELPARAM(x, place * h + h / 2));
    }
};

// "c" is appended as row 1 and pushed to 2 by the insert, so it is row 2 that must still have
// level 1 afterwards.
TEST_F(TreeControl, AppendInsertTextLevelsAndCount) {
    EXPECT_EQ(Add("a", 0), 0);
    EXPECT_EQ(Add("c", 1), 1);
    EXPECT_EQ(Send(STM_INSERTSTRING, 1, (LPARAM) "b"), 1);
    EXPECT_EQ(Send(STM_SETTEXT, 2, (LPARAM) "C"), 0);
    EXPECT_EQ(All(), "abC");
    EXPECT_EQ(Send(STM_GETLEVEL, 2), 1);
    EXPECT_EQ(Send(STM_GETLEVEL, 1), 0) << "an inserted row starts at level 0";
    EXPECT_EQ(Send(STM_GETCOUNT), 3);
    EXPECT_EQ(Send(STM_SETTEXT, 9, (LPARAM) "x"), -1);
    Send(STM_RESETCONTENT);
    EXPECT_EQ(Send(STM_GETCOUNT), 0);
}

TEST_F(TreeControl, CollapseExpandAndDeleteCollapsedRows) {
    Add("r", 0);
    Add("a", 1);
    Add("b", 2);
    Add("c", 1);
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 0), 0);
    // The low word opens (1) or closes (0), the high word asks for one level (0) or the whole
    // branch (1).
    Send(STM_EXPAND, 0, MAKELPARAM(1, 0));
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 0), 1);
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 1), 0) << "one level";
    Send(STM_EXPAND, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 1), 1) << "all levels";
    Send(STM_EXPAND, 1, MAKELPARAM(0, 0));
    Send(STM_DELETESTRING, 1);  // collapsed: b goes with it
    EXPECT_EQ(All(), "rc");
    // The rows are now r, c, d. With level 2, "d" lies under "c", so "c" can be expanded.
    Add("d", 2);
    Send(STM_EXPAND, 1, MAKELPARAM(1, 0));
    Send(STM_DELETESTRING, 1);  // expanded: the row alone
    EXPECT_EQ(All(), "rd");
    Send(STM_EXPAND, 0, MAKELPARAM(0, 1));
    // "d" kept level 2 but now follows "r" directly and counts as its child, so showing it must
    // open "r".
    Send(STM_MAKESHOWN, 1);
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 0), 1);
}

TEST_F(TreeControl, SelectionMessagesAndClickNotifications) {
    for (const char* t : {"a", "b", "c", "d"}) Add(t, 0);
    // wParam switches on or off and lParam names the row; -1 there means every row.
    Send(STM_SETSEL, 1, 1);
    Send(STM_SETSEL, 1, 3);
    EXPECT_EQ(Send(STM_GETSELCOUNT), 2);
    int rows[4] = {};
    EXPECT_EQ(Send(STM_GETSELROWS, 4, (LPARAM)rows), 2);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 3);
    EXPECT_EQ(Send(STM_GETSELROWS, 1, (LPARAM)rows), 1) << "no more than the room";
    Send(STM_SETSEL, 0, -1);
    EXPECT_EQ(Send(STM_GETSELCOUNT), 0);
    Send(STM_SETSEL, 1, -1);
    EXPECT_EQ(Send(STM_GETSELCOUNT), 4);
    EXPECT_EQ(Send(STM_GETCARET), -1) << "selecting does not move the caret";
    EXPECT_TRUE(g_notes.empty()) << "messages do not notify";

    // Zones of a level-0 row: button cell 0-17, picture 20-35, text from 40.
    const struct {
        int place, x;
        bool dbl;
        std::vector<int> codes;
    } clicks[] = {
        {2, 60, false, {STN_SELCHANGE}},
        {1, 25, false, {STN_SELCHANGE, STN_CLICK_PICTURE}},
        {0, 5, false, {STN_SELCHANGE, STN_CLICK_INDENT}},
        {3, 60, true, {STN_DBLCLK_TEXT}},
        {3, 25, true, {STN_DBLCLK_PICTURE}},
        {3, 5, true, {STN_DBLCLK_INDENT}},
        {9, 60, false, {}},
    };
    // The clicks run in order on one control, so the selection left by one is the start of the
    // next.
    for (const auto& c : clicks) {
        g_notes.clear();
        Click(c.place, c.x, c.dbl);
        std::vector<int> codes;
        for (const Note& n : g_notes) {
            EXPECT_EQ(n.id, 7);
            EXPECT_EQ(n.from, tree);
            codes.push_back(n.code);
        }
        EXPECT_EQ(codes, c.codes) << "row " << c.place << " x " << c.x;
    }
    // Row 0 took the last single click. The double clicks on row 3 and the click below the last
    // row moved neither caret nor selection.
    EXPECT_EQ(Send(STM_GETCARET), 0);
    EXPECT_EQ(Send(STM_GETSELCOUNT), 1);
}

TEST_F(TreeControl, TheFirstLevelsButtonTogglesDeeperButtonsCanBeSwitchedOff) {
    Add("r", 0);
    Add("a", 1);
    Add("b", 2);
    Click(0, 8);  // the root's button
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 0), 1);
    EXPECT_TRUE(g_notes.empty()) << "a button click only toggles";
    Click(1, 26);  // a's button cell (level 1: 18-35)
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 1), 1);
    // Closes "a" again, so the 0 expected further down shows that the next click didn't open it.
    Click(1, 26);
    Send(STM_DEEPBUTTONS, 0);
    Click(1, 26);
    EXPECT_EQ(Send(STM_CHILDRENSHOWN, 1), 0) << "no button below the first level";
    // Both notes come from the last click, since the three button clicks before it left none.
    // Without a button the cell counts as indent.
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[1].code, STN_CLICK_INDENT);
}

}  // namespace
