// A compact text form of a Document's element chain, for comparing formatter output.
#include "support/element_dump.h"

#include <cstdio>

#include "browser/core/document.h"
#include "browser/html/element.h"

std::string DumpElements(const Document* doc, bool boxes) {
    std::string out;
    if (!doc || !doc->elements) return out;
    int32_t steps = doc->element_count;
    // The walk starts at element 0 and ends at a next index outside the array. The step count ends
    // it too if the chain loops: with 3 elements at most 4 lines come out.
    for (int32_t i = 0; i >= 0 && i < doc->element_count && steps-- >= 0;
         i = doc->elements[i].next) {
        const Element& e = doc->elements[i];
        char line[128];
        snprintf(line, sizeof line, "%d", e.kind);
        out += line;
        if (e.text_length > 0 && e.text_offset >= 0) {
            // The length excludes a terminator, and c_str() below cuts the text at the first NUL
            // inside it. The text goes straight to out, so the size of line does not limit it.
            std::string text(e.text_length, '\0');
            doc->pool.methods->copy_run(const_cast<TextPool*>(&doc->pool), &text[0], e.text_offset,
                                        e.text_length);
            out += " \"" + std::string(text.c_str()) + "\"";
        }
        if (e.flags) {
            snprintf(line, sizeof line, " f=0x%x", (unsigned)e.flags);
            out += line;
        }
        if (boxes) {
            snprintf(line, sizeof line, " [%d,%d,%d,%d]", (int)e.left, (int)e.top, (int)e.right,
                     (int)e.bottom);
            out += line;
        }
        out += "\n";
    }
    return out;
}
