// The caret's column as the status bar shows it, with tabs expanded to the view's tab stops.
#pragma once
#include <string_view>

// Characters from one tab position to the next for tab stops in dialog units (4 to a
// character); a stored value below one character counts as one.
int QuillTabWidthChars(int tabStops);

// The 1-based column of a caret at offset caret in line: tabs advance to the next tab position.
int QuillCaretColumn(std::string_view line, int caret, int tabStops);
