// BMP files: the 14-byte file header, the 40-byte info header, the colour table, the rows.
#include "browser/image/bmp_write.h"

#include <cstdio>
#include <cstring>

#include "browser/core/err.h"
#include "browser/html/palette.h"
#include "browser/image/display_info.h"
#include "browser/image/image_strings.h"
#include "browser/services.h"
#include "platform/syscalls/syscalls.h"

namespace {

void Put16(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, (uint16_t)v);
    Put16(p + 2, (uint16_t)(v >> 16));
}

// The file's colour table: the header's own RGB table, or for a palette-index header the
// display palette's colours of those indices (the cube, then background and text).
void ColourTable(const BITMAPINFO* info, RGBQUAD* table, int32_t colors) {
    bool indices = App.display_depth == 8;
    if (!indices) {
        memcpy(table, info->bmiColors, (size_t)colors * sizeof(RGBQUAD));
        return;
    }
    const WORD* index = reinterpret_cast<const WORD*>(info->bmiColors);
    for (int32_t i = 0; i < colors; ++i) {
        WORD n = index[i];
        COLORREF c = n == PALETTE_BACKGROUND ? Prefs.background_color
                     : n == PALETTE_TEXT     ? Prefs.text_color
                     : n < PALETTE_CUBE_SIZE ? RGB(n / 36 * 51, n / 6 % 6 * 51, n % 6 * 51)
                                             : RGB(0, 0, 0);
        table[i] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
}

}  // namespace

int BMP_Write(const char* path, const BITMAPINFO* info, const void* bits) {
    if (!path || !info || !bits) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Whole 32-bit words of pixels, so a row below 8 bits per pixel keeps its last pixels.
    const uint64_t wide = ((uint64_t)(h.biWidth > 0 ? h.biWidth : 0) * h.biBitCount + 31) / 32 * 4;
    const uint64_t tall = h.biHeight < 0 ? -(int64_t)h.biHeight : h.biHeight;
    // The file header's sizes are 32-bit: a larger image cannot be written as a BMP.
    if (wide == 0 || tall == 0 || wide * tall + 54 + 1024 > 0x7FFFFFFF) {
        Err_Report(nullptr, IDS_UNABLE_TO_SAVE, path, nullptr);
        return 0;
    }
    const uint32_t row = (uint32_t)wide, height = (uint32_t)tall;
    // A table for every image that has one, so 1-bit images make valid files too.
    int32_t colors = h.biBitCount <= 8 ? (1 << h.biBitCount) : 0;
    if (h.biBitCount == 8 && App.display_depth < 8) {
        Sys.MessageBoxA(nullptr, "Your 16 colors display can not set the image as a wallpaper!",
                        "Set Image As Wallpaper  Error", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    FILE* f = fopen(path, "wb");
    if (!f) {
        Err_Report(nullptr, IDS_UNABLE_TO_SAVE, path, nullptr);
        return 0;
    }
    uint32_t offset = 54 + (uint32_t)colors * 4;
    uint8_t file_header[14] = {'B', 'M'};
    Put32(file_header + 2, height * row + offset);
    Put32(file_header + 10, offset);
    BITMAPINFOHEADER out = h;
    out.biSize = sizeof out;
    out.biClrUsed = (DWORD)colors;
    out.biSizeImage = height * row;
    RGBQUAD table[256] = {};
    int32_t given = Image_InfoColors(info);
    if (colors) ColourTable(info, table, given < colors ? given : colors);
    bool ok = fwrite(file_header, 1, 14, f) == 14 && fwrite(&out, 1, 40, f) == 40 &&
              fwrite(table, sizeof(RGBQUAD), (size_t)colors, f) == (size_t)colors &&
              fwrite(bits, 1, (size_t)height * row, f) == (size_t)height * row;
    ok = fclose(f) == 0 && ok;
    if (!ok) Err_Report(nullptr, IDS_UNABLE_TO_SAVE, path, nullptr);
    return ok ? 1 : 0;
}
