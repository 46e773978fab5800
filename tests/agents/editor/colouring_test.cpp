// Syntax colouring: the comment flags of the first pass and the painted pieces of the second,
// measured with a font of fixed widths (10 pixels a byte, tabs of 80).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "agents/editor/colouring.h"

namespace {

const int kWidth = 10, kHeight = 16, kMarginX = 4, kMarginY = 2;

QuillColourMetrics Metrics(int clientHeight = 160) {
    QuillColourMetrics m;
    for (int& w : m.widths) w = kWidth;
    m.tabWidth = 80;
    m.lineHeight = kHeight;
    m.marginX = m.originX = kMarginX;
    m.marginY = kMarginY;
    m.client = {0, 0, 400, clientHeight};
    return m;
}

// A run as text: a piece of a line "<kind> <line> <from>-<to>" in character columns, a whole
// line "<kind> <line> whole", the text-colour repaint below a line "T below <line>", and the
// strip left of the first line "T strip".
std::string Describe(const QuillColourRun& run, const QuillColourMetrics& m) {
    const char* kinds = "TCWPS";
    std::string kind(1, kinds[run.kind]);
    const RECT& r = run.rect;
    if (r.left == 0 && r.right == m.marginX) return kind + " strip";
    if (r.left == 0 && r.bottom == m.client.bottom && r.top > m.marginY)
        return kind + " below " + std::to_string((r.top - m.marginY) / kHeight - 1);
    std::string line = std::to_string((r.top - m.marginY) / kHeight);
    if (r.left == m.marginX && r.right == m.client.right) return kind + " " + line + " whole";
    return kind + " " + line + " " + std::to_string((r.left - m.originX) / kWidth) + "-" +
           std::to_string((r.right - m.originX) / kWidth);
}

std::vector<std::string> Colour(const std::vector<std::string_view>& lines, QuillColourState& state,
                                QuillColourView view = {0, -1, 0},
                                const QuillColourMetrics& m = Metrics()) {
    std::vector<std::string> out;
    for (const QuillColourRun& run : QuillPaintColorCoding(lines, m, view, state))
        out.push_back(Describe(run, m));
    return out;
}

std::vector<std::string> Colour(const std::vector<std::string_view>& lines) {
    QuillColourState state;
    return Colour(lines, state);
}

using Runs = std::vector<std::string>;

TEST(Colouring, DefaultColours) {
    QuillColours c;
    EXPECT_EQ(c.Of(kQuillTwiddle), RGB(128, 128, 0));
    EXPECT_EQ(c.Of(kQuillComment), RGB(0, 128, 0));
    EXPECT_EQ(c.Of(kQuillPrimitive), RGB(255, 0, 0));
    EXPECT_EQ(c.Of(kQuillSuffix), RGB(0, 0, 255));
    EXPECT_EQ(c.Of(kQuillText), RGB(0, 0, 0));
}

TEST(Colouring, CommentFlagsOfTheFirstPass) {
    struct Case {
        std::vector<std::string_view> lines;
        std::vector<std::uint16_t> flags;
    } cases[] = {
        // Opened on a line of its own, carried, closed.
        {{"   <* note", "middle :(s,a)", "end *>", ":(g)"}, {1, 0x10, 0x100, 0}},
        // Code before the opener: the line is coloured piece by piece, and nothing carries.
        {{":(s,x) <* note", "next"}, {0, 0}},
        {{"x <* note", "next"}, {0, 0}},
        // A closer on a later line without an opener colours that line whole.
        {{"x", "y *>"}, {0, 0x100}},
        // A line that closes and opens is coloured piece by piece.
        {{"<* a", "b *> <* c", "d"}, {1, 0, 0}},
        {{"*> first"}, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(QuillCommentFlags(c.lines), c.flags) << c.lines[0];
}

TEST(Colouring, PrimitiveNamesAndSuffixes) {
    struct Case {
        std::string_view line;
        Runs runs;
    } cases[] = {
        {":(ai,", {"T strip", "P 0 2-3", "S 0 3-4"}},
        {":(fpbi,", {"T strip", "P 0 2-6"}},  // four letters: no suffix
        {":(i,", {"T strip", "P 0 2-3"}},     // the suffix letter alone is the name
        {":(aid)", {"T strip", "P 0 2-4", "S 0 4-5"}},
        {":(s,:(r,a))", {"T strip", "P 0 2-3", "P 0 6-7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Colour({c.line}), c.runs) << c.line;
}

TEST(Colouring, CommentsWholeLinesAndPieces) {
    // A comment opened on a line of blanks colours its lines whole up to the closer.
    EXPECT_EQ(Colour({"   <* note", "middle :(s,a)", "end *>", ":(g)"}),
              (Runs{"T strip", "C 0 whole", "C 1 whole", "C 2 whole", "P 3 2-3"}));
    // After a call only the comment's part is; the rest of the line is a comment.
    EXPECT_EQ(Colour({":(g) <* note", "next"}), (Runs{"T strip", "P 0 2-3", "C 0 5-12"}));
    // A closer without opener on a later line: the whole line, its code too.
    EXPECT_EQ(Colour({"x", ":(g) *>"}), (Runs{"T strip", "C 1 whole"}));
    // A closed comment repaints what lies below in the text colour before going on.
    EXPECT_EQ(Colour({":(g) <* a *> :(s,x)"}),
              (Runs{"T strip", "P 0 2-3", "C 0 5-12", "T below 0", "P 0 15-16"}));
    // A closer with no comment open on its line has nothing of its own to colour.
    EXPECT_EQ(Colour({":(g) *> x"}), (Runs{"T strip", "P 0 2-3", "T below 0"}));
}

TEST(Colouring, TwiddlesCarryOnUntilClosed) {
    EXPECT_EQ(Colour({"a <b> c"}), (Runs{"T strip", "W 0 2-5"}));
    // "<*" inside a twiddle ends the twiddle without colouring it.
    EXPECT_EQ(Colour({"<a <* b *>"}), (Runs{"T strip", "C 0 3-10", "T below 0"}));

    // Unclosed: to the end of the line, then on into the next lines and the next run.
    QuillColourState state;
    EXPECT_EQ(Colour({"x <abc", "def> y"}, state), (Runs{"T strip", "W 0 2-6", "W 1 0-4"}));
    EXPECT_FALSE(state.inTwiddle);
    EXPECT_EQ(Colour({"x <abc"}, state), (Runs{"T strip", "W 0 2-6"}));
    EXPECT_TRUE(state.inTwiddle);
    EXPECT_EQ(Colour({"def> y"}, state), (Runs{"T strip", "W 0 0-4"}));
    EXPECT_FALSE(state.inTwiddle);

    // A "<" with the caret right after it is being typed: it does not run on.
    state = {};
    EXPECT_EQ(Colour({"x <", "abc"}, state, {0, 0, 3}), (Runs{"T strip", "W 0 2-3"}));
    EXPECT_FALSE(state.inTwiddle);
    // The caret at that column of another line leaves the twiddle running.
    state = {};
    EXPECT_EQ(Colour({"x <", "abc"}, state, {0, 1, 3}), (Runs{"T strip", "W 0 2-3", "W 1 0-3"}));
}

TEST(Colouring, TabsAdvanceToTheNextTabPosition) {
    QuillColourMetrics m = Metrics();
    QuillColourState state;
    std::vector<QuillColourRun> runs =
        QuillPaintColorCoding({"\t:(ai,", "abcde\t<x>"}, m, {0, -1, 0}, state);
    ASSERT_EQ(runs.size(), 4u);
    // A tab at the line's start goes a whole tab on: ":" at 84, the name at 104.
    EXPECT_EQ(runs[1].rect.left, kMarginX + 80 + 2 * kWidth);
    EXPECT_EQ(runs[1].kind, kQuillPrimitive);
    EXPECT_EQ(runs[2].kind, kQuillSuffix);
    // After five characters the tab reaches the same position.
    EXPECT_EQ(runs[3].kind, kQuillTwiddle);
    EXPECT_EQ(runs[3].rect.left, kMarginX + 80);
    EXPECT_EQ(runs[3].rect.right, kMarginX + 80 + 3 * kWidth);
    EXPECT_EQ(runs[3].rect.top, kMarginY + kHeight);
    EXPECT_EQ(runs[3].rect.bottom, kMarginY + 2 * kHeight);

    // Sideways scrolling moves the pieces, the tab positions with them.
    m.originX = kMarginX - 35;
    runs = QuillPaintColorCoding({"abcde\t<x>"}, m, {0, -1, 0}, state);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].rect.left, m.originX + 80);

    EXPECT_EQ(QuillColouringTabWidth(64, 32), 64);  // 8 characters, as the extent measures them
    EXPECT_EQ(QuillColouringTabWidth(64, 16), 32);
    EXPECT_EQ(QuillColouringTabWidth(64, 0), 8);  // never below one character
}

TEST(Colouring, OnlyTheVisibleLinesArePainted) {
    std::vector<std::string_view> lines(20, ":(g)");
    lines[1] = "<* opened";  // flags reach past the visible part
    QuillColourState state;
    QuillColourMetrics m = Metrics(160);  // ten lines high
    std::vector<QuillColourRun> runs = QuillPaintColorCoding(lines, m, {2, -1, 0}, state);
    // Lines 2 to 12 (one partly shown below the tenth), the first at the top.
    ASSERT_EQ(runs.size(), 12u);
    EXPECT_EQ(runs[1].kind, kQuillComment);  // line 2 lies inside the comment
    EXPECT_EQ(runs[1].rect.top, kMarginY);
    EXPECT_EQ(runs.back().rect.top, kMarginY + 10 * kHeight);

    // Scrolled near the end: up to the last line.
    runs = QuillPaintColorCoding(lines, m, {17, -1, 0}, state);
    EXPECT_EQ(runs.size(), 1u + 3);

    EXPECT_EQ(Colour({}), (Runs{"T strip"}));
}

TEST(Colouring, LongLinesAreExaminedUpToTheirLimit) {
    std::string tail(1020, 'x');
    tail += "<*abcdef";  // the opener lies inside the examined part, its end outside
    EXPECT_EQ(Colour({tail}), (Runs{"T strip", "C 0 1020-1024"}));
    std::string late = std::string(1500, ' ') + "<* never seen";
    EXPECT_EQ(QuillCommentFlags({late, "next"}), (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(Colour({late, "next"}), (Runs{"T strip"}));
}

}  // namespace
