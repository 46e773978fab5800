// The two colouring passes: comment flags over the whole script, then the coloured pieces of
// the visible lines as rectangles measured the way the edit control lays its text out.
#include "agents/editor/colouring.h"

#include <algorithm>

namespace {

// Works out which rectangles of the visible text get which colour, without painting.
// QuillCommentFlags runs over the whole script, as a comment may open far above the window;
// QuillPaintColorCoding then takes each visible line and either fills it whole when flagged or
// walks its bytes, adding up their widths to place the pieces. The runs must be painted in the
// order given, because later ones cover earlier ones. The caller keeps the state between calls, so
// an open twiddle carries on. Both passes cut lines through Examined and so see the same bytes.
std::string_view Examined(std::string_view line) {
    return line.substr(0, std::min(line.size(), (size_t)kQuillColourLineLimit));
}

class Painter {
  public:
    Painter(const QuillColourMetrics& m, std::vector<QuillColourRun>& runs) : m_(m), runs_(runs) {}

    void Add(int left, int top, int right, int bottom, QuillColourKind kind) {
        if (right <= left || bottom <= top) return;  // nothing to repaint
        runs_.push_back({{left, top, right, bottom}, kind});
    }
    // A piece of the line at y, from a start to an x.
    void Piece(POINT start, int x, QuillColourKind kind) {
        Add(start.x, start.y, x, start.y + m_.lineHeight, kind);
    }

  private:
    // Held as references, so the metrics and the run list must outlive the painter.
    const QuillColourMetrics& m_;
    std::vector<QuillColourRun>& runs_;
};

}  // namespace

COLORREF QuillColours::Of(QuillColourKind kind) const {
    switch (kind) {
        case kQuillComment:
            return comment;
        case kQuillTwiddle:
            return twiddle;
        case kQuillPrimitive:
            return primitive;
        case kQuillSuffix:
            return suffix;
        default:
            return text;
    }
}

// Multiplying before dividing keeps the precision: an extent of 56 for eight characters and 16
// units give 56 * 16 / 8 / 4 = 28, four characters of 7 pixels.
int QuillColouringTabWidth(int tabExtent, int tabStops) {
    // Tab stops below one character (a stored value the dialog never writes) count as one.
    return std::max(1, tabExtent * std::max(tabStops, 4) / 8 / 4);
}

std::vector<std::uint16_t> QuillCommentFlags(const std::vector<std::string_view>& lines) {
    std::vector<std::uint16_t> flags(lines.size(), kQuillLineCode);
    for (size_t j = 0; j < lines.size(); ++j) {
        std::string_view line = Examined(lines[j]);
        size_t openAt = line.find("<*");
        bool open = openAt != std::string_view::npos;
        bool close = line.find("*>") != std::string_view::npos;
        bool code = line.find(":(") != std::string_view::npos;
        // Anything but spaces before the opener, a tab included, counts as code, and such a line
        // does not get the opening flag.
        if (!code && open)
            code = line.substr(0, openAt).find_first_not_of(' ') != std::string_view::npos;
        if (open && !close && !code) flags[j] = kQuillLineOpensComment;
        if (j > 0) {
            if (flags[j - 1] == kQuillLineOpensComment ||
                (flags[j - 1] == kQuillLineInComment && !close))
                flags[j] = kQuillLineInComment;
            // Comes last so that a closer overrides the flag just inherited: "<* a", "b", "c *>"
            // get 1, 0x10 and 0x100.
            if (close) flags[j] = open ? kQuillLineCode : kQuillLineClosesComment;
        }
    }
    return flags;
}

