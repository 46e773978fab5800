// The image maps' table: no map is kept until their module registers.
#include "browser/html/map.h"

namespace {
constexpr MapServices Defaults() { return {MAP_SERVICES(SERVICE_DEFAULT)}; }
MapServices s_table = Defaults();
}  // namespace

SERVICE_SETTER(MapServices, MAP_SERVICES, Map_SetServices)

MAP_SERVICES(SERVICE_FORWARD)
