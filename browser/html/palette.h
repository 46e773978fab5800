// The display palette: the depth of the display and, on 8-bit displays, the browser's palette.
#pragma once
#include <windows.h>

// On an 8-bit display selects and realizes the palette in the context (1); else nothing (0).
int Palette_Select(HDC dc);
