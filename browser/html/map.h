// Client-side image maps.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

struct MapArea;

struct ImageMap {
    int16_t users;
    int16_t state;  // 0 defined, 4 pending (a bit), 2 absent
    int16_t area_count;
    MapArea* areas;
    char* hrefs;
    int16_t pool_used;
    int16_t parsing;
};

void Map_ReleaseIfIdle(ImageMap* map);
// The cached map of a URL, made pending when new; null only without memory. The caller counts
// itself as a user.
ImageMap* Map_Get(const char* url);

// Reading a MAP of a page: its areas go into the ImageMap of "document URL#name".
struct MapParse;
// Null when the map is being read already or memory fails.
MapParse* Map_BeginMap(const char* name, const char* document_url, const char* base_url);
void Map_AddArea(MapParse* parse, const char* coords, const char* href, int nohref,
                 const char* shape);
// The map is defined; the MapParse is freed.
void Map_EndParse(MapParse* parse);
// The map is dropped unfinished; the MapParse is freed.
void Map_Free(MapParse* parse);

// The converter from "text/html" to "www/map": reads a fetched page's MAP elements.
Stream* HTMLToMap_New(WindowContext* window, Request* request, void* extra, Atom type,
                      Atom format, Stream* sink);
