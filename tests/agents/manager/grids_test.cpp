// The grid wrapper and the log grid on their templates: columns and layout files, rows and
// their keys across a sort, selection per mode, the commands' states, and the trim.
#include <windows.h>

#include "agents/common/regcomponent.h"
#include "agents/manager/auditdata.h"
#include "agents/manager/gridres.h"
#include "agents/manager/logsheet.h"
#include "gridhost.h"
#include "platform/mfc/ccmdui.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

namespace {

// A handler that returns without calling Enable leaves -1 here, the same value UpdateState gives
// for an unhandled command.
struct ProbeCmdUI : CCmdUI {
    int enabled = -1;
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
};

// 1 enabled, 0 disabled, -1 when the grid has no update handler for the command.
int UpdateState(CSpreadCtrl& grid, UINT id) {
    ProbeCmdUI probe;
    probe.m_nID = id;
    // The update request goes straight to the grid with the probe in place of a menu item, so no
    // menu or frame window is needed.
    if (!grid.OnCmdMsg(id, (int)CN_UPDATE_COMMAND_UI, &probe, nullptr)) return -1;
    return probe.enabled;
}

// Rows count from 1, as row 0 holds the headers. Three rows read like "5|4|3", and a grid without
// rows gives an empty text.
std::string Column(CSpreadCtrl& grid, long col) {
    std::string text;
    for (long r = 1; r <= grid.GetRowCount(); ++r)
        text += (r > 1 ? "|" : "") + grid.GetCellText(col, r).str();
    return text;
}

CString LogLine(int i) {
    CString line;
    line.Format("09/03/96\t10:%02d:00\tEngine\tInfo\tevent %d", i % 60, i);
    return line;
}

class GridWrapperTest : public ManagerGridTest {};

TEST_F(GridWrapperTest, LogSheetColumnsAndALayoutFileWithoutRows) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    EXPECT_EQ(sheet.GetColCount(), 9);
    EXPECT_EQ(sheet.GetRowCount(), 0);
    EXPECT_EQ(sheet.GetCellText(1, 0), "Date");
    EXPECT_EQ(sheet.GetCellText(9, 0), "Origin");
    // Checks the template's own width first, so that the 50 read back later can only come from the
    // layout file.
    EXPECT_FLOAT_EQ(CSpreadProperty<float>(&sheet, SPP_COLWIDTH, 5), 35.0f);
    EXPECT_EQ(sheet.GetSelectionMode(), 5);
    for (int i = 1; i <= 3; ++i) sheet.AddRow(LogLine(i));
    EXPECT_EQ(sheet.GetRowCount(), 3);
    EXPECT_EQ(sheet.GetCellText(5, 2), "event 2");
    EXPECT_EQ(sheet.RowKey(3), 3);

    // The user widens a column; destroying the grid keeps that, and no rows.
    CSpreadProperty<float>(&sheet, SPP_COLWIDTH, 5) = 50.0f;
    Destroy();
    ASSERT_TRUE(FileExists(dir / "log.zlm"));
    EXPECT_EQ(ReadBytes(dir / "log.zlm").find("event 2"), std::string::npos);
    // A fresh sheet object, so nothing can carry over in memory.
    CLogSheet again;
    Host(IDD_LOG_PAGE, again, IDC_LOG_GRID);
    EXPECT_FLOAT_EQ(CSpreadProperty<float>(&again, SPP_COLWIDTH, 5), 50.0f);
    EXPECT_EQ(again.GetRowCount(), 0);
    EXPECT_EQ(again.GetCellText(5, 0), "Message");
}

