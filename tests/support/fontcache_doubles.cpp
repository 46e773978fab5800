// Stand-ins for the font cache's selection, which is not built yet.
#include "browser/core/document.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/shell/prefs.h"
#include "support/paint_doubles.h"

// Link and plain fonts get an entry each, so a caller can hold both pointers at once without one
// font replacing the other. The handle is stored again on each call.
static FontCacheEntry* Entry(HFONT font) {
    static FontCacheEntry plain, link;
    FontCacheEntry* entry = font == paintdoubles::LinkFont() ? &link : &plain;
    entry->font = font;
    return entry;
}

FontCacheEntry* Font_ForElement(Document* doc, Element* element) {
    // Logs the element's index in the document's array, so the element must lie in that array;
    // without a document or array it logs -1.
    paintdoubles::calls.push_back("Font_ForElement " +
                                  std::to_string(doc && doc->elements ? element - doc->elements
                                                                      : -1));
    if (paintdoubles::no_font) return nullptr;
    // Both the setting and the element's link flag are needed for the link font.
    bool underline = Prefs.anchor_underline && (element->flags & ELF_LINK);
    return Entry(underline ? paintdoubles::LinkFont() : paintdoubles::PlainFont());
}

FontCacheEntry* Font_DocumentDefault(Document*) {
    paintdoubles::calls.push_back("Font_DocumentDefault");
    if (paintdoubles::no_font) return nullptr;
    return Entry(paintdoubles::PlainFont());
}
