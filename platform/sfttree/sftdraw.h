// Measuring and drawing rows of an SftRows model, shared by every tree window.
#pragma once
#include <windows.h>

#include "platform/sfttree/sftrows.h"

struct SftLook {
    int row_height = 18;
    int indent = 18;   // per level, and the width of the button cell
    int picture = 16;  // pictures are picture x picture, magenta is transparent
    bool lines = true;
    bool deep_buttons = true;  // expand buttons on rows below the first level
    HBITMAP pictures[3] = {};  // expanded parent, collapsed parent, leaf
};

enum SftZone { SFT_NOWHERE, SFT_INDENT, SFT_BUTTON, SFT_PICTURE, SFT_TEXT };

// Where x falls on the row (x in row coordinates, before horizontal scrolling).
SftZone SftDraw_Zone(const SftRows& rows, const SftLook& look, int index, int x);
int SftDraw_TextLeft(const SftLook& look, int level);
// Draws shown row number `place` of the list at y; `focus` draws the caret's focus frame.
void SftDraw_Row(HDC dc, const SftRows& rows, const std::vector<int>& shown, int place,
                 const SftLook& look, int x_offset, int y, int width, bool focus);

// The pieces of a row, for other tree windows that lay their rows out differently.
// A picture clipped to width x height, magenta transparent.
void SftDraw_Picture(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// The plus/minus box centred on (cx, cy): minus when expanded.
void SftDraw_Button(HDC dc, int cx, int cy, bool expanded);
// Tree lines, every other pixel from the first even one, end excluded.
void SftDraw_DottedV(HDC dc, int x, int y0, int y1, COLORREF c);
void SftDraw_DottedH(HDC dc, int x0, int x1, int y, COLORREF c);
