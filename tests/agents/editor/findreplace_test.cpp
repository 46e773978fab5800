// The find and replace histories as lists, and Replace All.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/editor/findreplace.h"

namespace {

using List = std::vector<std::string>;

TEST(History, UpkeepPutsTheTypedTextFirstInPlaceOfItsPrefixMatch) {
    QuillHistoryBox box = QuillOpenHistory({"Abc", "x"}, "Abc");
    EXPECT_EQ(box.edit, "Abc");
    box.edit = "ab";  // typed, then the field loses the focus
    QuillHistoryUpkeep(box);
    EXPECT_EQ(box.entries, (List{"ab", "x"}));  // Abc begins with ab, case ignored
    EXPECT_EQ(box.edit, "ab");

    box.edit = "new";
    QuillHistoryUpkeep(box);
    EXPECT_EQ(box.entries, (List{"new", "ab", "x"}));
    box.edit = "";
    QuillHistoryUpkeep(box);
    EXPECT_EQ(box.entries, (List{"new", "ab", "x"}));
}

TEST(History, SavingTakesTheBoxEvenOnCancel) {
    List history = {"Abc", "x"};
    std::string text = "Abc";
    QuillHistoryBox box = QuillOpenHistory(history, text);
    box.edit = "ab";
    QuillHistoryUpkeep(box);
    QuillSaveHistory(box, history, text);  // what Cancel does before the dialog ends
    EXPECT_EQ(history, (List{"ab", "x"}));
    EXPECT_EQ(text, "ab");

    // A box that never had an entry leaves the history and the text alone.
    List none;
    std::string kept = "kept";
    QuillHistoryBox empty = QuillOpenHistory(none, kept);
    empty.edit = "typed";
    QuillSaveHistory(empty, none, kept);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(kept, "kept");
}

TEST(History, OpeningSelectsTheFirstEntryBeginningWithTheText) {
    EXPECT_EQ(QuillOpenHistory({"Hello", "help"}, "HEL").edit, "Hello");
    EXPECT_EQ(QuillOpenHistory({"one", "two"}, "").edit, "one");
    EXPECT_EQ(QuillOpenHistory({"one", "two"}, "three").edit, "");
    EXPECT_EQ(QuillOpenHistory({}, "").edit, "");
}

TEST(ReplaceAll, EndsWhenTheReplacementHoldsTheText) {
    std::string text = "banana";
    EXPECT_EQ(QuillReplaceAll(text, "a", "aa", true), 3);
    EXPECT_EQ(text, "baanaanaa");

    struct Case {
        const char* text;
        const char* find;
        const char* replace;
        bool matchCase;
        const char* result;
        int count;
    } cases[] = {
        // Case ignored, then kept.
        {"Aa aA", "a", "b", false, "bb bb", 4},
        {"Aa aA", "a", "b", true, "Ab bA", 2},
        // Left to right, never overlapping.
        {"aaa", "aa", "x", true, "xa", 1},
        // Nothing to replace.
        {"abc", "z", "y", true, "abc", 0},
        {"abc", "", "y", true, "abc", 0},
        // Replaced by nothing.
        {"a-a", "a", "", true, "-", 2},
    };
    for (const Case& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(QuillReplaceAll(t, c.find, c.replace, c.matchCase), c.count) << c.text;
        EXPECT_EQ(t, c.result) << c.text << " " << c.find;
    }
    EXPECT_EQ(QuillFindAll("xAxa", "a", false), (std::vector<int>{1, 3}));
}

}  // namespace
