// The sheet alone: cells and headers, the data-row count, fixed-count row insert and delete,
// block moves and copies, block text, colours and row data.
#include <gtest/gtest.h>

#include <string>

#include "platform/spread/spreadsheet.h"

namespace {

typedef SpreadSheet::Range Range;

// The first column's texts of rows 1 to n, joined by blanks ("." for an empty cell).
std::string Column1(const SpreadSheet& s, long n) {
    std::string out;
    for (long r = 1; r <= n; ++r) {
        if (r > 1) out += ' ';
        out += s.Text(1, r).empty() ? "." : s.Text(1, r);
    }
    return out;
}

SpreadSheet Lettered(long rows) {
    SpreadSheet s;
    s.SetMaxCols(3);
    s.SetMaxRows(rows);
    for (long r = 1; r <= rows; ++r) {
        s.SetText(1, r, std::string(1, (char)('a' + r - 1)));
        s.SetRowData(r, 100 + r);
    }
    return s;
}

TEST(SpreadSheet, HeadersCellsAndTheDataRowCount) {
    SpreadSheet s;
    s.SetMaxCols(2);
    s.SetMaxRows(10);
    s.SetText(1, 0, "Name");
    s.SetText(0, 3, "third");  // a row header is no data
    EXPECT_EQ(s.Text(1, 0), "Name");
    EXPECT_EQ(s.DataRowCount(), 0);
    s.SetText(2, 4, "x");
    s.SetText(1, 2, "y");
    EXPECT_EQ(s.DataRowCount(), 4);
    s.SetText(2, 4, "");
    EXPECT_EQ(s.DataRowCount(), 2) << "clearing the last data row finds the one before";
    s.SetText(3, 1, "outside");
    s.SetText(1, 11, "outside");
    EXPECT_EQ(s.Text(3, 1), "");
    EXPECT_EQ(s.DataRowCount(), 2);
    s.SetMaxRows(1);
    EXPECT_EQ(s.DataRowCount(), 0);
    s.SetMaxRows(10);
    EXPECT_EQ(s.Text(1, 2), "") << "rows cut off are gone";
}

TEST(SpreadSheet, InsertAndDeleteKeepTheRowCount) {
    SpreadSheet s = Lettered(4);
    s.InsertRow(2);
    EXPECT_EQ(Column1(s, 4), "a . b c") << "the last row falls out";
    EXPECT_EQ(s.RowData(3), 102) << "data goes with its row";
    EXPECT_EQ(s.DataRowCount(), 4);
    s.DeleteRow(1);
    EXPECT_EQ(Column1(s, 4), ". b c .");
    EXPECT_EQ(s.RowData(1), 0);
    EXPECT_EQ(s.DataRowCount(), 3);
    s.DeleteRow(3);
    EXPECT_EQ(s.DataRowCount(), 2);
    for (long bad : {0L, -1L, 5L}) {
        s.InsertRow(bad);
        s.DeleteRow(bad);
    }
    EXPECT_EQ(Column1(s, 4), ". b . .");
    EXPECT_EQ(s.MaxRows(), 4);
}

TEST(SpreadSheet, MoveAndCopyBlocks) {
    SpreadSheet s = Lettered(5);
    s.SetText(2, 5, "e2");
    // A row moved up into an inserted row, with a spare row at the end for it.
    s.SetMaxRows(6);
    s.InsertRow(2);
    s.MoveBlock(Range{1, 6, 3, 6}, 1, 2);
    s.DeleteRow(6);
    s.SetMaxRows(5);
    EXPECT_EQ(Column1(s, 5), "a e b c d");
    EXPECT_EQ(s.Text(2, 2), "e2");
    EXPECT_EQ(s.RowData(2), 0) << "a block move carries cells, not row data";
    // Overlapping copy and move.
    SpreadSheet t = Lettered(5);
    t.CopyBlock(Range{1, 1, 1, 3}, 1, 2);
    EXPECT_EQ(Column1(t, 5), "a a b c e");
    t.MoveBlock(Range{1, 2, 1, 4}, 1, 1);
    EXPECT_EQ(Column1(t, 5), "a b c . e");
    EXPECT_EQ(t.DataRowCount(), 5);
    t.MoveBlock(Range{1, 5, 1, 5}, 2, 9);  // off the sheet: the cells are dropped
    EXPECT_EQ(t.DataRowCount(), 3);
}

TEST(SpreadSheet, RangeTextFillsCellsAndTheLastColumnTakesTheRest) {
    SpreadSheet s;
    s.SetMaxCols(3);
    s.SetMaxRows(3);
    struct Case {
        const char* text;
        const char* c1;
        const char* c2;
        const char* c3;
    } cases[] = {
        {"a\tb\tc", "a", "b", "c"}, {"a\tb\tc\td\te", "a", "b", "c\td\te"},
        {"a\t\tc", "a", "", "c"},   {"a", "a", "old2", "old3"},
        {"", "", "old2", "old3"},
    };
    for (const Case& c : cases) {
        s.SetText(1, 2, "old1");
        s.SetText(2, 2, "old2");
        s.SetText(3, 2, "old3");
        s.SetRangeText(Range{1, 2, 3, 2}, c.text);
        EXPECT_EQ(s.Text(1, 2), c.c1) << c.text;
        EXPECT_EQ(s.Text(2, 2), c.c2) << c.text;
        EXPECT_EQ(s.Text(3, 2), c.c3) << c.text;
    }
    s.SetRangeText(Range{2, 1, 3, 2}, "p\tq\r\nr\ts\r\nnot placed");
    EXPECT_EQ(s.RangeText(Range{1, 1, 3, 3}), "\tp\tq\r\n\tr\ts\r\n\t\t");
}

TEST(SpreadSheet, ResolveTakesMinusOneAsEveryRowOrColumn) {
    SpreadSheet s;
    s.SetMaxCols(4);
    s.SetMaxRows(9);
    struct Case {
        long c1, r1, c2, r2;
        Range want;
    } cases[] = {
        {-1, -1, 0, 0, {1, 1, 4, 9}},  // the whole sheet
        {2, 1, 2, -1, {2, 1, 2, 9}},   // one column's rows 1 to the last
        {3, 5, 1, 2, {1, 2, 3, 5}},    // corners in either order
        {0, 0, 99, 99, {0, 0, 4, 9}},  // clipped to the sheet
    };
    for (const Case& c : cases) {
        const Range r = s.Resolve(c.c1, c.r1, c.c2, c.r2);
        EXPECT_EQ(r.col1, c.want.col1);
        EXPECT_EQ(r.row1, c.want.row1);
        EXPECT_EQ(r.col2, c.want.col2);
        EXPECT_EQ(r.row2, c.want.row2);
    }
}

TEST(SpreadSheet, ColoursOfCellsRowsAndTheWholeSheet) {
    SpreadSheet s = Lettered(3);
    s.SetBack(Range{1, 2, 3, 2}, 0x123456);
    EXPECT_EQ(s.Back(2, 2), 0x123456u);
    EXPECT_EQ(s.Back(2, 1), SpreadSheet::kNoColour);
    // The whole sheet with its headers: rows added later take the colour too.
    s.SetFore(Range{0, 0, 3, 3}, 0xFF);
    EXPECT_EQ(s.Fore(1, 0), 0xFFu);
    EXPECT_EQ(s.Fore(0, 2), 0xFFu);
    s.SetMaxRows(5);
    EXPECT_EQ(s.Fore(3, 5), 0xFFu);
    EXPECT_EQ(s.Back(2, 2), 0x123456u) << "the other colour stays";
    s.SetBack(Range{1, 1, 3, 5}, 0xABCDEF);
    EXPECT_EQ(s.Back(2, 2), 0xABCDEFu) << "a whole-sheet colour replaces the cells' own";
    EXPECT_EQ(s.Back(1, 0), SpreadSheet::kNoColour) << "headers keep their look";
}

}  // namespace

