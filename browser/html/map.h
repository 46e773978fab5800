// Client-side image maps.
#pragma once
#include <cstdint>

#include "browser/core/servicetable.h"
#include "browser/core/stream.h"

struct MapArea;

struct ImageMap {
    int16_t users;
    int16_t state;  // ImageMapState
    int32_t area_count;
    MapArea* areas;
    char* hrefs;
    int32_t pool_used;
    int16_t parsing;
};

enum ImageMapState : int16_t {
    MAP_DEFINED = 0,
    MAP_ABSENT = 2,   // its document was read and does not define it
    MAP_PENDING = 4,  // not loaded yet (tested as a bit)
    MAP_FAILED = 8,   // its document could not be loaded: pending again once a page asks for it
};

// Reading a MAP of a page: its areas go into the ImageMap of "document URL#name".
struct MapParse;
struct Request;

// Data block of Map_LoadTask; the pusher fills map, the rest is the task's.
struct MapLoad {
    ImageMap* map;
    Request* request;
    int32_t status;
    int16_t read;  // the map reader saw the whole page
};

// Client-side image maps, served by their module once it registers. Without it no map is
// kept: a USEMAP finds none and a MAP's areas are dropped.
#define MAP_SERVICES(X)                                                                            \
    X(void, Map_ReleaseIfIdle, (ImageMap * map), (map))                                            \
    /* The cached map of a URL, made pending when new; null only without memory. The caller */     \
    /* counts itself as a user.                                                             */     \
    X(ImageMap*, Map_Get, (const char* url), (url))                                                \
    /* Null when the map is being read already or memory fails.                             */     \
    X(MapParse*, Map_BeginMap, (const char* name, const char* document_url, const char* base_url), \
      (name, document_url, base_url))                                                              \
    X(void, Map_AddArea,                                                                           \
      (MapParse * parse, const char* coords, const char* href, int nohref, const char* shape),     \
      (parse, coords, href, nohref, shape))                                                        \
    /* The map is defined; the MapParse is freed.                                           */     \
    X(void, Map_EndParse, (MapParse * parse), (parse))                                             \
    /* The map is dropped unfinished; the MapParse is freed.                                */     \
    X(void, Map_Free, (MapParse * parse), (parse))                                                 \
    /* The converter from "text/html" to "www/map": reads a fetched page's MAP elements.    */     \
    X(Stream*, HTMLToMap_New,                                                                      \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,             \
       Stream* sink),                                                                              \
      (window, request, extra, type, format, sink))                                                \
    /* The link under (x, y), relative to the image's top-left corner inside its border: a  */     \
    /* URL in the map's pool, valid until the map is redefined; null where there is none.   */     \
    X(const char*, Map_HitTest, (ImageMap * map, int32_t x, int32_t y), (map, x, y))               \
    /* Thread task with a MapLoad: loads the other document that defines a pending map.     */     \
    /* It ends at once for a map that is not pending or is being read or loaded already, so */     \
    /* whoever finds a map pending may push it. Without the module it ends at once.         */     \
    X(int, Map_LoadTask, (WindowContext * window, int32_t state, void** data),                     \
      (window, state, data))

SERVICE_DECLARE_TABLE(MapServices, MAP_SERVICES, Map_SetServices)

// Registers the map cache, reader and loader in the table (start-up).
void Map_Register();