std::vector<QuillColourRun> QuillPaintColorCoding(const std::vector<std::string_view>& lines,
                                                  const QuillColourMetrics& m,
                                                  const QuillColourView& view,
                                                  QuillColourState& state) {
    std::vector<QuillColourRun> runs;
    // The height is a divisor below.
    if (m.lineHeight <= 0) return runs;
    Painter paint(m, runs);
    const int h = m.lineHeight;
    const int tab = std::max(1, m.tabWidth);
    const int count = (int)lines.size();
    const std::vector<std::uint16_t> flags = QuillCommentFlags(lines);

    const int first = std::max(0, view.firstVisible);
    int n = (m.client.bottom - m.client.top) / h;
    if (first + n > count) n = count - first;

    // The strip left of the first line's text.
    paint.Add(0, m.marginY, m.marginX, m.marginY + h, kQuillText);

    int y = m.marginY;
    POINT twiddleStart = {m.originX, y};
    // The line at first + n is included to cover one cut off at the bottom: a height of 100 with h
    // = 16 gives n = 6 and up to seven lines.
    const int last = std::min(first + n, count - 1);
    for (int i = first; i <= last; ++i, y += h) {
        state.inName = false;
        state.sinceColon = 0;
        if (flags[i] != kQuillLineCode) {
            paint.Add(m.marginX, y, m.client.right, y + h, kQuillComment);
            continue;
        }
        state.inComment = false;
        int x = m.originX;
        if (state.inTwiddle) twiddleStart = {x, y};  // continued from the line before
        int twiddleIndex = -1;                       // of a "<" on this line
        bool commentOpened = false;
        POINT commentStart = {x, y};
        POINT nameStart = {x, y};

        std::string_view line = Examined(lines[i]);
        const int len = (int)line.size();
        for (int k = 0; k < len; ++k) {
            const unsigned char c = (unsigned char)line[k];
            const char prev = k > 0 ? line[k - 1] : '\0';
            const char next = k + 1 < len ? line[k + 1] : '\0';
            if (c == '<') {
                int left = x;
                x += m.widths[c];
                if (next == '*') {
                    state.inComment = true;
                    state.inTwiddle = false;
                    commentOpened = true;
                    commentStart = {left, y};
                } else {
                    state.inTwiddle = true;
                    twiddleStart = {left, y};
                    twiddleIndex = k;
                }
            } else if (c == '>') {
                x += m.widths[c];
                if (prev == '*') {
                    state.inComment = false;
                    // A closer with no opener on this line has nothing of its own to colour.
                    if (commentOpened) paint.Piece(commentStart, x, kQuillComment);
                    commentOpened = false;
                    // Resets everything below to the text colour; the runs of the following lines
                    // are added later and go on top.
                    paint.Add(0, y + h, m.client.right, m.client.bottom, kQuillText);
                } else if (state.inTwiddle) {
                    state.inTwiddle = false;
                    paint.Piece(twiddleStart, x, kQuillTwiddle);
                }
            } else if (c == ':' && !state.inComment) {
                state.sinceColon = 1;
                x += m.widths[c];
                if (next == '(') {
                    state.inName = true;
                    nameStart = {x + m.widths[(unsigned char)'('], y};
                }
            } else if ((c == ',' || c == ')') && !state.inComment && state.inName) {
                state.inName = false;
                const unsigned char s = (unsigned char)prev;
                const char beforeS = k > 1 ? line[k - 2] : '\0';
                // sinceColon is 1 after the colon and 2 after the parenthesis, so below 6 means a
                // name of at most three characters: in ":(abi," the i is a suffix, in ":(abcd,"
                // the d is not. A one-letter name has no suffix either, as the parenthesis stands
                // right before it.
                if ((s == 'i' || s == 'd') && beforeS != '(' && state.sinceColon < 6) {
                    paint.Piece(nameStart, x - m.widths[s], kQuillPrimitive);
                    paint.Add(x - m.widths[s], y, x, y + h, kQuillSuffix);
                } else {
                    paint.Piece(nameStart, x, kQuillPrimitive);
                }
                x += m.widths[c];
                state.sinceColon = 0;
            } else {
                // Tab positions count from originX, so they move with sideways scrolling: 20
                // pixels in, a tab width of 28 adds 8; exactly on a position it adds the full 28.
                if (c == '\t')
                    x += tab - ((x - m.originX) % tab + tab) % tab;
                else
                    x += m.widths[c];
                ++state.sinceColon;
            }
        }

        // A comment opened after code is coloured to the end of its line and goes no further; only
        // the flags of the first pass carry comments across lines.
        if (state.inComment) {
            state.inComment = false;
            paint.Piece(commentStart, x, kQuillComment);
        } else if (state.inTwiddle) {
            // A "<" with the caret right after it is being typed: it does not run on.
            if (twiddleIndex >= 0 && i == view.caretLine && view.caretColumn - twiddleIndex == 1)
                state.inTwiddle = false;
            // Painted on this line in either case; only the carry to the next is dropped.
            paint.Piece(twiddleStart, x, kQuillTwiddle);
        }
    }
    return runs;
}
