// The BITMAPINFO headers with which decoded images are drawn on the current display.
#pragma once
#include <windows.h>

#include <cstdint>

struct ImageEntry;
struct WindowContext;

// The 16-colour map of JPEG images on 4-bit displays.
extern const RGBQUAD kImageVgaColors[16];

// Each builder returns a Mem_Alloc block (40-byte header, then the colour table), or null with
// message 20071 reported. `one_bit` builds the 2-entry header of an XBM.
BITMAPINFO* Image_MakePalIndexInfo(int32_t width, int32_t height, bool one_bit);
BITMAPINFO* Image_MakeRgbInfo(int32_t width, int32_t height, bool one_bit, HPALETTE palette,
                              int32_t transparent);
BITMAPINFO* Image_MakeRgbInfoBg(int32_t width, int32_t height, bool one_bit, HPALETTE palette,
                                int32_t transparent);
BITMAPINFO* Image_MakeVgaInfo(int32_t width, int32_t height);
BITMAPINFO* Image_Make24Info(int32_t width, int32_t height);
// Replaces the entry's display header with one for the display: 0, or non-zero when none could
// be built.
int Image_BuildDisplayInfo(WindowContext* window, ImageEntry* entry);
// Colour entries a header's table holds (2, 16, 256 or none).
int32_t Image_InfoColors(const BITMAPINFO* info);
