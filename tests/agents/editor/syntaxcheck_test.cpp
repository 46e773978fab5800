// The syntax check and the bracket matching: messages, caret places and highlights.
#include <gtest/gtest.h>

#include "agents/editor/syntaxcheck.h"

namespace {

TEST(CheckSyntax, MessagesAndCaretPlaces) {
    struct Case {
        const char* text;
        int message;
        int caret;
    } cases[] = {
        {"no calls here", 0, -1},
        {":(s,a,b)", 0, -1},
        {"(a)", 0, -1},        // a first "(" is checked like any other
        {"(a", 142, 1},        // unclosed: the caret right after it
        {":(s,(a,b", 142, 5},  // after the innermost one still open
        {":(s,(a),b", 142, 2},
        {":(s,a))", 142, -1},           // a ")" too many: the caret stays
        {":(s,<a<b>>)", 139, 7},        // after the second "<"
        {":(s,a>)", 147, 6},            // after the ">"
        {":(s,<a)", 147, 7},            // unclosed: the text's end
        {":(s,a) : (d,x)", 233, 9},     // before the "("
        {":(s,a) :  (d,x)", 0, -1},     // two blanks pass
        {": (d,x)", 233, 2},            // also before the first "("
        {":(s,x) <* a ( *>", 142, 13},  // comments are not told apart
        {"a > b :(s,x)", 0, -1},        // the scan starts at the first "("
    };
    for (const Case& c : cases) {
        QuillBracketResult r = QuillCheckSyntax(c.text);
        EXPECT_EQ(r.message, c.message) << c.text;
        EXPECT_EQ(r.caret, c.caret) << c.text;
        EXPECT_FALSE(r.Highlights()) << c.text;
    }
}

TEST(CheckSyntax, ExitModeAsksAndTheAnswerDecides) {
    QuillCheckReport ordinary = QuillReportCheck(142, false);
    EXPECT_EQ(ordinary.message, 142);
    EXPECT_EQ(ordinary.added, 0);
    EXPECT_FALSE(ordinary.yesNo);
    EXPECT_FALSE(QuillCheckPassedAfter(false, false));

    QuillCheckReport onExit = QuillReportCheck(142, true);
    EXPECT_EQ(onExit.added, 234);
    EXPECT_TRUE(onExit.yesNo);
    EXPECT_FALSE(QuillCheckPassedAfter(true, true));  // Yes: stay and correct
    EXPECT_TRUE(QuillCheckPassedAfter(true, false));  // No: go ahead
}

struct Highlight {
    int message, from, to, period, restore, noTimer;
};

void ExpectResult(const QuillBracketResult& r, const Highlight& h, const char* what) {
    EXPECT_EQ(r.message, h.message) << what;
    EXPECT_EQ(r.highlightFrom, h.from) << what;
    EXPECT_EQ(r.highlightTo, h.to) << what;
    EXPECT_EQ(r.period, h.period) << what;
    EXPECT_EQ(r.restoreCaret, h.restore) << what;
    EXPECT_EQ(r.noTimerCaret, h.noTimer) << what;
}

TEST(CheckSyntax, AutoMatchParenthesisSelectsTheGroupOfTheTypedParenthesis) {
    struct Case {
        const char* text;
        int s, e;
        Highlight h;
    } cases[] = {
        // A nested group, the caret after its last ")": all of it, then the caret returns.
        {"x:(s,(a),b)", 11, 11, {0, 2, 11, 200, 11, -1}},
        {"ab)", 3, 3, {142, -1, -1, 0, -1, -1}},
        // The caret after a blank: the ")" nearest before it.
        {"(a) x", 4, 4, {0, 0, 3, 200, 3, -1}},
        // A selection: matched inside it.
        {"(a)(b)", 3, 6, {0, 3, 6, 200, 6, -1}},
        {"abc", 3, 3, {0, -1, -1, 0, -1, -1}},
    };
    for (const Case& c : cases)
        ExpectResult(QuillAutoMatchParenthesis(c.text, c.s, c.e), c.h, c.text);
}

TEST(CheckSyntax, FindMatchingParenthesisAndAngleBracket) {
    struct Case {
        bool angle;
        const char* text;
        int s, e;
        Highlight h;
    } cases[] = {
        // The caret right after a ")": the group without it, backwards, 200 ms.
        {false, "x(a)", 4, 4, {0, 1, 3, 200, 1, 1}},
        // The caret right before a "(": the whole group, forwards, 300 ms.
        {false, "x(a)", 1, 1, {0, 1, 4, 300, 4, 4}},
        // A colon stands for the call's "(" after it.
        {false, ":(d,x)", 0, 0, {0, 1, 6, 300, 6, 6}},
        {false, "(a)(b)", 2, 4, {0, 0, 2, 200, 0, 0}},
        {false, "abc", 1, 1, {145, -1, -1, 0, -1, -1}},
        {false, "((a)", 0, 0, {142, -1, -1, 0, -1, -1}},
        {false, "a)", 2, 2, {142, -1, -1, 0, -1, -1}},
        {true, "<a>", 0, 0, {0, 0, 3, 300, 3, 3}},
        {true, "x<a>", 4, 4, {0, 1, 3, 200, 1, 1}},
        {true, "<a<b>>", 0, 0, {139, -1, -1, 0, -1, -1}},  // nested
        {true, "<a", 0, 0, {147, -1, -1, 0, -1, -1}},
        {true, "abc", 1, 1, {146, -1, -1, 0, -1, -1}},
        {true, ":(d)", 0, 0, {146, -1, -1, 0, -1, -1}},  // no colon rule for angles
    };
    for (const Case& c : cases) {
        QuillBracketResult r = c.angle ? QuillFindMatchingAngleBracket(c.text, c.s, c.e)
                                       : QuillFindMatchingParenthesis(c.text, c.s, c.e);
        ExpectResult(r, c.h, c.text);
    }
    // Carets outside the text never reach past it.
    EXPECT_EQ(QuillFindMatchingParenthesis("(a)", 50, 50).message, 0);
    EXPECT_EQ(QuillFindMatchingParenthesis("", 0, 0).message, 145);
    EXPECT_EQ(QuillAutoMatchParenthesis("", -4, -4).message, 0);
}

}  // namespace
