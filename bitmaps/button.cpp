// The blank three-dimensional button face, in system colours kept from the DLL's start-up.
#include "bitmaps/button.h"
#include "bitmaps/tarvikutil2.h"

namespace {
// All five stay 0, which is black, until Button_ReadColours has run; painting never refreshes
// them.
COLORREF s_face, s_shadow, s_highlight, s_frame, s_selection;

// Opaque text output with no characters fills the rectangle without creating a brush. The DC's
// background colour stays changed afterwards.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    RECT r = {x, y, x + w, y + h};
    SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}
}  // namespace

void Button_ReadColours() {
    s_face = GetSysColor(COLOR_BTNFACE);
    s_shadow = GetSysColor(COLOR_BTNSHADOW);
    s_highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    s_frame = GetSysColor(COLOR_WINDOWFRAME);
    s_selection = GetSysColor(COLOR_HIGHLIGHT);
}

// Later fills paint over earlier ones, so their order shapes the bevel.
extern "C" void WINAPI DRAWBLANKBUTTON(HDC dc, int x, int y, int w, int h, int highlighted) {
    Fill(dc, x, y, w, h, highlighted ? s_selection : s_face);
    // The outline leaves the four corner pixels in the face colour.
    Fill(dc, x + 1, y, w - 2, 1, s_frame);
    Fill(dc, x + 1, y + h - 1, w - 2, 1, s_frame);
    Fill(dc, x, y + 1, 1, h - 2, s_frame);
    Fill(dc, x + w - 1, y + 1, 1, h - 2, s_frame);
    Fill(dc, x + 1, y + 1, 1, h - 3, s_highlight);
    Fill(dc, x + 1, y + 1, w - 3, 1, s_highlight);
    Fill(dc, x + w - 2, y + 1, 1, h - 2, s_shadow);
    Fill(dc, x + 1, y + h - 2, w - 2, 1, s_shadow);
    // The second shadow line starts one pixel lower than the first, so the pixel at (x + w - 3, y
    // + 1) keeps the highlight colour.
    Fill(dc, x + w - 3, y + 2, 1, h - 4, s_shadow);
    Fill(dc, x + 2, y + h - 3, w - 4, 1, s_shadow);
}
