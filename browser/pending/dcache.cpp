// The disk cache, off: every look-up misses and nothing is written.
#include "browser/core/thread.h"
#include "browser/net/cachewriter.h"
#include "browser/net/dcache.h"

int DCache_Init() { return 1; }
void DCache_Shutdown() {}
DiskCacheEntry* DCache_Lookup(const char*, Atom*, uint32_t*, char**) { return nullptr; }
void DCache_Touch(DiskCacheEntry*) {}
DiskCacheEntry* DCache_NewEntry(const char*, Atom, uint32_t) { return nullptr; }
void DCache_FreeEntry(DiskCacheEntry*) {}
int DCache_RemoveUrl(const char*) { return 0; }
int DCache_Open(WindowContext*, FileReadState*, const char*, char**) { return 0; }
char* DCache_MapRoot(const char*, Atom*, uint32_t*, char**) { return nullptr; }
char* DCache_LocalUrl(const char*, Atom*, uint32_t*, char**) { return nullptr; }
// Never chosen, as nothing is cached; a load that reaches it ends without a document.
int DCache_Load(WindowContext*, int32_t, void**) { return THREAD_DONE; }
// No entry is ever made, so no tee either.
Stream* CacheWriter_New(Stream*, DiskCacheEntry*, const char*) { return nullptr; }
