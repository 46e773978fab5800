// Recolouring text that the edit control drew: a pixel that lies between the background and the
// text colour (all of a glyph, its smoothed edges included) becomes the same mix of the
// background and the new colour; any other pixel (a selection, for one) stays as it is.
#pragma once
#include <windows.h>

#include <cstdint>

// A 32-bit top-down pixel block as a DIB section holds it (0x00RRGGBB).
struct QuillPixels {
    std::uint32_t* bits;
    int width;
    int height;
};

// The pixels of the rectangle (clipped to the block) drawn in `from` on `background` turn to
// `to`.
void QuillRecolour(QuillPixels& pixels, const RECT& rect, COLORREF background, COLORREF from,
                   COLORREF to);
