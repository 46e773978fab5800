// Tests of tables as the formatter builds them, and of the dynamic array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/html/table.h"
#include "page_fixture.h"
#include "support/element_dump.h"

namespace {

// ---- Dynamic arrays

TEST(DynArrayTest, GrowsByTenThenDoublesAndKeepsItsItems) {
    // An array of zeros is a valid empty one, so no init call comes before the first push.
    DynArray a = {};
    EXPECT_TRUE(DynArray_IsEmpty(&a));
    EXPECT_EQ(DynArray_Last(&a), 0);
    // Push returns the index of the new item, which is the old count.
    for (int32_t i = 0; i < 25; ++i) ASSERT_EQ(DynArray_Push(&a, i * 3), i);
    EXPECT_EQ(a.capacity, 40);  // 10, 20, 40
    EXPECT_EQ(DynArray_Last(&a), 72);
    int32_t v = -1;
    EXPECT_EQ(DynArray_Get(&a, 24, &v), 1);
    EXPECT_EQ(v, 72);
    // Index 25 equals the count and so lies just past the end, although the block has room for 40.
    EXPECT_EQ(DynArray_Get(&a, 25, &v), 0);
    EXPECT_EQ(DynArray_Get(&a, -1, &v), 0);
    DynArray_Clear(&a);
    EXPECT_TRUE(DynArray_IsEmpty(&a));
    EXPECT_EQ(a.capacity, 40);  // the block stays
    DynArray_Pop(&a);
    DynArray_Pop(&a);
    EXPECT_EQ(a.count, 0);  // never below 0
    // Set makes the index exist with zeros before it; the new part of a block is zero.
    DynArray_Set(&a, 4, 9);
    EXPECT_EQ(a.count, 5);
    // Clear left the old values in the block, where items[3] was 9. The zero shows that Set writes
    // the skipped items and does not just raise the count.
    EXPECT_EQ(a.items[3], 0);
    EXPECT_EQ(a.items[4], 9);
    // A negative index is ignored and leaves the count alone.
    DynArray_Set(&a, -2, 1);
    EXPECT_EQ(a.count, 5);
    DynArray_Free(&a);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.count, 0);
}

TEST(DynArrayTest, GrowthFallsBackToTwentyMoreAndFailsCleanly) {
    DynArray a = {};
    for (int32_t i = 0; i < 10; ++i) DynArray_Push(&a, i);
    Mem_FailAfter(1);  // doubling fails, 20 more works
    EXPECT_EQ(DynArray_Push(&a, 10), 10);
    // Doubling would have given 20. The fallback adds 20 to the old 10 instead.
    EXPECT_EQ(a.capacity, 30);
    for (int32_t i = 11; i < 30; ++i) DynArray_Push(&a, i);
    // With true each later allocation fails as well, so neither doubling to 60 nor growing to 50
    // works, and Push reports -1 with the old items intact.
    Mem_FailAfter(1, true);
    EXPECT_EQ(DynArray_Push(&a, 30), -1);
    DynArray_Set(&a, 40, 1);  // stops at the failed append
    Mem_FailAfter(0);
    EXPECT_EQ(a.count, 30);
    EXPECT_EQ(DynArray_Last(&a), 29);
    DynArray_Free(&a);

    // A failed push leaves the record array usable: the next successful one still gets index 0.
    TableRecordArray records = {};
    Mem_FailAfter(1, true);
    EXPECT_EQ(TableArr_Push(&records), -1);
    Mem_FailAfter(0);
    ASSERT_EQ(TableArr_Push(&records), 0);
    ASSERT_EQ(TableArr_Push(&records), 1);
    // The second record is made by growing or filling a block, and its fields must read as zero
    // before a table sets them.
    EXPECT_EQ(records.items[1].current_row, 0);
    EXPECT_EQ(records.items[1].occupancy.items, nullptr);
    // The records hold no arrays of their own yet, so freeing the block is enough.
    Mem_Free(records.items);
}

