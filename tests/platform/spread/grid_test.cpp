// The grid window's events and in-place editing: clicks, double and right clicks, leaving a
// cell (and refusing to), the editor's keys, the changed flag and the typed-text limit.
#include "grid_fixture.h"

namespace {

// Each test starts with three rows of three columns, the focus on the grid, cell 1,1 active and no
// events recorded. The tests send input straight to the windows, so its effects and events are
// there when the call returns, unless the grid posts a message.
class SpreadEvents : public GridTest {
  protected:
    void SetUp() override {
        GridTest::SetUp();
        Columns({"Name", "Description", "Results Path"});
        for (const char* row : {"one\tfirst\tc:\\a", "two\tsecond\tc:\\b", "three\tthird\tc:\\c"})
            AddRow(row);
        SetFocus(grid);
        events.clear();
    }
    // The events since the last call, as "NAME p1 p2 ...".
    std::vector<std::string> Taken() {
        std::vector<std::string> out;
        for (const SpreadEvent& e : events) {
            std::string line = e.name;
            // For right clicks the parameters from the fourth on are printed as 0 whatever they
            // hold, so the expected lines don't depend on them.
            for (int i = 0; i < e.count; ++i)
                line +=
                    " " + std::to_string(e.number == SPE_RIGHTCLICK && i >= 3 ? 0 : e.params[i]);
            out.push_back(line);
        }
        events.clear();
        return out;
    }
    typedef std::vector<std::string> Lines;
    SpreadGrid& Grid() { return *SpreadGrid::Of(grid); }
    HWND Editor() { return GetDlgItem(grid, 1); }
    void Type(const char* text) {
        // The focus is looked up for each character, so the text follows it if a character moves
        // it to another window.
        for (const char* p = text; *p; ++p) SendMessageA(GetFocus(), WM_CHAR, (WPARAM)*p, 0);
    }
    // No WM_CHAR follows, because the messages are sent directly and never pass through
    // TranslateMessage.
    void Key(HWND to, WPARAM key) {
        SendMessageA(to, WM_KEYDOWN, key, 0);
        SendMessageA(to, WM_KEYUP, key, 0);
    }
};

TEST_F(SpreadEvents, ClicksLeaveTheCellFirstAndHeadersOnlyReport) {
    // LEAVECELL carries the column and row being left, then those of the new cell, then the cancel
    // flag. It comes before CLICK, so the parent can still refuse the move.
    Click(2, 3);
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 1 1 2 3 0", "CLICK 2 3"}));
    EXPECT_EQ(N(SPP_ACTIVECOL), 2);
    EXPECT_EQ(N(SPP_ACTIVEROW), 3);
    Click(2, 3);
    EXPECT_EQ(Taken(), (Lines{"CLICK 2 3"})) << "the same cell is not left";
    Click(0, 1);
    Click(3, 0);
    EXPECT_EQ(Taken(), (Lines{"CLICK 0 1", "CLICK 3 0"}));
    EXPECT_EQ(N(SPP_ACTIVEROW), 3) << "header clicks do not move the active cell";
    // Only the double-click message is sent, without the press that comes before it in real use,
    // so no CLICK or LEAVECELL is expected.
    Click(1, 2, WM_LBUTTONDBLCLK);
    EXPECT_EQ(Taken(), (Lines{"DBLCLICK 1 2"}));
    Click(2, 0, WM_RBUTTONDOWN);
    Click(3, 2, WM_RBUTTONDOWN);
    Click(3, 2, WM_RBUTTONDBLCLK);
    EXPECT_EQ(Taken(),
              (Lines{"RIGHTCLICK 0 2 -32767 0 0", "RIGHTCLICK 0 3 2 0 0", "RIGHTCLICK 1 3 2 0 0"}));
}

TEST_F(SpreadEvents, ShiftWithArrowsGrowsABlockFromTheActiveCell) {
    BYTE keys[256];
    GetKeyboardState(keys);
    // Sent key messages don't change the keyboard state, so Shift is set by hand; the high bit
    // means the key is down. It must be released again, as the state belongs to the thread and
    // would reach the plain move below and later tests.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Key(grid, VK_DOWN);
    Key(grid, VK_DOWN);
    Key(grid, VK_RIGHT);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    const SpreadSheet& sheet = Grid().Sheet();
    ASSERT_TRUE(sheet.BlockSelected());
    const SpreadSheet::Range& r = sheet.SelectedBlock();
    // Two steps down and one right from cell 1,1 give columns 1 to 2 and rows 1 to 3, while the
    // active cell stays at the block's start.
    EXPECT_EQ(std::vector<long>({r.col1, r.row1, r.col2, r.row2}), std::vector<long>({1, 1, 2, 3}));
    EXPECT_EQ(N(SPP_ACTIVEROW), 1);
    EXPECT_TRUE(Taken().empty()) << "growing a block leaves no cell";
    Key(grid, VK_DOWN);
    EXPECT_FALSE(sheet.BlockSelected()) << "a plain move drops the block";
    EXPECT_EQ(N(SPP_ACTIVEROW), 2);
}

TEST_F(SpreadEvents, ALeaveCellAnsweredWithCancelKeepsTheCell) {
    on_event = [](SpreadEvent* e) {
        // Sets the cancel flag in the grid's own structure. The recorded lines still end in 0,
        // because the fixture copies the event before calling this.
        if (e->number == SPE_LEAVECELL) e->params[4] = 1;
    };
    Click(2, 2);
    Key(grid, VK_DOWN);
    // The second line starts from 1 1 again, which shows that the refused click left the active
    // cell where it was.
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 1 1 2 2 0", "LEAVECELL 1 1 1 2 0"}))
        << "refused: no CLICK, and the keys stay in the cell too";
    EXPECT_EQ(N(SPP_ACTIVECOL), 1);
    EXPECT_EQ(N(SPP_ACTIVEROW), 1);
    on_event = nullptr;
    Key(grid, VK_DOWN);
    Key(grid, VK_RIGHT);
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 1 1 1 2 0", "LEAVECELL 1 2 2 2 0"}));
}

TEST_F(SpreadEvents, TypingEditsTheCellAndLeavingReportsTheChange) {
    long changed_when_left = -1;
    std::string text_when_left;
    on_event = [&](SpreadEvent* e) {
        if (e->number != SPE_LEAVECELL) return;
        // Both values are read while the event is running, since the changed flag is cleared once
        // the new cell becomes active. The text read here also shows that the editor's text is
        // already in the cell by then.
        changed_when_left = N(SPP_CHANGED);
        text_when_left = Cell(e->params[0], e->params[1]);
    };
    Click(1, 2);
    Taken();
    // A character sent to the grid opens the editor and replaces the old text, so "Z" and "ed"
    // make "Zed" with nothing left of "two".
    SendMessageA(grid, WM_CHAR, 'Z', 0);
    ASSERT_TRUE(Grid().Editing());
    ASSERT_EQ(GetFocus(), Editor());
    Type("ed");
    Key(Editor(), VK_RETURN);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(GetFocus(), grid);
    EXPECT_EQ(Cell(1, 2), "Zed");
    EXPECT_EQ(N(SPP_CHANGED), 1);
    EXPECT_TRUE(Taken().empty()) << "Enter takes the text and stays";
    Key(grid, VK_DOWN);
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 1 2 1 3 0"}));
    EXPECT_EQ(changed_when_left, 1);
    EXPECT_EQ(N(SPP_CHANGED), 0) << "cleared for the new cell";

    // F2 edits the text in place; Tab takes it and moves on, clicking elsewhere too.
    Key(grid, VK_F2);
    // End puts the caret behind "three", so that the typed mark is appended.
    Key(Editor(), VK_END);
    Type("!");
    Key(Editor(), VK_TAB);
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 1 3 2 3 0"}));
    EXPECT_EQ(text_when_left, "three!");
    EXPECT_EQ(changed_when_left, 1);
    SendMessageA(grid, WM_CHAR, 'x', 0);
    Click(0, 1);  // a row header: the text is taken before the click reports
    EXPECT_EQ(Taken(), (Lines{"CLICK 0 1"}));
    EXPECT_EQ(Cell(2, 3), "x");
    EXPECT_EQ(N(SPP_CHANGED), 1);
}

TEST_F(SpreadEvents, EscapeDropsTheEditAndAnUnchangedEditIsNoChange) {
    Click(1, 1);
    // Had the edit been taken, the cell would now read "q".
    SendMessageA(grid, WM_CHAR, 'q', 0);
    Key(Editor(), VK_ESCAPE);
    EXPECT_EQ(Cell(1, 1), "one");
    EXPECT_EQ(N(SPP_CHANGED), 0);
    Key(grid, VK_F2);
    Key(Editor(), VK_RETURN);
    EXPECT_EQ(N(SPP_CHANGED), 0) << "the same text is no change";
}

TEST_F(SpreadEvents, TheEditorLosingTheFocusTakesTheTextAndReportsNoNewCell) {
    // Placed below the grid and outside it, so giving it the focus takes the focus out of the grid
    // altogether.
    HWND other = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 420, 50, 20, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    Click(2, 1);
    Taken();
    SendMessageA(grid, WM_CHAR, 'n', 0);
    SetFocus(other);
    // Handles messages the grid may have posted when its editor lost the focus; without this the
    // checks could run too early.
    Pump();
    EXPECT_EQ(Cell(2, 1), "n");
    // The two -1 values stand where the new cell would be, as the focus went to no other cell.
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 2 1 -1 -1 0"}));
}

TEST_F(SpreadEvents, TheColumnLimitHoldsTypedText) {
    // The block is column 2 from row 1 on, so the limit goes to that column and column 1 stays
    // without one.
    Set(SPP_COL, 2);
    Set(SPP_COL2, 2);
    Set(SPP_ROW, 1);
    Set(SPP_ROW2, -1);
    Set(SPP_BLOCKMODE, 1);
    Set(SPP_MAXLENGTH, 4);
    Set(SPP_BLOCKMODE, 0);
    Click(2, 1);
    Key(grid, VK_F2);
    EXPECT_EQ(SendMessageA(Editor(), EM_GETLIMITTEXT, 0, 0), 4);
    Type("abcdef");
    Key(Editor(), VK_RETURN);
    // "first" has five characters and is cut to "firs", which already fills the limit of 4, so
    // none of "abcdef" gets in.
    EXPECT_EQ(Cell(2, 1), "firs") << "the old text cut to the limit, then nothing more fits";
    Click(1, 1);
    Key(grid, VK_F2);
    EXPECT_GT(SendMessageA(Editor(), EM_GETLIMITTEXT, 0, 0), 1000) << "other columns: no limit";
}

TEST_F(SpreadEvents, AParentThatDestroysTheGridInAnEventEndsTheInputCleanly) {
    on_event = [this](SpreadEvent* e) {
        // The grid is destroyed inside its own call to the parent, so its input code must stop
        // using its state when that call returns. The missing CLICK shows that it stopped. The
        // release that Click sends afterwards goes to a dead handle and does nothing.
        if (e->number == SPE_LEAVECELL) DestroyWindow(e->grid);
    };
    Click(3, 3);
    EXPECT_FALSE(IsWindow(grid));
    EXPECT_EQ(Taken(), (Lines{"LEAVECELL 1 1 3 3 0"}));
    EXPECT_EQ(SpreadGrid::Of(grid), nullptr);
    EXPECT_EQ(N(SPP_MAXROWS), 0) << "calls on a gone grid are ignored";
}

}  // namespace