TEST_F(GridWrapperTest, RowOrderRestoredAfterASortAndKeysSurviveTheTrim) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    for (const char* date : {"3", "1", "5", "2", "4"})
        sheet.AddRow(CString(date) + "\t10:00\tEngine\tInfo\tm" + date);
    CDWordArray saved;
    // The keys follow the order of adding: date 3 has key 1, date 1 key 2, date 5 key 3, date 2
    // key 4 and date 4 key 5.
    sheet.SaveRowKeys(saved);
    sheet.SortByColumn(1, 2);
    EXPECT_EQ(Column(sheet, 1), "5|4|3|2|1");
    // After the descending sort the keys read 3, 5, 1, 4, 2, starting with the key of date 5.
    CDWordArray sorted;
    sheet.SaveRowKeys(sorted);
    EXPECT_EQ(sorted[0], 3u) << "row data goes with the rows";
    sheet.RestoreRowOrder(saved);
    EXPECT_EQ(Column(sheet, 1), "3|1|5|2|4");
    // A second column is compared to show that whole rows moved and not just the sorted cells.
    EXPECT_EQ(Column(sheet, 5), "m3|m1|m5|m2|m4");
    EXPECT_EQ(sheet.GetRowCount(), 5) << "the spare row is gone again";
    // A sorted order is put back over rows rebuilt in their original order.
    sheet.RestoreRowOrder(sorted);
    EXPECT_EQ(Column(sheet, 1), "5|4|3|2|1");

    // Rows added after rows were dropped from the top get keys of their own: the sheet has
    // added 5 rows, so these are keyed 6 to 10.
    sheet.SetRowCount(0);
    for (int i = 1; i <= 5; ++i) sheet.AddRow(LogLine(i));
    // Each pass deletes the row now at the top, so keys 6 and 7 go and 8, 9 and 10 move up to rows
    // 1 to 3.
    for (int i = 0; i < 2; ++i) {
        sheet.SetCell(1, 1);
        sheet.DoAction(SPA_DELETEROW);
    }
    // Five rows less two leaves three with data. With the count at 3 the next line lands in row 4,
    // right behind them.
    sheet.SetRowCount(3);
    sheet.AddRow(LogLine(6));
    CDWordArray keys;
    sheet.SaveRowKeys(keys);
    ASSERT_EQ(keys.GetSize(), 4);
    EXPECT_EQ(keys[0], 8u);
    EXPECT_EQ(keys[2], 10u);
    // A key taken from the row number would be 4 here. Keys must come from the running count of
    // added rows, or a later row could share the key of a kept one and an order could not be
    // restored.
    EXPECT_EQ(keys[3], 11u) << "not the row number 4 of a kept row";
}

TEST_F(GridWrapperTest, SelectAllAndInvertPerSelectionMode) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    for (int i = 1; i <= 4; ++i) sheet.AddRow(LogLine(i));
    struct Case {
        short mode;
        bool blockSelected;  // Select All selects the cell block
        bool rowsMarked;     // Select All marks the rows, Invert flips the marks
    } cases[] = {
        {0, true, false}, {2, true, false}, {3, false, false}, {4, false, true}, {5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CSpreadProperty<short>(&sheet, SPP_SELECTMODE) = c.mode;
        // From the second pass on, this also shows that the clearing at the end of the loop
        // worked.
        EXPECT_EQ(UpdateState(sheet, ID_EDIT_COPY), 0) << "nothing selected yet";
        sheet.OnEditSelectAll();
        CDWordArray marked;
        sheet.SaveSelectedRows(marked);
        EXPECT_EQ(marked.GetSize(), c.rowsMarked ? 4 : 0);
        // The property is nonzero for a selected block as well as for marked rows, so mode 3 alone
        // expects 0.
        EXPECT_EQ(CSpreadProperty<long>(&sheet, SPP_SELECTED) != 0,
                  c.blockSelected || c.rowsMarked);
        if (c.blockSelected) {
            EXPECT_EQ(UpdateState(sheet, ID_EDIT_COPY), 1);
        }
        // Invert: only the row modes flip their marks.
        sheet.SetCell(1, 2);
        // Unmarks row 2, the current cell's row. In the row modes 1, 3 and 4 stay marked, so the
        // inversion must leave row 2 as the only marked one.
        CSpreadProperty<bool>(&sheet, SPP_ROWMARKED) = false;
        sheet.OnInvertSelection();
        sheet.SaveSelectedRows(marked);
        if (c.rowsMarked) {
            ASSERT_EQ(marked.GetSize(), 1);
            EXPECT_EQ(marked[0], 2u);
        }
        // Clear for the next mode.
        CSpreadProperty<short>(&sheet, SPP_SELECTMODE) = 3;
        CDWordArray none;
        // The marked rows are collected first and then unmarked one at a time, because the
        // property acts on the current cell's row only.
        sheet.SaveSelectedRows(none);
        for (int i = 0; i < none.GetSize(); ++i) {
            sheet.SetCell(1, (long)none[i]);
            CSpreadProperty<bool>(&sheet, SPP_ROWMARKED) = false;
        }
    }
}

