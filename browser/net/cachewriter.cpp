// The cache writer: a tee that writes a response's raw bytes into a new disk-cache entry's file
// and passes every call on unchanged. Only a complete copy is committed.
#include <windows.h>

#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/cachewriter.h"
#include "browser/net/dcache_internal.h"

namespace {

// The bytes go to the file in pieces of this size, each block copied once into a piece: a write
// per network block would cost more than the disk itself. Once a body fills a first piece, a
// thread of the writer's own writes each full piece while the next one fills, so that the
// download hardly waits for the disk.
enum { WRITER_BUFFER_SIZE = 1024 * 1024, WRITER_BLOCK_LIMIT = 0x10000 };

struct CacheWriter {
    Stream base;
    DiskCacheEntry* entry;
    char* url;
    HANDLE file;  // INVALID_HANDLE_VALUE once the copy is given up
    Stream* next;
    uint32_t written;  // bytes taken into the copy, written or still in a piece
    char* buffer;      // the piece being filled (none: each block is written as it comes)
    uint32_t buffered;
    // The writing thread and what it shares: it owns `job` between `work` and `idle`.
    HANDLE thread, work, idle;
    char* spare;  // the other piece, or the one the thread writes
    const char* job;
    uint32_t job_size;
    volatile LONG failed, quit;
    int16_t serial;  // no thread could be had: the pieces are written here
};

CacheWriter* Self(Stream* s) { return reinterpret_cast<CacheWriter*>(s); }

bool Open(const CacheWriter* w) { return w->file != INVALID_HANDLE_VALUE; }

bool WriteAll(HANDLE file, const char* data, uint32_t count) {
    DWORD done = 0;
    return count == 0 || (WriteFile(file, data, count, &done, nullptr) && done == count);
}

DWORD WINAPI CacheWriter_ThreadMain(void* data) {
    CacheWriter* w = static_cast<CacheWriter*>(data);
    for (;;) {
        WaitForSingleObject(w->work, INFINITE);
        if (w->quit) return 0;
        if (!WriteAll(w->file, w->job, w->job_size)) InterlockedExchange(&w->failed, 1);
        SetEvent(w->idle);
    }
}

// Waits for the piece the thread writes; false when a write of the thread failed.
bool WaitIdle(CacheWriter* w) {
    if (w->thread) WaitForSingleObject(w->idle, INFINITE);
    return !w->failed;
}

void StopThread(CacheWriter* w) {
    if (w->thread) {
        WaitForSingleObject(w->idle, INFINITE);
        InterlockedExchange(&w->quit, 1);
        SetEvent(w->work);
        WaitForSingleObject(w->thread, INFINITE);
        CloseHandle(w->thread);
        w->thread = nullptr;
    }
    if (w->work) CloseHandle(w->work);
    if (w->idle) CloseHandle(w->idle);
    w->work = w->idle = nullptr;
}

// The thread and the second piece, made for the first piece that fills; false without them.
bool StartThread(CacheWriter* w) {
    if (w->thread) return true;
    if (w->serial) return false;
    if (!w->spare) w->spare = static_cast<char*>(Mem_AllocRaw(WRITER_BUFFER_SIZE));
    if (!w->spare) return false;
    if (!w->work) w->work = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!w->idle) w->idle = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    if (w->work && w->idle)
        w->thread = CreateThread(nullptr, 0, CacheWriter_ThreadMain, w, 0, nullptr);
    if (w->thread) return true;
    StopThread(w);
    w->serial = 1;
    return false;
}

void GiveUp(CacheWriter* w) {
    if (!Open(w)) return;
    StopThread(w);
    CloseHandle(w->file);
    w->file = INVALID_HANDLE_VALUE;
    DeleteFileA(w->entry->path);
    Mem_Free(w->buffer);
    Mem_Free(w->spare);
    w->buffer = w->spare = nullptr;
    w->buffered = 0;
}

// Writes the full piece: by the thread, which takes it while the other piece fills, or here.
void Flush(CacheWriter* w) {
    if (!Open(w) || w->buffered == 0) return;
    if (StartThread(w)) {
        if (!WaitIdle(w)) {
            GiveUp(w);
            return;
        }
        w->job = w->buffer;
        w->job_size = w->buffered;
        char* next = w->spare;
        w->spare = w->buffer;
        w->buffer = next;
        w->buffered = 0;
        ResetEvent(w->idle);
        SetEvent(w->work);
        return;
    }
    const bool ok = WriteAll(w->file, w->buffer, w->buffered);
    w->buffered = 0;
    if (!ok) GiveUp(w);
}

