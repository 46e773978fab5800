// Icon images out of NE executables, icons made from them, and their release.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bitmaps/tarvikutil2.h"
#include "tarvikutil2_dll.h"

namespace {

// Reads the low byte first. There is no range check, so the caller must know that at + 1 lies
// inside the data.
uint16_t U16(const std::vector<uint8_t>& d, size_t at) { return d[at] | d[at + 1] << 8; }
uint32_t U32(const std::vector<uint8_t>& d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }
// Writes the low byte first, which matters for the signatures patched below: 0x4D5A is stored as
// 5A 4D, the letters ZM in place of MZ, and 0x4550 as the letters PE.
void Put16(std::vector<uint8_t>* d, size_t at, uint16_t v) {
    (*d)[at] = v & 0xFF;
    (*d)[at + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>* d, size_t at, uint32_t v) {
    Put16(d, at, v & 0xFFFF);
    Put16(d, at + 2, v >> 16);
}

// The set's first entry, read through a lock.
IconSetEntry EntryOf(HGLOBAL set) {
    // The result is a copy, and stays all zero if the lock fails. Its bitmap handles still belong
    // to the set, so they must not be deleted by the caller and go stale once the set is freed.
    IconSetEntry e = {};
    if (auto* p = static_cast<const IconSet*>(GlobalLock(set))) {
        EXPECT_EQ(p->count, 1);
        e = p->entry[0];
        GlobalUnlock(set);
    }
    return e;
}

struct ExtractCase {
    const char* file;
    // Counts from 0 over the recognised images, not over all icon resources in the file.
    int index;
    WORD kind, width, height;
    DWORD offset;      // of the chosen image, as the fixture script placed it
    COLORREF topLeft;  // of the colour bitmap
};

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0),
                   kWhite = RGB(255, 255, 255);

const ExtractCase kExtractCases[] = {
    // 32x32 at 4 bits (red), 32x32 at 1 bit, 32x32 at 4 bits (blue): the 1-bit image sends the
    // index to 0, so every index from 1 on gives the third.
    {"ne_three.exe", 0, ICON_KIND_32X32_16, 32, 32, 320, kRed},
    {"ne_three.exe", 1, ICON_KIND_32X32_16, 32, 32, 1376, kBlue},
    {"ne_three.exe", 2, ICON_KIND_32X32_16, 32, 32, 1376, kBlue},
    {"ne_three.exe", 7, ICON_KIND_32X32_16, 32, 32, 1376, kBlue},
    // 16x16 and 256-colour images are skipped and not counted.
    {"ne_skip.exe", 0, ICON_KIND_32X32_16, 32, 32, 2784, kGreen},
    {"ne_kinds.exe", 0, ICON_KIND_32X16_MONO, 32, 16, 256, kWhite},
    {"ne_kinds.exe", 1, ICON_KIND_64X64_16, 64, 64, 432, kRed},
};

// Files and indexes that give no image.
const struct {
    const char* file;
    int index;
    int code;
} kNoImage[] = {
    {"ne_kinds.exe", -1, ICON_NOT_FOUND},  {"ne_skip.exe", 1, ICON_NOT_FOUND},
    {"ne_kinds.exe", 2, ICON_NOT_FOUND},   {"ne_noicons.exe", 0, ICON_NOT_FOUND},
    {"icon.ico", 0, ICON_NOT_NE},          {"", 0, ICON_NOT_NE},  // this test program: a PE file
    {"no such file.exe", 0, ICON_NO_FILE},
};

// Where the fields of ne_three.exe lie, found from its headers.
struct NeLayout {
    // All of these are offsets from the start of the file, so they can be passed directly to the
    // U16 and Put16 helpers.
    size_t ne, table, firstType, iconType, firstIcon;
};
NeLayout LayoutOf(const std::vector<uint8_t>& d) {
    NeLayout l;
    // The old MZ header holds the file offset of the new header at byte 60.
    l.ne = U32(d, 60);
    // The field at 0x24 is relative to the NE header, so the header's own offset is added.
    l.table = l.ne + U16(d, l.ne + 0x24);
    // The resource table opens with a 2-byte alignment shift; the type entries start right after
    // it.
    l.firstType = l.table + 2;
    // A type entry is 8 bytes long, with its resource count at offset 2, and is followed by 12
    // bytes for each resource. With one resource in the first type, the second type would start 20
    // bytes further on.
    l.iconType = l.firstType + 8 + 12 * U16(d, l.firstType + 2);  // after the string table
    // The first record of the icon type. Its first word, shifted left by the table's alignment
    // shift, is the byte offset of the image; the damage cases below use it to reach the image's
    // header.
    l.firstIcon = l.iconType + 8;
    return l;
}

std::string Scratch(const char* name) { return std::string("scratch_") + name; }

}  // namespace

