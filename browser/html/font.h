// The font cache: one entry per distinct font, shared by every window and Document.
#pragma once
#include <windows.h>

struct FontCacheEntry {
    LOGFONTA logical_font;
    HFONT font;            // 0 when the font could not be made
    TEXTMETRICA metrics;   // taken on the screen
};

struct Document;
struct StyleSheet;

// The fixed-pitch default font of a Document, or of the program's settings for null; null when
// none can be made.
FontCacheEntry* Font_DocumentDefaultFixed(Document* doc);
// Sets the sheet's tab unit from the fixed-pitch default font (20 without one).
void Style_MeasureTabUnit(StyleSheet* sheet);
