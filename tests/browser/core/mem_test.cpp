// Tests of the allocator, its failure hook and the huge-block helpers.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/services.h"
#include "platform/syscalls/syscalls.h"

namespace {

// Exercises the Mem_, Temp_ and Util_ helpers, with real files in one directory under the system
// temp path. The file helpers write a known byte pattern, the code under test works on it, and the
// bytes are read back and compared. The allocation failure hook, the Sys.fwrite entry and the
// temp-file preference are process-wide state, so a test that changes one sets it again before it
// ends.
std::string TempDir() {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string d = std::string(dir) + "navora-mem-test\\";
    CreateDirectoryA(d.c_str(), nullptr);
    return d;
}

// ASSERT_NE needs a void function and on failure leaves only this helper, so the calling test runs
// on. Binary mode matters: the CopyFile pattern holds a line feed at i = 91 (91 * 31 + 5 = 2826,
// low byte 10), which text mode would expand.
void WriteFile(const std::string& path, const std::string& data) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

// A missing file gives false and leaves *out alone, while an empty file gives true and an empty
// string.
bool ReadFile(const std::string& path, std::string* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    fclose(f);
    return true;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Mem, AllocIsZeroedPast64K) {
    // More than three times 65536, so a clear whose length was cut to 16 bits would reach only
    // 3392 bytes and leave the rest dirty.
    const uint32_t size = 200000;
    // Dirty some memory first so a reused block would show.
    char* dirty = static_cast<char*>(Mem_AllocRaw(size));
    ASSERT_NE(dirty, nullptr);
    memset(dirty, 0xAB, size);
    Mem_Free(dirty);
    char* p = static_cast<char*>(Mem_Alloc(size));
    ASSERT_NE(p, nullptr);
    uint32_t nonzero = 0;
    for (uint32_t i = 0; i < size; ++i) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u);
    EXPECT_GE(Mem_Size(p), size);
    Mem_Free(p);
    Mem_Free(nullptr);
}

TEST(Mem, HugeSet) {
    std::vector<uint8_t> big(70000, 1);
    Mem_HugeSet(big.data(), 9, 0);
    EXPECT_EQ(big[0], 1);
    Mem_HugeSet(nullptr, 9, 100);
    // The range covers indexes 10 to 69989. Index 65546 is 10 + 65536, the first byte past 64K
    // from the start pointer, and indexes 9 and 69990 guard both ends.
    Mem_HugeSet(big.data() + 10, 7, 69980);
    EXPECT_EQ(big[9], 1);
    EXPECT_EQ(big[10], 7);
    EXPECT_EQ(big[65546], 7);
    EXPECT_EQ(big[69989], 7);
    EXPECT_EQ(big[69990], 1);
}

TEST(Mem, FailureHookAndResize) {
    int32_t live = Mem_LiveCount();
    // With 2 the first allocation succeeds, the second returns null and the third works again.
    // Passing true at the later call keeps the failures coming until the hook is set to 0.
    Mem_FailAfter(2);
    void* a = Mem_Alloc(10);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(Mem_Alloc(10), nullptr);
    void* c = Mem_Alloc(10);  // the hook fires once
    EXPECT_NE(c, nullptr);
    Mem_FailAfter(1, true);
    EXPECT_EQ(Mem_Alloc(1), nullptr);
    EXPECT_EQ(Mem_AllocRaw(1), nullptr);
    EXPECT_EQ(Mem_Resize(a, 100), nullptr);
    Mem_FailAfter(0);

    // A failed resize must leave the old block valid, since a is written here after one. Nine
    // letters and the terminator fill its 10 bytes exactly.
    memcpy(a, "abcdefghi", 10);
    char* grown = static_cast<char*>(Mem_Resize(a, 100000));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abcdefghi");
    char* shrunk = static_cast<char*>(Mem_Resize(grown, 4));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(memcmp(shrunk, "abcd", 4), 0);
    Mem_Free(shrunk);
    Mem_Free(c);
    // Each successful resize takes over the block it was given, so freeing only shrunk and c
    // brings the count back.
    EXPECT_EQ(Mem_LiveCount(), live);
}

std::vector<size_t> g_pieces;
// Stands in for fwrite: notes the bytes of each call and reports full success. It ignores the
// FILE, which is why the table cases can pass null.
size_t RecordWrite(const void*, size_t size, size_t count, FILE*) {
    g_pieces.push_back(size * count);
    return count;
}

TEST(Mem, HugeFWritePieces) {
    struct Case {
        uint32_t size, count;
        // Byte sizes of the expected writes, in order: 70000 splits into 32767 + 32767 + 4466. An
        // exact multiple such as 65534 has no empty write after it, yet a count of 0 still makes
        // one write of 0 bytes.
        std::vector<size_t> pieces;
        uint32_t result;
    } cases[] = {
        {1, 32766, {32766}, 32766},        {2, 16383, {32766}, 16383},  // one write reports items
        {1, 32767, {32767}, 32767},        {1, 70000, {32767, 32767, 4466}, 70000},
        {1, 65534, {32767, 32767}, 65534}, {1, 0, {0}, 0},
    };
    std::vector<char> data(70000);
    Sys.fwrite = RecordWrite;
    for (const Case& c : cases) {
        g_pieces.clear();
        EXPECT_EQ(Mem_HugeFWrite(data.data(), c.size, c.count, nullptr), c.result) << c.count;
        EXPECT_EQ(g_pieces, c.pieces) << c.count;
    }
    // The real fwrite must be back before the second half, which checks the bytes that reach a
    // file.
    Sys.fwrite = Sys_Defaults().fwrite;

    std::string path = TempDir() + "huge.bin";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)(i * 7);
    EXPECT_EQ(Mem_HugeFWrite(data.data(), 1, 70000, f), 70000u);
    fclose(f);
    std::string back;
    ASSERT_TRUE(ReadFile(path, &back));
    EXPECT_EQ(back, std::string(data.begin(), data.end()));
    remove(path.c_str());
}

