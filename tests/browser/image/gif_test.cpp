// Tests of the GIF decoder and the GIF image stream.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/image/gif_decode.h"
#include "browser/image/gif_stream.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "manifest.h"
#include "stream_fixture.h"
#include "support/files.h"
#include "support/records_guard.h"

namespace {

// Runs the GIF decoder over fixture files, compares its bottom-up bitmaps of one byte per pixel
// with reference pixels, and then checks what an image stream leaves in its entry. Decoder tests
// mostly go through Decode, which cuts a file into blocks and passes them in order to one
// GifDecoder; bitmap, colours and error stay in that record until GIF_ReleaseDecoder. Stream tests
// push file bytes through put_block and finish with free or abort before the final state of the
// entry is read. The last test decodes from memory in one call and frees the buffer it gets back.
const std::string kDir = "tests/browser/image/gif-fixtures/";

// One decode run and what it left behind. The bitmap hangs on the decoder record, so a test that
// is done with it calls GIF_ReleaseDecoder on d.
struct Decoded {
    int16_t state = GIF_START;
    GifDecoder d = {};
    std::vector<int32_t> ready;  // rows ready after each block, when it changed
};

// Feeds the file in blocks of `block` bytes (0: whole) and keeps the decoder.
void Decode(const std::string& data, size_t block, Decoded* out, bool cube = false,
            bool dither = false, bool progressive = false) {
    // The record is overwritten without a release and ready is not cleared, so each call needs a
    // fresh Decoded.
    out->d = {};
    out->d.display_8bit = cube;
    out->d.dither = dither;
    out->d.progressive = progressive;
    size_t step = block ? block : data.size();
    // The at == 0 test lets empty data through once, so the decoder still sees an empty final
    // block; step is 0 then, and the data.empty() break below is what ends the loop.
    for (size_t at = 0; at < data.size() || at == 0; at += step) {
        size_t n = std::min(step, data.size() - at);
        // The last field is 1 just for the block that reaches the end of the data: ten bytes in
        // blocks of four go in as 4, 4 and 2 with flags 0, 0 and 1.
        GifInput in = {reinterpret_cast<const uint8_t*>(data.data()) + at, (uint32_t)n, 0,
                       (int16_t)(at + n >= data.size())};
        out->state = GIF_Decode(&in, &out->d);
        if (out->ready.empty() || out->ready.back() != out->d.rows_ready)
            out->ready.push_back(out->d.rows_ready);
        if (out->state == GIF_FAILED || data.empty()) break;
    }
}

// Colour of pixel (x, y) counted from the top left. Rows are stored bottom first, so in a bitmap
// of 29 rows y = 0 is found at 28 * stride.
std::string Rgb(const GifDecoder& d, int32_t x, int32_t y) {
    uint8_t i = d.bits[(size_t)(d.height - 1 - y) * d.stride + x];
    const RGBQUAD& q = d.quads[i];
    return std::string{(char)q.rgbRed, (char)q.rgbGreen, (char)q.rgbBlue};
}

TEST(GifDecoder, FixturesDecodeLikeImageMagick) {
    std::vector<ListedFixture> list = ReadManifest(kDir);
    // An empty manifest would otherwise let the loop below pass without testing anything.
    ASSERT_GE(list.size(), 15u);
    for (const ListedFixture& fx : list) {
        SCOPED_TRACE(fx.name);
        std::string data = ReadFileBytes(kDir + fx.name + ".gif");
        ASSERT_FALSE(data.empty());
        Decoded whole;
        Decode(data, 0, &whole);
        if (fx.expected == "fail") {
            EXPECT_EQ(whole.state, GIF_FAILED);
            EXPECT_EQ(whole.d.error, GIF_ERR_FORMAT);
            GIF_ReleaseDecoder(&whole.d);
            continue;
        }
        if (fx.expected == "partial") {
            // Truncated inside the pixel data: the rows decoded so far match the full file.
            EXPECT_EQ(whole.state, GIF_PIXELS);
            ASSERT_NE(whole.d.bits, nullptr);
            // The reference is plasma8 whatever the fixture is called, so a file listed as partial
            // has to be a cut of that picture.
            std::string full = ReadFileBytes(kDir + "plasma8.rgba");
            ASSERT_GT(whole.d.rows_ready, 0);
            // Just the top row is compared, and the assert above makes sure that rows have
            // arrived. The reference has four bytes per pixel, of which the alpha is left out.
            for (int32_t x = 0; x < whole.d.width; ++x)
                EXPECT_EQ(Rgb(whole.d, x, 0), full.substr((size_t)x * 4, 3));
            GIF_ReleaseDecoder(&whole.d);
            continue;
        }
        EXPECT_EQ(whole.state, GIF_DONE);
        ASSERT_EQ(whole.d.width, fx.width);
        ASSERT_EQ(whole.d.height, fx.height);
        EXPECT_EQ(whole.d.rows_ready, fx.height);
        std::string rgba = ReadFileBytes(kDir + fx.name + ".rgba");
        ASSERT_EQ(rgba.size(), (size_t)fx.width * fx.height * 4);
        int mismatches = 0;
        for (int32_t y = 0; y < fx.height; ++y)
            for (int32_t x = 0; x < fx.width; ++x) {
                size_t at = ((size_t)y * fx.width + x) * 4;
                uint8_t index = whole.d.bits[(size_t)(fx.height - 1 - y) * whole.d.stride + x];
                // Where the reference alpha is 0 its colour means nothing, so the index itself
                // must be the transparent one.
                if ((uint8_t)rgba[at + 3] == 0)
                    mismatches += index != whole.d.transparent;
                else
                    mismatches += Rgb(whole.d, x, y) != rgba.substr(at, 3);
            }
        EXPECT_EQ(mismatches, 0);
        // Byte by byte gives the same bitmap.
        if (data.size() < 20000) {
            Decoded bytewise;
            Decode(data, 1, &bytewise);
            EXPECT_EQ(bytewise.state, GIF_DONE);
            size_t size = (size_t)whole.d.stride * whole.d.height;
            EXPECT_EQ(memcmp(bytewise.d.bits, whole.d.bits, size), 0);
            GIF_ReleaseDecoder(&bytewise.d);
        }
        GIF_ReleaseDecoder(&whole.d);
    }
}

TEST(GifDecoder, TransparencyComesFromTheGraphicControlBlock) {
    Decoded opaque, clear;
    Decode(ReadFileBytes(kDir + "gce_opaque.gif"), 0, &opaque);
    EXPECT_EQ(opaque.d.transparent, -1);  // bit 0 clear
    Decode(ReadFileBytes(kDir + "transparent.gif"), 0, &clear, true);
    ASSERT_GE(clear.d.transparent, 0);
    // On the cube, transparent pixels are 216, plain and dithered.
    int transparent = 0;
    for (int32_t i = 0; i < clear.d.stride * clear.d.height; ++i)
        transparent += clear.d.bits[i] == GIF_CUBE_TRANSPARENT;
    EXPECT_GT(transparent, 0);
    Decoded dithered;
    Decode(ReadFileBytes(kDir + "transparent.gif"), 7, &dithered, true, true);
    int dithered_transparent = 0;
    for (int32_t i = 0; i < dithered.d.stride * dithered.d.height; ++i) {
        dithered_transparent += dithered.d.bits[i] == GIF_CUBE_TRANSPARENT;
        EXPECT_LE(dithered.d.bits[i], 216);
    }
    // Dithering spreads colour errors but must neither add nor remove transparent pixels.
    EXPECT_EQ(dithered_transparent, transparent);
    for (Decoded* x : {&opaque, &clear, &dithered}) GIF_ReleaseDecoder(&x->d);
}

// A channel goes to the nearest multiple of 51, so the step lies between 25 and 26, and the index
// is 36 * red + 6 * green + blue in levels 0 to 5. For (0, 26, 77) the levels are 0, 1 and 2,
// which gives 8.
TEST(GifDecoder, CubeLevelsRoundAtTwentyFive) {
    EXPECT_EQ(GIF_CubeIndex(25, 0, 0), 0);
    EXPECT_EQ(GIF_CubeIndex(26, 0, 0), 36);
    EXPECT_EQ(GIF_CubeIndex(255, 255, 255), 215);
    EXPECT_EQ(GIF_CubeIndex(0, 26, 77), 6 + 2);
}

TEST(GifDecoder, DitheringKeepsTheAverageColour) {
    // A flat mid grey (128) has no cube level of its own: dithering mixes 102 and 153 so the
    // row's average stays near 128, where the plain mapping would round every pixel to 153.
    GifDecoder d = {};
    d.width = 64;
    d.height = 2;
    d.stride = 64;
    d.transparent = -1;
    std::vector<uint8_t> src(128, 0), dst(128, 0);
    d.colors[0] = d.colors[1] = d.colors[2] = 128;
    // Each channel gets 66 entries for 64 pixels and its pointer starts one in, so indices -1 and
    // 64 are valid and an error pushed one past either end of a row stays inside the buffer.
    std::vector<int16_t> rows(3 * 66, 0);
    for (int c = 0; c < 3; ++c) d.errors[c] = rows.data() + c * 66 + 1;
    GIF_DitherRows(src.data(), dst.data(), &d, 0, 1);
    int sum = 0;
    for (uint8_t v : dst) {
        int level = v / 36;
        EXPECT_TRUE(level == 2 || level == 3) << int(v);
        EXPECT_EQ(v, level * 36 + level * 6 + level);  // grey stays grey
        sum += level * 51;
    }
    // With 65 pixels at 153 and 63 at 102 the mean is 127.9. One pixel more or less moves it by
    // 0.4, so the tolerance allows for about seven.
    EXPECT_NEAR(sum / 128.0, 128.0, 3.0);
}

TEST(GifDecoder, InterlacedRowsArriveInPassOrder) {
    std::string data = ReadFileBytes(kDir + "interlaced3.gif");
    Decoded plain;
    // One byte at a time makes each change of the count visible; a single block would record just
    // the final count.
    Decode(data, 1, &plain);
    EXPECT_EQ(plain.state, GIF_DONE);
    // Three rows: 0 (first pass), 2 (third pass), then 1 (fourth pass), which completes it.
    std::vector<int32_t> expected = {0, 2, 3};
    EXPECT_EQ(plain.ready, expected);
    Decoded progressive;
    Decode(data, 1, &progressive, false, false, true);
    // The first row is copied down into the rows later passes fill.
    EXPECT_EQ(progressive.ready.at(1), 2);
    GIF_ReleaseDecoder(&plain.d);
    GIF_ReleaseDecoder(&progressive.d);
}

// However the file is cut into blocks, the bitmap is the same: raw, mapped to the cube, and
// dithered (where a block ending inside a row, or a pass change, once left rows undithered).
TEST(GifDecoder, SamePixelsWhateverTheBlocks) {
    const struct {
        const char* name;
        bool cube, dither, progressive;
    } modes[] = {
        {"raw", false, false, false},
        {"cube", true, false, false},
        {"dithered", true, true, false},
        {"dithered progressive", true, true, true},
    };
    for (const ListedFixture& fx : ReadManifest(kDir)) {
        if (fx.expected != "ok") continue;
        std::string data = ReadFileBytes(kDir + fx.name + ".gif");
        for (const auto& m : modes) {
            SCOPED_TRACE(fx.name + ", " + m.name);
            Decoded whole;
            Decode(data, 0, &whole, m.cube, m.dither, m.progressive);
            ASSERT_EQ(whole.state, GIF_DONE);
            const size_t size = (size_t)whole.d.stride * whole.d.height;
            for (size_t block : {(size_t)1, (size_t)40}) {
                // Feeding a large file one byte at a time in four modes would be slow, so it is
                // cut into blocks of 40 alone.
                if (block == 1 && data.size() >= 20000) continue;
                Decoded cut;
                Decode(data, block, &cut, m.cube, m.dither, m.progressive);
                EXPECT_EQ(cut.state, GIF_DONE) << "blocks of " << block;
                if (cut.d.bits) {
                    EXPECT_EQ(memcmp(cut.d.bits, whole.d.bits, size), 0) << "blocks of " << block;
                }
                GIF_ReleaseDecoder(&cut.d);
            }
            GIF_ReleaseDecoder(&whole.d);
        }
    }
}

TEST(GifDecoder, AHugeClaimedSizeIsRefusedBeforeAllocating) {
    std::string data = ReadFileBytes(kDir + "huge_claim.gif");
    ASSERT_LT(data.size(), 64u);
    Decoded d;
    Decode(data, 0, &d, true, true);
    EXPECT_EQ(d.state, GIF_FAILED);
    EXPECT_EQ(d.d.error, GIF_ERR_SIZE);
    EXPECT_EQ(d.d.bits, nullptr);
    GIF_ReleaseDecoder(&d.d);
}

TEST(GifDecoder, FailedDecoderIgnoresFurtherInput) {
    Decoded bad;
    Decode("GIF88a", 0, &bad);
    EXPECT_EQ(bad.state, GIF_FAILED);
    GifInput more = {reinterpret_cast<const uint8_t*>("GIF89a"), 6, 0, 0};
    // Failure is final: even a good signature is turned away, with none of its bytes consumed.
    EXPECT_EQ(GIF_Decode(&more, &bad.d), GIF_FAILED);
    EXPECT_EQ(more.consumed, 0u);
    // A trailer before any image fails too.
    std::string data = ReadFileBytes(kDir + "gce_opaque.gif");
    Decoded early;
    // Thirteen bytes are the signature (6) and the screen descriptor (7). The cut has to fall
    // where a block would start, since it is there that ';' is read as the trailer.
    Decode(data.substr(0, 13 + 12) + ";", 0, &early);
    EXPECT_EQ(early.state, GIF_FAILED);
}

class GifStreamTest : public ImageStreamFixture {
  protected:
    GifStreamTest() : ImageStreamFixture("http://h/i.gif") {}
};

TEST_F(GifStreamTest, WholeStreamPublishesTheImage) {
    std::string data = ReadFileBytes(kDir + "plasma4.gif");
    Stream* s = GIFNewStream(nullptr, &request_, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->isa->name, "GIF");
    for (size_t at = 0; at < data.size(); at += 100)
        EXPECT_EQ(s->isa->put_block(s, data.data() + at,
                                    (int32_t)std::min<size_t>(100, data.size() - at)),
                  1);
    s->isa->free(s);
    EXPECT_EQ(entry_->flags, 0);
    EXPECT_EQ(entry_->width, 41);
    EXPECT_EQ(entry_->height, 29);
    EXPECT_NE(entry_->bits, nullptr);
    EXPECT_NE(entry_->palette, nullptr);
    EXPECT_EQ(entry_->rows_ready, 29);
}

TEST_F(GifStreamTest, StopsKeepRowsOrMarkTheEntry) {
    std::string data = ReadFileBytes(kDir + "plasma8.gif");
    struct Case {
        size_t bytes;
        int16_t reason;
        uint16_t flags;
        bool keeps_bits;
    } cases[] = {
        {data.size() / 2, STREAM_USER_STOP, IMG_PARTIAL, true},  // half way: rows kept
        {20, STREAM_USER_STOP, IMG_NOT_LOADED, false},           // before any row
        {data.size() / 2, -1, IMG_FAILED, false},                // a failed transfer
    };
    // The cases reuse one entry, so the second also shows that the rows kept by the first are gone
    // once a new stream has run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Stream* s = GIFNewStream(nullptr, &request_, nullptr, 0, 0, nullptr);
        s->isa->put_block(s, data.data(), (int32_t)c.bytes);
        // abort ends the stream in place of free, and its reason helps to pick the mark left on
        // the entry.
        s->isa->abort(s, c.reason);
        EXPECT_EQ(entry_->flags & (IMG_PARTIAL | IMG_NOT_LOADED | IMG_FAILED), c.flags);
        EXPECT_EQ(entry_->bits != nullptr, c.keeps_bits);
    }
    // A bad stream stops the transfer and fails the entry at its end.
    Stream* s = GIFNewStream(nullptr, &request_, nullptr, 0, 0, nullptr);
    EXPECT_EQ(s->isa->put_block(s, "GIF00a", 6), 0);
    // A refused block does not close the stream; free is still the call that ends it.
    s->isa->free(s);
    EXPECT_EQ(entry_->flags, IMG_FAILED);
}

TEST(GifMemory, DecodesTheFirstFrameWithItsColours) {
    std::string data = ReadFileBytes(kDir + "animated.gif");
    int32_t w = 0, h = 0, t = 0;
    RGBQUAD colors[256];
    RecordsGuard guard;
    App.display_depth = 32;
    uint8_t* bits = static_cast<uint8_t*>(
        GIF_DecodeMemory(data.data(), (uint32_t)data.size(), &w, &h, colors, &t));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(colors[bits[0]].rgbRed, 255);  // the red first frame, not the blue second
    EXPECT_EQ(colors[bits[0]].rgbBlue, 0);
    // The buffer belongs to the caller and goes back through Mem_Free.
    Mem_Free(bits);
    EXPECT_EQ(GIF_DecodeMemory("GIF89a", 6, &w, &h, colors, &t), nullptr);
}

}  // namespace
