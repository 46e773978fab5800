// The cache writer: a tee that copies a response's bytes into a new disk-cache entry.
#pragma once
#include "browser/core/stream.h"

struct DiskCacheEntry;

// A writer in front of `next` whose file is the entry's path, created anew; null when memory
// runs out or the file cannot be created (the entry then stays the caller's).
Stream* CacheWriter_New(Stream* next, DiskCacheEntry* entry, const char* url);
