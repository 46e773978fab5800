// String utilities: comparisons that fold only A-Z, copies into new blocks, bounded copies and
// appends, tokens, and the short texts that captions and lists show.
#pragma once
#include <cstddef>
#include <cstdint>

struct WindowContext;

// Case folding: 'A'-'Z' become 'a'-'z'; bytes compare as signed 8-bit values.
int Str_CaseCmp(const char* a, const char* b);
int Str_CaseCmpN(const char* a, const char* b, int32_t n);
int Str_CompareNoCase(const char* a, const char* b);
int Str_CompareNoCaseN(const char* a, const char* b, int32_t n);
int Str_IsYes(const char* s);

// New blocks (released with Mem_Free); null when memory fails.
char* Str_Dup(const char* s);
char* Str_DupN(const char* s, int32_t n);
void* Mem_Dup(const void* block, uint32_t n);

char* Str_CopyN(char* destination, const char* source, int32_t n);
char* Str_AppendN(char* destination, const char* source, int32_t n);
char* Str_AppendBounded(char* destination, const char* source, int32_t limit);
char* Str_End(char* s);
char* Str_TrimRight(char* s);
char* Str_Lower(char* s);
char* Str_NextToken(char** cursor);

const char* URL_ShortForDisplay(const char* url);
const char* Win_CaptionText(WindowContext* window);
void Win_SetCaption(WindowContext* window);
int Util_FontSizePoints(int size);
// Turns a local path into the path of a "file:" URL in place. 0, or -1 when the escaped text
// does not fit `size` bytes (the buffer then keeps the path unchanged).
int URL_FromLocalPath(char* path, size_t size);
void Win_ResetDocumentFonts();
