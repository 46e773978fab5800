// The Set Tab Stops dialog's value: a tab width of 1 to 16 characters, kept by the view in
// dialog units (4 to a character).
#pragma once

const int kQuillTabCharsMin = 1;
const int kQuillTabCharsMax = 16;

// The entered text as a tab width in characters: a whole number from 1 to 16, blanks around it
// allowed. FALSE for anything else, with chars unchanged.
bool QuillTabStopsFromText(const char* text, int& chars);

inline int QuillTabStopsToChars(int tabStops) { return tabStops / 4; }
inline int QuillCharsToTabStops(int chars) { return chars * 4; }
