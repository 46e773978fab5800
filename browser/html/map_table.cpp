// The image maps' table: no map is kept until their module registers.
#include "browser/html/map.h"

SERVICE_PLAIN_DEFAULTS(MapServices, MAP_SERVICES)

SERVICE_DEFINE_TABLE(MapServices, MAP_SERVICES, Map_SetServices)
