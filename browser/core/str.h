// String utilities: comparisons that fold only A-Z, copies into new blocks, bounded copies and
// appends, tokens, and the short texts that captions and lists show.
//
// Case folding turns 'A'-'Z' into 'a'-'z' and leaves every other byte, 0x80 and up included, as
// it is; bytes compare as signed 8-bit values, so 0x80-0xFF sort before 0x01-0x7F. The
// comparisons take a null string as the empty one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct WindowContext;

// -1, 0 or 1; of two strings that agree until one ends, the shorter is the smaller.
int Str_CaseCmp(const char* a, const char* b);
// The same over at most n characters; n <= 0 gives 0.
int Str_CaseCmpN(const char* a, const char* b, int32_t n);
// The difference of the first differing folded pair (a's minus b's); -1 when a ends first,
// 1 when b does, else 0.
int Str_CompareNoCase(const char* a, const char* b);
// Over at most n characters: the difference of the first differing folded pair; where a string
// ends within n, the difference of the two bytes there as they stand (one of them 0); else 0.
int Str_CompareNoCaseN(const char* a, const char* b, int32_t n);
// 1 for "yes" or "true" in any case, else 0; every ini boolean is read with it.
int Str_IsYes(const char* s);

// New blocks (released with Mem_Free); null when memory fails.
char* Str_Dup(const char* s);  // null for null
// n + 1 bytes: at most n characters of s, then zeros through byte n.
char* Str_DupN(const char* s, int32_t n);
void* Mem_Dup(const void* block, uint32_t n);

// Bounded copies and appends. The destination needs room for the count and a terminator:
// n + 1 bytes for Str_CopyN, its length + n + 1 for Str_AppendN, limit + 1 for
// Str_AppendBounded; nothing is written past that whatever the counts, and a count of 0 or
// less copies nothing. A null source counts as empty; a null destination is left alone.
char* Str_CopyN(char* destination, const char* source, int32_t n);
char* Str_AppendN(char* destination, const char* source, int32_t n);
// Appends so that the destination holds at most limit characters; nothing when it already
// holds that many.
char* Str_AppendBounded(char* destination, const char* source, int32_t limit);
char* Str_End(char* s);
// Trailing blanks (0x20 only) become zero bytes.
char* Str_TrimRight(char* s);
char* Str_Lower(char* s);
// The next token of the text at *cursor, cut out in place: a run of bytes from 0x21 up, or a
// double-quoted text in which a backslash keeps the next byte from ending it (and stays in the
// token). *cursor moves behind the byte that ended the token, or stays at the terminator; no
// read goes past the terminator. Null once only bytes below 0x21 are left.
char* Str_NextToken(char** cursor);

// Display texts: each routine owns one buffer that its next call overwrites.
// At most 48 characters standing for a URL in captions, lists and the image viewer.
const char* URL_ShortForDisplay(const char* url);
// The current Document's title, else its short URL, else "Untitled"; "(No Document)" when the
// window shows none.
const char* Win_CaptionText(WindowContext* window);
// "product - [caption text]", or the product name alone, as the frame's caption.
void Win_SetCaption(WindowContext* window);
// The base point size of document text for a text-size preference value.
int Util_FontSizePoints(int size);
// Turns a local path into the path of a "file:" URL in place. 0, or -1 when the escaped text
// does not fit `size` bytes (the buffer then keeps the path unchanged).
int URL_FromLocalPath(char* path, size_t size);
// Gives every cached Document of every window the Display_Text_Size preference's base font
// size and lays the current ones out again.
void Win_ResetDocumentFonts();

// Writes text into an HTML page of the browser's own (history, hotlist) with '&', '<', '>' and
// '"' as references, so no stored title or URL can forge or break the page's markup; control
// bytes as numeric references, so they read back unchanged.
void Str_PutHtmlEscaped(FILE* f, const char* text);
