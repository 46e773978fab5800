// Tests of table layout: column widths, cell positions and whole pages.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "browser/html/layout.h"
#include "browser/html/line.h"
#include "browser/html/table.h"
#include "page_fixture.h"
#include "support/test_font.h"

namespace {

std::string Box(const Element& e) {
    return "[" + std::to_string(e.left) + "," + std::to_string(e.top) + "," +
           std::to_string(e.right) + "," + std::to_string(e.bottom) + "]";
}

std::string Items(const DynArray& a) {
    std::string out;
    for (int32_t i = 0; i < a.count; ++i) out += (i ? " " : "") + std::to_string(a.items[i]);
    return out;
}

DynArray Array(std::initializer_list<int32_t> values) {
    DynArray a = {};
    for (int32_t v : values) DynArray_Push(&a, v);
    return a;
}

// ---- Column and row positions

TEST(TablePositionsTest, ColumnsShareTheSpareWidthByHowMuchTheyCouldGrow) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> min, max;
        int32_t available;
        const char* positions;
    } cases[] = {
        {"between the totals: shared out", {50, 100, 0}, {150, 300, 0}, 304, "10 111 312"},
        {"minimum total not below the width: narrowest",
         {50, 100, 0},
         {150, 300, 0},
         154,
         "10 61 162"},
        {"narrower still: narrowest, past the margin",
         {50, 100, 0},
         {150, 300, 0},
         20,
         "10 61 162"},
        {"room for the widest: no stretching", {50, 100, 0}, {150, 300, 0}, 454, "10 161 462"},
        {"the share is taken in 64 bits", {0, 0}, {100000, 0}, 50003, "10 50011"},
        {"no columns", {0}, {0}, 100, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRecord r = {};
        r.min_widths = Array(c.min);
        r.max_widths = Array(c.max);
        r.column_positions = Array(c.min);  // as many positions as widths
        LayoutState st = {};
        st.right_margin = 10 + c.available;
        Table_ComputeColumnPositions(&r, &st, 10);
        EXPECT_EQ(Items(r.column_positions), c.positions);
        DynArray_Free(&r.min_widths);
        DynArray_Free(&r.max_widths);
        DynArray_Free(&r.column_positions);
    }
    TableRecord empty = {};
    LayoutState st = {};
    Table_ComputeColumnPositions(&empty, &st, 10);
    Table_ComputeRowPositions(&empty, &st);
    EXPECT_EQ(empty.column_positions.count, 0);
}

TEST(TablePositionsTest, RowsFollowEachOtherWithABorderBetween) {
    TableRecord r = {};
    r.row_heights = Array({16, 30, 0});
    r.row_positions = Array({0, 0, 0});
    LayoutState st = {};
    st.y = 20;
    Table_ComputeRowPositions(&r, &st);
    EXPECT_EQ(Items(r.row_positions), "20 37 68");
    DynArray_Free(&r.row_heights);
    DynArray_Free(&r.row_positions);
}

// ---- Tables laid out with the test font: 7 pixels a character, 12 high, leading 2

class TableLayoutTest : public PageFixture {
  public:
    void TABLE() { Table_Begin(s_, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr); }
    void TR() { Table_Row(s_, nullptr, nullptr, nullptr); }
    void TD(const char* colspan = nullptr, const char* valign = nullptr) {
        Table_DataCell(s_, nullptr, colspan, nullptr, nullptr, valign);
    }
    void END() { Table_End(s_); }
    // A run of its own: a style change closes the run before it.
    void Run(const char* text) {
        Fmt_SetStyleFlag(s_, 1, SF_UNDERLINE);
        Fmt_SetStyleFlag(s_, 0, SF_UNDERLINE);
        Text(text);
    }