TEST_F(GridWrapperTest, CommandStatesFollowTheRows) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    EXPECT_EQ(UpdateState(sheet, ID_FILE_PRINT), 0);
    EXPECT_EQ(UpdateState(sheet, ID_FILE_SAVE_AS), 0);
    EXPECT_EQ(UpdateState(sheet, ID_SORT_ASCENDING_DLG), 0);
    // Select All and Invert stay enabled on an empty grid, unlike print, save and sort, which
    // depend on the row count.
    EXPECT_EQ(UpdateState(sheet, ID_EDIT_SELECT_ALL), 1);
    EXPECT_EQ(UpdateState(sheet, ID_INVERT_SELECTION), 1);
    sheet.AddRow(LogLine(1));
    EXPECT_EQ(UpdateState(sheet, ID_FILE_PRINT), 1);
    EXPECT_EQ(UpdateState(sheet, ID_FILE_SAVE_AS), 1);
    EXPECT_EQ(UpdateState(sheet, ID_SORT_DESCENDING_DLG), 0) << "one row needs no sort";
    sheet.AddRow(LogLine(2));
    EXPECT_EQ(UpdateState(sheet, ID_SORT_DESCENDING_DLG), 1);
}

class GridTrimTest : public ManagerGridTest {
  protected:
    // A log of n lines, read into a log grid.
    void Fill(CLogSheet& sheet, int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += LogLine(i).str() + "\r\n";
        WriteBytes(dir / "audit.log", text);
        // Kept so that a test can later compare the log byte for byte.
        logText = text;
        CAuditData audit(dir / "audit.log");
        EXPECT_EQ(sheet.ReadNewEntries(audit), n);
        // The same audit object is read twice; the second read finds nothing beyond what the first
        // one took.
        EXPECT_EQ(sheet.ReadNewEntries(audit), 0) << "nothing new, no rows";
    }
    std::string logText;
};

TEST_F(GridTrimTest, TrimFrom150RowsTo100OnTheGridAndItsTable) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    Fill(sheet, 150);
    CRegComponent mgr("AgentMgr", "Software\\Unused", FALSE);
    // With 150 rows and a limit of 100 the 50 oldest go, so row 1 becomes event 51 and row 100 is
    // event 150.
    mgr.SetIntValue("logtotmsg", 100);
    ASSERT_TRUE(sheet.TrimAndSave(mgr, "audit.log"));
    EXPECT_EQ(sheet.GetRowCount(), 100);
    EXPECT_EQ(sheet.GetCellText(5, 1), "event 51") << "the oldest rows went";
    EXPECT_EQ(sheet.GetCellText(5, 100), "event 150");
    std::string table;
    // One line per row, every column: the four empty cells of five-field lines too.
    for (int i = 51; i <= 150; ++i) table += LogLine(i).str() + "\t\t\t\t\r\n";
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of a hundred lines.
    EXPECT_TRUE(ReadBytes(dir / "audit.tbl") == table);
    // The table is written under a ".new" name first, and that file must be gone once the table is
    // in place.
    EXPECT_FALSE(FileExists(dir / "audit.tbl.new"));
    EXPECT_EQ(ReadBytes(dir / "audit.log"), logText) << "the engine's log is never rewritten";
    sheet.AddRow(LogLine(151));
    // The limit is applied by TrimAndSave only, so AddRow may take the grid past it.
    EXPECT_EQ(sheet.GetRowCount(), 101) << "later rows are only added";
}

