// The font cache: one entry per distinct font, shared by every window and Document.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct FontCacheEntry {
    LOGFONTA logical_font;
    HFONT font;           // 0 when the font could not be made
    TEXTMETRICA metrics;  // taken on the screen
};

struct Document;
struct StyleSheet;

// The fixed-pitch default font of a Document, or of the program's settings for null; null when
// none can be made.
FontCacheEntry* Font_DocumentDefaultFixed(Document* doc);
// Sets the sheet's tab unit from the fixed-pitch default font (20 without one).
void Style_MeasureTabUnit(StyleSheet* sheet);

struct Element;
typedef uint32_t Atom;

// A run's logical size (1 to 7 the FONT sizes, 8 to 13 the headings) and its StyleFlag set.
struct FontStyle {
    uint8_t size;
    uint8_t flags;
};

// The index of the font in the cache, made on a miss; negative when no entry could be made.
int32_t Font_Get(FontStyle style, int32_t base_points, Atom charset, int32_t resolution);
// The font's cache key: the face for the flags, then ",flags(hex),points,resolution,charset".
void Font_BuildKey(char* out, size_t size, uint8_t flags, int32_t points, int32_t resolution,
                   Atom charset);
// Point size of a size index (below 1 counts as 1) for a base point size.
int32_t Font_PointSize(int32_t size_index, int32_t base_points);
// Inserts an entry under its key, creating the cache when needed: its index, or -1.
int32_t Font_CacheInsert(const char* key, FontCacheEntry* entry);
// The Element's font, chosen and remembered in its font index when it has none; null when no
// entry can be made.
FontCacheEntry* Font_ForElement(Document* doc, Element* element);
// The default text font of a Document, or of the program's settings for null.
FontCacheEntry* Font_DocumentDefault(Document* doc);
// Deletes every font, every entry and the cache; 0 (also when there was no cache). Elements'
// font indexes must be reset before they are used again.
int Font_FreeAll();

// A copy of a sheet with its own styles (the limit is not copied); null when memory fails.
StyleSheet* Style_CopySheet(const StyleSheet* sheet);
// A copy of the current sheet with its lengths scaled to the resolution; the caller frees it.
// Null when there is no current sheet or memory fails.
StyleSheet* Style_ScaleSheetForPrinter(int32_t resolution);
