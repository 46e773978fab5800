#include "support/paint_doubles.h"

namespace paintdoubles {
std::vector<DrawCall> draws;
COLORREF image_fill = CLR_INVALID;
std::vector<std::string> calls;
bool no_font;
std::map<int32_t, Rect32> table_bounds;

void Reset() {
    draws.clear();
    image_fill = CLR_INVALID;
    calls.clear();
    no_font = false;
    table_bounds.clear();
}

static HFONT MakeFont(BOOL underline) {
    return CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, "Arial");
}

HFONT PlainFont() {
    static HFONT font = MakeFont(FALSE);
    return font;
}

HFONT LinkFont() {
    static HFONT font = MakeFont(TRUE);
    return font;
}
}  // namespace paintdoubles
