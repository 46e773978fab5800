// Sorting: the order of numbers, texts and blanks, up to three keys, whole rows against a
// block of columns, and what a sort leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/spread/spreadsheet.h"

namespace {

typedef SpreadSheet::Range Range;

SpreadSheet Filled(const std::vector<std::vector<std::string>>& rows) {
    SpreadSheet s;
    s.SetMaxCols((long)rows[0].size());
    s.SetMaxRows((long)rows.size() + 2);  // two empty rows after the data
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) s.SetText((long)c + 1, (long)r + 1, rows[r][c]);
        s.SetRowData((long)r + 1, (long)r + 1);
    }
    return s;
}

std::string Col(const SpreadSheet& s, long col) {
    std::string out;
    for (long r = 1; r <= s.MaxRows(); ++r) out += (r > 1 ? "|" : "") + s.Text(col, r);
    return out;
}

std::string Data(const SpreadSheet& s) {
    std::string out;
    for (long r = 1; r <= s.MaxRows(); ++r) out += std::to_string(s.RowData(r));
    return out;
}

TEST(SpreadSort, NumbersThenTextsWithoutCaseAndBlanksLastEitherWay) {
    const std::vector<std::vector<std::string>> rows = {{"10"},  {"9"}, {"abc"}, {""},   {"Abd"},
                                                        {"2.5"}, {"b"}, {"B"},   {"0x1"}};
    struct Case {
        int order;
        const char* want;
    } cases[] = {
        {1, "2.5|9|10|0x1|abc|Abd|b|B|||"},  // hexadecimal is no number
        {2, "b|B|Abd|abc|0x1|10|9|2.5|||"},  // equal texts keep their order
    };
    for (const Case& c : cases) {
        SpreadSheet s = Filled(rows);
        s.keys[0] = {1, c.order};
        s.Sort(s.Whole());
        EXPECT_EQ(Col(s, 1), c.want) << "order " << c.order;
    }
}

TEST(SpreadSort, ThreeKeysAndKeysThatAreNotSet) {
    const std::vector<std::vector<std::string>> rows = {
        {"Error", "09/03/96", "10:00"}, {"Info", "09/02/96", "08:00"},
        {"Error", "09/04/96", "07:00"}, {"Error", "09/04/96", "06:00"},
        {"Info", "09/02/96", "09:00"},
    };
    struct Case {
        SpreadSheet::SortKey k1, k2, k3;
        const char* want;  // the row data in the new order
    } cases[] = {
        {{1, 1}, {2, 2}, {3, 1}, "4312500"},  // type up, date down, time up
        {{1, 2}, {0, 0}, {3, 1}, "2543100"},  // a key without order is skipped
        {{2, 1}, {1, 1}, {3, 2}, "5213400"},
        {{0, 0}, {0, 0}, {0, 0}, "1234500"},  // no key: nothing moves
        {{7, 1}, {0, 0}, {0, 0}, "1234500"},  // a column the sheet lacks
    };
    for (const Case& c : cases) {
        SpreadSheet s = Filled(rows);
        s.keys[0] = c.k1;
        s.keys[1] = c.k2;
        s.keys[2] = c.k3;
        s.Sort(s.Whole());
        EXPECT_EQ(Data(s), c.want);
    }
}

TEST(SpreadSort, WholeRowsCarryDataAndMarksABlockOnlyItsCells) {
    const std::vector<std::vector<std::string>> rows = {{"c", "3"}, {"a", "1"}, {"b", "2"}};
    SpreadSheet s = Filled(rows);
    s.SetSelectionMode(SpreadSheet::kExtendRows);
    s.SetMarked(1, true);
    s.SetText(0, 1, "first");
    s.SetActive(2, 2);
    s.keys[0] = {1, 1};
    s.Sort(s.Resolve(-1, -1, 0, 0));
    EXPECT_EQ(Col(s, 1), "a|b|c||");
    EXPECT_EQ(Col(s, 2), "1|2|3||");
    EXPECT_EQ(Data(s), "23100");
    EXPECT_TRUE(s.Marked(3));
    EXPECT_FALSE(s.Marked(1));
    EXPECT_EQ(s.Text(0, 3), "first") << "the row header goes with its row";
    EXPECT_EQ(s.ActiveCol(), 2);
    EXPECT_EQ(s.ActiveRow(), 2) << "the active cell stays where it was";

    // Column 1 of rows 1 and 2 only.
    SpreadSheet t = Filled(rows);
    t.keys[0] = {1, 1};
    t.Sort(Range{1, 1, 1, 2});
    EXPECT_EQ(Col(t, 1), "a|c|b||");
    EXPECT_EQ(Col(t, 2), "3|1|2||");
    EXPECT_EQ(Data(t), "12300");
}

}  // namespace
