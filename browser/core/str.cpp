// String utilities.
#include "browser/core/str.h"

#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/url.h"

// Compares, copies and cuts byte strings, and converts text for URLs and HTML pages. The
// comparisons share one fold, whose signed result also fixes the order of bytes. Str_AppendN and
// Str_AppendBounded only find the place and the room, then leave copying and terminating to
// Str_CopyN. Trimming, lowering, token cutting and path conversion work in the caller's buffer.
static inline int Str_Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? (signed char)(c - 'A' + 'a') : (signed char)c;
}

int Str_CaseCmp(const char* a, const char* b) { return Str_CaseCmpN(a, b, INT32_MAX); }

int Str_CaseCmpN(const char* a, const char* b, int32_t n) {
    if (n <= 0) return 0;
    if (!a) a = "";
    if (!b) b = "";
    for (int32_t i = 0; i < n; ++i) {
        int x = Str_Fold(a[i]), y = Str_Fold(b[i]);
        // Ends are tested before the folded values, because bytes from 0x80 up are negative and
        // would sort below the terminator: "a" against "a" plus 0xE9 must give -1, not 1.
        if (!a[i] || !b[i]) {
            if (!a[i] && !b[i]) return 0;
            return a[i] ? 1 : -1;  // the shorter string is the smaller
        }
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

int Str_CompareNoCase(const char* a, const char* b) {
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        if (!*a) return *b ? -1 : 0;
        if (!*b) return 1;
        int d = Str_Fold(*a) - Str_Fold(*b);
        if (d) return d;
    }
}

int Str_CompareNoCaseN(const char* a, const char* b, int32_t n) {
    if (!a) a = "";
    if (!b) b = "";
    for (int32_t i = 0; i < n; ++i) {
        // Also stops the loop when both strings end, with 0. The bytes are not folded here: "aB"
        // against "a" gives 66.
        if (!a[i] || !b[i]) return (signed char)a[i] - (signed char)b[i];
        int d = Str_Fold(a[i]) - Str_Fold(b[i]);
        if (d) return d;
    }
    return 0;
}

int Str_IsYes(const char* s) {
    return s && (Str_CaseCmp(s, "yes") == 0 || Str_CaseCmp(s, "true") == 0) ? 1 : 0;
}

char* Str_Dup(const char* s) {
    if (!s) return nullptr;
    size_t n = strlen(s);
    char* p = static_cast<char*>(Mem_AllocRaw((uint32_t)n + 1));
    if (p) memcpy(p, s, n + 1);
    return p;
}

char* Str_DupN(const char* s, int32_t n) {
    // A negative count would turn into a huge unsigned allocation size.
    if (n < 0) n = 0;
    char* p = static_cast<char*>(Mem_Alloc((uint32_t)n + 1));  // zero-filled past the copy
    if (!p) return nullptr;
    for (int32_t i = 0; s && i < n && s[i]; ++i) p[i] = s[i];
    return p;
}

void* Mem_Dup(const void* block, uint32_t n) {
    void* p = Mem_AllocRaw(n);
    // With a null block the new memory is still returned, but nothing is copied into it.
    if (p && block && n) memcpy(p, block, n);
    return p;
}

char* Str_CopyN(char* destination, const char* source, int32_t n) {
    if (!destination) return destination;
    int32_t i = 0;
    // The count is tested before the byte is read, so a source of n bytes needs no terminator.
    for (; source && i < n && source[i]; ++i) destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

char* Str_AppendN(char* destination, const char* source, int32_t n) {
    if (!destination) return destination;
    Str_CopyN(Str_End(destination), source, n);
    return destination;
}

char* Str_AppendBounded(char* destination, const char* source, int32_t limit) {
    if (!destination) return destination;
    int32_t have = (int32_t)strlen(destination);
    if (have >= limit) return destination;
    // The terminator may land at index limit: with 8 characters present and a limit of 10, two
    // more are copied and the zero goes to index 10.
    Str_CopyN(destination + have, source, limit - have);
    return destination;
}

char* Str_End(char* s) { return s ? s + strlen(s) : s; }

char* Str_TrimRight(char* s) {
    if (!s || !*s) return s;
    // Stops at the start of the string, so a text of blanks alone becomes empty.
    for (char* e = s + strlen(s); e > s && e[-1] == ' ';) *--e = 0;
    return s;
}

char* Str_Lower(char* s) {
    for (char* p = s; p && *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    return s;
}

char* Str_NextToken(char** cursor) {
    if (!cursor || !*cursor) return nullptr;
    unsigned char* p = reinterpret_cast<unsigned char*>(*cursor);
    while (*p && *p < 0x21) ++p;  // bytes from 0x80 up are part of tokens
    if (!*p) {
        *cursor = reinterpret_cast<char*>(p);
        return nullptr;
    }
    unsigned char* token;
    if (*p == '"') {
        // The token starts behind the opening quote, so an empty quoted text gives an empty token
        // rather than null.
        token = ++p;
        while (*p && *p != '"') {
            // Testing p[1] keeps a backslash at the very end from carrying the scan past the
            // terminator.
            if (*p == '\\' && p[1]) ++p;  // the escaped character is passed over
            ++p;
        }
    } else {
        token = p;
        while (*p >= 0x21) ++p;
    }
    // Cuts the token off by overwriting its separator or closing quote. From the text a "b c" d,
    // successive calls give a, then b c, then d; the cursor then rests on the terminator and the
    // next call gives null.
    if (*p) *p++ = 0;
    *cursor = reinterpret_cast<char*>(p);
    return reinterpret_cast<char*>(token);
}

int Util_FontSizePoints(int size) {
    switch (size) {
        case 0:
            return 6;
        case 1:
            return 8;
        case 3:
            return 14;
        case 4:
            return 18;
        // Size 2 lands here too, along with values outside 0 to 4.
        default:
            return 9;
    }
}

int URL_FromLocalPath(char* path, size_t size) {
    if (!path || !size) return -1;
    size_t n = strlen(path);
    char* converted = static_cast<char*>(Mem_AllocRaw((uint32_t)n + 1));
    if (!converted) return -1;
    // Works on a copy, so a failure leaves the caller's path intact. The loop includes the
    // terminator; C:\tmp\x becomes C|/tmp/x before escaping.
    for (size_t i = 0; i <= n; ++i)
        converted[i] = path[i] == ':' ? '|' : path[i] == '\\' ? '/' : path[i];
    char* escaped = URL_Escape(converted, 4, '|');
    Mem_Free(converted);
    if (!escaped) return -1;
    size_t len = strlen(escaped);
    int result = -1;
    // Strictly less, because the terminator needs a byte as well: 1024 characters fit a size of
    // 1025, but 1025 do not.
    if (len < size) {
        memcpy(path, escaped, len + 1);
        result = 0;
    }
    Mem_Free(escaped);
    return result;
}

void Str_PutHtmlEscaped(FILE* f, const char* text) {
    for (const char* p = text; p && *p; ++p) {
        // Control bytes are recognised by their unsigned value, so a tab is written as "&#9;"
        // while 0xE9 goes out as it is.
        switch (*p) {
            case '&':
                fputs("&amp;", f);
                break;
            case '<':
                fputs("&lt;", f);
                break;
            case '>':
                fputs("&gt;", f);
                break;
            case '"':
                fputs("&quot;", f);
                break;
            default:
                // Control bytes as references: a raw line feed gains a CR in a text-mode file
                // and a raw Ctrl-Z ends the file for a text-mode reader.
                if ((unsigned char)*p < 32 || *p == 127)
                    fprintf(f, "&#%d;", (unsigned char)*p);
                else
                    fputc(*p, f);
        }
    }
}
