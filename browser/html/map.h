// Client-side image maps.
#pragma once
#include <cstdint>

#include "browser/core/servicetable.h"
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

// Reading a MAP of a page: its areas go into the ImageMap of "document URL#name".
struct MapParse;

// Client-side image maps, served by their module once it registers. Without it no map is
// kept: a USEMAP finds none and a MAP's areas are dropped.
#define MAP_SERVICES(X)                                                                         \
    X(void, Map_ReleaseIfIdle, (ImageMap * map), (map))                                        \
    /* The cached map of a URL, made pending when new; null only without memory. The caller */  \
    /* counts itself as a user.                                                             */  \
    X(ImageMap*, Map_Get, (const char* url), (url))                                            \
    /* Null when the map is being read already or memory fails.                             */  \
    X(MapParse*, Map_BeginMap, (const char* name, const char* document_url,                   \
                                const char* base_url),                                         \
      (name, document_url, base_url))                                                          \
    X(void, Map_AddArea, (MapParse * parse, const char* coords, const char* href, int nohref, \
                          const char* shape),                                                  \
      (parse, coords, href, nohref, shape))                                                    \
    /* The map is defined; the MapParse is freed.                                           */  \
    X(void, Map_EndParse, (MapParse * parse), (parse))                                         \
    /* The map is dropped unfinished; the MapParse is freed.                                */  \
    X(void, Map_Free, (MapParse * parse), (parse))                                             \
    /* The converter from "text/html" to "www/map": reads a fetched page's MAP elements.    */  \
    X(Stream*, HTMLToMap_New, (WindowContext * window, Request * request, void* extra,        \
                               Atom type, Atom format, Stream* sink),                          \
      (window, request, extra, type, format, sink))

SERVICE_DECLARE_TABLE(MapServices, MAP_SERVICES, Map_SetServices)