namespace {

// The layout reader on damaged input in bulk: cut, flipped and spliced copies of a real layout
// either load or leave the sheet as it was, and never go past the sheet's limits.
TEST(SpreadSheetLayout, DamagedLayoutsLoadOrLeaveTheSheetAsItWas) {
    SpreadSheet source;
    source.SetMaxCols(4);
    source.SetMaxRows(3);
    source.SetText(1, 0, "Date");
    source.SetText(2, 0, "With\ttab and \\ back");
    source.SetText(2, 2, "cell\r\ntext");
    source.EditCol(3).width = 12.5;
    source.font.face = "Arial";
    const std::string good = source.LayoutText();
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        switch (i % 4) {
            case 0:
                text.resize(next() % text.size());
                break;
            case 1:
                for (int k = 0; k < 3; ++k) text[next() % text.size()] = (char)next();
                break;
            case 2:
                text.insert(next() % text.size(), good.substr(next() % good.size(), 40));
                break;
            case 3:
                text[next() % text.size()] = " 0123456789-.\\\t\n"[next() % 16];
                break;
        }
        SpreadSheet sheet;
        sheet.SetMaxCols(2);
        sheet.SetText(1, 1, "before");
        const bool ok = sheet.ReadLayoutText(text);
        loaded += ok;
        if (!ok) {
            ASSERT_EQ(sheet.MaxCols(), 2) << text;
            ASSERT_EQ(sheet.Text(1, 1), "before") << text;
        } else {
            ASSERT_LE(sheet.MaxCols(), SpreadSheet::kMaxColsLimit);
            ASSERT_LE(sheet.MaxRows(), SpreadSheet::kMaxRowsLimit);
        }
    }
    EXPECT_GT(loaded, 0) << "some damage (a cut after the last record) leaves a layout";
    SpreadSheet back;
    ASSERT_TRUE(back.ReadLayoutText(good));
    EXPECT_EQ(back.LayoutText(), good);
}

}  // namespace
