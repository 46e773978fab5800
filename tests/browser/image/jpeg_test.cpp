// Tests of the JPEG decoder and the JPEG image stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/image/display_info.h"
#include "browser/image/image.h"
#include "browser/image/jpeg_decode.h"
#include "browser/image/jpeg_stream.h"
#include "browser/resource.h"
#include "browser/services.h"
#include "manifest.h"
#include "stream_fixture.h"
#include "support/doubles.h"
#include "support/files.h"
#include "support/records_guard.h"

namespace {

// Checks the JPEG decoder against reference pictures, and then the image stream built on it. The
// one-call functions turn a whole file into a bitmap; JPEG_DecodeStep takes the same bytes in
// pieces and must end with the same pixels. For a complete file the steps have a fixed order: zero
// the record, set color_mode, one step without data, one step per block, and a last one with
// end_of_data set. Stream tests feed put_block, finish with free or abort, and read entry_.
// Bitmaps are bottom-up with rows padded to four bytes, which the helpers below allow for.
const std::string kDir = "tests/browser/image/jpeg-fixtures/";

std::string Fixture(const std::string& name) { return ReadFileBytes(kDir + name + ".jpg"); }

// A binary PPM or PGM as RGB triples.
struct Picture {
    int32_t width = 0, height = 0;
    // Top row first, three bytes per pixel, with grey samples tripled so that one comparison
    // serves both kinds.
    std::string rgb;
};

Picture ReadPnm(const std::string& path) {
    Picture p;
    std::string data = ReadFileBytes(path);
    if (data.size() < 2) return p;
    const bool grey = data[1] == '5';
    size_t at = 2;
    // Width, height and the largest sample value; the third is read just to get past it. The
    // header must hold plain numbers, since a comment line in it is not skipped.
    int32_t fields[3] = {};
    for (int32_t& field : fields) {
        while (at < data.size() && isspace((unsigned char)data[at])) ++at;
        field = (int32_t)strtol(data.c_str() + at, nullptr, 10);
        while (at < data.size() && isdigit((unsigned char)data[at])) ++at;
    }
    // Exactly one byte: a first sample of 32 or 10 is also white space and would be lost to a
    // skipping loop.
    ++at;  // the single white space before the samples
    p.width = fields[0];
    p.height = fields[1];
    for (size_t i = at; i < data.size(); ++i) p.rgb.append(grey ? 3 : 1, data[i]);
    return p;
}

// The bits of a 24-bit decode as top-down RGB triples.
std::string TopDownRgb(const uint8_t* bits, int32_t width, int32_t height) {
    // Rows are padded to four bytes: a width of 41 gives 123 bytes of pixels and a stride of 124.
    const int32_t stride = (width * 3 + 3) & ~3;
    std::string rgb;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + (size_t)(height - 1 - y) * stride;
        // The bitmap stores blue, green, red; the references have red first.
        for (int32_t x = 0; x < width; ++x)
            rgb += {(char)row[3 * x + 2], (char)row[3 * x + 1], (char)row[3 * x]};
    }
    return rgb;
}

// The first pixel byte (row padding is never written) at which two bottom-up bitmaps of
// `bytes_per_pixel` differ, or -1.
long FirstDifference(const void* a, const void* b, int32_t width, int32_t height,
                     int bytes_per_pixel) {
    const uint8_t *x = static_cast<const uint8_t*>(a), *y = static_cast<const uint8_t*>(b);
    // Both bitmaps must have the given size. The result is an offset into the buffer with the
    // padding counted: at width 41 and three bytes per pixel, 124 is the first byte of the second
    // row from the bottom.
    const size_t row = (size_t)width * bytes_per_pixel, stride = (row + 3) & ~(size_t)3;
    for (size_t r = 0; r < (size_t)height; ++r)
        for (size_t i = r * stride; i < r * stride + row; ++i)
            if (x[i] != y[i]) return (long)i;
    return -1;
}

