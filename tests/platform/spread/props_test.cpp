// The numbered properties and actions: conversions between their forms, what the grid ignores,
// and the program's uses of them: row moves and a restored row order, the header sort that
// keeps the active cell, fonts, colours, widths and the row and column data.
#include "grid_fixture.h"

namespace {

class SpreadProps : public GridTest {};

TEST_F(SpreadProps, FormsConvertAndUnknownsAreIgnored) {
    Spread_SetNumber(grid, SPP_COLWIDTH, 2, 12);
    EXPECT_FLOAT_EQ(Spread_GetFloat(grid, SPP_COLWIDTH, 2), 12.0f);
    Spread_SetText(grid, SPP_COLWIDTH, 3, "7.5");
    EXPECT_FLOAT_EQ(Spread_GetFloat(grid, SPP_COLWIDTH, 3), 7.5f);
    EXPECT_EQ(Spread_GetNumber(grid, SPP_COLWIDTH, 3), 8) << "rounded";
    EXPECT_EQ(Spread_GetText(grid, SPP_COLWIDTH, 3), "7.5");
    Set(SPP_COL, 1);
    Set(SPP_ROW, 1);
    Set(SPP_TEXT, 42);
    EXPECT_EQ(Text(SPP_TEXT), "42");
    EXPECT_EQ(N(SPP_TEXT), 42);
    EXPECT_EQ(Text(SPP_MAXCOLS), "8");
    // Unknown numbers, a read-only property and another kind of window.
    Set(999, 5);
    EXPECT_EQ(N(999), 0);
    EXPECT_EQ(Text(999), "0");
    Set(SPP_DATAROWS, 50);
    EXPECT_EQ(N(SPP_DATAROWS), 1);
    Spread_SetNumber(parent, SPP_MAXROWS, 0, 3);
    EXPECT_EQ(Spread_GetNumber(parent, SPP_MAXROWS), 0);
    // Settings the grid only keeps.
    for (int kept : {SPP_KEPT_25, SPP_KEPT_103, SPP_KEPT_114, SPP_SORTWHAT}) {
        Set(kept, 1);
        EXPECT_EQ(N(kept), 1);
    }
    Act(SPA_ATTACHED);
    EXPECT_EQ(Spread_PropertyIndex("FileNum"), SPP_FILENUM);
    EXPECT_EQ(Spread_PropertyIndex("action"), SPP_ACTION);
    EXPECT_EQ(Spread_PropertyIndex("Nothing"), -1);
}

TEST_F(SpreadProps, RowOrderIsRestoredAfterASort) {
    Columns({"Date", "Message"});
    for (const char* row : {"3\tc", "1\ta", "5\te", "2\tb", "4\td"}) AddRow(row);
    const std::vector<long> saved = SaveRowKeys();
    EXPECT_EQ(saved, (std::vector<long>{1, 2, 3, 4, 5}));
    Set(SPP_COL, -1);
    Set(SPP_ROW, -1);
    SetAt(SPP_SORTCOL, 1, 1);
    SetAt(SPP_SORTORDER, 1, 2);
    Act(SPA_SORT);
    EXPECT_EQ(Column(2), "e|d|c|b|a");
    EXPECT_EQ(SaveRowKeys(), (std::vector<long>{3, 5, 1, 4, 2})) << "row data goes with rows";
    RestoreRowOrder(saved);
    EXPECT_EQ(Column(2), "c|a|e|b|d");
    EXPECT_EQ(SaveRowKeys(), saved);
    EXPECT_EQ(N(SPP_MAXROWS), 5);
    // One row moved up, with the spare row that keeps the last row in.
    Set(SPP_MAXROWS, 6);
    MoveRow(4, 2);
    Set(SPP_MAXROWS, 5);
    EXPECT_EQ(Column(2), "c|b|a|e|d");
    EXPECT_EQ(SaveRowKeys(), (std::vector<long>{1, 4, 2, 3, 5}));
}

TEST_F(SpreadProps, AHeaderSortOnTheWholeSheetKeepsTheActiveCell) {
    Columns({"Name", "Size"});
    for (const char* row : {"b\t2", "c\t3", "a\t1"}) AddRow(row);
    Set(SPP_COL, 2);
    Set(SPP_ROW, 3);
    Act(SPA_ACTIVATE);
    // The header popup's sort: remember, clear, sort all rows by the column, activate again.
    const long col = N(SPP_ACTIVECOL), row = N(SPP_ACTIVEROW);
    Set(SPP_COL, 0);
    Set(SPP_ROW, 0);
    Act(SPA_ACTIVATE);
    Set(SPP_COL, -1);
    Set(SPP_ROW, -1);
    SetAt(SPP_SORTCOL, 1, 1);
    SetAt(SPP_SORTORDER, 1, 1);
    Act(SPA_SORT);
    Set(SPP_COL, col);
    Set(SPP_ROW, row);
    Act(SPA_ACTIVATE);
    EXPECT_EQ(Column(1), "a|b|c");
    EXPECT_EQ(N(SPP_ACTIVECOL), 2);
    EXPECT_EQ(N(SPP_ACTIVEROW), 3);
}

TEST_F(SpreadProps, FontColoursWidthsAndData) {
    Columns({"Name", "Description", "Results Path"});
    AddRow("agent\tshort\tc:\\r");
    AddRow("an agent with a long name\t\tc:\\s");
    // The whole sheet, headers too, as the pages apply their font settings.
    Set(SPP_ROW, 0);
    Set(SPP_COL, 0);
    Set(SPP_ROW2, N(SPP_MAXROWS));
    Set(SPP_COL2, N(SPP_MAXCOLS));
    Set(SPP_BLOCKMODE, 1);
    SetText(SPP_FONTNAME, "Arial");
    Spread_SetFloat(grid, SPP_FONTSIZE, 0, 12.0f);
    Set(SPP_FORECOLOR, 0x0000FF);
    Set(SPP_FONTBOLD, 1);
    Set(SPP_BLOCKMODE, 0);
    EXPECT_EQ(Text(SPP_FONTNAME), "Arial");
    EXPECT_FLOAT_EQ(Spread_GetFloat(grid, SPP_FONTSIZE), 12.0f);
    EXPECT_EQ(N(SPP_FONTBOLD), 1);
    LOGFONTA lf;
    GetObjectA((HFONT)SendMessageA(grid, WM_GETFONT, 0, 0), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    Set(SPP_COL, 3);
    Set(SPP_ROW, 2);
    EXPECT_EQ(N(SPP_FORECOLOR), 0x0000FF);
    // One row's background, as the agents grid marks its active row.
    Set(SPP_ROW, 2);
    Set(SPP_ROW2, 2);
    Set(SPP_COL, 1);
    Set(SPP_COL2, 3);
    Set(SPP_BLOCKMODE, 1);
    Set(SPP_BACKCOLOR, 0xC0C0C0);
    Set(SPP_BLOCKMODE, 0);
    Set(SPP_COL, 2);
    EXPECT_EQ(N(SPP_BACKCOLOR), 0xC0C0C0);
    Set(SPP_ROW, 1);
    EXPECT_EQ((unsigned long)N(SPP_BACKCOLOR), 0xFFFFFFFFul) << "the other row has none";
    // The width the widest name needs, against a short column.
    const float needed = Spread_GetFloat(grid, SPP_NEEDEDWIDTH, 1);
    EXPECT_GT(needed, 15.0f);
    EXPECT_LT(Spread_GetFloat(grid, SPP_NEEDEDWIDTH, 3), needed);
    // 32-bit row and column data.
    _SpreadSetRowItemData(grid, 2, (long)0x80000001);
    _SpreadSetColItemData(grid, 3, 1);
    EXPECT_EQ(_SpreadGetRowItemData(grid, 2), (long)0x80000001);
    EXPECT_EQ(_SpreadGetColItemData(grid, 3), 1);
    EXPECT_EQ(_SpreadGetColItemData(grid, 2), 0);
    _SpreadSetColItemData(grid, 99, 5);
    EXPECT_EQ(_SpreadGetColItemData(grid, 99), 0);
    Set(SPP_MAXCOLS, 3);
    Set(SPP_SORTCOL, 1);  // element 0 is no key
    EXPECT_EQ(N(SPP_SORTCOL), 0);
}

TEST_F(SpreadProps, RedrawOffHoldsPaintingUntilOn) {
    Columns({"A"});
    UpdateWindow(grid);
    Set(SPP_REDRAW, 0);
    for (int i = 0; i < 5; ++i) AddRow("x");
    RECT dirty;
    EXPECT_FALSE(GetUpdateRect(grid, &dirty, FALSE)) << "nothing to paint while redraw is off";
    Set(SPP_REDRAW, 1);
    EXPECT_TRUE(GetUpdateRect(grid, &dirty, FALSE));
    EXPECT_EQ(N(SPP_DATAROWS), 5);
}

}  // namespace