TEST(DynArrayTest, WholeArrayArithmetic) {
    DynArray a = {};
    for (int32_t v : {5, 7, 11}) DynArray_Push(&a, v);
    // Rebase moves all items by the same distance so that the first lands on 100: 5, 7, 11 shift
    // by 95 and keep their gaps of 2 and 4.
    DynArray_Rebase(&a, 100);
    EXPECT_EQ(std::vector<int32_t>(a.items, a.items + 3), (std::vector<int32_t>{100, 102, 106}));
    DynArray_AddToAll(&a, -6);
    EXPECT_EQ(std::vector<int32_t>(a.items, a.items + 3), (std::vector<int32_t>{94, 96, 100}));
    // 94 + 96 = 190, and the third item brings the sum to 290.
    EXPECT_EQ(DynArray_SumFirst(&a, 2), 190);
    EXPECT_EQ(DynArray_SumFirst(&a, 99), 290);  // all when there are fewer
    EXPECT_EQ(DynArray_SumFirst(&a, 0), 0);
    DynArray_Fill(&a, INT32_MAX);
    EXPECT_EQ(DynArray_SumFirst(&a, 3), INT32_MAX);  // saturated, not wrapped
    // Adding saturates just as summing does. A wrapped result would turn a huge width negative.
    DynArray_AddToAll(&a, 5);
    EXPECT_EQ(a.items[0], INT32_MAX);
    DynArray_Free(&a);
    DynArray empty = {};
    // Rebase takes its distance from the first item, so an empty array has to be handled before
    // that read.
    DynArray_Rebase(&empty, 3);
    DynArray_Fill(&empty, 3);
    EXPECT_EQ(DynArray_SumFirst(&empty, 3), 0);
}

// ---- Building

class TableTest : public PageFixture {
  public:
    // A null argument stands for an attribute the tag does not have, which differs from an empty
    // one: BORDER without a value turns the border on.
    void TABLE(const char* border = nullptr, const char* style = nullptr) {
        Table_Begin(s_, nullptr, border, style, nullptr, nullptr, nullptr, nullptr);
    }
    void TR(const char* align = nullptr, const char* valign = nullptr) {
        Table_Row(s_, align, nullptr, valign);
    }
    void TD(const char* colspan = nullptr, const char* rowspan = nullptr,
            const char* align = nullptr, const char* valign = nullptr) {
        // The spans come first in this helper because most cases set only them, while
        // Table_DataCell takes the alignment first.
        Table_DataCell(s_, align, colspan, nullptr, rowspan, valign);
    }
    void TH(const char* align = nullptr) {
        Table_HeaderCell(s_, align, nullptr, nullptr, nullptr, nullptr);
    }
    void CAPTION(const char* align = nullptr) { Table_Caption(s_, align); }
    void END() { Table_End(s_); }

    // The reference points into a growing array, so fetch it again after another table has begun.
    // It must not be used for a table whose record index is -1.
    TableRecord& Record(int32_t table) { return Doc()->tables.items[El(table).t.table.record]; }
    // "columns/rows" of every cell of the table, in pool order: "0-2/0-1 2-3/0-1".
    std::string Grid(int32_t table) {
        std::string out;
        for (int32_t i : All(ELE_CELL)) {
            const ElementCell& c = El(i).t.cell;
            // Cells of nested tables share the element pool with those of the outer one, so the
            // owner decides which are listed.
            if (c.table != table) continue;
            if (!out.empty()) out += " ";
            out += std::to_string(c.first_col) + "-" + std::to_string(c.after_col) + "/" +
                   std::to_string(c.first_row) + "-" + std::to_string(c.after_row);
        }
        return out;
    }
    int32_t FirstTable() { return All(ELE_TABLE).at(0); }
};

// The build steps are plain function pointers, so the lambdas cannot capture and get the fixture
// as an argument. That is why its helpers are public.
struct GridCase {
    const char* name;
    void (*build)(TableTest*);
    const char* grid;
    int32_t columns, rows;
};