    // Formats the table's line as the layout driver would: the TABLE first, at (x, y).
    LayoutState LayOut(int32_t table, int32_t x, int32_t y, int32_t right_margin) {
        LayoutState st = {};
        st.left_margin = x;
        st.right_margin = right_margin;
        st.y = y;
        st.space_accumulated = LAYOUT_TOP_SPACE;
        st.line_first = table;
        st.line_last = -1;
        st.dc = GetDC(nullptr);
        Layout_FormatLines(Doc(), &st, x);
        ReleaseDC(nullptr, st.dc);
        return st;
    }
    // Formats line after line from the first element, as the driver does, to the end of the
    // chain: -1, or where it stopped.
    int32_t LayOutPage(int32_t right_margin) {
        LayoutState st = {};
        st.right_margin = right_margin;
        st.space_accumulated = LAYOUT_TOP_SPACE;
        st.dc = GetDC(nullptr);
        int32_t i = 0, lines = 0;
        for (; i >= 0 && i < Doc()->element_count && lines <= Doc()->element_count; ++lines) {
            st.line_first = i;
            Layout_FormatLines(Doc(), &st, 0);
            if (st.line_last < 0) break;
            st.y = st.line_bottom + (st.leading > 0 ? st.leading : 0);
            i = El(st.line_last).next;
        }
        ReleaseDC(nullptr, st.dc);
        return i;
    }
    TableRecord& Record(int32_t table) { return Doc()->tables.items[El(table).t.table.record]; }
    std::string Boxes(int kind) {
        std::string out;
        for (int32_t i : All(kind)) out += Box(El(i));
        return out;
    }
    std::string TextBox(const char* text) {
        for (int32_t i : All(ELE_TEXT))
            if (PoolText(El(i).text_offset, El(i).text_length) == text) return Box(El(i));
        return "(none)";
    }

    TestFont font_;
};

TEST_F(TableLayoutTest, TwoCellsGetTheirColumnsAndRow) {
    TABLE();
    TR();
    TD();
    Text("abc");
    TD();
    Text("de");
    END();
    int32_t table = All(ELE_TABLE)[0];
    LayoutState st = LayOut(table, 10, 20, 400);
    // Widest "abc" + padding 2 on both sides: 25; "de": 18. Heights 12 + 2 + 2.
    TableRecord& r = Record(table);
    EXPECT_EQ(Items(r.max_widths), "25 18 0");
    EXPECT_EQ(Items(r.min_widths), "25 18 0");
    EXPECT_EQ(Items(r.column_positions), "10 36 55");
    EXPECT_EQ(Items(r.row_positions), "20 37");
    EXPECT_EQ(Boxes(ELE_CELL), "[10,20,36,37][36,20,55,37]");
    EXPECT_EQ(Boxes(ELE_CELL_END), "[10,20,36,37][36,20,55,37]");
    EXPECT_EQ(TextBox("abc"), "[12,22,33,34]");
    EXPECT_EQ(TextBox("de"), "[38,22,52,34]");
    EXPECT_EQ(Box(El(table)), "[10,20,55,37]");
    EXPECT_EQ(Box(El(El(table).t.table.end)), "[10,20,55,37]");
    // The line holds the TABLE first and its end last, and ends at the table's bottom.
    EXPECT_EQ(st.line_last, El(table).t.table.end);
    EXPECT_EQ(st.line_bottom, 37);
    EXPECT_EQ(r.layout_phase, PHASE_DONE);
    EXPECT_EQ(r.available_width, 390);
    EXPECT_EQ(r.table_x, 10);
    EXPECT_EQ(r.table_y, 20);

    Rect32 frame, cell;
    Table_CellBounds(Doc(), table, &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 20);
    EXPECT_EQ(frame.right, 55);
    EXPECT_EQ(frame.bottom, 37);
    Table_CellInnerBounds(Doc(), All(ELE_CELL)[1], &cell);
    EXPECT_EQ(cell.left, 36);
    EXPECT_EQ(cell.right, 55);
    EXPECT_EQ(cell.bottom, 37);
    Table_ShiftColumns(Doc(), table, 5);
    EXPECT_EQ(Items(r.column_positions), "15 41 60");
}

TEST_F(TableLayoutTest, CellsAlignVerticallyInTheirRow) {
    TABLE();
    TR();
    TD();
    Text("a");
    Fmt_LineBreak(s_);
    Text("b");  // two lines: 2 + 12 + 2 + 12 + 2 = 30
    TD(nullptr, "top");
    Text("t");
    TD(nullptr, "middle");
    Text("m");
    TD(nullptr, "bottom");
    Text("e");
    END();
    int32_t table = All(ELE_TABLE)[0];
    LayOut(table, 0, 20, 400);
    EXPECT_EQ(Items(Record(table).row_positions), "20 51");
    // The content (16 high) in a cell of 31: no offset, 7, and 15.
    EXPECT_EQ(TextBox("b"), "[2,36,9,48]");
    EXPECT_EQ(El(All(ELE_TEXT)[2]).top, 22);
    EXPECT_EQ(El(All(ELE_TEXT)[3]).top, 29);
    EXPECT_EQ(El(All(ELE_TEXT)[4]).top, 37);
}

