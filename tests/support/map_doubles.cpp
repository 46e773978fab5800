#include "browser/core/mem.h"
#include "browser/html/map.h"
#include "support/fmt_doubles.h"
#include "support/present_doubles.h"

static std::string Arg(const char* s) { return s ? s : "-"; }

ImageMap* Map_Get(const char* url) {
    fmtdoubles::calls.push_back(std::string("Map_Get ") + url);
    if (fmtdoubles::map_fails) return nullptr;
    auto it = fmtdoubles::maps.find(url);
    if (it == fmtdoubles::maps.end()) {
        ImageMap m = {};
        m.state = 4;
        it = fmtdoubles::maps.emplace(url, m).first;
    }
    return &it->second;
}

// A block of its own, so a MapParse that is never finished shows as a leak.
MapParse* Map_BeginMap(const char* name, const char* document_url, const char* base_url) {
    fmtdoubles::calls.push_back("Map_BeginMap " + Arg(name) + " " + Arg(document_url) + " " +
                                Arg(base_url));
    if (fmtdoubles::map_begin_fails) return nullptr;
    return static_cast<MapParse*>(Mem_Alloc(16));
}
void Map_AddArea(MapParse*, const char* coords, const char* href, int nohref, const char* shape) {
    fmtdoubles::calls.push_back("Map_AddArea " + Arg(coords) + " " + Arg(href) + " " +
                                std::to_string(nohref) + " " + Arg(shape));
}
void Map_EndParse(MapParse* parse) {
    fmtdoubles::calls.push_back("Map_EndParse");
    Mem_Free(parse);
}
void Map_Free(MapParse* parse) {
    fmtdoubles::calls.push_back("Map_Free");
    Mem_Free(parse);
}

Stream* HTMLToMap_New(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                      Stream* sink) {
    return presentdoubles::Record("HTMLToMap_New", w, r, extra, type, format, sink);
}
