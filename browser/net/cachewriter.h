// The cache writer: a tee that copies a response's bytes into a new disk-cache entry. It is
// served with the disk cache (CacheWriter_New in browser/net/dcache.h).
#pragma once
#include "browser/net/dcache.h"