// Feeds the file in blocks of `block` bytes, then ends the data, as the stream does.
int16_t DecodeInBlocks(const std::string& data, size_t block, JpegDecoder* d,
                       std::vector<int32_t>* ready = nullptr) {
    // The first step gets no data; the record must be zeroed and its color_mode set by then.
    int16_t state = JPEG_DecodeStep(nullptr, 0, d);
    for (size_t at = 0; at < data.size() && state != JPEG_FAILED; at += block) {
        d->end_of_data = 0;
        state = JPEG_DecodeStep(reinterpret_cast<const uint8_t*>(data.data()) + at,
                                (uint32_t)std::min(block, data.size() - at), d);
        if (ready) ready->push_back(d->rows_ready);
    }
    d->end_of_data = 1;
    // A file may end without its end marker, so a decoder that is not done is told that no more
    // will come. A failed one gets this call too and must stay failed, which the test of refused
    // sizes relies on.
    if (state != JPEG_DONE) state = JPEG_DecodeStep(nullptr, 0, d);
    return state;
}

TEST(JpegDecode, FixturesDecodeLikeDjpeg) {
    std::vector<ListedFixture> list = ReadManifest(kDir);
    ASSERT_GE(list.size(), 9u);
    for (const ListedFixture& fx : list) {
        SCOPED_TRACE(fx.name);
        std::string data = Fixture(fx.name);
        ASSERT_FALSE(data.empty());
        int32_t w = -1, h = -1;
        uint8_t* bits =
            static_cast<uint8_t*>(JPEG_DecodeMemoryRgb(data.data(), (uint32_t)data.size(), &w, &h));
        if (fx.expected == "fail") {
            EXPECT_EQ(bits, nullptr);
            continue;
        }
        ASSERT_NE(bits, nullptr);
        Picture ref = ReadPnm(kDir + fx.name + (fx.name == "grey" ? ".pgm" : ".ppm"));
        ASSERT_EQ(w, fx.width);
        ASSERT_EQ(h, fx.height);
        ASSERT_EQ(ref.width, w);
        ASSERT_EQ(ref.rgb.size(), (size_t)w * h * 3);
        // Same library, same fast DCT: only its SIMD rounding may differ by a step or two.
        std::string ours = TopDownRgb(bits, w, h);
        // Two limits, since the first alone misses a broad shift: one step of error on all bytes
        // stays within the worst case of 2 but gives a mean of 1, over the 0.5 allowed.
        int worst = 0;
        long total = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            // char may be signed: without the casts 127 against 128 would count as 255 apart
            // rather than 1.
            int diff = std::abs((uint8_t)ours[i] - (uint8_t)ref.rgb[i]);
            worst = std::max(worst, diff);
            total += diff;
        }
        EXPECT_LE(worst, 2);
        EXPECT_LE((double)total / ours.size(), 0.5);
        Mem_Free(bits);
    }
}

TEST(JpegDecode, BlocksOfAnySizeDecodeLikeTheWholeFile) {
    for (const char* name : {"baseline", "progressive", "restart", "comment", "truncated",
                             "arithmetic", "arithmetic-progressive"}) {
        std::string data = Fixture(name);
        int32_t w = 0, h = 0;
        void* whole = JPEG_DecodeMemoryRgb(data.data(), (uint32_t)data.size(), &w, &h);
        ASSERT_NE(whole, nullptr) << name;
        for (size_t block : {(size_t)1, (size_t)13, (size_t)1000, (size_t)5000, data.size()}) {
            SCOPED_TRACE(std::string(name) + " in blocks of " + std::to_string(block));
            JpegDecoder d = {};
            d.color_mode = JPEG_MODE_RGB;
            std::vector<int32_t> ready;
            ASSERT_EQ(DecodeInBlocks(data, block, &d, &ready), JPEG_DONE);
            // Equal neighbours are allowed, a drop is not: rows once reported ready stay ready.
            EXPECT_TRUE(std::is_sorted(ready.begin(), ready.end()));
            // This holds for the truncated file too: its count is brought to the full height at
            // the end of the data.
            EXPECT_EQ(d.rows_ready, h);
            EXPECT_EQ(FirstDifference(d.bits, whole, w, h, 3), -1);
            JPEG_ReleaseDecoder(&d);
        }
        Mem_Free(whole);
    }
}

