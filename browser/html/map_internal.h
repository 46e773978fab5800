// What the image-map files share: the functions behind the map table and the map cache.
#pragma once
#include <cstdint>

#include "browser/html/map.h"

ImageMap* MapGet(const char* url);
void Map_CacheAdd(const char* url, ImageMap* map);
MapParse* MapBeginMap(const char* name, const char* document_url, const char* base_url);
void MapAddArea(MapParse* parse, const char* coords, const char* href, int nohref,
                const char* shape);
void MapEndParse(MapParse* parse);
void MapFree(MapParse* parse);
void Map_ClearAreas(ImageMap* map);
void MapReleaseIfIdle(ImageMap* map);
const char* MapHitTest(ImageMap* map, int32_t x, int32_t y);
// The map's URL (its cache key), or null when the cache does not hold it. The text lives in
// the cache's pool: copy it before the cache changes.
const char* Map_UrlOf(const ImageMap* map);
// A map whose document is being loaded is kept in the cache even without users.
void Map_SetLoading(ImageMap* map, bool loading);
bool Map_IsLoading(const ImageMap* map);

int MapLoadTask(WindowContext* window, int32_t state, void** data);
Stream* HTMLToMapNew(WindowContext* window, Request* request, void* extra, Atom type, Atom format,
                     Stream* sink);

// Frees every map and the cache itself (the tests' clean slate).
void Map_FlushCache();
