// The font cache: one entry per distinct font, shared by every window and Document.
#pragma once
#include <windows.h>

struct FontCacheEntry {
    LOGFONTA logical_font;
    HFONT font;            // 0 when the font could not be made
    TEXTMETRICA metrics;   // taken on the screen
};

struct Document;
struct Element;

// The font of an Element, chosen on first use and kept in its font index; null when none.
FontCacheEntry* Font_ForElement(Document* doc, Element* element);
// The Document's default text font; null when none can be made.
FontCacheEntry* Font_DocumentDefault(Document* doc);