TEST_F(TableTest, CellsFindTheirPlaceOnTheGrid) {
    const GridCase cases[] = {
        {"colspan 2 rowspan 2, then colspan 1: the next row starts in column 2",
         [](TableTest* t) {
             // The first cell takes columns 0 and 1 in rows 0 and 1. In row 1 the search for a
             // free column therefore starts at 2, and the second cell there adds a fourth column.
             t->TR();
             t->TD("2", "2");
             t->TD();
             t->TR();
             t->TD();
             t->TD();
         },
         "0-2/0-2 2-3/0-1 2-3/1-2 3-4/1-2", 4, 2},
        {"a rowspan past the last row is cut to it",
         [](TableTest* t) {
             t->TR();
             // The cell asks for rows 0 to 5, and only the end of the table shows that there are
             // two, so its end is cut to 2.
             t->TD(nullptr, "5");
             t->TD();
             t->TR();
             t->TD();
         },
         "0-1/0-2 1-2/0-1 1-2/1-2", 2, 2},
        {"TD before any TR opens row 0",
         [](TableTest* t) {
             t->TD();
             t->TD();
         },
         "0-1/0-1 1-2/0-1", 2, 1},
        {"after </TR> a TD starts the next row, and a TR does not advance again",
         [](TableTest* t) {
             t->TR();
             t->TD();
             // The row end already moves to the next row, so the TD below opens row 1 by itself.
             // After the second row end the TR must take row 2; a further step would put the last
             // cell in row 3.
             Table_RowEnd(t->s_);
             t->TD();
             Table_RowEnd(t->s_);
             t->TR();
             t->TD();
             Table_RowEnd(t->s_);
         },
         "0-1/0-1 0-1/1-2 0-1/2-3", 1, 3},
        {"a cell running into a column taken from above is narrowed",
         [](TableTest* t) {
             t->TR();
             t->TD();
             t->TD(nullptr, "2");
             t->TR();
             // Column 1 is still held by the rowspan above, so a cell asking for columns 0 to 3
             // ends at 1.
             t->TD("3");
         },
         "0-1/0-1 1-2/0-2 0-1/1-2", 2, 2},
        {"spans that are absent, empty, zero or negative are 1; huge ones 1000",
         [](TableTest* t) {
             t->TR();
             t->TD("");
             t->TD("0", "-4");
             // The span of 99999 becomes 1000, and from column 2 that would reach 1002, so the
             // column limit cuts the cell's end to 1000. The rowspan without digits counts as 1.
             t->TD("99999", "abc");
         },
         "0-1/0-1 1-2/0-1 2-1000/0-1", 1000, 1},
        {"no cells: no columns and no rows", [](TableTest*) {}, "", 0, 0},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start("http://host/t.html");
        TABLE();
        c.build(this);
        // Ending the table fixes the row and column counts, cuts the rowspans and sizes the
        // geometry arrays, so the checks have to follow it.
        END();
        int32_t table = FirstTable();
        EXPECT_EQ(Grid(table), c.grid);
        TableRecord& r = Record(table);
        EXPECT_EQ(r.column_count, c.columns);
        EXPECT_EQ(r.row_count, c.rows);
        // The geometry arrays have one boundary more than the grid, all 0 for now.
        EXPECT_EQ(r.column_positions.count, c.columns + 1);
        EXPECT_EQ(r.min_widths.count, c.columns + 1);
        EXPECT_EQ(r.max_widths.count, c.columns + 1);
        EXPECT_EQ(r.row_positions.count, c.rows + 1);
        EXPECT_EQ(r.row_heights.count, c.rows + 1);
        // Asking for more items than exist sums the whole array.
        EXPECT_EQ(DynArray_SumFirst(&r.max_widths, 9999), 0);
        EXPECT_EQ(Table_IsComplete(Doc(), table), 1);
    }
}

TEST_F(TableTest, GridPositionsStayWithinTheirLimits) {
    TABLE();
    TR();
    // The third cell starts at 800 and is cut from 1200 to 1000. The fourth finds no column left
    // and becomes 1000-1000, an empty range, instead of failing.
    for (int i = 0; i < 3; ++i) TD("400");  // 1200 columns asked for
    TD();
    int32_t rows = 0;
    for (; rows < TABLE_MAX_ROWS + 5; ++rows) TR();
    // The row number has stopped at its limit, so this cell gets the empty row range 32767-32767
    // and its span adds nothing.
    TD(nullptr, "1000");
    END();
    int32_t table = FirstTable();
    EXPECT_EQ(Grid(table), "0-400/0-1 400-800/0-1 800-1000/0-1 1000-1000/0-1 0-1/32767-32767");
    EXPECT_EQ(Record(table).column_count, TABLE_MAX_COLUMNS);
    EXPECT_EQ(Record(table).row_count, TABLE_MAX_ROWS);
}

