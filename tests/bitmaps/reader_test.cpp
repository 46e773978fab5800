// The BMP and NE readers fed damaged and random input in bulk: every result they accept must
// stay inside the bytes they were given.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bitmaps/dib_reader.h"
#include "bitmaps/ne_reader.h"
#include "tarvikutil2_dll.h"

namespace {

// Random damage: a few bytes changed (mostly in the headers), sometimes a cut.
std::vector<uint8_t> Damage(const std::vector<uint8_t>& good, size_t headers, std::mt19937& rng) {
    std::vector<uint8_t> d = good;
    // Between 1 and 6 bytes are changed.
    int changes = 1 + rng() % 6;
    for (int i = 0; i < changes && !d.empty(); ++i) {
        // Three times in four the position falls within the first headers bytes, otherwise
        // anywhere. The min keeps it inside a file shorter than that, and the loop's check for
        // empty data avoids a remainder by zero.
        size_t at = rng() % 4 ? rng() % std::min(headers, d.size()) : rng() % d.size();
        // A quarter of the changes write 0xFF and a quarter 0, which push sizes and counts to
        // their extremes; the remaining half write a random byte.
        switch (rng() % 4) {
            case 0:
                d[at] = 0xFF;
                break;
            case 1:
                d[at] = 0;
                break;
            default:
                d[at] = static_cast<uint8_t>(rng());
                break;
        }
    }
    // One time in five the data is cut to a length from 0 up to its full size. The + 1 allows the
    // full length and keeps the divisor above zero for empty data.
    if (rng() % 5 == 0) d.resize(rng() % (d.size() + 1));
    return d;
}

std::vector<std::vector<uint8_t>> Load(std::initializer_list<const char*> names) {
    std::vector<std::vector<uint8_t>> files;
    for (const char* n : names) {
        files.push_back(ReadBytes(n));
        // Not a fatal check, since gtest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_FALSE(files.back().empty()) << n;
    }
    return files;
}

}  // namespace

TEST(Readers, BmpReaderStaysInsideDamagedFiles) {
    auto files = Load({"mono33.bmp", "pal4.bmp", "pal4v5.bmp", "rle8.bmp", "rle4.bmp", "rgb24.bmp",
                       "rgb32v5.bmp", "rgb16.bmp"});
    // The seed is fixed, so the i printed by a failure leads to the same damaged bytes on the next
    // run.
    std::mt19937 rng(26);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> d = Damage(files[i % files.size()], 14 + 124 + 12, rng);
        MemorySource source(d.data(), d.size());
        DibPlan plan;
        if (Dib_Plan(source, &plan) != DibError::None) continue;
        ++accepted;
        // The 4ull makes the sum 64 bits wide, so a huge colour count cannot wrap round and pass
        // as a small one.
        ASSERT_LE(plan.tableAt + 4ull * plan.colours, d.size()) << i;
        ASSERT_LE(plan.bitsAt + plan.bitsSize, d.size()) << i;
        // Exactly as large as the plan says, so the plan's own size is what the bytes have to fit.
        std::vector<uint8_t> packed(plan.PackedSize());
        ASSERT_TRUE(Dib_ReadPacked(source, plan, packed.data())) << i;
        // What the loader makes, the checks on callers' DIBs take.
        PackedDib described;
        ASSERT_TRUE(Dib_Describe(packed.data(), packed.size(), &described)) << i;
        ASSERT_EQ(described.bitsOffset, plan.BitsOffset()) << i;
        ASSERT_LE(described.bitsOffset + described.bitsSize, packed.size()) << i;
    }
    // Without a lower limit the test would also pass if every damaged file were refused and
    // nothing above were checked.
    EXPECT_GT(accepted, 1000) << "the damage left some files readable";
}

TEST(Readers, PackedDibChecksTakeRandomBytes) {
    std::mt19937 rng(2626);
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> d(rng() % 200);
        // Two bytes in three are 0 to 3, so that many fields hold small, plausible values and get
        // past the first checks.
        for (auto& b : d) b = static_cast<uint8_t>(rng() % 3 ? rng() % 4 : rng());
        // Half of the blocks with at least 4 bytes get a valid header size, 40 or 12, as a
        // little-endian number. Purely random bytes would seldom get further than that field.
        if (d.size() >= 4 && rng() % 2) d[0] = rng() % 2 ? 40 : 12, d[1] = d[2] = d[3] = 0;
        PackedDib p;
        // Checked apart from Dib_Describe, because a block can hold a whole colour table and still
        // lack its pixel bits.
        if (Dib_DescribeTable(d.data(), d.size(), &p)) {
            ASSERT_LE(p.tableOffset + p.colours * p.entrySize, d.size());
        }
        if (Dib_Describe(d.data(), d.size(), &p)) {
            ASSERT_LE(static_cast<uint64_t>(p.bitsOffset) + p.bitsSize, d.size());
        }
    }
}

