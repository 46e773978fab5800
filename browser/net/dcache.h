// The disk cache: copies of responses kept on disk, indexed by URL.
#pragma once
#include <cstdint>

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
// A new "file:///" URL when a read-only cache root maps the URL to a local file, else null.
char* DCache_MapRoot(const char* url, Atom* type, uint32_t* size, char** path);
// The task of the "dcache" pseudo protocol; its first data block is the load's LoadParams.
int DCache_Load(WindowContext* window, int32_t state, void** data);
// The "file:///" URL of the local copy when the URL is cached or a root maps it; else a copy
// of the URL with the outs set to 0. The caller frees the result.
char* DCache_LocalUrl(const char* url, Atom* type, uint32_t* size, char** path);
