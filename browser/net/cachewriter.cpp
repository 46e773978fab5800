// The cache writer: a tee that writes a response's raw bytes into a new disk-cache entry's file
// and passes every call on unchanged. Only a complete copy is committed.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/cachewriter.h"
#include "browser/net/dcache_internal.h"

namespace {

struct CacheWriter {
    Stream base;
    DiskCacheEntry* entry;
    char* url;
    FILE* file;  // null once the copy is given up
    Stream* next;
    uint32_t written;
};

enum { WRITER_BLOCK_LIMIT = 0x10000 };

CacheWriter* Self(Stream* s) { return reinterpret_cast<CacheWriter*>(s); }

void GiveUp(CacheWriter* w) {
    if (!w->file) return;
    fclose(w->file);
    w->file = nullptr;
    DeleteFileA(w->entry->path);
}

void End(CacheWriter* w) {
    Mem_Free(w->url);
    Mem_Free(w);
}

void CacheWriter_Free(Stream* s) {
    CacheWriter* w = Self(s);
    Stream* next = w->next;
    if (w->file) {
        bool closed = fclose(w->file) == 0;
        w->file = nullptr;
        // A body that ended before its announced length (the peer closed early) is not a copy.
        bool complete = closed && (w->entry->size == 0 || w->written == w->entry->size);
        if (complete) {
            DCache_Commit(w->entry, w->url);
        } else {
            DCache_FreeEntry(w->entry);
        }
    } else {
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
    if (w->file && count > 0) {
        size_t n = count < WRITER_BLOCK_LIMIT ? fwrite(data, 1, (size_t)count, w->file) : 0;
        if (n < (size_t)count)
            GiveUp(w);
        else
            w->written += (uint32_t)count;
    }
    return w->next->isa->put_block(w->next, data, count);
}

int16_t CacheWriter_PutCharacter(Stream* s, char c) {
    CacheWriter* w = Self(s);
    if (w->file) {
        if (fputc((unsigned char)c, w->file) == EOF)
            GiveUp(w);
        else
            ++w->written;
    }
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

Stream* CacheWriter_Create(Stream* next, DiskCacheEntry* entry, const char* url) {
    if (!next || !entry || !entry->path || !url) return nullptr;
    CacheWriter* w = static_cast<CacheWriter*>(Mem_Alloc(sizeof(CacheWriter)));
    char* copy = Str_Dup(url);
    FILE* f = w && copy ? fopen(entry->path, "wb") : nullptr;
    if (!f) {
        Mem_Free(w);
        Mem_Free(copy);
        return nullptr;
    }
    w->base.isa = &kCacheWriterClass;
    w->entry = entry;
    w->url = copy;
    w->file = f;
    w->next = next;
    return &w->base;
}
