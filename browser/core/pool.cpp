// The text pool: a zero-tailed character block that only ever grows at its end.
#include "browser/core/pool.h"

#include "browser/core/mem.h"
#include "browser/core/str.h"

#include <cstring>

#include "browser/html/font.h"
#include "browser/html/layout.h"

static const int64_t POOL_MAX_SIZE = INT32_MAX;

// How many of length characters from the offset lie inside the block (the zero tail counts).
static int32_t Pool_Readable(const TextPool* pool, int32_t offset, int64_t length) {
    if (!pool || !pool->text || offset < 0 || offset >= pool->size || length <= 0) return 0;
    int64_t left = (int64_t)pool->size - offset;
    return (int32_t)(length < left ? length : left);
}

static const char* Pool_At(const TextPool* pool, int32_t offset) {
    return Pool_Readable(pool, offset, 1) ? pool->text + offset : "";
}

static int32_t Pool_StrLen(const char* text) { return text ? (int32_t)strlen(text) : 0; }

static bool Pool_IsDoubleByte(HDC dc) {
    switch (GetTextCharset(dc)) {
        case SHIFTJIS_CHARSET:
        case HANGUL_CHARSET:
        case GB2312_CHARSET:
        case CHINESEBIG5_CHARSET:
            return true;
        default:
            return false;
    }
}

// The advance of every character as the context measures the run. Null when it cannot be had
// (the caller then lets the system place the glyphs); a result other than `local` is freed by
// the caller.
static INT* Pool_Advances(HDC dc, const char* text, int32_t n, INT* local, int32_t local_size) {
    // Advances are per character there, but ExtTextOutA takes them per byte.
    if (n <= 0 || Pool_IsDoubleByte(dc)) return nullptr;
    INT* dx = n <= local_size ? local : static_cast<INT*>(Mem_Alloc((uint32_t)n * sizeof(INT)));
    if (!dx) return nullptr;
    SIZE size;
    if (!GetTextExtentExPointA(dc, text, n, 0, nullptr, dx, &size)) {
        if (dx != local) Mem_Free(dx);
        return nullptr;
    }
    for (int32_t i = n - 1; i > 0; --i) dx[i] -= dx[i - 1];
    return dx;
}

static int32_t Pool_DrawRun(TextPool* pool, const FontCacheEntry*, int32_t offset, int32_t length,
                            HDC dc, int32_t x, int32_t y, const Rect32* clip, UINT options) {
    RECT r;
    if (clip) SetRect(&r, clip->left, clip->top, clip->right, clip->bottom);
    const char* text = Pool_At(pool, offset);
    int32_t n = Pool_Readable(pool, offset, length);
    // Left to itself the system may advance glyphs by other amounts than the extent layout
    // measured, ending a run short of the next run's box: each glyph goes to its measured place.
    INT local[256];
    INT* dx = Pool_Advances(dc, text, n, local, 256);
    ExtTextOutA(dc, x, y, options, clip ? &r : nullptr, text, (UINT)n, dx);
    if (dx && dx != local) Mem_Free(dx);
    return 0;
}

static int32_t Pool_CopyRun(TextPool* pool, char* destination, int32_t offset, int32_t length) {
    if (!destination || length <= 0) return 0;
    int32_t readable = Pool_Readable(pool, offset, length);
    const char* from = Pool_At(pool, offset);
    int32_t i = 0;
    for (; i < readable && from[i]; ++i) destination[i] = from[i];
    memset(destination + i, 0, (size_t)(length - i));
    return 0;
}

static int32_t Pool_Append(TextPool* pool, const char* text, int32_t length) {
    if (!pool || !text) return 0;
    if (length <= 0) length = Pool_StrLen(text);
    if (length <= 0) return 0;
    // Text taken from the pool itself must survive the block moving while it grows.
    int64_t inside = -1;
    if (pool->text && text >= pool->text && text < pool->text + pool->size)
        inside = text - pool->text;
    if (!Pool_HasRoom(pool, length) && Pool_Grow(pool, length) != 0) return 0;
    if (inside >= 0) {
        int32_t readable = Pool_Readable(pool, (int32_t)inside, length);
        memmove(pool->text + pool->used, pool->text + inside, (size_t)readable);
        memset(pool->text + pool->used + readable, 0, (size_t)(length - readable));
    } else {
        memcpy(pool->text + pool->used, text, (size_t)length);
    }
    pool->used += length;
    return length;
}

