// Column arithmetic behind the status bar's column pane.
#include "agents/editor/columns.h"

#include <algorithm>

// Counts columns by walking the characters before the caret, which is clamped to the line.
int QuillTabWidthChars(int tabStops) { return std::max(1, tabStops / 4); }

int QuillCaretColumn(std::string_view line, int caret, int tabStops) {
    std::string_view before = line.substr(0, (size_t)std::clamp(caret, 0, (int)line.size()));
    const int w = QuillTabWidthChars(tabStops);
    int p = 0;
    // With w = 4, a tab at p = 5 moves to 5 + 4 - 1 = 8.
    for (char c : before) p = c == '\t' ? p + w - p % w : p + 1;
    return p + 1;
}
