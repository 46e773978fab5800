// Stand-in for the display palette, which is not built yet.
#include "browser/html/palette.h"
#include "support/paint_doubles.h"

int Palette_Select(HDC) {
    paintdoubles::calls.push_back("Palette_Select");
    return 0;
}
