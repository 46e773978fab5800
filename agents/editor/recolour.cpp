// Recolouring drawn text pixel by pixel.
#include "agents/editor/recolour.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Channels of a pixel (0x00RRGGBB) and of a COLORREF (0x00BBGGRR), red first.
void PixelChannels(std::uint32_t p, int c[3]) {
    c[0] = (int)(p >> 16) & 0xFF;
    c[1] = (int)(p >> 8) & 0xFF;
    c[2] = (int)p & 0xFF;
}

void ColourChannels(COLORREF colour, int c[3]) {
    c[0] = GetRValue(colour);
    c[1] = GetGValue(colour);
    c[2] = GetBValue(colour);
}

// a + (b - a) * mix / 255, rounded.
int Mix(int a, int b, int mix) {
    int d = (b - a) * mix;
    return a + (d >= 0 ? d + 127 : d - 127) / 255;
}

// How far off the line from the background to the text colour a pixel may be (rounding).
const int kTolerance = 3;
}  // namespace

void QuillRecolour(QuillPixels& pixels, const RECT& rect, COLORREF background, COLORREF from,
                   COLORREF to) {
    int bg[3], fg[3], nw[3];
    ColourChannels(background, bg);
    ColourChannels(from, fg);
    ColourChannels(to, nw);
    // The channel in which the text stands out most from the background measures the mix.
    int k = 0;
    for (int ch = 1; ch < 3; ++ch)
        if (std::abs(bg[ch] - fg[ch]) > std::abs(bg[k] - fg[k])) k = ch;
    const int span = bg[k] - fg[k];
    if (span == 0 || from == to) return;
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, pixels.width);
    const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, pixels.height);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels.bits + (size_t)y * (size_t)pixels.width;
        for (int x = left; x < right; ++x) {
            int p[3];
            PixelChannels(row[x], p);
            // The share of the text colour, 0 (background) to 255 (text).
            int mix = ((bg[k] - p[k]) * 255 + span / 2) / span;
            if (mix <= 0 || mix > 255 + kTolerance) continue;
            mix = std::min(mix, 255);
            bool onLine = true;
            for (int ch = 0; ch < 3 && onLine; ++ch) {
                int expected = Mix(bg[ch], fg[ch], mix);
                onLine = std::abs(p[ch] - expected) <= kTolerance;
            }
            if (!onLine) continue;
            int out[3];
            for (int ch = 0; ch < 3; ++ch) out[ch] = Mix(bg[ch], nw[ch], mix);
            row[x] = ((std::uint32_t)out[0] << 16) | ((std::uint32_t)out[1] << 8) |
                     (std::uint32_t)out[2];
        }
    }
}