TEST_F(TableTest, CaptionsTakeTheFirstOrTheLastRow) {
    struct Case {
        const char* name;
        void (*build)(TableTest*);
        const char* grid;
        int32_t rows;
    } cases[] = {
        {"before the rows: row 0 over every column",
         [](TableTest* t) {
             // The column count is not known yet when the caption opens. Its end is set to 2 once
             // the table ends, and the cells below start in row 1.
             t->CAPTION();
             t->Text("Title");
             Table_CaptionEnd(t->s_);
             t->TR();
             t->TD();
             t->TD();
         },
         "0-2/0-1 0-1/1-2 1-2/1-2", 2},
        {"closed by the next TR",
         [](TableTest* t) {
             t->CAPTION("top");
             // No caption end was seen, so the TR has to close the caption itself and still begin
             // in row 1.
             t->TR();
             t->TD();
         },
         "0-1/0-1 0-1/1-2", 2},
        {"ALIGN=bottom: after the rows",
         [](TableTest* t) {
             // The caption is first in the pool, and so first in the grid string, but it gets the
             // row after the last one. The cells keep row 0 as if it were not there.
             t->CAPTION("bottom");
             Table_CaptionEnd(t->s_);
             t->TR();
             t->TD();
             t->TD();
         },
         "0-2/1-2 0-1/0-1 1-2/0-1", 2},
        {"after a row has begun: after the rows",
         [](TableTest* t) {
             t->TR();
             t->TD();
             // Without ALIGN the place depends on whether a row has begun. Here row 0 exists
             // already, so the caption goes to row 1.
             t->CAPTION();
             Table_CaptionEnd(t->s_);
         },
         "0-1/0-1 0-1/1-2", 2},
        {"a second caption is an ordinary cell",
         [](TableTest* t) {
             t->CAPTION();
             // Only one caption gets a reserved row. This one is placed as a cell in row 1, which
             // pushes the TR to row 2.
             t->CAPTION();
             t->TR();
             t->TD();
         },
         "0-1/0-1 0-1/1-2 0-1/2-3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("http://host/t.html");
        TABLE();
        c.build(this);
        END();
        int32_t table = FirstTable();
        EXPECT_EQ(Grid(table), c.grid);
        EXPECT_EQ(Record(table).row_count, c.rows);
        int32_t caption = El(table).t.table.caption;
        // The caption's element index is stored in the table element. The assertion stops the test
        // before a missing one is used as an index below.
        ASSERT_GT(caption, table);
        EXPECT_EQ(El(caption).border, 0);
        EXPECT_EQ(El(caption).t.cell.valign, TABLE_NO_ALIGN);
        EXPECT_EQ(El(caption).t.cell.halign, ALIGN_CENTER);
        EXPECT_EQ(El(caption).style_flags, 0);  // the cell keeps the flags before it
        // Centering is done by an element inside the caption, as in other centered cells, and not
        // by the halign field alone.
        EXPECT_EQ(El(El(caption).next).kind, ELE_CENTER_BEGIN);
    }
}

TEST_F(TableTest, BordersFollowBorderAndBorderStyle) {
    struct Case {
        const char* border;
        const char* style;
        // The border is stored as on or off, not as a width, so "3" gives 1. A value made only of
        // zeros turns it off, while "0px" does not count as zero.
        int table_border;
        const char* cells;  // border of a cell with text, then of an empty cell
    } cases[] = {
        {nullptr, nullptr, 0, "00"}, {"", nullptr, 1, "10"},  {"0", nullptr, 0, "00"},
        {"000", nullptr, 0, "00"},   {"3", nullptr, 1, "10"}, {"0px", nullptr, 1, "10"},
        {"1", "ALL", 1, "11"},       {"1", "frame", 1, "00"}, {"1", "none", 0, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.border ? c.border : "(none)") + " " +
                     (c.style ? c.style : "(none)"));
        Start("http://host/t.html");
        TABLE(c.border, c.style);
        TR();
        TD();
        Text("x");
        // This cell stays empty. Only the style ALL gives such a cell a border; with "frame" even
        // the cell with text has none.
        TD();
        END();
        int32_t table = FirstTable();
        EXPECT_EQ(El(table).border, c.table_border);
        std::string cells;
        for (int32_t i : All(ELE_CELL)) cells += std::to_string(El(i).border);
        EXPECT_EQ(cells, c.cells);
    }
}