TEST_F(TableLayoutTest, EmptyCellsMeasureThePaddingLessOne) {
    TABLE();
    TD();
    END();
    int32_t cell = All(ELE_CELL)[0];
    int32_t w = 0, h = 0;
    Rect32 wide = {0, 0, 32767, 0};
    Table_LayoutCell(Doc(), &wide, cell, 1, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    sheet_.resolution = 144;  // a printer copy: the padding scales
    Table_LayoutCell(Doc(), &wide, cell, 1, &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 3);
    // Not a cell, or a cell never closed: nothing.
    Table_LayoutCell(Doc(), &wide, All(ELE_TABLE)[0], 1, &w, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

TEST_F(TableLayoutTest, ASpanningCellAsksForItsShareOfEveryColumn) {
    font_.char_width = 8;
    TABLE();
    TR();
    for (int i = 0; i < 3; ++i) {
        TD();
        Text("x");
    }
    TR();
    TD("3");
    Text("abcdefghijkl");  // 96 + 4 = 100 over three columns
    END();
    int32_t table = All(ELE_TABLE)[0];
    LayOut(table, 0, 0, 1000);
    EXPECT_EQ(Items(Record(table).max_widths), "34 34 34 0");
    EXPECT_EQ(Items(Record(table).min_widths), "34 34 34 0");
    EXPECT_EQ(Items(Record(table).column_positions), "0 35 70 105");
    EXPECT_EQ(Box(El(All(ELE_CELL)[3])), "[0,17,105,34]");
}

TEST_F(TableLayoutTest, NarrowColumnsWrapAndAnOverfullTableRunsPastTheMargin) {
    TABLE();
    TR();
    TD();
    Text("aaaa ");
    Run("bb");  // widest 53, narrowest 39
    TD();
    Text("cc");  // 18
    END();
    int32_t table = All(ELE_TABLE)[0];
    // Minimum total 61, maximum total 75: at 68 the first column gets 39 + 7.
    LayOut(table, 10, 0, 78);
    TableRecord& r = Record(table);
    EXPECT_EQ(Items(r.min_widths), "39 18 0");
    EXPECT_EQ(Items(r.max_widths), "53 18 0");
    EXPECT_EQ(Items(r.column_positions), "10 57 76");
    EXPECT_EQ(Items(r.row_positions), "0 31");  // "bb" went to a second line
    EXPECT_EQ(TextBox("bb"), "[12,16,26,28]");
    // Too narrow for the narrowest: the table keeps its minimum widths.
    LayOut(table, 10, 0, 40);
    EXPECT_EQ(Items(r.column_positions), "10 50 69");
    EXPECT_GT(El(table).right, 40);
}

TEST_F(TableLayoutTest, ATableIsMeasuredAgainOnEveryPass) {
    TABLE();
    TD();
    Text("abc");
    END();
    int32_t table = All(ELE_TABLE)[0];
    LayOut(table, 0, 0, 400);
    EXPECT_EQ(Items(Record(table).column_positions), "0 26");
    font_.char_width = 10;
    LayOut(table, 0, 0, 400);  // the same width: measured again all the same
    EXPECT_EQ(Items(Record(table).column_positions), "0 35");
    EXPECT_EQ(Record(table).layout_phase, PHASE_DONE);
}

TEST_F(TableLayoutTest, ANestedTableTakesItsCellsWidth) {
    TABLE();
    TD();
    TABLE();
    TD();
    Text("ab");
    END();
    END();
    int32_t outer = All(ELE_TABLE)[0], inner = All(ELE_TABLE)[1];
    LayOut(outer, 10, 20, 400);
    // The inner table measures 21 by 19; with the outer padding 23 by 21.
    EXPECT_EQ(Items(Record(outer).column_positions), "10 34");
    EXPECT_EQ(Items(Record(outer).row_positions), "20 42");
    EXPECT_EQ(Record(inner).available_width, 22);  // the outer column less the left padding
    EXPECT_EQ(Box(El(inner)), "[12,22,31,39]");
    EXPECT_EQ(Box(El(All(ELE_CELL)[1])), "[12,22,31,39]");
    EXPECT_EQ(TextBox("ab"), "[14,24,28,36]");
    EXPECT_EQ(Box(El(outer)), "[10,20,34,42]");
}

TEST_F(TableLayoutTest, TheFrameLeavesTheCaptionOut) {
    for (const char* align : {"top", "bottom"}) {
        SCOPED_TRACE(align);
        Start("http://host/t.html");
        TABLE();
        Table_Caption(s_, align);
        Text("Cap");
        Table_CaptionEnd(s_);
        TR();
        TD();
        Text("a");
        TD();
        Text("b");
        END();
        int32_t table = All(ELE_TABLE)[0];
        LayOut(table, 10, 20, 400);
        // The caption (25 wide) shares its width over both columns: 13 each.
        EXPECT_EQ(Items(Record(table).column_positions), "10 24 38");
        EXPECT_EQ(Items(Record(table).row_positions), "20 37 54");
        Rect32 frame;
        Table_CellBounds(Doc(), table, &frame);
        bool above = std::string(align) == "top";
        EXPECT_EQ(frame.top, above ? 37 : 20);
        EXPECT_EQ(frame.bottom, above ? 54 : 37);
        EXPECT_EQ(frame.left, 10);
        EXPECT_EQ(frame.right, 38);
        EXPECT_EQ(Box(El(El(table).t.table.caption)), above ? "[10,20,38,37]" : "[10,37,38,54]");
    }
}

TEST_F(TableLayoutTest, ALineEndsBeforeATableThatIsNotFirstOrNotComplete) {
    Text("x");
    TABLE();
    TD();
    END();
    int32_t text = All(ELE_TEXT)[0], table = All(ELE_TABLE)[0];
    LayoutState st = LayOut(text, 0, 0, 400);
    EXPECT_EQ(st.line_last, text);
    EXPECT_EQ(Record(table).layout_phase, PHASE_NEW);

    Start("http://host/t.html");
    TABLE();
    TD();
    Text("y");
    table = All(ELE_TABLE)[0];
    EXPECT_EQ(Table_IsComplete(Doc(), table), 0);
    st = LayOut(table, 0, 0, 400);
    EXPECT_EQ(st.line_last, table);  // the line holds the TABLE alone
    EXPECT_EQ(Record(table).layout_phase, PHASE_NEW);
}

TEST_F(TableLayoutTest, CraftedGridsNeverReachOutsideTheArrays) {
    TABLE();
    TR();
    TD();
    Text("a");
    TD();
    Text("b");
    TD();
    END();
    int32_t table = All(ELE_TABLE)[0];
    std::vector<int32_t> cells = All(ELE_CELL);
    // Spans beyond the grid, a negative row, an empty span.
    El(cells[0]).t.cell.first_col = 5;
    El(cells[0]).t.cell.after_col = 30000;
    El(cells[1]).t.cell.first_row = -3;
    El(cells[2]).t.cell.after_col = El(cells[2]).t.cell.first_col;
    LayOut(table, 0, 0, 400);
    EXPECT_EQ(Box(El(cells[0])), "[0,0,0,0]");  // never placed
    EXPECT_EQ(Record(table).layout_phase, PHASE_DONE);
    Rect32 r = {1, 1, 1, 1};
    Table_CellInnerBounds(Doc(), cells[0], &r);
    EXPECT_EQ(r.right, 0);
    Table_CellBounds(Doc(), All(ELE_TEXT)[0], &r);  // not a table
    EXPECT_EQ(r.right, 0);

    // A table with no cells at all.
    Start("http://host/t.html");
    TABLE();
    END();
    table = All(ELE_TABLE)[0];
    LayOut(table, 3, 4, 400);
    EXPECT_EQ(Box(El(table)), "[3,4,3,4]");
}

// Tables inside tables, `depth` levels: every table holds a top-aligned cell with a word and
// a cell with the next table (empty in the innermost).
void BuildNested(TableLayoutTest* t, int depth) {
    for (int level = 0; level < depth; ++level) {
        t->TABLE();
        t->TR();
        t->TD(nullptr, "top");
        t->Text("w");
        t->TD();
    }
    for (int level = 0; level < depth; ++level) t->END();
}

TEST_F(TableLayoutTest, DeepNestingStaysFastAndBounded) {
    BuildNested(this, 40);
    int32_t outer = All(ELE_TABLE)[0];
    font_.extent_calls = 0;
    LayOut(outer, 0, 0, 2000);
    // Five layouts per cell per level would be 5^32 here; what was measured before at a width
    // is taken again instead.
    EXPECT_LT(font_.extent_calls, 20000);
    EXPECT_EQ(Record(outer).layout_phase, PHASE_DONE);
    std::vector<int32_t> words = All(ELE_TEXT);
    ASSERT_EQ(words.size(), 40u);
    // Within the nesting limit every word has its place, each one level further in.
    EXPECT_EQ(Box(El(words[0])), "[2,2,9,14]");
    EXPECT_GT(El(words[30]).left, El(words[29]).left);
    EXPECT_GT(El(words[30]).right, 0);
    // Past it nothing is laid out.
    EXPECT_EQ(Box(El(words[39])), "[0,0,0,0]");

    // Far deeper nesting neither runs out of stack nor takes long.
    Start("http://host/deep.html");
    BuildNested(this, 3000);
    font_.extent_calls = 0;
    LayOut(All(ELE_TABLE)[0], 0, 0, 2000);
    EXPECT_LT(font_.extent_calls, 20000);

    // Tables between the cells of tables, 30 deep, each between a cell above and one below: each
    // is met on all three walks of the one around it.
    Start("http://host/between.html");
    for (int level = 0; level < 30; ++level) {
        TABLE();
        TD();
        Text("a");
        TR();
    }
    for (int level = 0; level < 30; ++level) {
        TD();
        Text("b");
        END();
    }
    font_.extent_calls = 0;
    EXPECT_EQ(LayOutPage(2000), -1);
    EXPECT_LT(font_.extent_calls, 20000);
}

TEST_F(TableLayoutTest, NestedTablesInsideMeasurementsKeepTheirSizes) {
    // Inside the outer table's measurements the inner tables are laid out at several widths,
    // and again at widths seen before; the sizes that come out are the ones a layout gives.
    BuildNested(this, 3);
    LayOut(All(ELE_TABLE)[0], 0, 0, 2000);
    std::vector<int32_t> tables = All(ELE_TABLE);
    // The innermost: "w" (11) and an empty cell (1), with the column borders; 16 + 1 high.
    const Element& innermost = El(tables[2]);
    EXPECT_EQ(innermost.right - innermost.left, 11 + 1 + 1 + 1);
    EXPECT_EQ(innermost.bottom - innermost.top, 17);
    // The middle one: "w", and a cell of the innermost table and its padding (18 by 21).
    const Element& middle = El(tables[1]);
    EXPECT_EQ(middle.right - middle.left, 11 + 1 + 18 + 1);
    EXPECT_EQ(middle.bottom - middle.top, 22);
    const Element& outer = El(tables[0]);
    EXPECT_EQ(outer.right - outer.left, 11 + 1 + 35 + 1);
    EXPECT_EQ(outer.bottom - outer.top, 27);
}

TEST_F(TableLayoutTest, ATableBetweenCellsMovesWithEachWalkOfItsTable) {
    // The inner table is no cell's: each of the outer table's walks meets it and ends its line,
    // so it is placed three times, each time lower; it keeps its content inside its frame.
    TABLE();
    TR();
    TABLE();
    TD();
    Text("in");
    END();
    TD();
    Text("out");
    END();
    int32_t outer = All(ELE_TABLE)[0], inner = All(ELE_TABLE)[1];
    EXPECT_EQ(LayOutPage(400), -1);
    EXPECT_EQ(Box(El(inner)), "[0,34,19,51]");
    EXPECT_EQ(Items(Record(inner).row_positions), "34 51");
    EXPECT_EQ(TextBox("in"), "[2,36,16,48]");
    EXPECT_EQ(Box(El(All(ELE_CELL)[0])), "[0,34,19,51]");
    EXPECT_EQ(Box(El(outer)), "[0,34,26,51]");
    EXPECT_EQ(TextBox("out"), "[2,36,23,48]");
}

// Tables closed without a cell (a page with its TABLE start tags repeated) frame nothing: what
// they hold is laid out once, where it would stand without them. Laid out as tables, each of
// their three walks laid everything inside out again, each time lower, three times over for
// each such table.
TEST_F(TableLayoutTest, TablesWithoutCellsFrameNothing) {
    auto page = [this](int wrappers) {
        Start("http://host/wrapped.html");
        for (int i = 0; i < wrappers; ++i) TABLE();
        Text("before");
        BuildNested(this, 3);
        Text("after");
        for (int i = 0; i < wrappers; ++i) END();
        font_.extent_calls = 0;
        EXPECT_EQ(LayOutPage(400), -1);
        return TextBox("before") + TextBox("w") + TextBox("after");
    };
    const std::string plain = page(0);
    const int plain_calls = font_.extent_calls;
    for (int wrappers : {1, 2, 9}) {
        SCOPED_TRACE(wrappers);
        EXPECT_EQ(page(wrappers), plain);
        EXPECT_LE(font_.extent_calls, plain_calls + 8);
    }
}

// The whole page through the layout driver, in a document window.
class TablePageTest : public TableLayoutTest {
  public:
    bool WantsDocWindow() const override { return true; }
};

// A page that ends inside a table (no end tags, no end of its body): the table is closed at the
// end, so the layout waiting for it shows it; it once stayed waiting, and nothing from the
// table on was ever shown.
TEST_F(TablePageTest, TablesStillOpenAtTheEndAreClosed) {
    Text("before");
    TABLE();
    TABLE();  // no cell of its own
    TR();
    TD();
    Text("inner");
    const std::vector<int32_t> tables = All(ELE_TABLE), texts = All(ELE_TEXT);
    Fmt_EndDocument(s_);
    s_ = nullptr;
    const Document* d = window_->current;
    EXPECT_EQ(d->waiting_for_table, 0);
    for (int32_t t : tables) EXPECT_TRUE(Table_IsComplete(window_->current, t));
    const Element &before = d->elements[texts[0]], &inner = d->elements[texts[1]];
    EXPECT_GT(inner.right, inner.left);
    EXPECT_GT(inner.top, before.top);
}

TEST_F(TablePageTest, TheDriverLaysATableOutAsOneLine) {
    sheet_.left_margin = 10;
    sheet_.top_margin = 20;
    TABLE();
    TR();
    TD();
    Text("a");
    TD();
    Text("b");
    TABLE();  // still open: the pass stops before it
    TD();
    Text("inner");
    int32_t table = All(ELE_TABLE)[0];
    Layout_Reformat(window_);
    EXPECT_EQ(Doc()->waiting_for_table, 1);
    EXPECT_EQ(Box(El(table)), "[0,0,0,0]");
    END();  // the inner table: the outer one is still open
    END();  // the outer table ends, and the layout waiting for it goes on
    Text("after");
    EXPECT_EQ(Doc()->waiting_for_table, 0);
    // Cell "b" holds its word and, on the line below, the inner table (40 wide): 44 in all.
    EXPECT_EQ(Box(El(table)), "[10,20,67,56]");
    EXPECT_EQ(TextBox("b"), "[24,22,31,34]");
    EXPECT_EQ(TextBox("inner"), "[26,38,61,50]");
    // The end of the page lays out what follows, on the line below the table.
    Fmt_EndDocument(s_);
    s_ = nullptr;
    const Element& after = window_->current->elements[window_->current->last_element - 1];
    EXPECT_EQ(after.left, 10);
    EXPECT_EQ(after.top, 56);
}

TEST_F(TableLayoutTest, RandomTableMarkupAlwaysLaysOut) {
    // Tags in any order, tables between cells, spans of any size, captions anywhere: every
    // table ends up laid out, and the walk over the lines comes to the end of the page.
    std::mt19937 random(1234);
    const char* spans[] = {nullptr, "", "0", "-7", "2", "3", "1000", "99999", "x"};
    const char* words[] = {"a", "bb ", " ", "cccc"};
    for (int page = 0; page < 40; ++page) {
        SCOPED_TRACE(page);
        Start("http://host/random.html");
        Text("start");
        for (int step = 0; step < 120; ++step) {
            const char* span = spans[random() % 9];
            const char* other = spans[random() % 9];
            switch (random() % 11) {
                case 0:
                    TABLE();
                    break;
                case 1:
                    TR();
                    break;
                case 2:
                    Table_RowEnd(s_);
                    break;
                case 3:
                    Table_DataCell(s_, nullptr, span, nullptr, other, "bottom");
                    break;
                case 4:
                    Table_HeaderCell(s_, "right", span, nullptr, other, nullptr);
                    break;
                case 5:
                    Table_Caption(s_, random() % 2 ? "bottom" : nullptr);
                    break;
                case 6:
                    Table_CaptionEnd(s_);
                    break;
                case 7:
                    END();
                    break;
                case 8:
                    Fmt_LineBreak(s_);
                    break;
                default:
                    Run(words[random() % 4]);
                    break;
            }
        }
        while (!DynArray_IsEmpty(&Doc()->table_stack)) END();
        EXPECT_EQ(LayOutPage(300), -1);
        // Tables without cells frame nothing and are never laid out as tables.
        for (int32_t t : All(ELE_TABLE)) {
            EXPECT_EQ(Record(t).layout_phase, Record(t).cell_count > 0 ? PHASE_DONE : PHASE_NEW);
        }
    }
}

}  // namespace
