// The bracket checks over the script's text: the syntax check, the match of a typed ")" and
// the two matching commands. Each returns what the view is to do: a message to show, where
// the caret goes, and a stretch of text to select for a moment. No window calls.
#pragma once
#include <string_view>

// Message strings of the checks.
enum {
    kQuillMsgNestedAngle = 139,      // "Nested angle brackets are not allowed."
    kQuillMsgNoTimer = 141,          // "No Timers available. Cannot highlight."
    kQuillMsgUnbalancedParen = 142,  // "Unbalanced Parenthesis."
    kQuillMsgSelectParen = 145,      // "Select parenthesis to be matched."
    kQuillMsgSelectAngle = 146,      // "Select angle bracket to be matched."
    kQuillMsgUnbalancedAngle = 147,  // "Unbalanced Angle Brackets."
    kQuillMsgColonSpace = 233,       // "Invalid space between a colon and an opening parenthesis."
    kQuillMsgCorrectFirst = 234,     // " Would you like to correct the error before continuing?"
};

// Highlight periods in milliseconds.
const int kQuillHighlightBack = 200;     // a group found backwards, and the typed ")"
const int kQuillHighlightForward = 300;  // a group found forwards

struct QuillBracketResult {
    int message = 0;  // to show (0: none)
    int caret = -1;   // where the caret goes with the message (-1: it stays)
    // The text to select for the period, then the caret goes to restoreCaret. When no timer
    // can be had, message 141 is shown instead and the caret goes to noTimerCaret (-1: stays).
    int highlightFrom = -1;
    int highlightTo = -1;
    int period = 0;
    int restoreCaret = -1;
    int noTimerCaret = -1;

    bool Highlights() const { return period != 0; }
};

// The syntax check: parentheses balanced, angle brackets neither nested nor unbalanced, no
// blank between a colon and its "(". Passed when the message is 0.
QuillBracketResult QuillCheckSyntax(std::string_view text);

// How a failed check is put to the user. In exit mode (before a save, close or exit) the
// message is followed by message 234 in a Yes/No box; otherwise it is shown with OK.
struct QuillCheckReport {
    int message;
    int added;  // 234 in exit mode, else 0
    bool yesNo;
};
QuillCheckReport QuillReportCheck(int message, bool exitMode);
// The check-passed flag after the user answered the report (yes: "correct the error first").
bool QuillCheckPassedAfter(bool exitMode, bool answeredYes);

// After a ")" is typed (or Balance parentheses): the group it closes. selStart, selEnd: the
// selection; without one, the ")" nearest the caret is matched.
QuillBracketResult QuillAutoMatchParenthesis(std::string_view text, int selStart, int selEnd);

// Find Matching Parenthesis and Find Matching Angle Bracket from the selection or the caret.
QuillBracketResult QuillFindMatchingParenthesis(std::string_view text, int selStart, int selEnd);
QuillBracketResult QuillFindMatchingAngleBracket(std::string_view text, int selStart, int selEnd);
