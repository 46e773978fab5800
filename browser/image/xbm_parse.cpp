// XBM parsing: the #define header, the array declaration (X10 shorts or X11 chars), the values.
#include "browser/image/xbm_parse.h"

#include <cstdlib>
#include <cstring>

#include "browser/core/mem.h"

namespace {

constexpr size_t kLineMax = 511;

// The next line into `line` (at most 511 characters kept); false at the end of the text.
bool NextLine(const char** at, char* line) {
    const char* p = *at;
    if (!*p) return false;
    size_t n = 0;
    while (*p && *p != '\r' && *p != '\n') {
        if (n < kLineMax) line[n++] = *p;
        ++p;
    }
    line[n] = 0;
    if (*p == '\r' || *p == '\n') {
        char first = *p++;
        if ((*p == '\r' || *p == '\n') && *p != first) ++p;  // CR LF or LF CR
    }
    *at = p;
    return true;
}

int Tokens(char* line, char** out, int max) {
    int n = 0;
    for (char* t = strtok(line, " \t"); t && n < max; t = strtok(nullptr, " \t")) out[n++] = t;
    return n;
}

uint8_t Reverse(uint8_t b) {
    b = (uint8_t)((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = (uint8_t)((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return (uint8_t)((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The next hexadecimal value; false when the list has ended.
bool NextValue(const char** at, uint32_t* value) {
    const char* p = *at;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (!*p || *p == '}') return false;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    char* end = nullptr;
    *value = (uint32_t)strtoul(p, &end, 16);
    p = end;
    while (*p && *p != ',' && *p != '}') ++p;
    if (*p == ',') ++p;
    *at = p;
    return true;
}

}  // namespace

void* XBM_Parse(const char* text, int32_t* width_out, int32_t* height_out) {
    if (!text) return nullptr;
    const char* at = text;
    char line[kLineMax + 1];
    long width = 0, height = 0;
    bool x10 = false, found = false;
    while (!found) {
        const char* line_start = at;
        if (!NextLine(&at, line)) break;
        bool brace = strchr(line, '{') != nullptr;
        char* tok[8];
        int n = Tokens(line, tok, 8);
        if (n == 0) continue;
        if (!strcmp(tok[0], "#define") && n >= 3) {
            const char* name = strrchr(tok[1], '_');
            name = name ? name + 1 : tok[1];
            if (!strcmp(name, "width"))
                width = strtol(tok[2], nullptr, 10);
            else if (!strcmp(name, "height"))
                height = strtol(tok[2], nullptr, 10);
        } else if (!strcmp(tok[0], "static") && n >= 2) {
            int i = 1;
            if (!strcmp(tok[i], "unsigned") && n > 2) ++i;
            if (!strcmp(tok[i], "short")) {
                x10 = true;
            } else if (!strcmp(tok[i], "char")) {
                if (i + 1 < n && tok[i + 1][0] == '*') return nullptr;  // an array of strings
            } else {
                continue;
            }
            found = true;
            // Values that share the declaration's line after its "{" are read too.
            if (brace) at = strchr(line_start, '{') + 1;
        }
    }
    if (!found || width <= 0 || height <= 0 || width > XBM_MAX_SIDE || height > XBM_MAX_SIDE)
        return nullptr;
    uint32_t used = (uint32_t)(width + 7) / 8;  // bitmap bytes that carry pixels
    uint32_t row = used;
    if (x10 && width % 16 >= 1 && width % 16 <= 8) ++row;
    row = (row + 3) & ~3u;
    // Every value takes at least two characters of text ("0,"), so a size the text could
    // never fill is refused before anything is allocated.
    uint64_t values = x10 ? (uint64_t)((width + 15) / 16) * height : (uint64_t)used * height;
    if (values * 2 > strlen(at) + 2) return nullptr;
    uint8_t* bits = static_cast<uint8_t*>(Mem_Alloc(row * (uint32_t)height));
    if (!bits) return nullptr;
    for (long y = 0; y < height; ++y) {
        uint8_t* dst = bits + (size_t)(height - 1 - y) * row;
        uint32_t value = 0;
        if (x10) {
            for (uint32_t i = 0; i < (uint32_t)(width + 15) / 16; ++i) {
                if (!NextValue(&at, &value)) goto done;
                dst[i * 2] = Reverse((uint8_t)value);
                if (i * 2 + 1 < used) dst[i * 2 + 1] = Reverse((uint8_t)(value >> 8));
            }
        } else {
            for (uint32_t i = 0; i < used; ++i) {
                if (!NextValue(&at, &value)) goto done;
                dst[i] = Reverse((uint8_t)value);
            }
        }
    }
done:
    *width_out = (int32_t)width;
    *height_out = (int32_t)height;
    return bits;
}