TEST(Icon, ExtractFindsTheNthRecognisedImage) {
    for (const ExtractCase& c : kExtractCases) {
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.index));
        // Starts as a non-null dummy, so the later checks prove that the call itself wrote the
        // handle.
        HGLOBAL set = reinterpret_cast<HGLOBAL>(1);
        ASSERT_EQ(Dll().IconExtract(c.file, &set, c.index), ICON_OK);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(GlobalFlags(set) & GMEM_LOCKCOUNT, 0u);
        // Taken before the set is freed, because the handles in it are needed afterwards to see
        // whether the bitmaps are gone.
        IconSetEntry e = EntryOf(set);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.width, c.width);
        EXPECT_EQ(e.height, c.height);
        EXPECT_EQ(e.fileOffset, c.offset);
        EXPECT_EQ(e.planes, 1);
        HDC screen = GetDC(nullptr);
        // The colour bitmap is expected in the depth of the screen, not in the 1 or 4 bits that
        // the image has in the file.
        EXPECT_EQ(e.bitsPixel, GetDeviceCaps(screen, BITSPIXEL));
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(BitmapPixel(e.colour, 0, 0), c.topLeft);
        // The fixtures' masks are transparent in the bottom row only.
        BITMAP mask;
        ASSERT_TRUE(GetObject(e.mask, sizeof mask, &mask));
        EXPECT_EQ(mask.bmBitsPixel, 1);
        EXPECT_EQ(mask.bmWidth, c.width);
        // In an icon mask black means opaque and white means that the background shows through.
        EXPECT_EQ(BitmapPixel(e.mask, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(BitmapPixel(e.mask, 0, c.height - 1), kWhite);
        EXPECT_EQ(Dll().IconFree(set), ICON_OK);
        // GetObjectType returns 0 for a handle that no longer names a GDI object.
        EXPECT_EQ(GetObjectType(e.colour), 0u) << "bitmaps deleted";
        EXPECT_EQ(GetObjectType(e.mask), 0u);
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    for (const auto& c : kNoImage) {
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.index));
        // The dummy value makes the null check below meaningful: a failed call has to clear the
        // handle, not merely leave it alone.
        HGLOBAL set = reinterpret_cast<HGLOBAL>(1);
        EXPECT_EQ(Dll().IconExtract(*c.file ? c.file : self, &set, c.index), c.code);
        EXPECT_EQ(set, nullptr);
    }
}

