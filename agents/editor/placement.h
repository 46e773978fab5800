// The main window's saved place: read from the Editor record and put back on the screen.
#pragma once
#include <windows.h>

struct QuillPlacement {
    RECT rect = {};            // screen pixels
    BOOL familyBar = TRUE;     // mainbar
    BOOL primitiveBar = TRUE;  // primbar
};

// The stored place and bars, when the Editor record loads.
BOOL QuillReadPlacement(QuillPlacement& placement);

// The rectangle moved (and, when larger, shrunk) into the work area, so a window saved on a
// screen that is no longer there, or far off it, comes back whole. FALSE for a rectangle too
// small to be a window (the defaults then stand).
BOOL QuillFitRect(RECT& rect, const RECT& work);
// The same for the work area of the monitor nearest the rectangle.
BOOL QuillPlaceOnScreen(RECT& rect);

// The window's normal (restored) rectangle in screen pixels, whatever its state now.
RECT QuillNormalRect(HWND hWnd);
