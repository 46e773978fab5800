// Memory blocks and small system services shared by the whole browser.
#pragma once
#include <cstdint>
#include <cstdio>

// A zero-filled block that stays at one address while it lives; null when none can be had.
void* Mem_Alloc(uint32_t size);
// Releases a block from Mem_Alloc, Mem_AllocRaw or Mem_Resize; null is ignored.
void Mem_Free(void* p);
// The same kind of block, not zeroed (for buffers that are filled at once).
void* Mem_AllocRaw(uint32_t size);
// Moves a block to a new size (the new bytes are not zeroed). On failure the old block stays
// valid and null is returned. A null block is allocated afresh.
void* Mem_Resize(void* p, uint32_t size);
// The usable size of a block (at least what was asked for).
uint32_t Mem_Size(const void* p);

// Room for one more item in a growing array of `size`-byte items that holds `count`: `first`
// items when it has no block yet, else twice its capacity, else `step` more. The new slots are
// zeroed. True when there is room; false, with block and capacity as they were, when neither
// size can be had (nothing reported).
bool Mem_GrowArray(void** items, int32_t* capacity, int32_t count, uint32_t size, int32_t first,
                   int32_t step);
template <class T>
bool Mem_GrowArray(T** items, int32_t* capacity, int32_t count, int32_t first, int32_t step) {
    void* block = *items;
    bool room = Mem_GrowArray(&block, capacity, count, sizeof(T), first, step);
    *items = static_cast<T*>(block);
    return room;
}

// Test hook: the nth allocation from now on (1 = the next) fails, and each one after it while
// `repeat` is set. 0 turns the hook off. Counts Mem_Alloc, Mem_AllocRaw and Mem_Resize.
void Mem_FailAfter(uint32_t nth, bool repeat = false);

// Blocks taken and not yet released (leak checks).
int32_t Mem_LiveCount();

void Mem_HugeSet(void* p, uint8_t value, uint32_t count);

// Writes size*count bytes in pieces below 32 KB; returns what the stream reports written.
uint32_t Mem_HugeFWrite(const void* data, uint32_t size, uint32_t count, FILE* stream);

// Temporary files deleted at exit.
void Temp_ListInit();
void Temp_Register(const char* path);
void Temp_DeleteAll();
// How many paths the register holds (0 once it is freed).
int Temp_Count();

// Copies a file byte for byte: 0, or -1 (and no partial destination is left) on failure.
int Util_CopyFile(const char* source, const char* destination);

void Util_Beep(int16_t frequency, int16_t duration_ms);
void Util_Wait(uint32_t ms);

// Signed 32-bit rectangle in document coordinates.
struct Rect32 {
    int32_t left, top, right, bottom;
};
int Util_RectFits16(const Rect32* r);
int Util_RectCornerInside(const Rect32* a, const Rect32* b);
void Util_RectOffset(Rect32* r, int32_t dx, int32_t dy);