TEST(Icon, DamagedHeadersGiveTheirCodes) {
    const std::vector<uint8_t> good = ReadBytes("ne_three.exe");
    // Checked before LayoutOf, which reads at computed offsets without looking at the size.
    ASSERT_GT(good.size(), 1400u);
    const NeLayout l = LayoutOf(good);
    // The high bit marks a numeric type and 3 is the icon type. If the layout were found wrongly,
    // the cases below would damage other fields than they name.
    ASSERT_EQ(U16(good, l.iconType), 0x8003);
    struct Case {
        const char* what;
        int index;
        int code;
        // Edits a copy of the good file in place, by patching a field or cutting the end. Several
        // of the lambdas hold the layout by reference, so it has to outlive the table.
        std::function<void(std::vector<uint8_t>*)> damage;
    } cases[] = {
        {"shorter than the old header", 0, ICON_READ_ERROR, [](auto* d) { d->resize(40); }},
        {"no MZ", 0, ICON_NOT_NE, [](auto* d) { Put16(d, 0, 0x4D5A); }},
        {"no NE", 0, ICON_NOT_NE, [&](auto* d) { Put16(d, l.ne, 0x4550); }},
        {"new header below 64", 0, ICON_NOT_WINDOWS, [](auto* d) { Put32(d, 60, 32); }},
        {"new header too near the end", 0, ICON_NOT_WINDOWS,
         [](auto* d) { Put32(d, 60, static_cast<uint32_t>(d->size() - 63)); }},
        {"new header far beyond the end", 0, ICON_NOT_WINDOWS,
         [](auto* d) { Put32(d, 60, 0xFFFFFFF0); }},
        {"an OS/2 program", 0, ICON_NOT_WINDOWS, [&](auto* d) { (*d)[l.ne + 0x36] = 1; }},
        {"needs Windows 2", 0, ICON_BAD_VERSION, [&](auto* d) { Put16(d, l.ne + 0x3E, 0x0200); }},
        {"needs a future Windows", 0, ICON_BAD_VERSION,
         [&](auto* d) { Put16(d, l.ne + 0x3E, 0xFF00); }},
        {"no resource table", 0, ICON_NO_RESOURCES, [&](auto* d) { Put16(d, l.ne + 0x24, 0); }},
        {"shift above 16", 0, ICON_NO_RESOURCES, [&](auto* d) { Put16(d, l.table, 17); }},
        {"resource table beyond the end", 0, ICON_READ_ERROR,
         [&](auto* d) { Put16(d, l.ne + 0x24, 0xFFFF); }},
        {"type count past the end", 0, ICON_READ_ERROR,
         [&](auto* d) { Put16(d, l.firstType + 2, 0xFFFF); }},
        {"icon count past the end", 0, ICON_READ_ERROR,
         [&](auto* d) { Put16(d, l.iconType + 2, 0xFFF0); }},
        {"type list without its end", 0, ICON_READ_ERROR,
         [&](auto* d) { d->resize(l.firstIcon + 36 + 1); }},
        {"icon beyond the end", 0, ICON_READ_ERROR,
         [&](auto* d) { Put16(d, l.firstIcon, 0xFFFF); }},
        {"icon header size beyond the end", 0, ICON_READ_ERROR,
         [&](auto* d) { Put32(d, U16(*d, l.firstIcon) << U16(*d, l.table), 0xFFFFFFF0); }},
        {"icon header size below 40", 0, ICON_READ_ERROR,
         [&](auto* d) { Put32(d, U16(*d, l.firstIcon) << U16(*d, l.table), 12); }},
        // A file cut inside its last image still gives the images before it.
        {"cut in the last image, first wanted", 0, ICON_OK,
         [](auto* d) { d->resize(d->size() - 100); }},
        {"cut in the last image, last wanted", 1, ICON_READ_ERROR,
         [](auto* d) { d->resize(d->size() - 100); }},
        {"only a string table", 0, ICON_NOT_FOUND, [&](auto* d) { Put16(d, l.iconType, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one damage does not carry over into the next.
        std::vector<uint8_t> bytes = good;
        c.damage(&bytes);
        const std::string path = Scratch("damaged.exe");
        ASSERT_TRUE(WriteBytes(path.c_str(), bytes));
        HGLOBAL set = reinterpret_cast<HGLOBAL>(1);
        EXPECT_EQ(Dll().IconExtract(path.c_str(), &set, c.index), c.code);
        // A set may come back only with ICON_OK; every other code must have replaced the dummy
        // with null.
        EXPECT_EQ(set != nullptr, c.code == ICON_OK);
        if (set) {
            EXPECT_EQ(Dll().IconFree(set), ICON_OK);
        }
    }
    DeleteFileA(Scratch("damaged.exe").c_str());
}

TEST(Icon, CreateIconMakesAnIconOfTheSystemSize) {
    // The images are 64 x 64, 32 x 16 and 32 x 32, but the icon must come out in the system's size
    // whichever is used.
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    // The images' masks are transparent in their bottom row; halving a 64 x 64 image keeps
    // black (opaque) mask pixels, so that row is lost there.
    struct Case {
        const char* file;
        int index;
        COLORREF colour;
        bool bottomShowsThrough;
    } cases[] = {{"ne_kinds.exe", 1, kRed, false},
                 {"ne_kinds.exe", 0, kWhite, true},
                 {"ne_three.exe", 0, kRed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.index));
        HGLOBAL set = nullptr;
        ASSERT_EQ(Dll().IconExtract(c.file, &set, c.index), ICON_OK);
        // Kept for the comparison at the end of the loop, which covers the bitmap handles as well
        // as the sizes.
        const IconSetEntry before = EntryOf(set);
        HICON icon = nullptr;
        ASSERT_EQ(Dll().IconCreateIcon(GetModuleHandleA(nullptr), set, &icon), ICON_OK);
        ASSERT_NE(icon, nullptr);
        // GetIconInfo creates new bitmaps for the colour and the mask, so both are deleted here
        // apart from the icon itself.
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm;
        ASSERT_TRUE(GetObject(info.hbmColor, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, cx);
        EXPECT_EQ(bm.bmHeight, cy);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);

        const COLORREF grey = RGB(128, 128, 128);
        Canvas canvas(cx, cy, grey);
        // DrawIcon draws at the system icon size, so the icon fills the canvas exactly and its
        // last row is cy - 1.
        ASSERT_TRUE(DrawIcon(canvas.Dc(), 0, 0, icon));
        EXPECT_EQ(canvas.At(0, 0), c.colour);
        EXPECT_EQ(canvas.At(cx / 2, cy / 2), c.colour);
        EXPECT_EQ(canvas.At(0, cy - 1) != c.colour, c.bottomShowsThrough);
        DestroyIcon(icon);

        const IconSetEntry after = EntryOf(set);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the set is left as it was";
        EXPECT_EQ(Dll().IconFree(set), ICON_OK);
    }
    HICON icon = nullptr;
    // A null set cannot be locked, and is reported with that code here, whereas IconFree has a
    // code of its own for null.
    EXPECT_EQ(Dll().IconCreateIcon(nullptr, nullptr, &icon), ICON_NO_LOCK);
    EXPECT_EQ(icon, nullptr);
}

TEST(Icon, FreeRefusesNullAndLockedSets) {
    EXPECT_EQ(Dll().IconFree(nullptr), ICON_NULL_SET);

    HGLOBAL set = nullptr;
    ASSERT_EQ(Dll().IconExtract("ne_three.exe", &set, 0), ICON_OK);
    const IconSetEntry e = EntryOf(set);
    ASSERT_NE(GlobalLock(set), nullptr);  // the caller still holds a lock
    EXPECT_EQ(Dll().IconFree(set), ICON_NO_LOCK);
    EXPECT_EQ(GetObjectType(e.colour), 0u) << "bitmaps go even when the block stays";
    // The entry no longer names them, so a second free deletes nothing twice.
    EXPECT_EQ(EntryOf(set).colour, nullptr);
    EXPECT_EQ(EntryOf(set).mask, nullptr);
    // Balances the lock taken above. EntryOf pairs its own lock and unlock, so this one releases
    // the last lock and the block can be freed on the second attempt.
    GlobalUnlock(set);
    EXPECT_EQ(Dll().IconFree(set), ICON_OK);
}
