// The disk cache's table: the cache is off until its module registers.
#include "browser/core/thread.h"
#include "browser/net/dcache.h"

namespace {
int CacheOff() { return 1; }
int NothingToLoad(WindowContext*, int32_t, void**) { return THREAD_DONE; }

constexpr DCacheServices Defaults() {
    DCacheServices d = {DCACHE_SERVICES(SERVICE_DEFAULT)};
    d.DCache_Init = CacheOff;
    d.DCache_Load = NothingToLoad;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(DCacheServices, DCACHE_SERVICES, DCache_SetServices)
