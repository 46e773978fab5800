// The text pool: one growable character store per Document, addressed by 32-bit offsets.
// Elements refer to their text by offset and length; offsets stay valid when the block moves.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/core/measure.h"
#include "browser/core/mem.h"

struct FontCacheEntry;
struct LayoutState;
struct TextPool;

// Callers reach the pool's text only through this table.
struct PoolMethods {
    int32_t (*str_len)(const char* text);
    // Draws the run with ExtTextOut at (x, y); the caller has selected the font.
    int32_t (*draw_run)(TextPool* pool, const FontCacheEntry* font, int32_t offset, int32_t length,
                        HDC dc, int32_t x, int32_t y, const Rect32* clip, UINT options);
    // Copies at most length characters, stopping at a zero byte and zero-filling the rest of
    // the length; writes nothing beyond length.
    int32_t (*copy_run)(TextPool* pool, char* destination, int32_t offset, int32_t length);
    // Appends the text (length <= 0: its own length) and returns the characters appended, which
    // is also the new run's length; 0 when the pool cannot grow.
    int32_t (*append)(TextPool* pool, const char* text, int32_t length);
    // Selects the font's font into the state's context, takes its external leading when the
    // state's leading is still -1, and measures the run.
    int32_t (*measure_run_font)(TextPool* pool, const FontCacheEntry* font, LayoutState* state,
                                int32_t offset, int32_t length, Size32* out);
    // The extent of n + 1 characters from the offset in the state's context.
    Size32 (*measure_run)(TextPool* pool, const void* unused, LayoutState* state, int32_t offset,
                          int32_t n);
    int32_t (*is_space)(TextPool* pool, int32_t offset);
    // Case-sensitive comparison of at most length characters of the text with the run;
    // 0 when equal.
    int32_t (*compare_run)(TextPool* pool, const char* text, int32_t offset, int32_t length);
};

struct TextPool {
    int16_t in_use;
    char* text;
    int32_t size;  // bytes in the block
    int32_t used;  // characters stored; the bytes from used to size - 1 are zero
    int16_t reserved;
    char charset[32];
    const PoolMethods* methods;
};

enum { POOL_INITIAL_SIZE = 8192 };

// 0, or -1 for a null pool or when no block can be had (the pool is then unchanged).
int32_t Pool_Init(TextPool* pool, const char* charset);
void Pool_Free(TextPool* pool);
// The destination shares the source's text block.
void Pool_CopySettings(const TextPool* source, TextPool* destination);
// Appends at most length characters of the run to a zero-terminated string that has room.
char* Pool_AppendRunTo(char* string, const TextPool* pool, int32_t offset, int32_t length);
char* Pool_Pointer(const TextPool* pool, int32_t offset);
int32_t Pool_Length(const TextPool* pool);
// 1 when n more characters fit with a zero byte still behind them.
int32_t Pool_HasRoom(const TextPool* pool, int32_t n);
// Makes room for n more characters and the zero byte: 0, or -1 with the pool unchanged.
int32_t Pool_Grow(TextPool* pool, int32_t n);
