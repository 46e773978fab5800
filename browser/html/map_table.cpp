// The image maps' table: no map is kept until their module registers.
#include "browser/core/thread.h"
#include "browser/html/map.h"

namespace {
int NoMapLoaded(WindowContext*, int32_t, void**) { return THREAD_DONE; }

constexpr MapServices Defaults() {
    MapServices d = {MAP_SERVICES(SERVICE_DEFAULT)};
    d.Map_LoadTask = NoMapLoaded;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(MapServices, MAP_SERVICES, Map_SetServices)
