// Syntax colouring of the visible lines: which rectangles of the edit control to repaint in
// which colour, in the order they are to be painted. The view measures (character widths,
// margins, tab width) and paints; this decides. No window calls.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

enum QuillColourKind {
    kQuillText,
    kQuillComment,
    kQuillTwiddle,
    kQuillPrimitive,
    kQuillSuffix,
};

// The view's five colours, with their defaults.
struct QuillColours {
    COLORREF twiddle = RGB(128, 128, 0);
    COLORREF comment = RGB(0, 128, 0);
    COLORREF primitive = RGB(255, 0, 0);
    COLORREF suffix = RGB(0, 0, 255);
    COLORREF text = RGB(0, 0, 0);
    COLORREF Of(QuillColourKind kind) const;
};

// Per-line comment flags of the first pass: every flag but 0 colours the whole line.
enum : std::uint16_t {
    kQuillLineCode = 0,              // coloured piece by piece
    kQuillLineOpensComment = 1,      // opens a comment it does not close, no code before it
    kQuillLineInComment = 0x10,      // lies inside a comment
    kQuillLineClosesComment = 0x100  // closes a comment it did not open
};

// Only the first this many bytes of a line are examined.
const int kQuillColourLineLimit = 1024;

// The view's measurements, in the edit control's client pixels.
struct QuillColourMetrics {
    int widths[256] = {};  // advance of every byte value in the control's font
    int tabWidth = 1;      // from one tab position to the next (QuillColouringTabWidth)
    int lineHeight = 1;    // tmHeight
    int marginX = 0;       // where the control's text starts (the view's text margins)
    int marginY = 0;
    int originX = 0;  // x of each line's first character: marginX unless scrolled sideways
    RECT client = {};
};

// Where the view stands: its first visible line and the caret (the selection's end) as a line
// and an offset in that line, as the edit control gives them.
struct QuillColourView {
    int firstVisible = 0;
    int caretLine = 0;
    int caretColumn = 0;
};

// The view's colouring state. Only inTwiddle carries from one line, and one run, to the next.
struct QuillColourState {
    bool inComment = false;
    bool inName = false;
    int sinceColon = 0;
    bool inTwiddle = false;
};

struct QuillColourRun {
    RECT rect;
    QuillColourKind kind;
};

// The tab width in pixels from the extent of one tab at the default tab positions (eight
// average characters) and the view's tab stops in dialog units; at least one character.
int QuillColouringTabWidth(int tabExtent, int tabStops);

// Pass one: the comment flag of every line of the script.
std::vector<std::uint16_t> QuillCommentFlags(const std::vector<std::string_view>& lines);

// Both passes: the rectangles to repaint, in painting order, for the visible lines of the
// script (lines holds every line, without line ends).
std::vector<QuillColourRun> QuillPaintColorCoding(const std::vector<std::string_view>& lines,
                                                  const QuillColourMetrics& metrics,
                                                  const QuillColourView& view,
                                                  QuillColourState& state);