// Blocks held back from the library (a burst being gathered) are decoded with the next block
// that is not held: nothing is lost or decoded twice, and the rows stay put while held.
TEST(JpegDecode, HeldBlocksAreDecodedWithTheNextOne) {
    for (const char* name : {"baseline", "progressive", "restart", "comment", "truncated"}) {
        std::string data = Fixture(name);
        int32_t w = 0, h = 0;
        void* whole = JPEG_DecodeMemoryRgb(data.data(), (uint32_t)data.size(), &w, &h);
        ASSERT_NE(whole, nullptr) << name;
        // Counting from 0, a value of 2 decodes blocks 1, 3, 5 and holds those between. With
        // 100000 and blocks of 97 bytes, a file under 9.7 MB is held throughout and the last step
        // has to decode it all.
        for (int every : {2, 7, 100000}) {
            SCOPED_TRACE(std::string(name) + ", every " + std::to_string(every) + "th block");
            JpegDecoder d = {};
            d.color_mode = JPEG_MODE_RGB;
            int16_t state = JPEG_DecodeStep(nullptr, 0, &d);
            int i = 0;
            for (size_t at = 0; at < data.size() && state != JPEG_FAILED; at += 97, ++i) {
                d.end_of_data = 0;
                d.hold = i % every != every - 1;
                const int16_t before = d.state;
                const int32_t rows = d.rows_ready;
                state = JPEG_DecodeStep(reinterpret_cast<const uint8_t*>(data.data()) + at,
                                        (uint32_t)std::min<size_t>(97, data.size() - at), &d);
                // Before the header stage a held block may still move the state on, so the
                // comparison starts at JPEG_HEADER. It relies on the states being numbered in
                // order of progress.
                if (d.hold && before >= JPEG_HEADER) {
                    EXPECT_EQ(state, before);
                    EXPECT_EQ(d.rows_ready, rows);
                }
            }
            d.hold = 1;  // the end of the data is never held back
            d.end_of_data = 1;
            ASSERT_EQ(JPEG_DecodeStep(nullptr, 0, &d), JPEG_DONE);
            EXPECT_EQ(d.rows_ready, h);
            EXPECT_EQ(FirstDifference(d.bits, whole, w, h, 3), -1);
            JPEG_ReleaseDecoder(&d);
        }
        Mem_Free(whole);
    }
}

TEST(JpegDecode, RowsArriveBeforeTheEndOfASequentialFile) {
    std::string data = Fixture("baseline");
    JpegDecoder d = {};
    d.color_mode = JPEG_MODE_RGB;
    JPEG_DecodeStep(nullptr, 0, &d);
    // Three quarters of the file go in as one block, without the end of the data, so the decoder
    // must stop amid the rows.
    JPEG_DecodeStep(reinterpret_cast<const uint8_t*>(data.data()), (uint32_t)data.size() * 3 / 4,
                    &d);
    EXPECT_EQ(d.state, JPEG_SCANLINES);
    EXPECT_GT(d.rows_ready, 0);
    EXPECT_LT(d.rows_ready, d.height);
    JPEG_ReleaseDecoder(&d);
}

// RGBQUAD begins with blue, so the fastest digit of the index is blue and the slowest red. Index
// 43 has the digits 1, 1, 1 and is the grey 51, 51, 51.
RGBQUAD CubeColour(int i) {
    return {(BYTE)(i % 6 * 51), (BYTE)(i / 6 % 6 * 51), (BYTE)(i / 36 * 51), 0};
}

