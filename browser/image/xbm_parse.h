// The X bitmap (XBM) parser: C-source text to a 1-bit bottom-up bitmap. No window calls.
#pragma once
#include <cstdint>

// Largest width or height taken from the text.
constexpr int32_t XBM_MAX_SIDE = 32767;

// Parses the text (ended by a zero byte) into a bottom-up 1-bit bitmap, rows padded to 4
// bytes, bit 7 the leftmost pixel; null when it has no usable size or bit array, or when the
// declared size could not be filled by the text's values.
void* XBM_Parse(const char* text, int32_t* width, int32_t* height);
