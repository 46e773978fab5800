// Removal of a wrapping edit control's soft line breaks from the text that is saved.
#include "agents/editor/softbreaks.h"

std::string QuillRemoveSoftBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\r\r\n") == 0) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}
