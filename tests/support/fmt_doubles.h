// Recorders in place of the layout, forms, table, image-map and navigation services that the
// formatter and the HTML object call, so their tests see each call. Every call is logged in order.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "browser/html/map.h"

namespace fmtdoubles {
// One line per call, e.g. "Layout_Reformat", "Form_Begin act GET".
extern std::vector<std::string> calls;
extern bool map_fails;                        // Map_Get answers null
extern std::map<std::string, ImageMap> maps;  // Map_Get's cache
extern bool map_begin_fails;                  // Map_BeginMap answers null
void Reset();
}  // namespace fmtdoubles
