// Icon images out of Windows (NE) executables, icons made from them, and their release.
#include <memory>
#include <new>
#include <vector>

#include "bitmaps/file_source.h"
#include "bitmaps/ne_reader.h"
#include "bitmaps/tarvikutil2.h"
#include "platform/gdi/gdi.h"

namespace {

// The running Windows version with the major version in the high byte (GetVersion has it in
// the low byte).
unsigned RunningWindowsVersion() {
    DWORD v = GetVersion();
    // Major 3 and minor 10 come out as 0x030A, so two versions compare as plain numbers.
    return static_cast<unsigned>(LOBYTE(LOWORD(v))) << 8 | HIBYTE(LOWORD(v));
}

// A monochrome BITMAPINFO: the header and a black-then-white colour table.
struct MonoInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

// Turns one icon image into its colour and mask bitmaps and a new IconSet block.
int BuildImage(FileSource& file, const IconImage& image, IconKind kind, HGLOBAL* out) {
    // The header, colour table, colour bits and mask bits lie back to back, so one read fetches
    // them all. A 32x32 image of 4 bits with a 40-byte header takes 40 + 64 + 512 + 128 = 744
    // bytes.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[image.Total()]);
    if (!data) return ICON_NO_MEMORY;
    if (!file.ReadAt(image.at, data.get(), image.Total())) return ICON_READ_ERROR;
    // The table starts after the header's own stated size, which may be more than 40 bytes.
    const uint8_t* table = data.get() + image.header.biSize;
    const uint8_t* colourBits = table + image.tableSize;
    const uint8_t* maskBits = colourBits + image.colourSize;

    // GDI sees a 40-byte header whatever size the file's has, with the full table after it.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + image.tableSize);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *header = image.header;
    header->biSize = sizeof(BITMAPINFOHEADER);
    // The file's height counts the colour and mask rows together; GDI must be told the height of
    // the colour part alone.
    header->biHeight = image.height;
    header->biSizeImage = image.colourSize;
    // Zero stands for the full 2^bits colours, which is the length of the table copied below.
    header->biClrUsed = 0;
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), table, image.tableSize);

    HBITMAP colour = nullptr, mask = nullptr;
    bool ok = false;
    {
        GdiWindowDC screen(nullptr);
        // Nothing but the file data is held yet, so this return has no bitmaps to delete.
        if (!screen) return ICON_NO_MEMORY;
        colour = CreateCompatibleBitmap(screen, image.width, image.height);
        ok = colour && SetDIBits(screen, colour, 0, image.height, colourBits,
                                 reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
        // The mask shares the width and halved height but is one bit deep, so it gets its own
        // two-entry table: 0 bits turn black, 1 bits white.
        MonoInfo mono = {*header, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
        mono.header.biBitCount = 1;
        mono.header.biCompression = BI_RGB;
        mono.header.biSizeImage = image.maskSize;
        mask = ok ? CreateBitmap(image.width, image.height, 1, 1, nullptr) : nullptr;
        ok = ok && mask &&
             SetDIBits(screen, mask, 0, image.height, maskBits,
                       reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS);
    }

    BITMAP bm;
    // The entry describes the bitmap GDI made, not the file's image: a 4-bit image has the
    // screen's depth by now.
    HGLOBAL block = ok && GetObject(colour, sizeof bm, &bm)
                        ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(IconSet))
                        : nullptr;
    auto* set = block ? static_cast<IconSet*>(GlobalLock(block)) : nullptr;
    if (set) {
        set->count = 1;
        IconSetEntry& e = set->entry[0];
        e.kind = kind;
        e.width = static_cast<WORD>(bm.bmWidth);
        e.height = static_cast<WORD>(bm.bmHeight);
        e.planes = static_cast<BYTE>(bm.bmPlanes);
        e.bitsPixel = static_cast<BYTE>(bm.bmBitsPixel);
        // From here on the block owns both bitmaps, and ICONFREE deletes them.
        e.mask = mask;
        e.colour = colour;
        e.fileOffset = image.at;
        GlobalUnlock(block);
        *out = block;
        return ICON_OK;
    }
    // Every failure after the first bitmap call ends here and releases whatever was made. If a
    // block exists, it was allocated but could not be locked, which decides the code; after the
    // free its handle is only compared with null.
    if (block) GlobalFree(block);
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return block ? ICON_NO_LOCK : ICON_NO_MEMORY;
}

// Walks the icon images in file order and counts the index down over the recognised ones. With two
// 16-colour images and index 1, the first is built and freed, the index drops to 0 and the second
// is returned. A 32x32 mono image sets the index to 0 instead, so the next recognised image of
// another kind is returned. A negative index matches only after such a reset.
int Extract(LPCSTR path, HGLOBAL* out, int index) {
    FileSource file;
    if (!file.Open(path)) return ICON_NO_FILE;
    if (!file.TakeSize()) return ICON_READ_ERROR;
    std::vector<uint32_t> offsets;
    int result = Ne_ListIcons(file, RunningWindowsVersion(), &offsets);
    if (result != ICON_OK) return result;

    bool found = false;
    for (uint32_t at : offsets) {
        IconImage image;
        IconKind kind;
        if ((result = Ne_ReadImage(file, at, &image, &kind)) != ICON_OK) break;
        if (kind == ICON_KIND_NONE) continue;
        // A recognised image is built in full even when it will be passed over, so a failure in an
        // earlier image ends the search with its code.
        if ((result = BuildImage(file, image, kind, out)) != ICON_OK) break;
        if (kind != ICON_KIND_32X32_MONO && index == 0) {
            found = true;
            break;
        }
        // The passed-over set must go before the next BuildImage writes its handle to the same
        // place, or its bitmaps and block would leak.
        ICONFREE(*out);
        *out = nullptr;
        index = kind == ICON_KIND_32X32_MONO ? 0 : index - 1;
    }
    // A failure keeps its own code; only a walk that ran out of images turns into ICON_NOT_FOUND.
    if (result == ICON_OK && !found) result = ICON_NOT_FOUND;
    return result;
}

}  // namespace