TEST(JpegDecode, QuantisedModesMapLikeDjpeg) {
    // Entries past the 216 or 16 real colours stay black; the check of the largest index below
    // keeps a stray index from passing as a match for a black pixel.
    RGBQUAD cube[256] = {}, vga[256] = {};
    for (int i = 0; i < 216; ++i) cube[i] = CubeColour(i);
    std::copy(kImageVgaColors, kImageVgaColors + 16, vga);
    struct Case {
        const char* name;
        void* (*decode)(const void*, uint32_t, int32_t*, int32_t*);
        const char* reference;  // djpeg's decode with the same map and dithering
        const RGBQUAD* map;
        // In the cube the greys are the multiples of 43 (36 + 6 + 1) from 0 to 215; a grey picture
        // that used another index there would have taken on a tint.
        std::set<int> allowed;  // empty: any index of the map
        int map_size;
    } cases[] = {
        {"baseline", JPEG_DecodeMemory256, "baseline.216.ppm", cube, {}, 216},
        {"grey", JPEG_DecodeMemory256, "grey.6.pgm", cube, {0, 43, 86, 129, 172, 215}, 216},
        {"baseline", JPEG_DecodeMemory16, "baseline.16.ppm", vga, {}, 16},
        {"grey", JPEG_DecodeMemory16, "grey.3.pgm", vga, {0, 7, 15}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        std::string data = Fixture(c.name);
        int32_t w = 0, h = 0;
        uint8_t* bits = static_cast<uint8_t*>(c.decode(data.data(), (uint32_t)data.size(), &w, &h));
        ASSERT_NE(bits, nullptr);
        Picture ref = ReadPnm(kDir + c.reference);
        ASSERT_EQ(ref.rgb.size(), (size_t)w * h * 3);
        std::set<int> used;
        long mismatches = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int i = bits[(size_t)(h - 1 - y) * ((w + 3) & ~3) + x];
                used.insert(i);
                const RGBQUAD& q = c.map[i];
                const char* theirs = &ref.rgb[((size_t)y * w + x) * 3];
                if (q.rgbRed != (uint8_t)theirs[0] || q.rgbGreen != (uint8_t)theirs[1] ||
                    q.rgbBlue != (uint8_t)theirs[2])
                    ++mismatches;
            }
        EXPECT_LT(*used.rbegin(), c.map_size);
        for (int i : used)
            if (!c.allowed.empty()) EXPECT_TRUE(c.allowed.count(i)) << i;
        EXPECT_EQ(mismatches, 0);
        Mem_Free(bits);
    }
}

TEST(JpegDecode, SizesBeyondWhatCanBeHeldFailCleanly) {
    // Files claiming 65500 x 65500: neither the bitmap nor a progressive file's coefficients
    // can be had.
    for (const char* name : {"baseline", "progressive"}) {
        SCOPED_TRACE(name);
        std::string data = Fixture(name);
        size_t sof = data.find(name == std::string("baseline") ? "\xff\xc0" : "\xff\xc2");
        ASSERT_NE(sof, std::string::npos);
        // From the marker on, the frame header has two marker bytes, two of length, one of
        // precision, then height and width, high byte first. 0xffdc is 65500.
        data[sof + 5] = data[sof + 7] = (char)0xff;
        data[sof + 6] = data[sof + 8] = (char)0xdc;
        int32_t w = 0, h = 0;
        // 65500 * 65500 is 4,290,250,000 bytes at one byte per pixel, beyond a signed 32-bit count
        // but just below 2^32. The 24-bit rows need three times that, which is beyond both.
        EXPECT_EQ(JPEG_DecodeMemory256(data.data(), (uint32_t)data.size(), &w, &h), nullptr);
        EXPECT_EQ(JPEG_DecodeMemoryRgb(data.data(), (uint32_t)data.size(), &w, &h), nullptr);
    }
}