TEST_F(GridTrimTest, TrimDoesNothingWithoutAUsableLimitOrLogFile) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    Fill(sheet, 150);
    CRegComponent mgr("AgentMgr", "Software\\Unused", FALSE);
    EXPECT_FALSE(sheet.TrimAndSave(mgr, "audit.log")) << "logtotmsg missing";
    // One below the value the other trim test uses with success, so this covers the edge of the
    // accepted range.
    mgr.SetIntValue("logtotmsg", 99);
    EXPECT_FALSE(sheet.TrimAndSave(mgr, "audit.log"));
    mgr.SetIntValue("logtotmsg", 100);
    // The limit is usable by now, so the empty file name alone has to stop the trim. It must do so
    // before any row is dropped, as the row count below shows.
    EXPECT_FALSE(sheet.TrimAndSave(mgr, "")) << "no LogFile";
    EXPECT_EQ(sheet.GetRowCount(), 150);
    EXPECT_FALSE(FileExists(dir / "audit.tbl"));
}

}  // namespace

namespace {

// The header popup while it is tracked: its entries' states, then it is closed.
struct PopupProbe : CLogSheet {
    using CSpreadCtrl::m_popup;
};
// A timer callback gets no pointer of the caller's, so the sheet and the states pass through
// globals. The pointer must be set to a living sheet before the timer starts.
PopupProbe* g_probe = nullptr;
std::vector<UINT> g_states;

void CALLBACK ReadPopupAndClose(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    CMenu* entries = g_probe->m_popup.GetSubMenu(0);
    g_states.clear();
    // Without a submenu the loop does not run and the states stay empty.
    for (int i = 0; entries && i < entries->GetMenuItemCount(); ++i)
        g_states.push_back(entries->GetMenuState(i, MF_BYPOSITION) & MF_GRAYED);
    // Ends the menu's tracking; until then RightClick does not return to the test.
    EndMenu();
}

class HeaderPopupTest : public ManagerGridTest {
  protected:
    // Right-clicks the column header; the states of the popup's two entries, or none when no
    // popup opened.
    std::vector<UINT> RightClickHeader(PopupProbe& sheet, long row = SPREAD_HEADER_ROW) {
        g_probe = &sheet;
        g_states.clear();
        // Started before the click, since the popup's own message loop has to dispatch it.
        SetTimer(nullptr, 0, 50, ReadPopupAndClose);
        sheet.RightClick(0, 2, row, 10, 10);
        // Copied before pumping. If no popup opened, the timer is still pending and may fire
        // inside Pump, and what it then reads must not count as this click's result.
        std::vector<UINT> states = g_states;
        Pump();
        g_states.clear();
        return states;
    }
};

TEST_F(HeaderPopupTest, SortPopupEntriesFollowTheRowCountEachTime) {
    PopupProbe sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    m_top.ShowWindow(SW_SHOW);
    sheet.AddRow(LogLine(1));
    EXPECT_EQ(RightClickHeader(sheet), (std::vector<UINT>{MF_GRAYED, MF_GRAYED}))
        << "one row: nothing to sort";
    sheet.AddRow(LogLine(2));
    EXPECT_EQ(RightClickHeader(sheet), (std::vector<UINT>{0, 0})) << "enabled at the next click";
    // A data cell's right click opens nothing.
    KillTimer(nullptr, 0);
    g_probe = &sheet;
    g_states = {42};
    sheet.RightClick(0, 2, 1, 10, 10);
    EXPECT_EQ(g_states, std::vector<UINT>{42});
}

TEST_F(HeaderPopupTest, SortFromThePopupKeepsTheActiveCell) {
    PopupProbe sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    // The times are 10:03, 10:01 and 10:02, so sorting by the Time column puts the event numbers
    // in order too.
    for (int i : {3, 1, 2}) sheet.AddRow(LogLine(i));
    sheet.SetCell(4, 2);
    sheet.DoAction(SPA_ACTIVATE);
    // The popup's command as the menu sends it to the grid, after a right click on column 2 (Time).
    RightClickHeader(sheet);
    sheet.SendMessage(WM_COMMAND, ID_POPUP_SORT_DESCENDING, 0);
    EXPECT_EQ(Column(sheet, 5), "event 3|event 2|event 1");
    // The active cell keeps its position, not its row's data: row 2 held event 1 before the sort
    // and holds event 2 after it.
    EXPECT_EQ((long)CSpreadProperty<long>(&sheet, SPP_ACTIVEROW), 2);
    EXPECT_EQ((long)CSpreadProperty<long>(&sheet, SPP_ACTIVECOL), 4);
    // No new right click is needed, as the column of the last one still applies.
    sheet.SendMessage(WM_COMMAND, ID_POPUP_SORT_ASCENDING, 0);
    EXPECT_EQ(Column(sheet, 5), "event 1|event 2|event 3");
}

}  // namespace