// Damaged DIBs that pass the checks go on to GDI, which must take them too.
TEST(Readers, DamagedDibsThatLoadMakeBitmaps) {
    auto files = Load({"rle8.bmp", "rle4.bmp", "pal4v5.bmp", "rgb32v5.bmp"});
    std::mt19937 rng(262626);
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> d = Damage(files[i % files.size()], 14 + 124 + 12, rng);
        MemorySource source(d.data(), d.size());
        DibPlan plan;
        if (Dib_Plan(source, &plan) != DibError::None) continue;
        HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, plan.PackedSize());
        ASSERT_TRUE(Dib_ReadPacked(source, plan, static_cast<uint8_t*>(GlobalLock(dib))));
        GlobalUnlock(dib);
        // Either call may return null for damaged data. Nothing is asserted about the result; the
        // point is that both calls return and that what they make can be deleted.
        if (HPALETTE palette = Dll().CreateDibPalette(dib)) DeleteObject(palette);
        if (HBITMAP bitmap = Dll().DibToBitmap(dib, nullptr)) DeleteObject(bitmap);
        GlobalFree(dib);
    }
}

TEST(Readers, NeReaderStaysInsideDamagedFiles) {
    auto files = Load({"ne_three.exe", "ne_skip.exe", "ne_kinds.exe"});
    std::mt19937 rng(1026);
    int listed = 0;
    for (int i = 0; i < 20000; ++i) {
        // The headers and resource table fill the first 0x140 bytes of the fixtures.
        std::vector<uint8_t> d = Damage(files[i % files.size()], 0x140, rng);
        MemorySource source(d.data(), d.size());
        std::vector<uint32_t> offsets;
        int code = Ne_ListIcons(source, 0x0A03, &offsets);
        ASSERT_TRUE(code >= ICON_OK && code <= ICON_NOT_FOUND) << i;
        if (code != ICON_OK) continue;
        ++listed;
        // Every listed icon needs a 12-byte record of its own, so a file of 1200 bytes can list at
        // most 100.
        ASSERT_LE(offsets.size(), d.size() / 12) << i;
        for (uint32_t at : offsets) {
            IconImage image;
            IconKind kind;
            code = Ne_ReadImage(source, at, &image, &kind);
            ASSERT_TRUE(code == ICON_OK || code == ICON_READ_ERROR) << i;
            // The bounds are checked only for images of a recognised kind.
            if (code == ICON_OK && kind != ICON_KIND_NONE) {
                // Widened to 64 bits before adding, so an offset near the 32-bit limit cannot wrap
                // round.
                ASSERT_LE(static_cast<uint64_t>(at) + image.Total(), d.size()) << i;
            }
        }
    }
    EXPECT_GT(listed, 1000);
}

// Damaged executables through the whole extraction, GDI included.
TEST(Readers, DamagedExecutablesGiveACode) {
    auto files = Load({"ne_three.exe", "ne_kinds.exe"});
    std::mt19937 rng(3026);
    const char* path = "scratch_fuzz.exe";
    for (int i = 0; i < 300; ++i) {
        // Headers, resource table and the first image's header.
        std::vector<uint8_t> d = Damage(files[i % files.size()], 0x170, rng);
        ASSERT_TRUE(WriteBytes(path, d));
        HGLOBAL set = nullptr;
        // Indexes 0 to 2, so some calls ask for an image that the file does not have.
        int code = Dll().IconExtract(path, &set, static_cast<int>(rng() % 3));
        ASSERT_TRUE(code >= ICON_OK && code <= ICON_NOT_FOUND) << i;
        ASSERT_EQ(set != nullptr, code == ICON_OK) << i;
        if (!set) continue;
        HICON icon = nullptr;
        // The icon may fail to be made from a damaged image. The set is freed in either case, and
        // that must succeed.
        if (Dll().IconCreateIcon(GetModuleHandleA(nullptr), set, &icon) == ICON_OK)
            DestroyIcon(icon);
        ASSERT_EQ(Dll().IconFree(set), ICON_OK) << i;
    }
    DeleteFileA(path);
}
