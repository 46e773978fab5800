// Tests of the tree control's row model.
#include <gtest/gtest.h>

#include <array>

#include "platform/sfttree/sftrows.h"

namespace {

// Rows from a picture: each letter a row, its leading dots its level ("a .b ..c d").
SftRows Make(const char* spec) {
    SftRows rows;
    int level = 0;
    for (const char* p = spec; *p; ++p) {
        if (*p == '.')
            ++level;
        else if (*p == ' ')
            level = 0;
        else {
            // Only a space resets the level, not the letter: "..c .d" gives levels 2 and 1, while
            // ".cd" would put both rows on 1.
            rows.SetLevel(rows.Add(std::string(1, *p)), level);
        }
    }
    return rows;
}

// Joins the texts in the order of which, so comparing the string also checks the order of the
// rows.
std::string Texts(const SftRows& rows, const std::vector<int>& which) {
    std::string s;
    for (int i : which) s += rows.At(i).text;
    return s;
}
std::string All(const SftRows& rows) {
    std::vector<int> all;
    for (int i = 0; i < rows.Count(); ++i) all.push_back(i);
    return Texts(rows, all);
}

// The rows 0 to 4 have levels 0, 1, 2, 1, 0. A parent is the nearest row above with a lower level:
// "d" passes over "c" and "b" and finds "a".
TEST(SftRows, LevelsDefineParentsChildrenAndWhatIsShown) {
    SftRows rows = Make("a .b ..c .d e");
    EXPECT_EQ(rows.Parent(0), -1);
    EXPECT_EQ(rows.Parent(2), 1);
    EXPECT_EQ(rows.Parent(3), 0);
    EXPECT_TRUE(rows.HasChildren(0));
    EXPECT_FALSE(rows.HasChildren(2));
    EXPECT_EQ(rows.LastDescendant(0), 3);
    EXPECT_EQ(Texts(rows, rows.ShownRows()), "ae") << "new rows start collapsed";

    // The first flag opens or closes, the second extends that to the whole branch.
    rows.Expand(0, true, false);
    EXPECT_EQ(Texts(rows, rows.ShownRows()), "abde");
    EXPECT_TRUE(rows.ChildrenShown(0));
    EXPECT_FALSE(rows.ChildrenShown(1));
    rows.Expand(0, true, true);
    EXPECT_EQ(Texts(rows, rows.ShownRows()), "abcde");
    rows.Expand(0, false, false);
    EXPECT_EQ(Texts(rows, rows.ShownRows()), "ae");
    rows.Expand(0, true, false);  // one level: the grandchildren stay hidden
    EXPECT_EQ(Texts(rows, rows.ShownRows()), "abde");
    rows.Expand(0, false, true);
    // The branch was just closed at every level, so both "a" and "b" have to open before "c"
    // shows.
    EXPECT_TRUE(rows.MakeShown(2));
    EXPECT_EQ(Texts(rows, rows.ShownRows()), "abcde");
    // Places count shown rows only. With the whole tree open, place and index agree; a hidden row
    // has place -1.
    EXPECT_EQ(rows.ShownPlace(4), 4);
    rows.Toggle(1, false);
    EXPECT_EQ(rows.ShownPlace(2), -1);
    EXPECT_FALSE(rows.IsShown(2));
}

TEST(SftRows, DeletingACollapsedRowTakesItsHiddenRows) {
    const struct {
        const char* name;
        bool expand_first;
        int remove;
        const char* left;
    } cases[] = {
        {"collapsed: the whole branch", false, 1, "ade"},
        {"expanded: the row alone", true, 1, "acde"},
        {"a leaf", false, 2, "abde"},
        {"the last row", false, 4, "abcd"},
    };
    // Each case starts from a new, collapsed set of rows. Deleting "b" (row 1) takes the hidden
    // "c" along; once "b" is expanded, "c" is a visible row and stays.
    for (const auto& c : cases) {
        SftRows rows = Make("a .b ..c .d e");
        if (c.expand_first) rows.Expand(c.remove, true, true);
        EXPECT_TRUE(rows.Delete(c.remove)) << c.name;
        EXPECT_EQ(All(rows), c.left) << c.name;
    }
    SftRows rows = Make("a b");
    // The nearest indices outside two rows, one at either end.
    EXPECT_FALSE(rows.Delete(2));
    EXPECT_FALSE(rows.Delete(-1));
}

// The caret starts on "b" at 1. Inserting "x" in front moves it to 2, and deleting "x" brings it
// back to 1. Deleting "b" itself leaves no row to follow, so it becomes -1.
TEST(SftRows, InsertAndDeleteKeepTheCaretOnItsRow) {
    SftRows rows = Make("a b c");
    rows.Click(1, false, false, true);
    EXPECT_EQ(rows.Insert(0, "x"), 0);
    EXPECT_EQ(rows.Caret(), 2);
    EXPECT_EQ(rows.Insert(99, "y"), 4) << "past the end appends";
    rows.Delete(0);
    EXPECT_EQ(rows.Caret(), 1);
    rows.Delete(1);
    EXPECT_EQ(rows.Caret(), -1);
    EXPECT_EQ(All(rows), "acy");
}

TEST(SftRows, ClicksSelectAloneWithCtrlToggleWithShiftARange) {
    // In the second case the clicks select "b", add "d", add "e" and take "d" out again. That
    // leaves "be", with the caret on 3, the row just deselected. In the fifth, the range runs from
    // the last ctrl click at 2 to 4 and "a" stays selected.
    const struct {
        const char* name;
        std::vector<std::array<int, 3>> clicks;  // row, ctrl, shift
        bool multiple;
        const char* selected;
        int caret;
    } cases[] = {
        {"plain clicks", {{1, 0, 0}, {3, 0, 0}}, true, "d", 3},
        {"ctrl adds and toggles", {{1, 0, 0}, {3, 1, 0}, {4, 1, 0}, {3, 1, 0}}, true, "be", 3},
        {"shift takes a range", {{1, 0, 0}, {4, 0, 1}}, true, "bcde", 4},
        {"shift upwards", {{3, 0, 0}, {0, 0, 1}}, true, "abcd", 0},
        {"ctrl+shift adds a range", {{0, 0, 0}, {2, 1, 0}, {4, 1, 1}}, true, "acde", 4},
        {"single selection ignores modifiers", {{1, 0, 0}, {3, 1, 0}, {4, 0, 1}}, false, "e", 4},
    };
    for (const auto& c : cases) {
        SftRows rows = Make("a b c d e");
        for (const auto& k : c.clicks) rows.Click(k[0], k[1], k[2], c.multiple);
        EXPECT_EQ(Texts(rows, rows.Selected()), c.selected) << c.name;
        EXPECT_EQ(rows.Caret(), c.caret) << c.name;
    }
    // The caret is not the selection: deselecting leaves the caret where it was.
    SftRows rows = Make("a b");
    rows.Click(1, false, false, true);
    rows.Select(-1, false);
    EXPECT_EQ(rows.SelectedCount(), 0);
    EXPECT_EQ(rows.Caret(), 1);
}

TEST(SftRows, ShiftRangesRunOverShownRowsOnly) {
    SftRows rows = Make("a .b .c d");
    rows.Click(0, false, false, true);
    // "a" is collapsed, so of rows 0 to 3 only the two ends are shown. Selecting by plain index
    // would also catch rows the user can't see.
    rows.Click(3, false, true, true);
    EXPECT_EQ(Texts(rows, rows.Selected()), "ad") << "b and c are hidden";
}

}  // namespace