TEST_F(TableTest, CellsSetAlignmentAndStyleAndRestoreThem) {
    // A style set before the table shows whether each cell puts the old flags back.
    s_->style_flags = SF_ITALIC;
    TABLE();
    TR("right", "bottom");
    TH();  // the row's ALIGN wins over the header default
    Text("h");
    // The cell's own words win over the row's right and bottom, and they match in either case.
    TD(nullptr, nullptr, "CENTER", "Top");
    Text("d");
    // A TR without attributes clears the row's alignment, so the cells below fall back to the
    // defaults: center for TH, left for TD, middle for both.
    TR();
    TH();
    TD();
    // Words that are not known count as absent and give the defaults, too.
    TD(nullptr, nullptr, "justify", "sideways");
    END();
    std::vector<int32_t> cells = All(ELE_CELL);
    ASSERT_EQ(cells.size(), 5u);
    struct Expect {
        uint8_t halign, valign;
    } expect[] = {{ALIGN_RIGHT, CELL_BOTTOM},
                  {ALIGN_CENTER, CELL_TOP},
                  {ALIGN_CENTER, CELL_MIDDLE},
                  {ALIGN_LEFT, CELL_MIDDLE},
                  {ALIGN_LEFT, CELL_MIDDLE}};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(El(cells[i]).t.cell.halign, expect[i].halign);
        EXPECT_EQ(El(cells[i]).t.cell.valign, expect[i].valign);
        // Each cell saves the flags in force when it opens. If a header cell did not restore them,
        // the cell after it would save bold here instead of italic.
        EXPECT_EQ(El(cells[i]).t.cell.outer_style_flags, SF_ITALIC);
    }
    // Header text is bold, data text plain, whatever was in force; afterwards it is back.
    std::vector<int32_t> texts = All(ELE_TEXT);
    // The checks below count back from the end of the text elements and need two of them.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(El(texts[texts.size() - 2]).style_flags, SF_BOLD);
    EXPECT_EQ(El(texts.back()).style_flags, 0);
    EXPECT_EQ(s_->style_flags, SF_ITALIC);
    // Each cell's alignment is opened after its begin and closed before its end.
    EXPECT_EQ(DumpElements(Doc()),
              "5\n34\n36\n39\n1 \"h\"\n40\n37\n36\n29\n1 \"d\"\n30\n37\n36\n29\n30\n37\n36\n37\n"
              "36\n37\n35\n");
}

TEST_F(TableTest, BlanksAtTheEdgesOfCellsLeaveTheChain) {
    s_->line_start = 0;
    Text(" ");
    TABLE();
    Text(" ");
    Fmt_LineBreak(s_);
    s_->line_start = 0;
    TR();
    TD();
    Text(" ");
    Fmt_LineBreak(s_);
    s_->line_start = 0;
    // Style changes and the vertical space further down sit between the blanks and the cell's
    // edges. Trimming has to see past them, while the blank inside "a b" stays.
    Fmt_SetStyleFlag(s_, 1, SF_ITALIC);
    Text("a b");
    Fmt_SetStyleFlag(s_, 0, SF_ITALIC);
    Text(" ");
    Fmt_AddVSpace(s_, 1);
    s_->line_start = 0;
    Text(" ");
    TD();
    Text(" ");
    // The last cell is closed by the end of the table and not by another TD, and its blank has to
    // go as well.
    TD();
    s_->line_start = 0;
    Text(" ");
    END();
    Text("after");
    // The blank before the table stays; nothing between the tags is left.
    EXPECT_EQ(DumpElements(Doc()),
              "5\n1 \" \"\n34\n36\n1 \"a b\"\n37\n36\n37\n36\n37\n35\n"
              "1 \"after\"\n");
    // Every previous link agrees with the chain.
    for (int32_t i = 0, steps = 0; i >= 0 && steps < 100; i = El(i).next, ++steps) {
        // Unlinking a blank must mend both directions, or a walk backwards would still reach it.
        // The step limit ends the loop if the links form a ring.
        if (El(i).next >= 0) {
            EXPECT_EQ(El(El(i).next).previous, i);
        }
    }
    // The cell holding only blanks counts as empty and has no border.
    EXPECT_EQ(El(All(ELE_CELL)[1]).next, All(ELE_CELL_END)[1]);
}

