/*
 * Answers font lookups from a table by font size that the test fills, and counts the lookups. A
 * size not in the table gets one shared default entry, and no_font makes both lookups give null.
 * The table only borrows its entries, so Reset drops them without freeing.
 */
#include "support/font_doubles.h"

#include "browser/core/measure.h"
#include "browser/html/element.h"
#include "browser/html/font.h"

namespace fontdoubles {
std::map<int, FontCacheEntry*> by_size;
bool no_font;
int element_calls, default_calls;
void Reset() {
    by_size.clear();
    no_font = false;
    element_calls = default_calls = 0;
}
}  // namespace fontdoubles

static FontCacheEntry* FontDoubles_Default() {
    // One static entry serves every fallback, so a pointer kept from an earlier call sees the
    // newly read metrics.
    static FontCacheEntry entry;
    HDC dc = GetDC(nullptr);
    Measure_TextMetrics(dc, &entry.metrics);
    ReleaseDC(nullptr, dc);
    return &entry;
}

FontCacheEntry* Font_ForElement(Document*, Element* element) {
    ++fontdoubles::element_calls;
    if (fontdoubles::no_font || !element) return nullptr;
    auto it = fontdoubles::by_size.find(element->font_size);
    return it != fontdoubles::by_size.end() ? it->second : FontDoubles_Default();
}

FontCacheEntry* Font_DocumentDefault(Document*) {
    ++fontdoubles::default_calls;
    return fontdoubles::no_font ? nullptr : FontDoubles_Default();
}
