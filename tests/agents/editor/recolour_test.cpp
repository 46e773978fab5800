// Recolouring drawn text: glyph pixels and their smoothed edges take the new colour in the same
// mix with the background; pixels off that mix (a selection) stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "agents/editor/recolour.h"

namespace {

std::uint32_t Pixel(int r, int g, int b) {
    return ((std::uint32_t)r << 16) | ((std::uint32_t)g << 8) | (std::uint32_t)b;
}

TEST(Colouring, RecolouringKeepsTheGlyphsEdgesAndLeavesOtherPixels) {
    struct Case {
        COLORREF background, from, to;
        std::uint32_t before, after;
    } cases[] = {
        // Black text on white turning red: whole, half and a quarter covered, and background.
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), Pixel(0, 0, 0), Pixel(255, 0, 0)},
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), Pixel(128, 128, 128),
         Pixel(255, 128, 128)},
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 128, 0), Pixel(191, 191, 191),
         Pixel(191, 223, 191)},
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), Pixel(255, 255, 255),
         Pixel(255, 255, 255)},
        // A selection's pixels are no mix of text and background.
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), Pixel(0, 120, 215), Pixel(0, 120, 215)},
        // Another text colour on a coloured background.
        {RGB(255, 255, 192), RGB(0, 0, 128), RGB(128, 128, 0), Pixel(0, 0, 128),
         Pixel(128, 128, 0)},
        {RGB(255, 255, 192), RGB(0, 0, 128), RGB(128, 128, 0), Pixel(128, 128, 160),
         Pixel(192, 192, 96)},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> bits(4, c.before);
        QuillPixels pixels = {bits.data(), 2, 2};
        QuillRecolour(pixels, RECT{1, 0, 5, 1}, c.background, c.from, c.to);
        EXPECT_EQ(bits[1], c.after) << std::hex << c.before;
        // Outside the rectangle nothing changes.
        EXPECT_EQ(bits[0], c.before);
        EXPECT_EQ(bits[2], c.before);
    }
}

}  // namespace