TEST_F(TableTest, TableOperationsOutsideATableDoNothing) {
    Text("x");
    TR();
    TD("2");
    TH();
    CAPTION();
    Table_CaptionEnd(s_);
    Table_RowEnd(s_);
    Table_Section(s_);
    END();
    EXPECT_EQ(DumpElements(Doc()), "5\n1 \"x\"\n");
    // Stray tags must create neither a record nor an entry on the open-table stack, since no end
    // would ever remove it.
    EXPECT_EQ(Doc()->tables.count, 0);
    EXPECT_TRUE(DynArray_IsEmpty(&Doc()->table_stack));
}

TEST_F(TableTest, NestedTablesOpenOverTheirCell) {
    TABLE();
    TR();
    TD();
    TABLE();
    // Elements get their pool index as they are made, so the inner table is the second one.
    int32_t inner = All(ELE_TABLE)[1];
    int kind = 0;
    EXPECT_EQ(Table_Current(Doc(), &kind), inner);
    EXPECT_EQ(kind, ELE_TABLE);
    // The inner table has a single row, so the span of 9 is cut to 1. It does not reach into the
    // outer table's rows.
    TD(nullptr, "9");
    TD();
    END();
    // Ending the inner table also closes its open cell. The outer cell below it on the stack
    // becomes current again, so the next TD continues the outer row.
    EXPECT_EQ(Table_Current(Doc(), &kind), All(ELE_CELL)[0]);  // the outer cell is open again
    EXPECT_EQ(kind, ELE_CELL);
    // This cell is placed in column 1 of the outer row 0, and its span of 7 is cut to the two
    // outer rows.
    TD(nullptr, "7");
    TR();
    TD();
    END();
    int32_t outer = FirstTable();
    EXPECT_EQ(Grid(inner), "0-1/0-1 1-2/0-1");
    EXPECT_EQ(Grid(outer), "0-1/0-1 1-2/0-2 0-1/1-2");
    EXPECT_TRUE(DynArray_IsEmpty(&Doc()->table_stack));
    // The begin and end elements point at each other by index.
    EXPECT_EQ(El(El(outer).t.table.end).t.table_end.table, outer);
}

TEST_F(TableTest, AnOutermostTableThatLayoutWaitsForResumesIt) {
    TABLE();
    TD();
    TABLE();
    TD();
    // The flag is set by hand to stand for a layout pass that stopped at the unfinished table.
    Doc()->waiting_for_table = 1;
    // An inner end must not resume layout, because the outer table still has no geometry.
    END();  // the outer table is still open
    EXPECT_EQ(Doc()->layout, nullptr);
    EXPECT_NE(El(Last()).kind, ELE_RESUME);
    // The outermost end appends the resume element and runs layout, which clears the flag once it
    // gets past the table.
    END();
    EXPECT_EQ(El(Last()).kind, ELE_RESUME);
    // The window was laid out again, and that pass got past the table.
    EXPECT_NE(Doc()->layout, nullptr);
    EXPECT_EQ(Doc()->waiting_for_table, 0);
    // With the flag clear, a table that ends adds nothing after its end element.
    TABLE();
    END();
    EXPECT_EQ(El(Last()).kind, ELE_TABLE_END);
}

TEST_F(TableTest, ATableNeverEndedHasNoGeometry) {
    TABLE();
    TR();
    TD();
    Text("x");
    int32_t table = FirstTable();
    EXPECT_EQ(Table_IsComplete(Doc(), table), 0);
    TableRecord& r = Record(table);
    EXPECT_EQ(r.column_count, 0);
    EXPECT_EQ(r.row_count, 0);
    EXPECT_EQ(r.column_positions.count, 0);
    EXPECT_EQ(r.row_positions.count, 0);
    // Occupancy is filled while cells are placed, one entry per column, so it has an item already.
    // The counts and positions wait for the end of the table.
    EXPECT_EQ(r.occupancy.count, 1);
}

