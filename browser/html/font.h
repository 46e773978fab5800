// The font cache: one entry per distinct font, shared by every window and Document.
#pragma once
#include <windows.h>

struct FontCacheEntry {
    LOGFONTA logical_font;
    HFONT font;            // 0 when the font could not be made
    TEXTMETRICA metrics;   // taken on the screen
};
