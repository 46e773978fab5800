// Recorders in place of what painting calls in another module: image drawing.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/core/mem.h"

struct ImageEntry;
struct WindowContext;

namespace paintdoubles {
// One Image_Draw (stretch false) or Image_StretchDraw (stretch true; left, top, right, bottom
// hold x, y, width, height).
struct DrawCall {
    bool stretch;
    WindowContext* window;
    int32_t left, top, right, bottom, border;
    int32_t source_x, source_y, source_width, source_height;
    const void* bits;
    const BITMAPINFO* info;
    UINT color_use;
    DWORD rop;
    int32_t transparent;
    const ImageEntry* entry;
};
extern std::vector<DrawCall> draws;
// Both drawing stand-ins fill the area they would draw with this colour (CLR_INVALID: nothing).
extern COLORREF image_fill;
void Reset();
}  // namespace paintdoubles
