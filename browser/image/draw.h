// Drawing of decoded images into device contexts.
#pragma once
#include <windows.h>

#include <cstdint>

struct ImageEntry;
struct WindowContext;

// Draws the source rectangle of the bits into the destination (document coordinates, shrunk by
// the border on every side and moved by the window's scroll position; not moved without a
// window). A transparent index other than -1 composes the image over the document's background.
// Returns the scan lines drawn.
int32_t Image_Draw(WindowContext* window, HDC dc, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, int32_t border, int32_t source_x, int32_t source_y,
                   int32_t source_width, int32_t source_height, const void* bits,
                   BITMAPINFO* info, UINT color_use, DWORD rop, int32_t transparent);

// Stretches the entry's image to the destination with SRCCOPY in RGB colours (for printers).
int32_t Image_StretchDraw(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t source_x, int32_t source_y, int32_t source_width,
                          int32_t source_height, ImageEntry* entry);
// After a system colour change on displays of more than 8 bits: every cached image's colour
// table is built again.
void Image_RebuildPalettes();
