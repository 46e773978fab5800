// Drawing of decoded images into device contexts. Image_Draw, Image_StretchDraw,
// Image_TileBackground, Image_DrawBitmap* and Image_RebuildPalettes are served through the image
// table (browser/image/image.h); these are the module's own functions behind it.
#pragma once
#include "browser/image/image.h"

int32_t ImageDraw(WindowContext* window, HDC dc, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t border, int32_t source_x, int32_t source_y,
                  int32_t source_width, int32_t source_height, const void* bits, BITMAPINFO* info,
                  UINT color_use, DWORD rop, int32_t transparent);
// Draws the source rectangle into the destination (document coordinates) with the transparent
// index showing what lies behind the image. False when no composition bitmap could be made
// (nothing drawn).
bool Image_DrawTransparent(WindowContext* window, HDC dc, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t source_x, int32_t source_y, int32_t source_width,
                           int32_t source_height, const void* bits, BITMAPINFO* info,
                           UINT color_use, int32_t transparent);
int32_t ImageStretchDraw(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t source_x, int32_t source_y, int32_t source_width,
                         int32_t source_height, ImageEntry* entry);
void ImageTileBackground(WindowContext* window, HDC dc, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int32_t origin_x, int32_t origin_y);
void ImageDrawBitmap(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height);
void ImageDrawBitmapTransparent(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, COLORREF transparent);
void ImageRebuildPalettes();