// A small file whose frame header claims a huge picture: beyond the bound it is refused before
// anything is allocated; within it, decoding stops where the data ends and the rows after it
// are blanked, not decoded from nothing (which took seconds).
TEST(JpegDecode, SmallFilesClaimingHugeSizes) {
    // At three bytes per pixel the refused sizes take 971,478,056 and 1,610,612,736 bytes. Both
    // fit a signed 32-bit count, so an overflow check alone would let them through. The accepted
    // size takes 48,000,000.
    const struct {
        const char* name;
        const char* sof;
        int width, height;
        bool refused;
    } cases[] = {
        {"baseline", "\xff\xc0", 17997, 17993, true},
        {"baseline", "\xff\xc0", 32768, 16384, true},
        {"progressive", "\xff\xc2", 17997, 17993, true},
        {"baseline", "\xff\xc0", 4000, 4000, false},
        {"arithmetic", "\xff\xc9", 4000, 4000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " claiming " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        std::string data = Fixture(c.name);
        size_t sof = data.find(c.sof);
        ASSERT_NE(sof, std::string::npos);
        // High byte first, and height before width: 4000 is 0x0fa0, so 0x0f is written before
        // 0xa0.
        data[sof + 5] = (char)(c.height >> 8);
        data[sof + 6] = (char)c.height;
        data[sof + 7] = (char)(c.width >> 8);
        data[sof + 8] = (char)c.width;
        for (size_t block : {(size_t)1000, data.size()}) {
            JpegDecoder d = {};
            d.color_mode = JPEG_MODE_RGB;
            int16_t state = DecodeInBlocks(data, block, &d);
            if (c.refused) {
                EXPECT_EQ(state, JPEG_FAILED);
                EXPECT_EQ(d.error, JPEG_ERR_SIZE);
                EXPECT_EQ(d.bits, nullptr);
            } else {
                ASSERT_EQ(state, JPEG_DONE);
                EXPECT_EQ(d.rows_ready, c.height);
                // row stops where the data gave out, while rows_ready has also counted the blanked
                // rows up to the full height.
                EXPECT_LT(d.row, 64) << "rows decoded past the data's end";
                // Rows are stored bottom first, so the buffer starts with the last row of the
                // picture. Blank means 128 in all three channels: 4000 * 3 gives 12,000 such
                // bytes.
                const uint8_t* bottom = d.bits;  // the last row: blank
                EXPECT_EQ(std::count(bottom, bottom + c.width * 3, 128), c.width * 3);
            }
            JPEG_ReleaseDecoder(&d);
        }
        int32_t w = 0, h = 0;
        void* bits = JPEG_DecodeMemory256(data.data(), (uint32_t)data.size(), &w, &h);
        EXPECT_EQ(bits == nullptr, c.refused);
        Mem_Free(bits);
    }
}

TEST(JpegDecode, MemoryRunningOut) {
    std::string data = Fixture("baseline");
    int32_t w = 0, h = 0;
    doubles::Reset();
    // Mem_FailAfter(n) makes the nth allocation from here fail, and 0 turns that off. The counts
    // depend on the order in which the decoder allocates, so a new allocation ahead of these would
    // move the failure elsewhere.
    Mem_FailAfter(1);  // the decoder record
    EXPECT_EQ(JPEG_DecodeMemoryRgb(data.data(), (uint32_t)data.size(), &w, &h), nullptr);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, IDS_IMAGE_LOW_MEMORY);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
    doubles::Reset();
    Mem_FailAfter(2);  // the bits: the image fails without a word
    EXPECT_EQ(JPEG_DecodeMemoryRgb(data.data(), (uint32_t)data.size(), &w, &h), nullptr);
    EXPECT_TRUE(doubles::errors.empty());
    Mem_FailAfter(0);
}