TEST(Mem, TempRegister) {
    std::string d = TempDir();
    std::string a = d + "t1.tmp", b = d + "t2.tmp";
    for (int keep = 0; keep < 2; ++keep) {
        WriteFile(a, "a");
        WriteFile(b, "b");
        Prefs.delete_temp_files_on_exit = keep ? 0 : 1;
        Temp_ListInit();
        Temp_Register(a.c_str());
        Temp_Register(b.c_str());
        // The repeated path is not counted again, but the path with no file is: t1, t2 and
        // never-made give 3.
        Temp_Register(a.c_str());
        Temp_Register((d + "never-made.tmp").c_str());
        EXPECT_EQ(Temp_Count(), 3);
        // The list is emptied in both passes; the preference decides only whether the files go
        // too.
        Temp_DeleteAll();
        EXPECT_EQ(Temp_Count(), 0);
        EXPECT_EQ(Exists(a), keep == 1);
        EXPECT_EQ(Exists(b), keep == 1);
    }
    remove(a.c_str());
    remove(b.c_str());
    Prefs.delete_temp_files_on_exit = 1;
}

TEST(Mem, CopyFile) {
    std::string d = TempDir();
    std::string src = d + "src.bin", dst = d + "dst.bin";
    // Lengths step around 128 and its multiples: empty, one short, exact, one over, two full
    // blocks, and 5000 = 39 * 128 + 8.
    for (size_t size : {0u, 1u, 127u, 128u, 129u, 256u, 5000u}) {
        std::string data;
        for (size_t i = 0; i < size; ++i) data += (char)(i * 31 + 5);
        WriteFile(src, data);
        // For the shortest sources, a destination that was not truncated would keep a tail of this
        // text.
        WriteFile(dst, "old contents that are longer than some sources");
        ASSERT_EQ(Util_CopyFile(src.c_str(), dst.c_str()), 0) << size;
        std::string back;
        ASSERT_TRUE(ReadFile(dst, &back));
        EXPECT_EQ(back, data) << size;
    }
    // Removed first, so that the Exists checks below show whether a failed copy created the file.
    remove(dst.c_str());
    EXPECT_EQ(Util_CopyFile((d + "missing.bin").c_str(), dst.c_str()), -1);
    EXPECT_FALSE(Exists(dst));
    EXPECT_EQ(Util_CopyFile(src.c_str(), (d + "no-such-dir\\x.bin").c_str()), -1);
    // A source that cannot be read (a directory) leaves no destination behind.
    EXPECT_EQ(Util_CopyFile(d.c_str(), dst.c_str()), -1);
    EXPECT_FALSE(Exists(dst));
    remove(src.c_str());
}

TEST(Mem, BeepAndWaitKeepTheirTime) {
    DWORD t0 = GetTickCount();
    Util_Beep(0, 10);
    DWORD t1 = GetTickCount();
    Util_Beep(440, 10);  // raised to the 75 ms minimum
    DWORD t2 = GetTickCount();
    // Unsigned subtraction stays right even if the tick count wraps between the two readings.
    EXPECT_GE(t1 - t0, 10u);
    EXPECT_GE(t2 - t1, 75u);
}

TEST(Mem, Rectangles) {
    struct Fit {
        Rect32 r;
        int fits;
    } fits[] = {
        {{-32767, -32767, 32767, 32767}, 1},
        {{0, -32768, 10, 10}, 0},
        {{0, 0, 10, 32768}, 0},
        {{-32768, 0, 10, 10}, 0},
        {{0, 0, 32768, 10}, 0},
    };
    for (const Fit& f : fits) EXPECT_EQ(Util_RectFits16(&f.r), f.fits);

    Rect32 a = {0, 0, 100, 100};
    struct Corner {
        Rect32 b;
        int inside;
    } corners[] = {
        {{50, 50, 150, 150}, 1},    // left-top inside
        {{-50, 50, 50, 150}, 1},    // right-top inside
        {{-50, -50, 50, 50}, 1},    // right-bottom inside
        {{100, 0, 200, 100}, 0},    // shares an edge only
        {{0, 0, 100, 100}, 0},      // equal: corners on the edges
        {{-10, -10, 110, 110}, 0},  // encloses A
        {{200, 200, 300, 300}, 0},
    };
    // Only corners of b strictly inside a count, so a rectangle that encloses a gives 0 despite
    // the overlap.
    for (const Corner& c : corners) EXPECT_EQ(Util_RectCornerInside(&a, &c.b), c.inside);

    Rect32 r = {1, 2, 3, 4};
    Util_RectOffset(&r, 10, -20);
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, -18);
    EXPECT_EQ(r.right, 13);
    EXPECT_EQ(r.bottom, -16);
}

}  // namespace
