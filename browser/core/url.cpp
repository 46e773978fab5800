// URL parsing, resolving, dot-segment removal and percent escaping.
#include "browser/core/url.h"

#include <cstring>

#include "browser/core/mem.h"

// Acceptable characters by escape mode, for the characters 32..127: bit 1 letters, digits and
// "*-.@_"; bit 2 also '+'; bit 4 also '+' and '/'.
static constexpr uint8_t URL_AcceptBitsOf(unsigned c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
        c == '-' || c == '.' || c == '@' || c == '_')
        return 1 | 2 | 4;
    if (c == '+') return 2 | 4;
    if (c == '/') return 4;
    return 0;
}

// Built at compile time; the entry for c sits at index c - 32, so a caller must check that c lies
// in 32..127 before looking it up.
struct URL_AcceptTable {
    uint8_t bits[96];
    constexpr URL_AcceptTable() : bits() {
        for (unsigned c = 32; c < 128; ++c) bits[c - 32] = URL_AcceptBitsOf(c);
    }
};
static constexpr URL_AcceptTable s_accept;

static const char s_hexDigits[] = "0123456789ABCDEF";

int32_t URL_HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void URL_Split(char* text, URLParts* parts) {
    if (!parts) return;
    *parts = URLParts{};
    if (!text) return;
    // Measured before any terminator is written, so the backward scan for '#' still covers the
    // whole text after the ':' characters have become zero bytes.
    size_t length = strlen(text);

    // The scheme ends at the last ':' before the first '/' or '#'.
    char* rest = text;
    for (char* p = text; *p && *p != '/' && *p != '#'; ++p) {
        if (*p == ':') {
            *p = '\0';
            parts->access = text;
            rest = p + 1;
        }
    }

    // The fragment is what follows the first '#'; every '#' becomes a terminator.
    for (char* p = text + length; p > text;) {
        // Going backward, the last assignment belongs to the first '#', and later ones have
        // already been cut off: "a#b#c" gives the fragment "b".
        --p;
        if (*p == '#') {
            *p = '\0';
            parts->fragment = p + 1;
        }
    }

    // One leading '/' means an absolute path, two mean a host, and anything else is relative. An
    // empty rest leaves all three null, which is how "#top" comes out as a fragment alone.
    if (rest[0] != '/') {
        if (rest[0]) parts->relative = rest;
    } else if (rest[1] == '/') {
        parts->host = rest + 2;
        char* slash = strchr(parts->host, '/');
        // With "//h/" absolute is an empty string, with "//h" it stays null. URL_Parse tells the
        // two apart: an empty path still counts as the url's own.
        if (slash) {
            *slash = '\0';
            parts->absolute = slash + 1;
        }
    } else {
        parts->absolute = rest + 1;
    }
}

void URL_Simplify(char* text) {
    if (!text) return;
    char* q = text;
    // Relative references keep their leading "./" and "../".
    while (*q == '/' || *q == '.') ++q;

    while (*q) {
        if (*q != '/') {
            ++q;
            continue;
        }
        // Drops "/." and keeps the '/' after it: "/a/./b" becomes "/a/b". The same position is
        // tested again because another dot segment may now start there.
        if (q[1] == '.' && (q[2] == '/' || q[2] == '\0')) {
            memmove(q, q + 2, strlen(q + 2) + 1);
            continue;  // look at this '/' again
        }
        // Finds the '/' that opens the segment before "/..", then closes the gap from there. In
        // "/a/b/../c" q is at 4 and prev at 2, so "/c" moves to 2 and gives "/a/c". When no '/'
        // precedes that segment prev is null and the ".." stays.
        if (q[1] == '.' && q[2] == '.' && (q[3] == '/' || q[3] == '\0')) {
            char* prev = q;
            while (prev > text && prev[-1] != '/') --prev;
            prev = prev > text ? prev - 1 : nullptr;
            bool keep = !prev                                                   // nothing to climb
                        || (q - prev == 3 && prev[1] == '.' && prev[2] == '.')  // "../.."
                        || (prev > text && prev[-1] == '/');                    // the host's "//"
            if (!keep) {
                memmove(prev, q + 3, strlen(q + 3) + 1);
                // Climbing out of the only segment, as in "/a/..", leaves nothing, so the root is
                // written back. The removed characters leave room for it.
                if (!text[0]) {
                    text[0] = '/';
                    text[1] = '\0';
                }
                q = prev;
                continue;
            }
        }
        ++q;
    }
}