class JpegStreamTest : public ImageStreamFixture {
  protected:
    JpegStreamTest() : ImageStreamFixture("http://h/i.jpg") {}
    void SetUp() override {
        // The base goes first and the depth is set after it, so a test that sets none gets 24-bit
        // rows. The reset drops errors recorded by earlier tests, which some tests here count.
        ImageStreamFixture::SetUp();
        App.display_depth = 32;
        doubles::Reset();
    }
    Stream* Open() {
        Stream* s = JPEGNewStream(nullptr, &request_, nullptr, 0, 0, nullptr);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Sends bytes [from, to) in blocks of `block`; the last put_block's answer.
    static int16_t Send(Stream* s, const std::string& data, size_t from, size_t to, size_t block) {
        // Starting at 1 makes an empty range count as accepted; a 0 from put_block ends the loop
        // and the rest is not sent.
        int16_t go_on = 1;
        for (size_t at = from; at < to && go_on; at += block)
            go_on = s->isa->put_block(s, data.data() + at, (int32_t)std::min(block, to - at));
        return go_on;
    }
};

TEST_F(JpegStreamTest, PublishesTheImageInTheDisplaysForm) {
    struct Case {
        const char* name;
        int16_t depth, progressive;
        void* (*decode)(const void*, uint32_t, int32_t*, int32_t*);
        int bytes_per_pixel;
    } cases[] = {
        {"baseline", 32, 1, JPEG_DecodeMemoryRgb, 3},
        {"baseline", 24, 0, JPEG_DecodeMemoryRgb, 3},
        {"progressive", 8, 1, JPEG_DecodeMemory256, 1},
        {"grey", 8, 0, JPEG_DecodeMemory256, 1},
        {"restart", 4, 1, JPEG_DecodeMemory16, 1},
        {"truncated", 32, 1, JPEG_DecodeMemoryRgb, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at depth " + std::to_string(c.depth));
        // The depth decides the form of the bitmap: 32 and 24 give 24-bit rows, 8 gives cube
        // indices and 4 gives indices into the 16 colours, still one byte per pixel.
        App.display_depth = c.depth;
        Prefs.display_images_progressively = c.progressive;
        std::string data = Fixture(c.name);
        Stream* s = Open();
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->isa->name, "JPEG");
        EXPECT_STREQ(s->isa->status_format, "Receiving inline JPEG image: %s");
        EXPECT_EQ(Send(s, data, 0, data.size(), 100), 1);
        s->isa->free(s);
        int32_t w = 0, h = 0;
        void* expected = c.decode(data.data(), (uint32_t)data.size(), &w, &h);
        ASSERT_NE(expected, nullptr);
        // IMG_INDEXED_HEADER is left out of the comparison; the other bits must be exactly
        // IMG_DISPLAY_FORM.
        EXPECT_EQ(entry_->flags & ~IMG_INDEXED_HEADER, IMG_DISPLAY_FORM);
        EXPECT_EQ(entry_->width, w);
        EXPECT_EQ(entry_->height, h);
        EXPECT_EQ(entry_->rows_ready, h);
        EXPECT_EQ(entry_->palette, nullptr);
        EXPECT_EQ(entry_->transparent, -1);
        ASSERT_NE(entry_->bits, nullptr);
        EXPECT_EQ(FirstDifference(entry_->bits, expected, w, h, c.bytes_per_pixel), -1);
        Mem_Free(expected);
    }
}

// Full network blocks that come in a burst are gathered before the library decodes them; the
// picture, in the 24-bit rows the library writes in place or in the cube's indices, is the same.
TEST_F(JpegStreamTest, FullBlocksInABurstDecodeLikeTheWholeFile) {
    struct Case {
        int16_t depth;
        void* (*decode)(const void*, uint32_t, int32_t*, int32_t*);
        int bytes_per_pixel;
    } cases[] = {{32, JPEG_DecodeMemoryRgb, 3}, {8, JPEG_DecodeMemory256, 1}};
    const std::string data = Fixture("comment");  // many full blocks
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        App.display_depth = c.depth;
        Stream* s = Open();
        ASSERT_NE(s, nullptr);
        // The blocks follow one another without a pause, which makes the burst; the last one is
        // short unless the size is a multiple of 4096.
        EXPECT_EQ(Send(s, data, 0, data.size(), 4096), 1);
        s->isa->free(s);
        int32_t w = 0, h = 0;
        void* expected = c.decode(data.data(), (uint32_t)data.size(), &w, &h);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(entry_->width, w);
        EXPECT_EQ(entry_->rows_ready, h);
        ASSERT_NE(entry_->bits, nullptr);
        EXPECT_EQ(FirstDifference(entry_->bits, expected, w, h, c.bytes_per_pixel), -1);
        Mem_Free(expected);
    }
}

