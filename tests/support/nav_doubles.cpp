/*
 * Finds a named anchor by following the element chain from index 0, comparing names without regard
 * to case, and gives the element's index or -1.
 */
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/nav.h"
#include "browser/html/element.h"
#include "browser/core/str.h"

// The named-anchor search over the chain, as navigation will provide it.
int32_t Doc_FindNamedAnchor(Document* doc, const char* name) {
    if (!doc || !doc->elements || !name) return -1;
    int32_t length = (int32_t)strlen(name);
    // Bounds the walk should the next links form a loop: with 3 elements, at most 4 steps are
    // taken.
    int32_t steps = doc->element_count;
    for (int32_t i = 0; i >= 0 && i < doc->element_count && steps-- >= 0;
         i = doc->elements[i].next) {
        const Element& e = doc->elements[i];
        if (!(e.flags & ELF_NAME) || e.name_length != length) continue;
        const char* text = Pool_Pointer(&doc->pool, e.name_offset);
        if (text && Str_CaseCmpN(text, name, length) == 0) return i;
    }
    return -1;
}
