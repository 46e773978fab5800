// The grid's numbered properties and actions: one table maps each number to the grid's typed
// API (spreadgrid.h), read and written as a number, a float or a text (each converts to the
// others), and the row and column data and tab-file calls. Numbers the table does not know
// are ignored: setting does nothing, reading gives 0 or "".
//
// Ranges: properties marked "target" apply to the block (Col..Col2 x Row..Row2) in block mode,
// else to the current cell (Col, Row); -1 in Col or Row means every data column or row, -1 in
// Col2 or Row2 up to the last one.
#pragma once
#include <windows.h>

#include <string>

enum SpreadProperty {
    SPP_FONTBOLD = 5,  // flags of the sheet's font
    SPP_FONTITALIC = 6,
    SPP_FONTNAME = 7,  // text
    SPP_FONTSIZE = 8,  // float, points
    SPP_FONTSTRIKE = 9,
    SPP_FONTUNDERLINE = 10,
    SPP_ACTION = 21,     // writing performs the action (SpreadAction)
    SPP_ACTIVECOL = 22,  // read only
    SPP_ACTIVEROW = 23,
    SPP_KEPT_25 = 25,
    SPP_BACKCOLOR = 27,  // target; 0x00BBGGRR
    SPP_CELLTYPE = 29,   // target columns
    SPP_CLIPTEXT = 30,   // the block's cells, TAB between cells, CR LF between rows
    SPP_COL = 31,
    SPP_COL2 = 32,
    SPP_COLWIDTH = 33,  // element: the column; float, in characters
    SPP_KEPT_35 = 35,
    SPP_FORECOLOR = 38,  // target
    SPP_LEFTCOL = 41,    // the first scrolled column in view
    SPP_MAXCOLS = 43,
    SPP_MAXROWS = 44,
    SPP_REDRAW = 47,
    SPP_ROW = 50,
    SPP_ROW2 = 51,
    SPP_TEXT = 63,       // of the current cell; row 0 holds the column headers
    SPP_TOPROW = 64,     // the first scrolled row in view
    SPP_MAXLENGTH = 73,  // target columns: of text typed into their cells
    SPP_BLOCKMODE = 91,
    SPP_SELECTED = 93,  // read only: non-zero while anything is selected
    SPP_KEPT_97 = 97,
    SPP_KEPT_103 = 103,
    SPP_KEPT_114 = 114,
    SPP_PRINTSTATUS = 123,  // the print job's name
    SPP_PRINTPAGE = 125,    // the page text at each page's foot (spreadprint.h)
    SPP_PRINTTYPE = 132,    // 0: every data row
    SPP_SELECTMODE = 153,   // 0, 2, 3, 4, 5 (spreadsheet.h)
    SPP_KEPT_154 = 154,
    SPP_KEPT_158 = 158,
    SPP_LAYOUTFILE = 160,   // writing loads the layout file of that name
    SPP_NEEDEDWIDTH = 163,  // element: the column; read only, float
    SPP_DATAROWS = 166,     // read only: the last row holding text
    SPP_KEPT_172 = 172,
    SPP_BARSASNEEDED = 173,  // flag: scroll bars only while the sheet needs them
    SPP_SORTORDER = 192,     // element: key 1-3; 0 no key, 1 ascending, 2 descending
    SPP_SORTCOL = 193,       // element: key 1-3
    SPP_SORTWHAT = 194,      // kept; a sort always orders rows
    SPP_CHANGED = 195,       // flag: the cell last left was edited
    SPP_DESTCOL = 212,
    SPP_DESTROW = 213,
    SPP_KEPT_233 = 233,
    SPP_SELFIRSTROW = 245,  // read only: the selected block's first row, 0 when none
    SPP_ROWMARKED = 247,    // flag: row Row is marked (selected)
    // The grid's own, found by name.
    SPP_FILENUM = 1000,    // "FileNum": an open file's HANDLE that SPA_SAVE writes to
    SPP_PRINTERDC = 1001,  // "PrinterDC": the HDC the next SPA_PRINT prints on; 0: the default
                           // printer. The caller keeps the DC and deletes it after the print.
};

enum SpreadAction {
    SPA_ACTIVATE = 0,     // (Col, Row) becomes the active cell
    SPA_SELECTBLOCK = 2,  // the block becomes the selection (its rows in the row modes)
    SPA_DELETEROW = 5,    // row Row; an empty row comes in at the end
    SPA_INSERTROW = 7,    // before row Row; the last row falls out
    SPA_SAVE = 9,         // the layout and the cells to the file FileNum
    SPA_MOVEBLOCK = 21,   // to (DestCol, DestRow)
    SPA_CLIPBOARD = 22,   // the selection to the clipboard
    SPA_SORT = 25,        // the block by the sort keys
    SPA_ATTACHED = 28,    // accepted; nothing to do
    SPA_PRINT = 32,
};

long Spread_GetNumber(HWND grid, int index, int element = 0);
void Spread_SetNumber(HWND grid, int index, int element, long value);
float Spread_GetFloat(HWND grid, int index, int element = 0);
void Spread_SetFloat(HWND grid, int index, int element, float value);
std::string Spread_GetText(HWND grid, int index, int element = 0);
void Spread_SetText(HWND grid, int index, int element, const std::string& text);
inline void Spread_Action(HWND grid, int action) { Spread_SetNumber(grid, SPP_ACTION, 0, action); }
// The index of a property known by name ("Action", "FileNum", "PrinterDC"), or -1.
int Spread_PropertyIndex(const char* name);

// Row and column data (32-bit, rows and columns from 0) and the tab-separated save of the data
// rows (TRUE when written; the old file stays otherwise).
extern "C" {
long _SpreadGetRowItemData(HWND grid, long row);
void _SpreadSetRowItemData(HWND grid, long row, long data);
long _SpreadGetColItemData(HWND grid, long col);
void _SpreadSetColItemData(HWND grid, long col, long data);
BOOL _SpreadSaveTabFile(HWND grid, const char* path);
}
