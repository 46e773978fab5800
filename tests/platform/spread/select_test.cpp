// Selection per mode: Select All and Invert Selection as the program performs them, what the
// grid then reports (anything selected, the first selected row, marked rows) and copies.
#include "grid_fixture.h"

namespace {

// Each test fills a small grid, selects through actions or simulated clicks, and compares three
// readings: the selected flag, the first selected row and the row marks. Modes 0, 2 and 3 never
// show marks here, while modes 4 and 5 select by marks and report first row 0.
class SpreadSelect : public GridTest {
  protected:
    // Leaves four data rows in a sheet of six, so a result can show whether the empty rows were
    // touched. A failed ASSERT_EQ leaves only this helper; the calling test runs on.
    void Fill(long mode) {
        Columns({"Name", "Size"});
        for (const char* row : {"a\t1", "b\t2", "c\t3", "d\t4"}) AddRow(row);
        Set(SPP_MAXROWS, 6);  // two rows without data
        Set(SPP_SELECTMODE, mode);
        ASSERT_EQ(N(SPP_SELECTMODE), mode);
    }
    // Gives one digit per row, "010000" for row 2 alone. It moves SPP_ROW to the last row, so a
    // caller must set the row again before acting on one.
    std::string Marks() {
        std::string out;
        for (long r = 1; r <= N(SPP_MAXROWS); ++r) {
            Set(SPP_ROW, r);
            out += N(SPP_ROWMARKED) ? '1' : '0';
        }
        return out;
    }
    std::string Clipboard() {
        std::string text;
        if (!OpenClipboard(parent)) return "(no clipboard)";
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            // The clipboard owns this memory, so the text is copied out before the unlock and the
            // close.
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
};

TEST_F(SpreadSelect, SelectAllPerMode) {
    struct Case {
        long mode;
        long selected, first_row;
        const char* marks;
        const char* copied;
    } cases[] = {
        {0, 1, 1, "000000", "a\t1\r\nb\t2\r\nc\t3\r\nd\t4"},
        {2, 1, 1, "000000", "a\t1\r\nb\t2\r\nc\t3\r\nd\t4"},
        {3, 0, 0, "000000", nullptr},  // one row at a time: nothing to select
        {4, 1, 0, "111100", "a\t1\r\nb\t2\r\nc\t3\r\nd\t4"},
        {5, 1, 0, "111100", "a\t1\r\nb\t2\r\nc\t3\r\nd\t4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Fill(c.mode);
        EXPECT_EQ(N(SPP_SELECTED), 0) << "nothing is selected before";
        SelectAll();
        EXPECT_EQ(N(SPP_SELECTED), c.selected);
        EXPECT_EQ(N(SPP_SELFIRSTROW), c.first_row);
        EXPECT_EQ(Marks(), c.marks);
        if (c.copied) {
            Act(SPA_CLIPBOARD);
            EXPECT_EQ(Clipboard(), c.copied);
        }
        // Mode 0 goes to 2 and the others go to 0, so the mode really changes in each case.
        Set(SPP_SELECTMODE, c.mode == 0 ? 2 : 0);  // a new mode drops the selection
        EXPECT_EQ(N(SPP_SELECTED), 0);
        // Empties the sheet so that the next Fill starts again at row 1.
        Set(SPP_MAXROWS, 0);
    }
}

TEST_F(SpreadSelect, InvertPerMode) {
    for (long mode : {0L, 2L, 3L, 4L, 5L}) {
        SCOPED_TRACE(mode);
        Fill(mode);
        Set(SPP_ROW, 2);
        Set(SPP_ROWMARKED, 1);
        const std::string before = Marks();
        Invert();
        // Row 2 was marked, so "010000" becomes "101100": data rows 1, 3 and 4 flip and the empty
        // rows 5 and 6 stay unmarked.
        EXPECT_EQ(Marks(), mode >= 4 ? "101100" : before) << "only the row modes invert";
        Invert();
        EXPECT_EQ(Marks(), before);
        Set(SPP_MAXROWS, 0);
    }
}

TEST_F(SpreadSelect, ClicksSelectBlocksRowsAndMarks) {
    struct Case {
        long mode;
        std::vector<std::pair<long, WPARAM>> clicks;  // rows clicked in column 1, with keys
        long selected, first_row;
        const char* marks;
    } cases[] = {
        {0, {{2, 0}}, 0, 0, "000000"},  // a single cell is no selection
        {0, {{2, 0}, {4, MK_SHIFT}}, 1, 2, "000000"},
        {3, {{2, 0}, {3, 0}}, 1, 3, "000000"},
        {4, {{1, 0}, {3, 0}, {1, 0}}, 1, 0, "001000"},  // each click toggles its row
        {5, {{1, 0}, {3, 0}}, 1, 0, "001000"},
        {5, {{1, 0}, {3, MK_CONTROL}}, 1, 0, "101000"},
        {5, {{2, 0}, {4, MK_SHIFT}}, 1, 0, "011100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Fill(c.mode);
        for (const auto& click : c.clicks) Click(1, click.first, WM_LBUTTONDOWN, click.second);
        EXPECT_EQ(N(SPP_SELECTED), c.selected);
        EXPECT_EQ(N(SPP_SELFIRSTROW), c.first_row);
        EXPECT_EQ(Marks(), c.marks);
        // A shift click in mode 0 extends the block and leaves the active row at the first click,
        // 2 rather than 4. Elsewhere the last click sets it.
        EXPECT_EQ(N(SPP_ACTIVEROW), c.clicks.back().second == MK_SHIFT && c.mode == 0
                                        ? c.clicks.front().first
                                        : c.clicks.back().first);
        Set(SPP_MAXROWS, 0);
    }
}

TEST_F(SpreadSelect, MarksGoWithTheirRowsAndCopyIsRefusedWithoutASelection) {
    Fill(5);
    Set(SPP_ROW, 3);
    Set(SPP_ROWMARKED, 1);
    Set(SPP_ROW, 1);
    Act(SPA_DELETEROW);
    // The mark on row 3 moves to row 2 when row 1 is deleted.
    EXPECT_EQ(Marks(), "010000");
    Set(SPP_ROW, 2);
    Act(SPA_DELETEROW);
    EXPECT_EQ(N(SPP_SELECTED), 0);
    OpenClipboard(parent);
    // Text left by an earlier copy would otherwise be read back below.
    EmptyClipboard();
    CloseClipboard();
    Act(SPA_CLIPBOARD);
    EXPECT_EQ(Clipboard(), "") << "nothing selected, nothing copied";
}

}  // namespace
