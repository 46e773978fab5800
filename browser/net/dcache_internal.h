// What the disk cache and its cache writer share, and the path rules their tests check.
#pragma once
#include "browser/net/dcache.h"

// A path with the macro of the read-only cache being read replaced at its start and every '/'
// made '\'; a new text, or null when memory runs out.
char* DCache_ExpandPath(const char* path);
// "~kvt", one to four hexadecimal digits, ".tmp" (letters in any case).
bool DCache_IsCacheName(const char* name);
// A file of that name directly inside the main cache directory: the only files the cache
// ever deletes.
bool DCache_IsCacheFile(const char* path);
// A new empty file of the main cache directory, created exclusively; null when there is no
// main directory or no free name.
char* DCache_NewFileName();
// The cache writer's constructor (CacheWriter_New).
Stream* CacheWriterNew(Stream* next, DiskCacheEntry* entry, const char* url);