// A result under construction; the capacity is worked out in advance, the checks only guard.
struct URL_Builder {
    // The text is kept zero-terminated; length excludes the terminator and capacity includes it,
    // so length stays at or below capacity - 1.
    char* text;
    size_t length;
    size_t capacity;
};

static void URL_Put(URL_Builder* b, const char* s) {
    size_t n = strlen(s);
    // Text that does not fit is cut silently, with one byte held back for the terminator. The
    // capacity must be at least 1, or the unsigned subtraction would wrap.
    if (n > b->capacity - 1 - b->length) n = b->capacity - 1 - b->length;
    memcpy(b->text + b->length, s, n);
    b->length += n;
    b->text[b->length] = '\0';
}

// Writes the host (already in the builder from `start`) without a default port, and without a
// dot that ends the host name before a port.
static void URL_TrimPort(URL_Builder* b, size_t start, const char* access) {
    char* host = b->text + start;
    // The port is looked for after the last '@', so the ':' of a login is not taken for it:
    // "user:pw@h:80" under http becomes "user:pw@h".
    char* at = strrchr(host, '@');
    char* name = at ? at + 1 : host;
    char* colon = strchr(name, ':');
    if (!colon) return;
    if (access && ((strcmp(access, "http") == 0 && strcmp(colon, ":80") == 0) ||
                   (strcmp(access, "gopher") == 0 && strcmp(colon, ":70") == 0))) {
        *colon = '\0';
        // The length is reset along with the cut, which works only while the host is the last
        // thing in the builder. Later parts are then appended right after the name.
        b->length = colon - b->text;
        return;
    }
    // "h.:8080" becomes "h:8080"; the move includes the terminator, and the length shrinks by the
    // one dot.
    if (colon > name && colon[-1] == '.') {
        memmove(colon - 1, colon, strlen(colon) + 1);
        --b->length;
    }
}

char* URL_Parse(const char* url, const char* base, int32_t flags) {
    if (!url) url = "";
    if (!base) base = "";
    size_t urlLength = strlen(url), baseLength = strlen(base);

    // One block holds both texts, each with its own terminator. The parts point into it, so it has
    // to live until the last part has been copied.
    char* work = static_cast<char*>(Mem_AllocRaw(urlLength + baseLength + 2));
    if (!work) return nullptr;
    memcpy(work, url, urlLength + 1);
    memcpy(work + urlLength + 1, base, baseLength + 1);
    URLParts given, related;
    URL_Split(work, &given);
    URL_Split(work + urlLength + 1, &related);

    // Every part comes from one of the two texts at most once, plus ":", "//", "/", "/", "#".
    URL_Builder b{nullptr, 0, urlLength + baseLength + 8};
    b.text = static_cast<char*>(Mem_AllocRaw(b.capacity));
    if (!b.text) {
        Mem_Free(work);
        return nullptr;
    }
    b.text[0] = '\0';
    const bool punctuation = (flags & URL_PART_PUNCTUATION) != 0;

    const char* access = given.access ? given.access : related.access;
    if (given.access && related.access && strcmp(given.access, related.access) != 0)
        related.host = related.absolute = related.relative = related.fragment = nullptr;

    if ((flags & URL_PART_ACCESS) && access) {
        URL_Put(&b, access);
        if (punctuation) URL_Put(&b, ":");
    }

    bool hostWritten = false;
    if ((flags & URL_PART_HOST) && (given.host || related.host)) {
        if (punctuation) URL_Put(&b, "//");
        size_t start = b.length;
        URL_Put(&b, given.host ? given.host : related.host);
        URL_TrimPort(&b, start, access);
        hostWritten = true;
    }

    if (given.host && related.host && strcmp(given.host, related.host) != 0)
        related.absolute = related.relative = related.fragment = nullptr;

    if (flags & URL_PART_PATH) {
        if (given.absolute) {
            if (punctuation) URL_Put(&b, "/");
            URL_Put(&b, given.absolute);
        } else if (related.absolute) {
            // The '/' is written even without URL_PART_PUNCTUATION, because the search for the
            // last directory below relies on it to stop.
            size_t pathStart = b.length;
            URL_Put(&b, "/");
            URL_Put(&b, related.absolute);
            if (given.relative) {
                // Join at the base's last directory; a query's own slashes do not count.
                char* path = b.text + pathStart;
                char* query = strchr(path, '?');
                // For the base path "/a/b?x=/y" the search starts at '?' and stops at the '/'
                // after "a"; the builder is cut to "/a/" and the relative "c" makes "/a/c".
                char* slash = query ? query : b.text + b.length;
                while (slash > path && *slash != '/') --slash;  // path[0] is the '/' written above
                b.length = slash + 1 - b.text;
                b.text[b.length] = '\0';
                URL_Put(&b, given.relative);
                URL_Simplify(b.text);
                // URL_Simplify shortens the text without knowing the builder, so the length must
                // be taken again before a fragment is appended.
                b.length = strlen(b.text);
            }
        } else if (given.relative) {
            if (hostWritten && punctuation && (b.length == 0 || b.text[b.length - 1] != '/'))
                URL_Put(&b, "/");
            URL_Put(&b, given.relative);
        } else {
            URL_Put(&b, related.relative ? related.relative : "/");
        }
    }

    if ((flags & URL_PART_ANCHOR) && (given.fragment || related.fragment)) {
        if (punctuation) URL_Put(&b, "#");
        URL_Put(&b, given.fragment ? given.fragment : related.fragment);
    }

    Mem_Free(work);
    // The builder has room for the full result, so this tests the real length; exactly
    // URL_MAX_LENGTH characters still pass.
    if (b.length > URL_MAX_LENGTH) {
        Mem_Free(b.text);
        return nullptr;
    }
    return b.text;
}

