// Loading DIBs from files, palettes and device bitmaps made from them, and painting bitmaps.
#include <vector>

#include "bitmaps/dib_reader.h"
#include "bitmaps/file_source.h"
#include "bitmaps/tarvikutil2.h"
#include "platform/gdi/gdi.h"

namespace {

// A caller's DIB block, locked while the object lives.
class LockedDib {
  public:
    // A null handle or a failed lock gives null data and size 0, which the Dib_Describe functions
    // turn down, so callers need no check of their own.
    explicit LockedDib(HGLOBAL h)
        : h_(h),
          p_(h ? static_cast<const uint8_t*>(GlobalLock(h)) : nullptr),
          size_(p_ ? GlobalSize(h) : 0) {}
    // Only the lock is given up; the block still belongs to the caller.
    ~LockedDib() {
        if (p_) GlobalUnlock(h_);
    }
    // A copy would unlock the same block a second time.
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    const uint8_t* Data() const { return p_; }
    size_t Size() const { return size_; }

  private:
    HGLOBAL h_;
    const uint8_t* p_;
    size_t size_;
};

}  // namespace

// Returns an unlocked, movable block that the caller must free, or null. The headers are checked
// in full before anything is allocated, because PackedSize is only meaningful for a plan that
// passed.
extern "C" HGLOBAL WINAPI GETDIBGLOBALHANDLE(LPCSTR file) {
    FileSource source;
    if (!source.Open(file) || !source.TakeSize()) return nullptr;
    DibPlan plan;
    if (Dib_Plan(source, &plan) != DibError::None) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, plan.PackedSize());
    if (!block) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    bool ok = p && Dib_ReadPacked(source, plan, p);
    if (p) GlobalUnlock(block);
    if (!ok) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// Only the colour table has to be intact here, not the bits. A DIB without a table, such as a
// 24-bit one with biClrUsed 0, gives null.
extern "C" HPALETTE WINAPI CREATEDIBPALETTE(HGLOBAL dib) {
    LockedDib locked(dib);
    PackedDib d;
    if (!Dib_DescribeTable(locked.Data(), locked.Size(), &d) || d.colours == 0) return nullptr;
    // LOGPALETTE already holds one entry, so the block has room for one more than is used.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + d.colours * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    // Dib_DescribeTable lets through at most 256 colours, so the cast loses nothing.
    log->palNumEntries = static_cast<WORD>(d.colours);
    const uint8_t* table = locked.Data() + d.tableOffset;
    for (uint32_t i = 0; i < d.colours; ++i, table += d.entrySize) {
        // RGBQUAD and RGBTRIPLE both hold blue, green, red first.
        log->palPalEntry[i].peRed = table[2];
        log->palPalEntry[i].peGreen = table[1];
        log->palPalEntry[i].peBlue = table[0];
        log->palPalEntry[i].peFlags = 0;
    }
    return CreatePalette(log);
}

extern "C" HBITMAP WINAPI DIBTOBITMAP(HGLOBAL dib, HPALETTE palette) {
    LockedDib locked(dib);
    PackedDib d;
    if (!Dib_Describe(locked.Data(), locked.Size(), &d)) return nullptr;
    GdiWindowDC screen(nullptr);
    if (!screen) return nullptr;
    HPALETTE old = nullptr;
    if (palette) {
        // The palette has to be selected and realized before CreateDIBitmap, which matches the
        // DIB's colours to those of the DC.
        old = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
    }
    auto* info = reinterpret_cast<const BITMAPINFO*>(locked.Data());
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT,
                                    locked.Data() + d.bitsOffset, info, DIB_RGB_COLORS);
    // The caller's palette must not stay selected in the screen DC, or it could not be deleted
    // properly.
    if (old) SelectPalette(screen, old, FALSE);
    return bitmap;
}

// A null dc or bitmap gives FALSE, but dest and source are read unchecked and must be given.
extern "C" BOOL WINAPI PAINTBITMAP(HDC dc, LPRECT dest, HBITMAP bitmap, LPRECT source,
                                   HPALETTE palette) {
    if (!dc || !bitmap) return FALSE;
    GdiMemoryDC memory(dc);
    if (!memory) return FALSE;
    HPALETTE oldPalette = nullptr, oldMemoryPalette = nullptr;
    if (palette) {
        // TRUE selects it as a background palette, so painting does not take the system palette
        // from the foreground window.
        oldPalette = SelectPalette(dc, palette, TRUE);
        oldMemoryPalette = SelectPalette(memory, palette, TRUE);
        RealizePalette(dc);
    }
    GdiSelection picture(memory, bitmap);
    // When shrinking, this mode drops surplus rows and columns instead of combining their pixels,
    // which would spoil colours. The mode stays set in the caller's DC.
    SetStretchBltMode(dc, COLORONCOLOR);
    const int dw = dest->right - dest->left, dh = dest->bottom - dest->top;
    const int sw = source->right - source->left, sh = source->bottom - source->top;
    BOOL result = dw == sw && dh == sh ? BitBlt(dc, dest->left, dest->top, sw, sh, memory,
                                                source->left, source->top, SRCCOPY)
                                       : StretchBlt(dc, dest->left, dest->top, dw, dh, memory,
                                                    source->left, source->top, sw, sh, SRCCOPY);
    picture.Restore();
    if (oldMemoryPalette) SelectPalette(memory, oldMemoryPalette, TRUE);
    if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
    return result;
}
