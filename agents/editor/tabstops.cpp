// The tab-stop dialog's range check.
#include "agents/editor/tabstops.h"

#include <cerrno>
#include <cstdlib>

// Parses with strtol, which skips leading white space itself, then lets only blanks follow: "8 "
// gives 8, while "8x", "" and "17" fail.
bool QuillTabStopsFromText(const char* text, int& chars) {
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || v < kQuillTabCharsMin || v > kQuillTabCharsMax) return false;
    chars = (int)v;
    return true;
}