namespace {

class GridViewStateTest : public ManagerGridTest {};

TEST_F(GridViewStateTest, FontScrollPairMarkedRowsAndTheSelectedRowPerMode) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    // Enough rows for row 20 to be scrolled to the top.
    for (int i = 1; i <= 60; ++i) sheet.AddRow(LogLine(i));
    // The two flags together must give bold and underline and leave italic off.
    sheet.ApplyFont("Arial", 12, RGB(0, 0, 128), 1 | 8);
    EXPECT_EQ(CSpreadProperty<CString>(&sheet, SPP_FONTNAME), "Arial");
    EXPECT_FLOAT_EQ(CSpreadProperty<float>(&sheet, SPP_FONTSIZE), 12.0f);
    EXPECT_TRUE(CSpreadProperty<bool>(&sheet, SPP_FONTBOLD));
    EXPECT_FALSE(CSpreadProperty<bool>(&sheet, SPP_FONTITALIC));
    EXPECT_TRUE(CSpreadProperty<bool>(&sheet, SPP_FONTUNDERLINE));
    // One cell is sampled to see that the colour reached the data cells.
    sheet.SetCell(3, 7);
    EXPECT_EQ((long)CSpreadProperty<long>(&sheet, SPP_FORECOLOR), (long)RGB(0, 0, 128));
    EXPECT_FALSE(CSpreadProperty<bool>(&sheet, SPP_BLOCKMODE)) << "block mode off again";

    // The row comes first here, whereas SetCell takes the column first.
    sheet.SetScrollPos(20, 3);
    long top, left;
    sheet.GetScrollPos(top, left);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(left, 3);

    CDWordArray marks;
    marks.Add(2);
    // The two marked rows lie far apart, so a restore that marked a range would return more than
    // two.
    marks.Add(41);
    sheet.RestoreSelectedRows(marks);
    CDWordArray read;
    sheet.SaveSelectedRows(read);
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[1], 41u);

    // The selected row: the active row in mode 0, the selected block's first row in modes 2
    // and 3, none in the row-marking modes.
    sheet.SetCell(2, 9);
    sheet.DoAction(SPA_ACTIVATE);
    struct Case {
        short mode;
        long row;
    } cases[] = {{0, 9}, {2, 12}, {3, 12}, {4, 0}, {5, 0}};
    for (const Case& c : cases) {
        CSpreadProperty<short>(&sheet, SPP_SELECTMODE) = c.mode;
        if (c.mode == 2 || c.mode == 3) {
            // The corners are column 1, row 12 and column 2, row 14, so the block's first row is
            // 12, clearly different from the active row 9.
            sheet.SetBlock(1, 12, 2, 14);
            sheet.DoAction(SPA_SELECTBLOCK);
        }
        // Moves the current cell to row 1, so that neither 9 nor 12 can simply be left over from
        // the lines above.
        sheet.SetCell(1, 1);
        EXPECT_EQ(sheet.GetSelectedRow(), c.row) << "mode " << c.mode;
        if (c.row) {
            // GetSelectedRow also makes the row it found the current one, so a caller can read
            // that row's cells directly. This is checked only when a row was found.
            EXPECT_EQ((long)CSpreadProperty<long>(&sheet, SPP_ROW), c.row);
        }
    }
    sheet.SetRowCount(0);
    // Mode 0 answers with the active row, so this shows that an empty grid gives 0 even there.
    CSpreadProperty<short>(&sheet, SPP_SELECTMODE) = 0;
    EXPECT_EQ(sheet.GetSelectedRow(), 0) << "no row holds data";
}

}  // namespace