// The rest of the copy, written here once the thread has written its piece.
bool Finish(CacheWriter* w) {
    if (!Open(w)) return false;
    const bool ok = WaitIdle(w) && WriteAll(w->file, w->buffer, w->buffered);
    w->buffered = 0;
    StopThread(w);
    return ok;
}

// Takes bytes into the copy: each block is copied once, into the piece that fills.
void Copy(CacheWriter* w, const char* data, uint32_t count) {
    if (!Open(w) || count == 0) return;
    if (!w->buffer) {
        if (WriteAll(w->file, data, count))
            w->written += count;
        else
            GiveUp(w);
        return;
    }
    if (w->buffered + count > WRITER_BUFFER_SIZE) Flush(w);
    if (!Open(w)) return;
    memcpy(w->buffer + w->buffered, data, count);
    w->buffered += count;
    w->written += count;
}

void End(CacheWriter* w) {
    StopThread(w);
    Mem_Free(w->buffer);
    Mem_Free(w->spare);
    Mem_Free(w->url);
    Mem_Free(w);
}

void CacheWriter_Free(Stream* s) {
    CacheWriter* w = Self(s);
    Stream* next = w->next;
    if (Finish(w)) {
        bool closed = CloseHandle(w->file) != 0;
        w->file = INVALID_HANDLE_VALUE;
        // A body that ended before its announced length (the peer closed early) is not a copy.
        bool complete = closed && (w->entry->size == 0 || w->written == w->entry->size);
        if (complete) {
            DCache_Commit(w->entry, w->url);
        } else {
            DCache_FreeEntry(w->entry);
        }
    } else {
        GiveUp(w);
        DCache_FreeEntry(w->entry);
    }
    End(w);
    next->isa->free(next);
}

void CacheWriter_Abort(Stream* s, int16_t reason) {
    CacheWriter* w = Self(s);
    Stream* next = w->next;
    GiveUp(w);
    DCache_FreeEntry(w->entry);
    End(w);
    next->isa->abort(next, reason);
}

int16_t CacheWriter_PutBlock(Stream* s, const char* data, int32_t count) {
    CacheWriter* w = Self(s);
    if (Open(w) && count > 0) {
        if (count < WRITER_BLOCK_LIMIT)
            Copy(w, data, (uint32_t)count);
        else
            GiveUp(w);  // such a block is never written
    }
    return w->next->isa->put_block(w->next, data, count);
}

int16_t CacheWriter_PutCharacter(Stream* s, char c) {
    CacheWriter* w = Self(s);
    Copy(w, &c, 1);
    return w->next->isa->put_character(w->next, c);
}

int16_t CacheWriter_PutString(Stream* s, const char* text) {
    return CacheWriter_PutBlock(s, text, text ? (int32_t)strlen(text) : 0);
}

int CacheWriter_Setup(WindowContext* window, int32_t state, void** data) {
    SetupParams* p = static_cast<SetupParams*>(*data);
    if (state != 0) return THREAD_DONE;  // the child has ended, or the abort call
    CacheWriter* w = Self(p->stream);
    Stream* next = w->next;
    if (!next->isa->setup) {
        if (p->status) *p->status = 1;
        return THREAD_DONE;
    }
    auto fill = [&](SetupParams& child) {
        child.stream = next;
        child.request = p->request;
        child.status = p->status;
    };
    if (!Thread_PushNew<SetupParams>(window, next->isa->setup, fill)) {
        // The load must not wait for an answer that never comes.
        if (p->status) *p->status = -1;
        return THREAD_DONE;
    }
    return 1;
}

const StreamClass kCacheWriterClass = {
    "CacheWriter",
    "",
    "",
    CacheWriter_Setup,
    CacheWriter_Free,
    CacheWriter_Abort,
    CacheWriter_PutCharacter,
    CacheWriter_PutString,
    CacheWriter_PutBlock,
};

}  // namespace

Stream* CacheWriterNew(Stream* next, DiskCacheEntry* entry, const char* url) {
    if (!next || !entry || !entry->path || !url) return nullptr;
    CacheWriter* w = static_cast<CacheWriter*>(Mem_Alloc(sizeof(CacheWriter)));
    char* copy = Str_Dup(url);
    HANDLE f = w && copy ? CreateFileA(entry->path, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                         : INVALID_HANDLE_VALUE;
    if (f == INVALID_HANDLE_VALUE) {
        Mem_Free(w);
        Mem_Free(copy);
        return nullptr;
    }
    w->base.isa = &kCacheWriterClass;
    w->entry = entry;
    w->url = copy;
    w->file = f;
    w->next = next;
    // Without memory for the buffer the copy still works, a write per block.
    w->buffer = static_cast<char*>(Mem_AllocRaw(WRITER_BUFFER_SIZE));
    return &w->base;
}
