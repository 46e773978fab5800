// What the editor's frame and view share, one of each per program: the recolour flag, the paint
// colour the frame hands the edit control, the window-colour brush, the tooltip message, and the
// stored display and printer fonts (the settings keep their face and height).
#pragma once
#include <windows.h>

// Set by whatever may change what the view shows; the idle work colours the view and clears it.
BOOL QuillNeedsRecolour();
void QuillSetRecolour(BOOL bRecolour = TRUE);

// The colour the edit control draws its text in now: the text colour, except while the colouring
// repaints a piece.
COLORREF QuillGetPaintColour();
void QuillSetPaintColour(COLORREF colour);

// A solid brush of the system window colour, kept for the frame's colour answer.
HBRUSH QuillGetWindowBrush();
void QuillSetWindowBrush(HBRUSH hBrush);  // the program owns it; the last one is deleted at exit

// The number of "TOOLTIP_ACTIVATED", registered once.
UINT QuillTooltipActivatedMessage();

// The stored fonts: only the face and the height count; a height of 0 means none is set.
LOGFONTA& QuillDisplayFont();
LOGFONTA& QuillPrinterFont();
// A stored font of the face (at most 31 characters) and height, the rest 0.
void QuillSetStoredFont(LOGFONTA& lf, LPCSTR lpszFace, int nHeight);
