// The disk cache: copies of responses kept on disk, indexed by URL.
#pragma once
#include <cstdint>

#include "browser/core/servicetable.h"
#include "browser/core/stream.h"

struct FileReadState;
struct WindowContext;
typedef uint32_t Atom;

struct DiskCacheEntry {
    uint32_t size;  // bytes of the cached file
    char* path;
    Atom content_type;
    int32_t last_modified;
    int32_t expires;
    uint32_t last_access;  // seconds since 1970
    int16_t main;          // 1: main cache; 0: read from a read-only cache
    uint32_t spare;
    uint32_t use_count;
    int16_t verified;  // confirmed current since the program started
};

// The disk cache's functions, served by the disk-cache module once it registers them. Without
// it the cache is off: every look-up misses, nothing is written or read.
#define DCACHE_SERVICES(X)                                                                        \
    /* The entry of a URL, or null. Each out may be null; out path receives a new copy.     */    \
    X(DiskCacheEntry*, DCache_Lookup, (const char* url, Atom* type, uint32_t* size, char** path), \
      (url, type, size, path))                                                                    \
    /* Use count + 1, last access = now.                                                    */    \
    X(void, DCache_Touch, (DiskCacheEntry * entry), (entry))                                      \
    /* A new main-cache entry, not yet in the index, for a response of the expected size    */    \
    /* (0 when unknown); null when the URL is in a read-only cache or no room or name.      */    \
    X(DiskCacheEntry*, DCache_NewEntry, (const char* url, Atom type, uint32_t expected_size),     \
      (url, type, expected_size))                                                                 \
    /* Frees an entry that is not in the index.                                             */    \
    X(void, DCache_FreeEntry, (DiskCacheEntry * entry), (entry))                                  \
    /* Takes a completely written entry into the index under the URL, or frees it.          */    \
    X(void, DCache_Commit, (DiskCacheEntry * entry, const char* url), (entry, url))               \
    /* Empties the main cache and reads the read-only caches anew.                          */    \
    X(void, DCache_Clear, (), ())                                                                 \
    /* Bytes of the main cache's entries.                                                   */    \
    X(uint32_t, DCache_BytesUsed, (), ())                                                         \
    /* 1 when bytes used + need fits under the limit (evicting as needed), else 0.          */    \
    X(int, DCache_MakeRoom, (uint32_t need), (need))                                              \
    /* 1 when the URL's entry was removed (its file deleted), 0 when it had none.           */    \
    X(int, DCache_RemoveUrl, (const char* url), (url))                                            \
    /* The open step of the "dcache" protocol: the local copy of the URL for the file       */    \
    /* reader (*path_out, a new text). 0 to go on, 0x7fff when the load has ended.          */    \
    X(int, DCache_Open,                                                                           \
      (WindowContext * window, FileReadState * reader, const char* url, char** path_out),         \
      (window, reader, url, path_out))                                                            \
    /* A new "file:///" URL when a read-only cache root maps the URL to a local file.       */    \
    X(char*, DCache_MapRoot, (const char* url, Atom* type, uint32_t* size, char** path),          \
      (url, type, size, path))                                                                    \
    /* The task of the "dcache" pseudo protocol; its first data block is the LoadParams.    */    \
    X(int, DCache_Load, (WindowContext * window, int32_t state, void** data),                     \
      (window, state, data))                                                                      \
    /* The "file:///" URL of the local copy when the URL is cached or a root maps it; else  */    \
    /* a copy of the URL with the outs set to 0. The caller frees the result.               */    \
    X(char*, DCache_LocalUrl, (const char* url, Atom* type, uint32_t* size, char** path),         \
      (url, type, size, path))                                                                    \
    /* Start-up: with [Main] Enable_Disk_Cache the cache directory, index and read-only     */    \
    /* caches are set up. 1, or 0 when out of memory.                                       */    \
    X(int, DCache_Init, (), ())                                                                   \
    /* Exit: the index is written (or, with Clear_On_Exit, every cached file deleted).      */    \
    X(void, DCache_Shutdown, (), ())                                                              \
    /* A new cache directory (ending in '\\'): a running cache empties the old one first,    */   \
    /* then reads the new one's index. Without the module only the setting changes.         */    \
    X(void, DCache_SetDirectory, (const char* directory), (directory))                            \
    /* The cache writer: a tee in front of `next` whose file is the entry's path, created   */    \
    /* anew; null when memory runs out or the file cannot be created (the entry then stays  */    \
    /* the caller's).                                                                       */    \
    X(Stream*, CacheWriter_New, (Stream * next, DiskCacheEntry * entry, const char* url),         \
      (next, entry, url))

// The disk-cache module's table; null entries (or a null table) keep the cache off there.
SERVICE_DECLARE_TABLE(DCacheServices, DCACHE_SERVICES, DCache_SetServices)

// Registers the disk-cache module's table (the cache and the cache writer).
void DCache_Register();
