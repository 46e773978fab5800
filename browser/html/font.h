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

// The element's font from the cache (choosing it on first use); null when none can be had.
FontCacheEntry* Font_ForElement(Document* doc, Element* element);
// The Document's default text font, or the settings' for null; null when none can be had.
FontCacheEntry* Font_DocumentDefault(Document* doc);