static int32_t Pool_MeasureRunFont(TextPool* pool, const FontCacheEntry* font, LayoutState* state,
                                   int32_t offset, int32_t length, Size32* out) {
    if (!out) return 0;
    if (!state) {
        out->width = out->height = 0;
        return 0;
    }
    if (font) {
        // Runs of one font follow each other: selecting it again would cost a font lookup.
        if (font->font && GetCurrentObject(state->dc, OBJ_FONT) != font->font)
            SelectObject(state->dc, font->font);
        if (state->leading == -1) state->leading = font->metrics.tmExternalLeading;
    }
    Util_MeasureText(state->dc, Pool_At(pool, offset), Pool_Readable(pool, offset, length), out);
    return 0;
}

static Size32 Pool_MeasureRun(TextPool* pool, const void*, LayoutState* state, int32_t offset,
                              int32_t n) {
    Size32 size = {0, 0};
    if (!state) return size;
    Util_MeasureText(state->dc, Pool_At(pool, offset), Pool_Readable(pool, offset, (int64_t)n + 1),
                     &size);
    return size;
}

static int32_t Pool_IsSpace(TextPool* pool, int32_t offset) {
    return pool && pool->text && offset >= 0 && offset < pool->used && pool->text[offset] == ' ';
}

static int32_t Pool_CompareRun(TextPool* pool, const char* text, int32_t offset, int32_t length) {
    if (!text) text = "";
    int32_t readable = Pool_Readable(pool, offset, length);
    const char* run = Pool_At(pool, offset);
    for (int32_t i = 0; i < length; ++i) {
        unsigned char a = (unsigned char)text[i];
        unsigned char b = i < readable ? (unsigned char)run[i] : 0;
        if (a != b) return (int32_t)a - (int32_t)b;
        if (!a) break;
    }
    return 0;
}

static const PoolMethods s_methods = {
    Pool_StrLen,         Pool_DrawRun,    Pool_CopyRun, Pool_Append,
    Pool_MeasureRunFont, Pool_MeasureRun, Pool_IsSpace, Pool_CompareRun,
};

int32_t Pool_Init(TextPool* pool, const char* charset) {
    if (!pool) return -1;
    char* text = static_cast<char*>(Mem_Alloc(POOL_INITIAL_SIZE));
    if (!text) return -1;
    pool->text = text;
    pool->size = POOL_INITIAL_SIZE;
    pool->used = 0;
    pool->in_use = 1;
    pool->methods = &s_methods;
    memset(pool->charset, 0, sizeof pool->charset);
    if (charset) strncpy(pool->charset, charset, sizeof pool->charset - 1);
    return 0;
}

void Pool_Free(TextPool* pool) {
    if (!pool) return;
    Mem_Free(pool->text);
    pool->text = nullptr;
    pool->size = 0;
    pool->used = 0;
}

void Pool_CopySettings(const TextPool* source, TextPool* destination) {
    if (!source || !destination) return;
    destination->text = source->text;
    destination->size = source->size;
    destination->used = source->used;
    destination->reserved = source->reserved;
    destination->methods = source->methods;
    memcpy(destination->charset, source->charset, sizeof destination->charset);
}

char* Pool_AppendRunTo(char* string, const TextPool* pool, int32_t offset, int32_t length) {
    if (!string) return string;
    return Str_AppendN(string, Pool_At(pool, offset), Pool_Readable(pool, offset, length));
}

char* Pool_Pointer(const TextPool* pool, int32_t offset) {
    return pool && pool->text ? pool->text + offset : nullptr;
}

int32_t Pool_Length(const TextPool* pool) { return pool ? pool->used : 0; }

int32_t Pool_HasRoom(const TextPool* pool, int32_t n) {
    return pool && (int64_t)pool->used + n < pool->size;
}

int32_t Pool_Grow(TextPool* pool, int32_t n) {
    if (!pool) return -1;
    if (n < 0) n = 0;
    // One byte more than the characters, so the text is always followed by a zero byte.
    int64_t need = (int64_t)pool->used + n + 1;
    if (need > POOL_MAX_SIZE) return -1;
    int64_t size = (int64_t)pool->size * 2;
    if (size < need || size > POOL_MAX_SIZE) size = need;
    char* text = static_cast<char*>(Mem_Resize(pool->text, (uint32_t)size));
    if (!text) {
        // A doubled block may not be had when a few more pages still can.
        size = (int64_t)pool->used + ((int64_t)n / POOL_INITIAL_SIZE + 1) * POOL_INITIAL_SIZE;
        if (size > POOL_MAX_SIZE) return -1;
        text = static_cast<char*>(Mem_Resize(pool->text, (uint32_t)size));
        if (!text) return -1;
    }
    memset(text + pool->used, 0, (size_t)(size - pool->used));
    pool->text = text;
    pool->size = (int32_t)size;
    return 0;
}
