// The display palette: the display depth that drawing depends on, and on 8-bit displays one
// logical palette of a 6 x 6 x 6 colour cube plus the document background and text colours.
#pragma once
#include <windows.h>

#include <cstdint>

enum {
    PALETTE_CUBE_SIZE = 216,   // entries 0 to 215: 36 * red + 6 * green + blue, levels of 51
    PALETTE_BACKGROUND = 216,  // the preference background colour
    PALETTE_TEXT = 217,        // the preference text colour
    PALETTE_ENTRIES = 218,
};

// A zero-filled block for n entries with version 0x300; null when memory fails.
LOGPALETTE* Palette_AllocLogPalette(int32_t count);
// At start-up: records the display depth in App.display_depth and, on an 8-bit display, makes
// the palette. Always 1.
int Palette_Create();
// On an 8-bit display with a palette: selects it into the context as a foreground palette and
// realizes it, 1. Otherwise leaves the context alone, 0.
int Palette_Select(HDC dc);
// Gives entries 216 and 217 the current preference background and text colours.
void Palette_UpdateColors();
// At exit: deletes the palette and its block.
void Palette_Free();