char* URL_Escape(const char* text, int32_t mask, char kept) {
    if (!text) return nullptr;
    size_t length = strlen(text);
    // Each byte may grow to three, plus the terminator; the limit keeps length * 3 + 1 within the
    // 32-bit size passed on.
    if (length > (UINT32_MAX - 1) / 3) return nullptr;
    char* out = static_cast<char*>(Mem_AllocRaw(static_cast<uint32_t>(length * 3 + 1)));
    if (!out) return nullptr;
    char* w = out;
    for (const char* p = text; *p; ++p) {
        // Without the cast, bytes from 128 up could be negative and give wrong hexadecimal digits.
        unsigned c = static_cast<unsigned char>(*p);
        bool acceptable = c >= 32 && c <= 127 && (s_accept.bits[c - 32] & mask) != 0;
        // With mask 1 a '+' becomes "%2B", with mask 2 it is copied. A kept of 0 matches nothing,
        // since the loop ends at the terminator.
        if (acceptable || *p == kept) {
            *w++ = *p;
        } else {
            *w++ = '%';
            *w++ = s_hexDigits[c >> 4];
            *w++ = s_hexDigits[c & 15];
        }
    }
    *w = '\0';
    return out;
}

char* URL_Unescape(char* text) {
    if (!text) return nullptr;
    char* w = text;
    for (const char* r = text; *r;) {
        if (*r == '%') {
            int32_t high = URL_HexValue(r[1]);
            int32_t low = high >= 0 ? URL_HexValue(r[2]) : -1;  // never reads past r[1] == 0
            // "%41" gives 4 * 16 + 1 = 65, 'A'. Decoded output is not read again, so "%2541"
            // becomes "%41" and no further; w never passes r, which makes working in place
            // possible.
            if (low >= 0 && (high | low) != 0) {
                *w++ = static_cast<char>(high * 16 + low);
                r += 3;
                continue;
            }
        }
        *w++ = *r++;
    }
    *w = '\0';
    return text;
}

static bool Str_IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char* Str_Trim(char* text) {
    if (!text) return nullptr;
    // The end is cut first, so the skip over leading blanks stops at the new terminator. Text of
    // blanks alone is left empty and null is returned. The result points into the caller's text,
    // so it must not be freed by itself.
    size_t n = strlen(text);
    while (n > 0 && Str_IsTrimmed(text[n - 1])) --n;
    text[n] = '\0';
    while (Str_IsTrimmed(*text)) ++text;
    return *text ? text : nullptr;
}

void Str_CopyOverlap(char* destination, const char* source) {
    if (!destination || !source) return;
    memmove(destination, source, strlen(source) + 1);
}

void URL_HidePassword(char* url) {
    char* host = url ? strstr(url, "//") : nullptr;
    if (!host) return;
    host += 2;
    // An '@' in the path, query or fragment is no login, so the search ends at the first of these.
    // Taking the last '@' before that removes a password containing one whole: "//u:a@b@h" becomes
    // "//u@h".
    char* end = host + strcspn(host, "/?#");
    char* at = nullptr;
    for (char* p = host; p < end; ++p)
        if (*p == '@') at = p;
    if (!at) return;
    char* colon = static_cast<char*>(memchr(host, ':', (size_t)(at - host)));
    if (colon) Str_CopyOverlap(colon, at);
}
