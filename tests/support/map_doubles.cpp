#include "support/map_doubles.h"

#include <string>

#include "browser/core/mem.h"
#include "browser/html/map.h"
#include "support/call_log.h"
#include "support/present_doubles.h"

namespace mapdoubles {
bool fail_begin;
void Reset() { fail_begin = false; }
}  // namespace mapdoubles

using calllog::Add;

// A block of its own, so a MapParse that is never finished shows as a leak.
MapParse* Map_BeginMap(const char* name, const char* document_url, const char* base_url) {
    Add("Map_BeginMap", {name, document_url, base_url});
    if (mapdoubles::fail_begin) return nullptr;
    return static_cast<MapParse*>(Mem_Alloc(16));
}
void Map_AddArea(MapParse*, const char* coords, const char* href, int nohref, const char* shape) {
    Add("Map_AddArea", {coords, href, calllog::Number(nohref).c_str(), shape});
}
void Map_EndParse(MapParse* parse) {
    Add("Map_EndParse");
    Mem_Free(parse);
}
void Map_Free(MapParse* parse) {
    Add("Map_Free");
    Mem_Free(parse);
}

Stream* HTMLToMap_New(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                      Stream* sink) {
    return presentdoubles::Record("HTMLToMap_New", w, r, extra, type, format, sink);
}
