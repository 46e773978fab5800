// The caret's column with tabs, and soft line breaks on save.
#include <gtest/gtest.h>

#include <string>

#include "agents/editor/columns.h"
#include "agents/editor/softbreaks.h"

namespace {

TEST(Column, TabsAdvanceToTheNextTabStop) {
    struct Case {
        const char* line;
        int caret;
        int tabStops;  // dialog units, 4 to a character
        int column;
    } cases[] = {
        // At the line's start, whatever follows, and without tabs.
        {"", 0, 32, 1},
        {"abc", 0, 32, 1},
        {"abc", 3, 32, 4},
        // Tab stops of 8 characters.
        {"\t", 1, 32, 9},
        {"abcd\t", 5, 32, 9},
        {"abcdefgh\t", 9, 32, 17},
        {"\tx\ty", 4, 32, 18},
        // Tab stops of 4 characters.
        {"\t", 1, 16, 5},
        {"ab\tc", 4, 16, 6},
        // A stored value below one character counts as one.
        {"\t\t", 2, 0, 3},
        // Never past the line.
        {"ab", 10, 32, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuillCaretColumn(c.line, c.caret, c.tabStops), c.column)
            << c.line << " " << c.caret << " " << c.tabStops;
}

TEST(SaveText, SoftLineBreaksAreRemoved) {
    EXPECT_EQ(QuillRemoveSoftBreaks("one two \r\r\nthree\r\nfour"), "one two three\r\nfour");
    EXPECT_EQ(QuillRemoveSoftBreaks("a\r\r\nb\r\r\nc\r\n"), "abc\r\n");
    EXPECT_EQ(QuillRemoveSoftBreaks("a\r\n\r\nb"), "a\r\n\r\nb");
    EXPECT_EQ(QuillRemoveSoftBreaks(""), "");
}

}  // namespace
