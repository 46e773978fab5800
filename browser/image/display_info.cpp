// Display headers: palette indices on 8-bit displays, RGB tables elsewhere.
#include "browser/image/display_info.h"

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/html/palette.h"
#include "browser/image/image.h"
#include "browser/image/image_strings.h"
#include "browser/services.h"

// Builds the BITMAPINFO headers that tell GDI how to colour an image's pixels.
// Image_BuildDisplayInfo chooses a builder by display depth and by the entry's flags, and stores
// the result in the entry; drawing code also calls some builders directly for temporary headers.
// All builders get their block from NewInfo, which records the table size that Image_InfoColors
// later reads back. The caller owns a returned block and frees it with Mem_Free.
const RGBQUAD kImageVgaColors[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {128, 128, 128, 0},
    {192, 192, 192, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

namespace {

// A COLORREF has red in its low byte, while an RGBQUAD starts with blue, so the bytes are
// reordered.
RGBQUAD Quad(COLORREF c) { return {GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

// The block is the header plus colors times entry_size: 256 four-byte entries give 40 + 1024 =
// 1064 bytes, and 24-bit images pass 0 for both. A one-bit width of 17 becomes 32.
BITMAPINFO* NewInfo(int32_t width, int32_t height, int bits, int32_t colors, uint32_t entry_size) {
    BITMAPINFO* info = static_cast<BITMAPINFO*>(
        Mem_Alloc(sizeof(BITMAPINFOHEADER) + (uint32_t)colors * entry_size));
    if (!info) {
        Err_Report(nullptr, IDS_IMAGE_LOW_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    // 1-bit rows are padded to 32 bits by the decoders; the header width is rounded to 16.
    h.biWidth = bits == 1 ? (width + 15) & ~15 : width;
    // A positive height tells GDI that the bits start with the bottom row.
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)bits;
    h.biCompression = BI_RGB;
    h.biClrUsed = (DWORD)colors;
    return info;
}

void FillFromPalette(RGBQUAD* table, HPALETTE palette) {
    // Zeroed first, so a null palette, or one with fewer than 256 colours, leaves the remaining
    // entries black.
    PALETTEENTRY entries[256] = {};
    if (palette) GetPaletteEntries(palette, 0, 256, entries);
    for (int i = 0; i < 256; ++i)
        table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
}

}  // namespace

// The table holds indices into the palette selected in the drawing context, so the header must be
// used with DIB_PAL_COLORS.
BITMAPINFO* Image_MakePalIndexInfo(int32_t width, int32_t height, bool one_bit) {
    int32_t colors = one_bit ? 2 : 256;
    // Palette-index tables hold 16-bit indices; the block keeps RGBQUAD-sized room so the
    // masked drawing can address either form the same way.
    BITMAPINFO* info = NewInfo(width, height, one_bit ? 1 : 8, colors, sizeof(RGBQUAD));
    if (!info) return nullptr;
    WORD* table = reinterpret_cast<WORD*>(info->bmiColors);
    if (one_bit) {
        table[0] = PALETTE_BACKGROUND;
        table[1] = PALETTE_TEXT;
    } else {
        // Pixel values map to themselves up to PALETTE_ENTRIES; larger ones fall back to index 0,
        // so none points past the display palette.
        for (int i = 0; i < 256; ++i) table[i] = (WORD)(i < PALETTE_ENTRIES ? i : 0);
    }
    return info;
}

// Uses fixed colours instead of the user's: white for the transparent entry, and black on white
// for one-bit images. A transparent value of -1 changes nothing.
BITMAPINFO* Image_MakeRgbInfo(int32_t width, int32_t height, bool one_bit, HPALETTE palette,
                              int32_t transparent) {
    BITMAPINFO* info = NewInfo(width, height, one_bit ? 1 : 8, one_bit ? 2 : 256, sizeof(RGBQUAD));
    if (!info) return nullptr;
    if (one_bit) {
        info->bmiColors[0] = {255, 255, 255, 0};
        info->bmiColors[1] = {0, 0, 0, 0};
        return info;
    }
    FillFromPalette(info->bmiColors, palette);
    if (transparent >= 0 && transparent < 256) info->bmiColors[transparent] = {255, 255, 255, 0};
    return info;
}

// The preference colours are copied at the time of the call, so a header made here goes stale when
// they change; ImageRebuildPalettes then replaces it.
BITMAPINFO* Image_MakeRgbInfoBg(int32_t width, int32_t height, bool one_bit, HPALETTE palette,
                                int32_t transparent) {
    BITMAPINFO* info = NewInfo(width, height, one_bit ? 1 : 8, one_bit ? 2 : 256, sizeof(RGBQUAD));
    if (!info) return nullptr;
    if (one_bit) {
        info->bmiColors[0] = Quad(Prefs.background_color);
        info->bmiColors[1] = Quad(Prefs.text_color);
        return info;
    }
    FillFromPalette(info->bmiColors, palette);
    if (transparent >= 0 && transparent < 256)
        info->bmiColors[transparent] = Quad(Prefs.background_color);
    return info;
}

BITMAPINFO* Image_MakeVgaInfo(int32_t width, int32_t height) {
    // Pixels still take a byte each, but the table has 16 entries, so pixel values must stay below
    // 16.
    BITMAPINFO* info = NewInfo(width, height, 8, 16, sizeof(RGBQUAD));
    if (!info) return nullptr;
    for (int i = 0; i < 16; ++i) info->bmiColors[i] = kImageVgaColors[i];
    return info;
}

BITMAPINFO* Image_Make24Info(int32_t width, int32_t height) {
    return NewInfo(width, height, 24, 0, 0);
}

int32_t Image_InfoColors(const BITMAPINFO* info) {
    if (!info) return 0;
    // A count of 0 means a full table for the bit depth: 256 entries for 8 bits, 2 for 1 bit, none
    // for 24.
    if (info->bmiHeader.biClrUsed) return (int32_t)info->bmiHeader.biClrUsed;
    return info->bmiHeader.biBitCount <= 8 ? 1 << info->bmiHeader.biBitCount : 0;
}

int Image_BuildDisplayInfo(WindowContext*, ImageEntry* e) {
    if (!e) return 1;
    Mem_Free(e->display_info);
    e->display_info = nullptr;
    bool one_bit = (e->flags & IMG_ONE_BIT) != 0;
    bool display_form = (e->flags & IMG_DISPLAY_FORM) != 0;
    if (App.display_depth == 8) {
        e->display_info = Image_MakePalIndexInfo(e->width, e->height, one_bit);
        // With this header the pixels are read as display palette indices, so the entry's own
        // transparent index no longer applies.
        if (!display_form && !one_bit) e->transparent = GIF_CUBE_TRANSPARENT_INDEX;
        // Tells the drawing code to pass DIB_PAL_COLORS with this header.
        e->flags |= IMG_INDEXED_HEADER;
    } else if (App.display_depth == 4 && display_form) {
        e->display_info = Image_MakeVgaInfo(e->width, e->height);
    } else if (display_form) {
        e->display_info = Image_Make24Info(e->width, e->height);
    } else {
        // Takes one-bit images and those not in display form, on every depth but 8.
        e->display_info =
            Image_MakeRgbInfoBg(e->width, e->height, one_bit, e->palette, e->transparent);
    }
    return e->display_info ? 0 : 1;
}
