// Call completion (F2 and type-ahead) and the primitive under the caret, on lines of any
// length and with carets anywhere.
#include <gtest/gtest.h>

#include <string>

#include "agents/editor/primitivecaret.h"

namespace {

const QuillCatalogue& Catalogue() {
    static const QuillCatalogue catalogue;
    return catalogue;
}

TEST(ProvideSyntax, CompletesTheCallBeforeTheCaret) {
    struct Case {
        const char* line;
        int caret;
        int id;
        const char* text;  // replaces the selection
        int caretAfter;    // from the selection's start
    } cases[] = {
        // A comma typed: the rest after it; the caret stays after the typed comma.
        {":(fo,", 5, 5022, " , )", 0},
        {":(ic,", 5, 5111, " )", 0},
        {":(call,", 7, 5201, " , , , , )", 0},
        // A blank typed: the call goes on from its first comma, the caret after that comma.
        {":(fo ", 5, 5022, ", , )", 1},
        {":(g ", 4, 5003, ")", 1},
        // Channel digits and a suffix stay in the call.
        {":(fo12,", 7, 5022, " , )", 0},
        {":(fpbi,", 7, 5027, " , )", 0},
        // F2 right after the mnemonic.
        {":(fo", 4, 5022, ", , )", 1},
        // The last call of a line with others before it.
        {"x :(s,a,:(fo,", 13, 5022, " , )", 0},
    };
    for (const Case& c : cases) {
        QuillInsertion r = QuillProvideSyntax(Catalogue(), c.line, c.caret);
        EXPECT_EQ(r.id, c.id) << c.line;
        EXPECT_EQ(r.text, c.text) << c.line;
        EXPECT_EQ(r.caret, c.caretAfter) << c.line;
    }
}

TEST(ProvideSyntax, DoesNothingWithoutAKnownCallRightAfterColonParenthesis) {
    const std::string longWord = ":(" + std::string(30, 'a') + ",";
    struct Case {
        const char* line;
        int caret;
    } cases[] = {
        // The suffix rule takes the last letter of these, and the rest is unknown.
        {":(d,", 4},
        {":(i,", 4},
        {":(agent.send,", 13},
        {":(agent.record,", 15},
        {": (fo,", 6},  // a blank between ":" and "("
        {"(fo,", 4},
        {"fo,", 3},
        {":(zz,", 5},
        {longWord.c_str(), (int)longWord.size()},
        {"", 0},
        // Carets outside the line.
        {":(fo,", 0},
        {":(fo,", -3},
        {":(fo,", 9},
    };
    for (const Case& c : cases) {
        QuillInsertion r = QuillProvideSyntax(Catalogue(), c.line, c.caret);
        EXPECT_EQ(r.id, 0) << c.line << " at " << c.caret;
        EXPECT_EQ(r.text, "") << c.line;
    }
}

TEST(ProvideSyntax, WorksFarIntoALongLine) {
    std::string line = std::string(1500, 'x') + ":(fo,";
    const int caret = (int)line.size();
    line += std::string(2000 - line.size(), 'y');
    QuillInsertion r = QuillProvideSyntax(Catalogue(), line, caret);
    EXPECT_EQ(r.id, 5022);
    EXPECT_EQ(r.text, " , )");

    const std::string plain(2000, 'a');
    EXPECT_EQ(QuillProvideSyntax(Catalogue(), plain, 2000).id, 0);
    EXPECT_EQ(QuillProvideSyntax(Catalogue(), plain, 5000).id, 0);
}

TEST(PrimitiveUnderCaret, NamesThePrimitiveOfTheWordOrCallAtTheCaret) {
    struct Case {
        const char* line;
        int selStart, selEnd;
        int id;
    } cases[] = {
        {"xx :(agent.get_last_TATP_error) yy", 10, 10, 5209},
        // On an argument: the blanks beside commas are passed.
        {":(e, a, b)", 5, 5, 5002},
        // Channel digits, then a suffix, are taken off.
        {":(fo12, x)", 3, 3, 5022},
        {":(fpbi, x)", 3, 3, 5027},
        // A caret past the line's end reads the line's last word.
        {":(fo", 50, 50, 5022},
        // No primitive: plain text, the caret on the ")", a caret before the line.
        {"plain text", 3, 3, 0},
        {":(fo)", 4, 4, 0},
        {":(fo", -2, -2, 0},
        // A selection: its ":(" skipped, blanks left out, lower-cased, the comma dropped; it
        // may start on an earlier line.
        {":(fo, x)", 0, 4, 5022},
        {"  FO ,", 2, 6, 5022},
        {":(fo, x)", -10, 4, 5022},
        {":(agent.send, x)", 0, 12, 5202},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuillPrimitiveUnderCaret(Catalogue(), c.line, c.selStart, c.selEnd), c.id)
            << c.line << " " << c.selStart << "-" << c.selEnd;
}

TEST(PrimitiveUnderCaret, StaysInsideALongLine) {
    std::string line = std::string(1790, ' ') + ":(agent.send, a, b)";
    line += std::string(2000 - line.size(), ' ');
    EXPECT_EQ(QuillPrimitiveUnderCaret(Catalogue(), line, 1800, 1800), 5202);
    EXPECT_EQ(QuillPrimitiveUnderCaret(Catalogue(), line, 1999, 1999), 0);
    EXPECT_EQ(QuillPrimitiveUnderCaret(Catalogue(), line, 2500, 2500), 0);
}

}  // namespace
