// URL parsing, resolving against a base, dot-segment removal, and percent escaping.
// No window calls: everything here can be fed arbitrary text.
#pragma once
#include <cstdint>

// Parts of a URL that URL_Parse returns, combined by OR.
enum {
    URL_PART_ACCESS = 16,  // the scheme
    URL_PART_HOST = 8,     // the host with its port
    URL_PART_PATH = 4,
    URL_PART_ANCHOR = 2,       // the fragment
    URL_PART_PUNCTUATION = 1,  // ':' after the scheme, "//" before the host, '/', '#'
    URL_PART_ALL = 31
};

// The longest URL the browser handles; URL_Parse never returns a longer one.
enum { URL_MAX_LENGTH = 1024 };

// A split URL: pointers into the split text, each null when absent.
struct URLParts {
    char* access;
    char* host;      // with its port, and a user and '@' when given
    char* absolute;  // the path after its leading '/'
    char* relative;  // a path that does not begin with '/'
    char* fragment;
};

// Resolves `url` against `base` (either may be null, taken as empty) and returns the parts
// that `flags` ask for as a new string (Mem_Free it). Null when memory runs out or when the
// result would be longer than URL_MAX_LENGTH characters: such a URL is refused, not cut.
char* URL_Parse(const char* url, const char* base, int32_t flags);

// Splits `text` in place, writing zero bytes at the punctuation; `parts` point into it.
void URL_Split(char* text, URLParts* parts);

// Removes "." and ".." segments from a path (or a whole URL) in place.
void URL_Simplify(char* text);

// A new string (Mem_Free it) with every byte outside 32..127, and every byte that has none of
// `mask`'s bits in the acceptable-character table (1, 2 or 4), written as %XX; `kept` is
// copied as it stands (0 for none). Null for a null text or when memory runs out.
char* URL_Escape(const char* text, int32_t mask, char kept);

// Decodes %XX in place and returns `text`. A '%' that is not followed by two hexadecimal
// digits, and "%00" (which would cut the text), stay as they are.
char* URL_Unescape(char* text);

// Removes the password of a login in the URL's host part in place ("//user:pw@host" becomes
// "//user@host"), so that no status text, message or history entry shows it.
void URL_HidePassword(char* url);
// The value of a hexadecimal digit (either case), or -1 for any other character.
int32_t URL_HexValue(char c);

// Cuts trailing blanks, tabs, CR and LF in place and returns a pointer past the leading
// ones; null when the text is null or nothing is left.
char* Str_Trim(char* text);

// Copies the string `source` to `destination` when the two may overlap.
void Str_CopyOverlap(char* destination, const char* source);
