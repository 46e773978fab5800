// The display palette.
#include "browser/html/palette.h"

#include <cstddef>

#include "browser/core/mem.h"
#include "browser/services.h"
#include "platform/gdi/gdi.h"
#include "platform/syscalls/syscalls.h"

// Builds one logical palette on 8-bit displays and selects it into device contexts; at other
// depths Palette_Create just records the depth. It has to run first, because the other functions
// test the depth or the palette handle it leaves behind. The block and the GDI palette made from
// it are kept until Palette_Free. Later colour changes go to the GDI palette alone, so the block
// keeps the start-up colours.
static LOGPALETTE* s_logPalette;
static HPALETTE s_palette;

LOGPALETTE* Palette_AllocLogPalette(int32_t count) {
    // palNumEntries is a WORD, so a larger count would be cut off. The size leaves out the one
    // entry LOGPALETTE declares itself: 218 entries take 4 + 872 = 876 bytes.
    if (count < 0 || count > 0xFFFF) return nullptr;
    const uint32_t size = (uint32_t)offsetof(LOGPALETTE, palPalEntry) + 4u * (uint32_t)count;
    LOGPALETTE* block = static_cast<LOGPALETTE*>(Mem_Alloc(size));
    if (!block) return nullptr;
    block->palVersion = 0x300;
    block->palNumEntries = (WORD)count;
    return block;
}

static void Palette_SetColor(PALETTEENTRY* entry, COLORREF color) {
    entry->peRed = GetRValue(color);
    entry->peGreen = GetGValue(color);
    entry->peBlue = GetBValue(color);
    entry->peFlags = 0;
}

static int16_t Palette_ReadDepth() {
    int bits = 0, planes = 0;
    HDC dc = GetDC(nullptr);
    if (dc) {
        bits = Sys.GetDeviceCaps(dc, BITSPIXEL);
        planes = Sys.GetDeviceCaps(dc, PLANES);
        ReleaseDC(nullptr, dc);
    }
    // Depth may lie in bits per pixel or in planes: 8 bits in 1 plane give 8, 1 bit in 4 planes
    // gives 4. Without a screen context the result is 0, and no palette is made.
    return (int16_t)(bits > planes ? bits : planes);
}

int Palette_Create() {
    App.display_depth = Palette_ReadDepth();
    if (App.display_depth != 8) return 1;
    LOGPALETTE* block = Palette_AllocLogPalette(PALETTE_ENTRIES);
    if (!block) return 1;
    // Flags stay 0, so the system may map cube colours onto its static colours.
    PALETTEENTRY* entries = block->palPalEntry;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k) {
                // Blue changes fastest: i = 1, j = 2, k = 3 fills entry 51 with (51, 102, 153).
                PALETTEENTRY& e = entries[36 * i + 6 * j + k];
                e.peRed = (BYTE)(51 * i);
                e.peGreen = (BYTE)(51 * j);
                e.peBlue = (BYTE)(51 * k);
            }
    Palette_SetColor(&entries[PALETTE_BACKGROUND], Prefs_GetBackgroundColor());
    Palette_SetColor(&entries[PALETTE_TEXT], Prefs_GetTextColor());
    s_palette = CreatePalette(block);
    if (!s_palette) {
        Mem_Free(block);
        return 1;
    }
    s_logPalette = block;
    return 1;
}

int Palette_Select(HDC dc) {
    if (App.display_depth != 8 || !s_palette || !dc) return 0;
    SelectPalette(dc, s_palette, FALSE);
    RealizePalette(dc);
    return 1;
}

void Palette_UpdateColors() {
    if (!s_palette) return;
    PALETTEENTRY colors[2];
    Palette_SetColor(&colors[0], Prefs_GetBackgroundColor());
    Palette_SetColor(&colors[1], Prefs_GetTextColor());
    // The two entries are neighbours, so one call sets both; a context shows them once the palette
    // is realized again.
    SetPaletteEntries(s_palette, PALETTE_BACKGROUND, 2, colors);
}

void Palette_Free() {
    if (App.display_depth != 8) return;
    Mem_Free(s_logPalette);
    s_logPalette = nullptr;
    Gdi_Delete(s_palette);
}
