#include "support/font_doubles.h"

#include "browser/html/font.h"
#include "browser/html/style.h"

namespace fontdoubles {
bool fixed_font = true;
int32_t tab_width = 56;
void Reset() {
    fixed_font = true;
    tab_width = 56;
}
}  // namespace fontdoubles

FontCacheEntry* Font_DocumentDefaultFixed(Document*) {
    static FontCacheEntry entry;
    return fontdoubles::fixed_font ? &entry : nullptr;
}

void Style_MeasureTabUnit(StyleSheet* sheet) {
    sheet->tab_unit = fontdoubles::fixed_font ? fontdoubles::tab_width : 20;
}
