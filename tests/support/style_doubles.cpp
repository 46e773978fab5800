/*
 * Tests choose the sheet that Style_GetSheet hands out; Style_FreeAll frees its element styles and
 * nulls their slots, but leaves the sheet itself allocated.
 */
#include "support/style_doubles.h"

#include "browser/core/mem.h"
#include "browser/html/style.h"

namespace styledoubles {
StyleSheet* sheet;
}  // namespace styledoubles

StyleSheet* Style_GetSheet() { return styledoubles::sheet; }
ElementStyle* Style_New() { return static_cast<ElementStyle*>(Mem_Alloc(sizeof(ElementStyle))); }
void Style_FreeAll(StyleSheet* sheet) {
    if (!sheet) return;
    for (ElementStyle*& style : sheet->styles) {
        Mem_Free(style);
        style = nullptr;
    }
}
