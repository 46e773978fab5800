// Recorders in place of the image maps, for the formatter's tests.
#include "browser/core/mem.h"
#include "browser/html/map.h"
#include "support/fmt_doubles.h"
#include "support/present_doubles.h"
#include "support/tables.h"

// Shows a null argument as "-" in the log, since a std::string cannot be built from a null
// pointer; an empty string stays empty.
static std::string Arg(const char* s) { return s ? s : "-"; }

// The first request for a URL makes an entry with state 4, and later requests return that same
// entry, so a test can also put its own map there beforehand. The caller gets a pointer into
// fmtdoubles::maps and must not free it.
static ImageMap* Rec_Map_Get(const char* url) {
    fmtdoubles::calls.push_back(std::string("Map_Get ") + url);
    // The call is already logged, so a failed lookup still shows.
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
static MapParse* Rec_Map_BeginMap(const char* name, const char* document_url,
                                  const char* base_url) {
    fmtdoubles::calls.push_back("Map_BeginMap " + Arg(name) + " " + Arg(document_url) + " " +
                                Arg(base_url));
    if (fmtdoubles::map_begin_fails) return nullptr;
    return static_cast<MapParse*>(Mem_Alloc(16));
}
static void Rec_Map_AddArea(MapParse*, const char* coords, const char* href, int nohref,
                            const char* shape) {
    fmtdoubles::calls.push_back("Map_AddArea " + Arg(coords) + " " + Arg(href) + " " +
                                std::to_string(nohref) + " " + Arg(shape));
}
// Map_EndParse and Map_Free both release the block from Map_BeginMap, so a parse must go to
// exactly one of them.
static void Rec_Map_EndParse(MapParse* parse) {
    fmtdoubles::calls.push_back("Map_EndParse");
    Mem_Free(parse);
}
static void Rec_Map_Free(MapParse* parse) {
    fmtdoubles::calls.push_back("Map_Free");
    Mem_Free(parse);
}

static Stream* Rec_HTMLToMap_New(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                                 Stream* sink) {
    return presentdoubles::Record("HTMLToMap_New", w, r, extra, type, format, sink);
}

// The initialiser runs with the program's other statics, so the recorders need no call from a
// test; the bool exists only to carry it.
static const bool s_registered = [] {
    tables::Map().Map_Get = Rec_Map_Get;
    tables::Map().Map_BeginMap = Rec_Map_BeginMap;
    tables::Map().Map_AddArea = Rec_Map_AddArea;
    tables::Map().Map_EndParse = Rec_Map_EndParse;
    tables::Map().Map_Free = Rec_Map_Free;
    tables::Map().HTMLToMap_New = Rec_HTMLToMap_New;
    tables::Apply();
    return true;
}();
