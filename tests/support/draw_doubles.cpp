// Recorders in place of image drawing, for the painting tests.
#include "browser/core/window.h"
#include "browser/image/draw.h"
#include "support/paint_doubles.h"
#include "support/tables.h"

using paintdoubles::DrawCall;

static void Fill(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // CLR_INVALID switches the painting off, and the draw is then only recorded.
    if (paintdoubles::image_fill == CLR_INVALID) return;
    RECT r = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(paintdoubles::image_fill);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

static int32_t Rec_Image_Draw(WindowContext* window, HDC dc, int32_t left, int32_t top,
                              int32_t right, int32_t bottom, int32_t border, int32_t source_x,
                              int32_t source_y, int32_t source_width, int32_t source_height,
                              const void* bits, BITMAPINFO* info, UINT color_use, DWORD rop,
                              int32_t transparent) {
    // The record keeps the coordinates as passed, before scrolling is taken off, and false marks
    // it as a plain draw.
    paintdoubles::draws.push_back({false, window, left, top, right, bottom, border, source_x,
                                   source_y, source_width, source_height, bits, info, color_use,
                                   rop, transparent, nullptr});
    // The scroll position turns document coordinates into window ones, and the fill stays inside
    // the border. With left 110, right 210, border 2 and h_pos 100 it runs from 12 to 108. Without
    // a window nothing is subtracted.
    int32_t dx = window ? window->h_pos : 0, dy = window ? window->v_pos : 0;
    Fill(dc, left + border - dx, top + border - dy, right - border - dx, bottom - border - dy);
    return source_height;
}

static int32_t Rec_Image_StretchDraw(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                                     int32_t source_x, int32_t source_y, int32_t source_width,
                                     int32_t source_height, ImageEntry* entry) {
    // Check the leading flag before reading a record: true marks a stretch, and the places that
    // hold right and bottom for a plain draw hold width and height here. Only this kind carries
    // the entry.
    paintdoubles::draws.push_back({true, nullptr, x, y, width, height, 0, source_x, source_y,
                                   source_width, source_height, nullptr, nullptr, 0, SRCCOPY, -1,
                                   entry});
    // Fill wants edges, not a size: x 10 and width 30 give a right edge of 40, which FillRect
    // leaves out.
    Fill(dc, x, y, x + width, y + height);
    return source_height;
}

static const bool s_registered = [] {
    tables::Image().Image_Draw = Rec_Image_Draw;
    tables::Image().Image_StretchDraw = Rec_Image_StretchDraw;
    tables::Apply();
    return true;
}();
