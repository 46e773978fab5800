// The disk cache: copies of responses kept on disk, indexed by URL.
#pragma once
#include <cstdint>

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

// The entry of a URL, or null. Each out may be null; out path receives a new copy of the path.
DiskCacheEntry* DCache_Lookup(const char* url, Atom* type, uint32_t* size, char** path);
// Use count + 1, last access = now.
void DCache_Touch(DiskCacheEntry* entry);
// A new main-cache entry, not yet in the index, for a response of the expected size (0 when
// unknown); null when the URL is in a read-only cache or no room or name can be had.
DiskCacheEntry* DCache_NewEntry(const char* url, Atom type, uint32_t expected_size);
// Frees an entry that is not in the index.
void DCache_FreeEntry(DiskCacheEntry* entry);
// 1 when the URL's entry was removed (its file deleted), 0 when it had none.
int DCache_RemoveUrl(const char* url);
// The open step of the "dcache" protocol: finds the local copy of the URL for the file reader
// (*path_out, a new text). 0 to go on, 0x7fff when the load has ended.
int DCache_Open(WindowContext* window, FileReadState* reader, const char* url, char** path_out);
// A new "file:///" URL when a read-only cache root maps the URL to a local file, else null.
char* DCache_MapRoot(const char* url, Atom* type, uint32_t* size, char** path);
// The task of the "dcache" pseudo protocol; its first data block is the load's LoadParams.
int DCache_Load(WindowContext* window, int32_t state, void** data);
// The "file:///" URL of the local copy when the URL is cached or a root maps it; else a copy
// of the URL with the outs set to 0. The caller frees the result.
char* DCache_LocalUrl(const char* url, Atom* type, uint32_t* size, char** path);

// Start-up: with [Main] Enable_Disk_Cache the cache directory, index and read-only caches are
// set up. 1, or 0 when out of memory.
int DCache_Init();
// Exit: the index is written (or, with Clear_On_Exit, every cached file deleted).
void DCache_Shutdown();
