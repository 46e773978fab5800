// Allocator, large fills and writes, file copy, tones and rectangles.
#include "browser/core/mem.h"
#include "platform/syscalls/syscalls.h"

#include <windows.h>

#include <cstring>

static uint32_t s_failAt;  // allocations left until the one that fails; 0 = hook off
static bool s_failRepeat;
static int32_t s_live;
// Blocks from this size up grow with room to spare.
enum : uint32_t { MEM_RESERVE_FROM = 65536 };

static bool Mem_HookFails() {
    if (s_failAt == 0) return false;
    if (--s_failAt > 0) return false;
    if (s_failRepeat) s_failAt = 1;
    return true;
}

void Mem_FailAfter(uint32_t nth, bool repeat) {
    s_failAt = nth;
    s_failRepeat = repeat;
}

// Blocks come from the process heap: they stay at one address while they live, may be of any
// size, and can grow in place where the heap allows.
static void* Mem_Take(uint32_t size, DWORD flags) {
    if (Mem_HookFails()) return nullptr;
    void* p = HeapAlloc(GetProcessHeap(), flags, size ? size : 1);
    if (p) ++s_live;
    return p;
}

void* Mem_Alloc(uint32_t size) { return Mem_Take(size, HEAP_ZERO_MEMORY); }

void* Mem_AllocRaw(uint32_t size) { return Mem_Take(size, 0); }

void Mem_Free(void* p) {
    if (!p) return;
    HeapFree(GetProcessHeap(), 0, p);
    --s_live;
}

int32_t Mem_LiveCount() { return s_live; }

uint32_t Mem_Size(const void* p) {
    if (!p) return 0;
    SIZE_T n = HeapSize(GetProcessHeap(), 0, p);
    return n == (SIZE_T)-1 ? 0 : (uint32_t)n;
}

void* Mem_Resize(void* p, uint32_t size) {
    if (!p) return Mem_AllocRaw(size);
    if (Mem_HookFails()) return nullptr;
    if (size == 0) size = 1;
    const SIZE_T have = HeapSize(GetProcessHeap(), 0, p);
    if (have != (SIZE_T)-1 && size >= MEM_RESERVE_FROM && size <= have) return p;
    // A large block that grows gets half as much again as room to grow into: buffers that grow
    // in small steps (a page's source grows 8 KB at a time) would otherwise be copied whole at
    // every step, since the heap moves large blocks to grow them.
    SIZE_T want = size;
    if (size >= MEM_RESERVE_FROM && have != (SIZE_T)-1 && size > have) {
        SIZE_T roomy = (SIZE_T)size + size / 2;
        if (roomy > size && roomy <= 0x7FFFFFFF) want = roomy;
    }
    void* grown = HeapReAlloc(GetProcessHeap(), 0, p, want);
    if (!grown && want != size) grown = HeapReAlloc(GetProcessHeap(), 0, p, size);
    return grown;
}

bool Mem_GrowArray(void** items, int32_t* capacity, int32_t count, uint32_t size, int32_t first,
                   int32_t step) {
    if (*items && count < *capacity) return true;
    const int64_t have = *items && *capacity > 0 ? *capacity : 0;
    const int64_t tries[2] = {have > 0 ? have * 2 : first, have + step};
    for (int64_t n : tries) {
        if (n <= count || n * (int64_t)size > INT32_MAX) continue;
        void* grown = Mem_Resize(*items, (uint32_t)(n * size));
        if (!grown) continue;
        memset(static_cast<char*>(grown) + have * size, 0, (size_t)((n - have) * size));
        *items = grown;
        *capacity = (int32_t)n;
        return true;
    }
    return false;
}

void Mem_HugeSet(void* p, uint8_t value, uint32_t count) {
    if (p && count) memset(p, value, count);
}

uint32_t Mem_HugeFWrite(const void* data, uint32_t size, uint32_t count, FILE* stream) {
    uint32_t total = size * count;
    if (total <= 32766) return (uint32_t)Sys.fwrite(data, size, count, stream);
    const char* at = static_cast<const char*>(data);
    uint32_t written = 0;
    while (total > 0) {
        uint32_t piece = total > 32766 ? 32767 : total;
        written += (uint32_t)Sys.fwrite(at, 1, piece, stream);
        at += piece;
        total -= piece;
    }
    return written;
}

int Util_CopyFile(const char* source, const char* destination) {
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return -1;
    HANDLE out = CreateFileA(destination, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        CloseHandle(in);
        return -1;
    }
    bool ok = true;
    char buffer[128];
    for (;;) {
        DWORD got = 0, put = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;  // end of file
        if (!WriteFile(out, buffer, got, &put, nullptr) || put != got) {
            ok = false;
            break;
        }
    }
    CloseHandle(in);
    CloseHandle(out);
    if (!ok) {
        DeleteFileA(destination);
        return -1;
    }
    return 0;
}

void Util_Wait(uint32_t ms) {
    DWORD start = GetTickCount();
    while ((DWORD)(GetTickCount() - start) < ms) {
    }
}

void Util_Beep(int16_t frequency, int16_t duration_ms) {
    if (frequency == 0) {
        if (duration_ms > 0) Util_Wait((uint32_t)duration_ms);
        return;
    }
    int duration = duration_ms < 75 ? 75 : duration_ms;
    // Beep may return early where no speaker exists; the tone's time is kept all the same.
    DWORD start = GetTickCount();
    if (frequency < 37) frequency = 37;  // the lowest tone Beep accepts
    Beep((DWORD)frequency, (DWORD)duration);
    DWORD spent = GetTickCount() - start;
    if (spent < (DWORD)duration) Util_Wait((uint32_t)duration - spent);
}

int Util_RectFits16(const Rect32* r) {
    auto fits = [](int32_t v) { return v >= -32767 && v <= 32767; };
    return fits(r->top) && fits(r->bottom) && fits(r->left) && fits(r->right);
}

int Util_RectCornerInside(const Rect32* a, const Rect32* b) {
    auto inside = [a](int32_t x, int32_t y) {
        return a->left < x && x < a->right && a->top < y && y < a->bottom;
    };
    return inside(b->left, b->top) || inside(b->right, b->top) || inside(b->left, b->bottom) ||
           inside(b->right, b->bottom);
}

void Util_RectOffset(Rect32* r, int32_t dx, int32_t dy) {
    r->top += dy;
    r->bottom += dy;
    r->left += dx;
    r->right += dx;
}