TEST_F(JpegStreamTest, ProgressiveDisplayPublishesRowsAsTheyArrive) {
    std::string data = Fixture("baseline");
    Stream* s = Open();
    Send(s, data, 0, data.size() * 3 / 4, 64);
    // Read while the stream is still open: the entry has its bitmap before free.
    EXPECT_NE(entry_->bits, nullptr);
    EXPECT_EQ(entry_->flags, IMG_DISPLAY_FORM);
    EXPECT_GT(entry_->rows_ready, 0);
    EXPECT_LT(entry_->rows_ready, entry_->height);
    // Starts at the offset where the first call stopped, so that no byte is lost or sent twice.
    Send(s, data, data.size() * 3 / 4, data.size(), 64);
    s->isa->free(s);
    EXPECT_EQ(entry_->rows_ready, entry_->height);
}

TEST_F(JpegStreamTest, StopsKeepRowsOrMarkTheEntry) {
    struct Case {
        const char* name;
        size_t bytes;
        int16_t reason;
        uint16_t flags;
        bool keeps_bits;
    } cases[] = {
        {"baseline", 1000, STREAM_USER_STOP, IMG_PARTIAL, true},         // rows shown: kept
        {"baseline", 100, STREAM_USER_STOP, IMG_NOT_LOADED, false},      // before any row
        {"progressive", 1000, STREAM_USER_STOP, IMG_NOT_LOADED, false},  // scans not all in
        {"baseline", 1000, -1, IMG_FAILED, false},                       // a failed transfer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes));
        std::string data = Fixture(c.name);
        Stream* s = Open();
        // One block holds all c.bytes. The same 1000 bytes give rows in the baseline file and none
        // in the progressive one, whose rows wait for its later scans.
        Send(s, data, 0, c.bytes, c.bytes);
        s->isa->abort(s, c.reason);
        EXPECT_EQ(entry_->flags & (IMG_PARTIAL | IMG_NOT_LOADED | IMG_FAILED), c.flags);
        EXPECT_EQ(entry_->bits != nullptr, c.keeps_bits);
    }
}

TEST_F(JpegStreamTest, BadDataStopsTheTransferAndFailsTheEntry) {
    for (const char* name : {"notjpeg", "headercut"}) {
        SCOPED_TRACE(name);
        std::string data = Fixture(name);
        Stream* s = Open();
        // The cut header looks like one that is still arriving, so all its blocks are accepted and
        // it fails when free marks the end of the data.
        int16_t go_on = Send(s, data, 0, data.size(), 64);
        s->isa->free(s);
        EXPECT_EQ(entry_->flags, IMG_FAILED);
        EXPECT_EQ(entry_->bits, nullptr);
        // Only a file whose bad bytes the library could see fails before its end.
        EXPECT_EQ(go_on, std::string(name) == "notjpeg" ? 0 : 1);
    }
    EXPECT_TRUE(doubles::errors.empty());  // the library's own messages are not shown
}

TEST_F(JpegStreamTest, ABlockThatFindsNoRoomFailsTheImage) {
    // One block far larger than the source buffer: the buffer must grow to take it.
    std::string data = Fixture("comment");
    Stream* s = Open();
    // Set after Open, so the allocations made in opening the stream are not counted.
    Mem_FailAfter(2);  // the source buffer is had, its growth is not
    EXPECT_EQ(Send(s, data, 0, data.size(), data.size()), 0);
    // Lifted before free, so that closing the stream is not hit by it.
    Mem_FailAfter(0);
    s->isa->free(s);
    EXPECT_EQ(entry_->flags, IMG_FAILED);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
}

TEST_F(JpegStreamTest, NoMemoryForTheStreamLeavesTheImageNotLoaded) {
    // The first allocation fails, so there is no stream to free, and the entry is marked as not
    // loaded rather than failed.
    Mem_FailAfter(1);
    EXPECT_EQ(JPEGNewStream(nullptr, &request_, nullptr, 0, 0, nullptr), nullptr);
    Mem_FailAfter(0);
    EXPECT_EQ(entry_->flags, IMG_NOT_LOADED);
}

}  // namespace
