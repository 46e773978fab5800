// The syntax check and the bracket matching over the script's text.
#include "agents/editor/syntaxcheck.h"

#include <algorithm>
#include <vector>

namespace {

// Checks bracket balance and finds bracket pairs in a script by counting, without parsing the
// language. The full check scans once from the first "(" and stops at the first fault; the two
// find commands share one walk, steered by a Brackets value, while the automatic match has its own
// backward walk. Each search returns a result holding a message, a highlight or nothing, and
// leaves showing it to the caller.
struct Brackets {
    char open, close;
    bool colonLeadsCall;  // a ":" selected or at the caret stands for the "(" after it
    int selectMessage, unbalancedMessage;
    bool nestingRefused;  // a count reaching 2 ends the walk with message 139
};

const Brackets kParentheses = {'(',  ')', true, kQuillMsgSelectParen, kQuillMsgUnbalancedParen,
                               false};
const Brackets kAngles = {'<', '>', false, kQuillMsgSelectAngle, kQuillMsgUnbalancedAngle, true};

QuillBracketResult Message(int message, int caret = -1) {
    QuillBracketResult r;
    r.message = message;
    r.caret = caret;
    return r;
}

QuillBracketResult Highlight(int from, int to, int period, int caretAfter, int noTimerCaret) {
    QuillBracketResult r;
    r.highlightFrom = from;
    r.highlightTo = to;
    r.period = period;
    r.restoreCaret = caretAfter;
    r.noTimerCaret = noTimerCaret;
    return r;
}

// Makes any pair of positions usable as a range: both are clamped to the text, then put in
// ascending order.
void Order(std::string_view text, int& s, int& e) {
    s = std::clamp(s, 0, (int)text.size());
    e = std::clamp(e, 0, (int)text.size());
    if (s > e) std::swap(s, e);
}

// Picks a starting bracket, then walks towards its partner until the counts agree. In "(a(b))"
// with the caret at 0, the counts reach 2 and 2 at index 5, so 0 to 6 is highlighted.
QuillBracketResult Match(std::string_view text, int s, int e, const Brackets& b) {
    const int n = (int)text.size();
    Order(text, s, e);
    enum { kNone, kBack, kForward } dir = kNone;
    int q = -1;
    // Without a selection this still tests the character at the caret, which therefore wins over
    // its neighbours.
    for (int k = s; k <= e && k < n && dir == kNone; ++k) {
        if (text[k] == b.close) {
            dir = kBack, q = k;
        } else if (text[k] == b.open) {
            dir = kForward, q = k;
        } else if (b.colonLeadsCall && text[k] == ':') {
            dir = kForward, q = k + 1;
        }
    }
    // Without a selection: the character before the caret and the two after it.
    for (int k = s - 1; k <= s + 1 && dir == kNone && s == e; ++k) {
        if (k < 0 || k >= n) continue;
        if (text[k] == b.close) dir = kBack, q = k;
        if (text[k] == b.open) dir = kForward, q = k;
    }
    if (dir == kNone) return Message(b.selectMessage);

    int opens = 0, closes = 0;
    const int step = dir == kBack ? -1 : 1;
    for (int k = q; k >= 0 && k < n; k += step) {
        const char c = text[k];
        if (c == b.open) ++opens;
        if (c == b.close) ++closes;
        if (b.nestingRefused && (opens == 2 || closes == 2)) return Message(kQuillMsgNestedAngle);
        // Equal counts alone don't end the walk; the character must also be the partner sought.
        if (opens != closes) continue;
        if (dir == kBack && c == b.open) return Highlight(k, q, kQuillHighlightBack, k, k);
        if (dir == kForward && c == b.close)
            return Highlight(q, k + 1, kQuillHighlightForward, k + 1, k + 1);
    }
    // A walk begun after a colon may meet no brackets; 0 equals 0, so the result is empty.
    return opens != closes ? Message(b.unbalancedMessage) : QuillBracketResult();
}

}  // namespace

// Text ahead of the first "(" is not scanned for brackets, and a script without one passes.
QuillBracketResult QuillCheckSyntax(std::string_view text) {
    const int n = (int)text.size();
    size_t firstParen = text.find('(');
    if (firstParen == std::string_view::npos) return {};
    const int first = (int)firstParen;
    // The scan starts at the first "("; the colon rule reaches back to the colon before it.
    if (first >= 2 && text[first - 1] == ' ' && text[first - 2] == ':')
        return Message(kQuillMsgColonSpace, first);

    // Positions are kept, not just a count, so that an unclosed "(" can be located.
    std::vector<int> opens;
    bool angleOpen = false;
    for (int i = first; i < n; ++i) {
        switch (text[i]) {
            case '(':
                opens.push_back(i);
                break;
            case ')':
                if (opens.empty()) return Message(kQuillMsgUnbalancedParen);
                opens.pop_back();
                break;
            case '<':
                if (angleOpen) return Message(kQuillMsgNestedAngle, i + 1);
                angleOpen = true;
                break;
            case '>':
                if (!angleOpen) return Message(kQuillMsgUnbalancedAngle, i + 1);
                angleOpen = false;
                break;
            case ':':
                if (i + 2 < n && text[i + 1] == ' ' && text[i + 2] == '(')
                    return Message(kQuillMsgColonSpace, i + 2);
                break;
        }
    }
    // The innermost unclosed "(" is reported: "((a)" leaves index 0 on the stack and gives caret
    // 1. This comes before an open "<".
    if (!opens.empty()) return Message(kQuillMsgUnbalancedParen, opens.back() + 1);
    if (angleOpen) return Message(kQuillMsgUnbalancedAngle, n);
    return {};
}

QuillCheckReport QuillReportCheck(int message, bool exitMode) {
    return {message, exitMode ? kQuillMsgCorrectFirst : 0, exitMode};
}

// True only for a No in exit mode; otherwise a failed check stays failed.
bool QuillCheckPassedAfter(bool exitMode, bool answeredYes) { return exitMode && !answeredYes; }

// A selection limits the walk to itself. With a bare caret, the walk starts from a nearby ")" and
// may run back to the start of the text: in "(a(b))" with the caret at 5, it highlights 2 to 5.
QuillBracketResult QuillAutoMatchParenthesis(std::string_view text, int s, int e) {
    const int n = (int)text.size();
    Order(text, s, e);
    if (s == e) {
        s = 0;
        int q = -1;
        // Begins with the character before the caret, so a ")" just typed is taken first; text to
        // the left is tried only when nothing follows.
        for (int k = std::max(e - 1, 0); k < n && q < 0; ++k)
            if (text[k] == ')') q = k;
        for (int k = e - 2; k >= 0 && q < 0; --k)
            if (text[k] == ')') q = k;
        if (q >= 0) e = q + 1;
    }
    int opens = 0, closes = 0;
    for (int k = e - 1; k >= s; --k) {
        if (text[k] == ')') ++closes;
        // The count rises at each "(" even when the comparison fails.
        if (text[k] == '(' && ++opens == closes) return Highlight(k, e, kQuillHighlightBack, e, -1);
    }
    return opens != closes ? Message(kQuillMsgUnbalancedParen) : QuillBracketResult();
}

QuillBracketResult QuillFindMatchingParenthesis(std::string_view text, int selStart, int selEnd) {
    return Match(text, selStart, selEnd, kParentheses);
}

QuillBracketResult QuillFindMatchingAngleBracket(std::string_view text, int selStart, int selEnd) {
    return Match(text, selStart, selEnd, kAngles);
}