TEST_F(TableTest, WithoutARecordTheElementsAreStillMade) {
    // The open-table stack gets its block; the record array's cannot be had.
    Mem_FailAfter(2, true);
    TABLE();
    Mem_FailAfter(0);
    int32_t table = FirstTable();
    // The index -1 marks a table without a record. The calls below must test for it before they
    // touch the record array.
    EXPECT_EQ(El(table).t.table.record, -1);
    TR();
    TD("2");
    Text("x");
    END();
    EXPECT_EQ(DumpElements(Doc()), "5\n34\n36\n1 \"x\"\n37\n35\n");
    // The table counts as complete even so, which means the answer cannot depend on the record.
    EXPECT_EQ(Table_IsComplete(Doc(), table), 1);
}

TEST_F(TableTest, PrintCopiesOwnTheirTableData) {
    TABLE();
    TR();
    TD(nullptr, "2");
    TD();
    END();
    TABLE();  // left open: the stack holds it
    Document copy = {};
    ASSERT_EQ(Table_CopyDocTables(&copy, Doc()), 1);
    ASSERT_EQ(copy.tables.count, 2);
    const TableRecord& a = Doc()->tables.items[0];
    const TableRecord& b = copy.tables.items[0];
    // Different blocks with equal contents mean that either document can be freed without harming
    // the other.
    EXPECT_NE(b.occupancy.items, a.occupancy.items);
    EXPECT_EQ(std::vector<int32_t>(b.occupancy.items, b.occupancy.items + b.occupancy.count),
              std::vector<int32_t>(a.occupancy.items, a.occupancy.items + a.occupancy.count));
    // Two columns have three boundaries and one row has two.
    EXPECT_EQ(b.column_positions.count, 3);
    EXPECT_EQ(b.row_positions.count, 2);
    EXPECT_EQ(b.column_count, 2);
    EXPECT_EQ(b.current_row, a.current_row);
    EXPECT_EQ(b.column_cursor, a.column_cursor);
    // Only needed while formatting: not copied.
    EXPECT_EQ(copy.tables.items[1].row_align, 0);
    // The open table has seen no row yet, and -1 is the row number before the first TR. It is
    // copied like the other counters.
    EXPECT_EQ(copy.tables.items[1].current_row, -1);
    EXPECT_EQ(copy.table_stack.count, 1);
    Table_FreeDocTables(&copy);
    EXPECT_EQ(copy.tables.items, nullptr);

    // Memory running out at any copy gives 0 and leaves nothing behind once freed.
    int32_t live = Mem_LiveCount();
    // Each round lets a later allocation fail. The copy is freed with the usual call whether or
    // not it succeeded, and the first success ends the loop.
    for (uint32_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        Document partial = {};
        Mem_FailAfter(n);
        int ok = Table_CopyDocTables(&partial, Doc());
        Mem_FailAfter(0);
        Table_FreeDocTables(&partial);
        EXPECT_EQ(Mem_LiveCount(), live);
        if (ok) break;
    }
    Document none = {}, target = {};
    // A document without tables copies successfully and takes no block, so a null items pointer is
    // not a sign of failure.
    EXPECT_EQ(Table_CopyDocTables(&target, &none), 1);
    EXPECT_EQ(target.tables.items, nullptr);
}

TEST(TableWordsTest, AlignmentWordsAndTheirDefaults) {
    // The arguments are the tag's word, the row's code and the default, and the first usable one
    // wins. Here the word beats the row's 11.
    EXPECT_EQ(Table_AlignCode("LEFT", 11, 5), ALIGN_LEFT);
    EXPECT_EQ(Table_AlignCode("Middle", 4, 4), ALIGN_CENTER);
    EXPECT_EQ(Table_AlignCode("top", 5, 4), ALIGN_RIGHT);  // not a word here: the row's
    // There is no word and the row has no alignment, so the default 4 decides.
    EXPECT_EQ(Table_AlignCode(nullptr, TABLE_NO_ALIGN, 4), ALIGN_LEFT);
    EXPECT_EQ(Table_VAlignCode("center", 1, 1), CELL_MIDDLE);
    EXPECT_EQ(Table_VAlignCode("BOTTOM", 1, 1), CELL_BOTTOM);
    // The horizontal word means nothing here and the row gives none, so the default 2 is used.
    EXPECT_EQ(Table_VAlignCode("left", TABLE_NO_ALIGN, 2), CELL_MIDDLE);
    // An empty word counts as absent and leaves the choice to the row's code 1.
    EXPECT_EQ(Table_VAlignCode("", 1, 2), CELL_TOP);
}

}  // namespace
