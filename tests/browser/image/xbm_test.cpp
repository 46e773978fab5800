// Tests of the XBM parser.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "browser/core/mem.h"
#include "browser/image/xbm_parse.h"
#include "support/files.h"

namespace {

// Relative path, so the tests find their fixtures only when run from the directory that holds
// "tests".
const std::string kDir = "tests/browser/image/xbm-fixtures/";

// Reads one pixel, with y counted from the top, out of a bottom-up bitmap whose rows are padded to
// 4 bytes. A width of 33 needs 5 bytes, so its row takes 8; with height 2, y = 0 starts at byte 8
// and y = 1 at byte 0. The leftmost pixel of a byte is its high bit.
bool Pixel(const uint8_t* bits, int32_t width, int32_t height, int32_t x, int32_t y) {
    int32_t row = (((width + 7) / 8) + 3) & ~3;
    return bits[(size_t)(height - 1 - y) * row + x / 8] & (0x80 >> (x % 8));
}

TEST(XbmParse, SystemBitmapsDecodeLikeImageMagick) {
    std::ifstream manifest(kDir + "manifest.txt");
    std::string name;
    int32_t w = 0, h = 0, files = 0;
    while (manifest >> name >> w >> h) {
        SCOPED_TRACE(name);
        ++files;
        std::string text = ReadFileBytes(kDir + name + ".xbm");
        std::string gray = ReadFileBytes(kDir + name + ".gray");
        int32_t width = 0, height = 0;
        uint8_t* bits = static_cast<uint8_t*>(XBM_Parse(text.c_str(), &width, &height));
        ASSERT_NE(bits, nullptr);
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h);
        // Counts mismatches so that a bad decode gives one failure per picture, not one per pixel.
        // A set bit must match a gray byte of 0, which is black.
        int wrong = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                wrong += Pixel(bits, w, h, x, y) != ((uint8_t)gray[(size_t)y * w + x] == 0);
        EXPECT_EQ(wrong, 0);
        Mem_Free(bits);
    }
    // A manifest that can't be opened would skip the loop and pass without this.
    EXPECT_GE(files, 5);
}

// The same 16 x 2 picture in both forms: a diagonal-ish pattern that shows bit order.
const char* kX11 =
    "#define pic_width 16\n#define pic_height 2\n"
    "static unsigned char pic_bits[] = {\n   0x01, 0x80, 0x0f, 0xf0};\n";
// Each short holds two bytes, low byte first: 0x8001 stands for 0x01, 0x80 and 0xf00f for 0x0f,
// 0xf0, the list in kX11.
const char* kX10 =
    "#define width 16\r\n#define pic_height 2\r\n"
    "static short pic_bits[] = {\r\n   0x8001, 0xf00f};\r\n";

TEST(XbmParse, X10AndX11FormsGiveTheSameBitmap) {
    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    uint8_t* a = static_cast<uint8_t*>(XBM_Parse(kX11, &w1, &h1));
    uint8_t* b = static_cast<uint8_t*>(XBM_Parse(kX10, &w2, &h2));  // CR LF, bare "width"
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(w1, 16);
    EXPECT_EQ(w2, 16);
    EXPECT_EQ(h2, 2);
    // Two rows of 4 bytes, so the two padding bytes of each row must agree as well.
    EXPECT_EQ(memcmp(a, b, 8), 0);
    // Top row last in memory; leftmost pixel in bit 7 (values are least significant bit first).
    EXPECT_EQ(a[4], 0x80);
    EXPECT_EQ(a[5], 0x01);
    EXPECT_EQ(a[0], 0xF0);
    EXPECT_EQ(a[1], 0x0F);
    Mem_Free(a);
    Mem_Free(b);
}

TEST(XbmParse, BadTextGivesNothing) {
    // The two oversized pictures are refused for their dimensions, not for their single data
    // value, since a short list is accepted below.
    const char* cases[] = {
        "#define a_width 8\nstatic char *a_bits[] = {\n\"..\"};\n",           // strings
        "#define a_width 0\n#define a_height 4\nstatic char a[] = {\n0};\n",  // no width
        "#define a_width 8\n#define a_height 4\n",                            // no array
        "#define a_width 30000\n#define a_height 30000\nstatic char a[] = {\n0x1};\n",
        "#define a_width 99999\n#define a_height 1\nstatic char a[] = {\n0x1};\n",
        "",
    };
    for (const char* text : cases) {
        int32_t w = -1, h = -1;
        EXPECT_EQ(XBM_Parse(text, &w, &h), nullptr) << text;
    }
    // A short list leaves the remaining pixels clear.
    int32_t w = 0, h = 0;
    uint8_t* bits = static_cast<uint8_t*>(
        XBM_Parse("#define a_width 8\n#define a_height 2\nstatic char a[] = { 0xff };\n", &w, &h));
    ASSERT_NE(bits, nullptr);
    // Eight pixels fill one byte, padded to 4, so the top row starts at byte 4.
    EXPECT_EQ(bits[4], 0xFF);  // top row
    EXPECT_EQ(bits[0], 0x00);
    Mem_Free(bits);
}

}  // namespace
