// Drawing helpers of the grid shared by the window and its printing.
#pragma once
#include <windows.h>

#include <string>

#include "platform/spread/spreadsheet.h"

// The font of a sheet's description at a resolution (dots per inch).
LOGFONTA SpreadDraw_Font(const SpreadSheet::Font& font, int dpi);
// A cell's text as drawn on one line: TABs and line breaks become blanks.
std::string SpreadDraw_Shown(const std::string& text);
// What a header cell shows: its text, else the column's letters or the row's number.
std::string SpreadDraw_Label(const SpreadSheet& sheet, long col, long row);