extern "C" int WINAPI ICONEXTRACT(LPCSTR file, HGLOBAL* set, int index) {
    *set = nullptr;
    int result;
    try {
        result = Extract(file, set, index);
    } catch (const std::bad_alloc&) {
        // The vectors throw when memory runs out, and an exception must not leave a C entry point
        // that other programs call.
        result = ICON_NO_MEMORY;
    }
    if (result != ICON_OK && *set) {
        ICONFREE(*set);
        *set = nullptr;
    }
    return result;
}

// Stretches the colour and mask bitmaps of the first entry to the system icon size, reads their
// raw bits back and builds the icon from those. The set is only read and stays with the caller.
extern "C" int WINAPI ICONCREATEICON(HINSTANCE instance, HGLOBAL set, HICON* icon) {
    auto* locked = set ? static_cast<const IconSet*>(GlobalLock(set)) : nullptr;
    if (!locked) return ICON_NO_LOCK;
    // A block too small for its first entry is not one that ICONEXTRACT made.
    if (GlobalSize(set) < sizeof(IconSet) || locked->count == 0) {
        GlobalUnlock(set);
        return ICON_NO_LOCK;
    }
    // Working from a copy lets the block be unlocked here, so the returns further down need not do
    // it.
    const IconSetEntry entry = locked->entry[0];
    GlobalUnlock(set);

    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    GdiWindowDC screen(nullptr);
    GdiMemoryDC from(screen), to(screen);
    GdiObject<HBITMAP> colour(screen ? CreateCompatibleBitmap(screen, cx, cy) : nullptr);
    GdiObject<HBITMAP> mask(CreateBitmap(cx, cy, 1, 1, nullptr));
    int result = ICON_OK;
    BITMAP bm = {};
    std::unique_ptr<uint8_t[]> colourBits, maskBits;
    if (!screen || !from || !to || !colour || !mask) {
        result = ICON_NO_MEMORY;
    } else {
        {
            // Each pair of selections has its own scope, so it ends before the contexts take the
            // mask and before the bits are read.
            GdiSelection source(from, entry.colour), target(to, colour);
            SetStretchBltMode(to, COLORONCOLOR);
            StretchBlt(to, 0, 0, cx, cy, from, 0, 0, entry.width, entry.height, SRCCOPY);
        }
        {
            GdiSelection source(from, entry.mask), target(to, mask);
            // When shrinking, this mode combines dropped pixels with AND, so black wins. Black in
            // an AND mask marks the opaque part, so thin lines of the icon are not lost.
            SetStretchBltMode(to, BLACKONWHITE);
            StretchBlt(to, 0, 0, cx, cy, from, 0, 0, entry.width, entry.height, SRCCOPY);
        }
        if (!GetObject(colour, sizeof bm, &bm)) result = ICON_NO_BITMAP;
    }
    if (result == ICON_OK) {
        // Rows as GetBitmapBits gives them: padded to 16 bits (exact for the icon sizes).
        const LONG colourSize = bm.bmWidthBytes * bm.bmHeight * bm.bmPlanes;
        // For 32 pixels a row takes (32 + 15) / 16 * 2 = 4 bytes, so 32 rows take 128.
        const LONG maskSize = (cx + 15) / 16 * 2 * cy;
        colourBits.reset(new (std::nothrow) uint8_t[colourSize]);
        maskBits.reset(new (std::nothrow) uint8_t[maskSize]);
        if (!colourBits || !maskBits)
            result = ICON_NO_MEMORY;
        else if (!GetBitmapBits(colour, colourSize, colourBits.get()) ||
                 !GetBitmapBits(mask, maskSize, maskBits.get()))
            result = ICON_NO_BITMAP;
    }
    if (result == ICON_OK) {
        *icon = CreateIcon(instance, bm.bmWidth, bm.bmHeight, static_cast<BYTE>(bm.bmPlanes),
                           static_cast<BYTE>(bm.bmBitsPixel), maskBits.get(), colourBits.get());
        if (!*icon) result = ICON_NO_BITMAP;
    }
    return result;
}

extern "C" int WINAPI ICONFREE(HGLOBAL set) {
    if (!set) return ICON_NULL_SET;
    auto* locked = static_cast<IconSet*>(GlobalLock(set));
    if (!locked) return ICON_NO_LOCK;
    size_t room = GlobalSize(set);
    // A block under 2 bytes does not even hold the count, so it is taken as having no entries.
    size_t count = room < 2 ? 0 : locked->count;
    // The stored count is also held to the block's real size: in 22 bytes entry 0 fits, as 2 + 20
    // = 22, while entry 1 would need 42.
    for (size_t i = 0; i < count && 2 + (i + 1) * sizeof(IconSetEntry) <= room; ++i) {
        IconSetEntry& e = locked->entry[i];
        // Cleared as they go, so a set freed again later deletes nothing twice.
        if (e.mask) DeleteObject(e.mask);
        if (e.colour) DeleteObject(e.colour);
        e.mask = e.colour = nullptr;
    }
    // GlobalUnlock returns 0 both when the last lock is gone and when it fails; only the last
    // error tells them apart, so it is cleared first. A block still locked elsewhere is not freed,
    // though its bitmaps have been deleted by then.
    SetLastError(NO_ERROR);
    if (!GlobalUnlock(set) && GetLastError() == NO_ERROR) {
        GlobalFree(set);
        return ICON_OK;
    }
    return ICON_NO_LOCK;
}
