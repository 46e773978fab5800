// What the image-map files share, and the module's registration.
#pragma once
#include <cstdint>

#include "browser/html/map.h"

// Fills the map table with the module's functions.
void Map_RegisterModule();

ImageMap* Map_GetImpl(const char* url);
void Map_CacheAdd(const char* url, ImageMap* map);
MapParse* Map_BeginMapImpl(const char* name, const char* document_url, const char* base_url);
void Map_AddAreaImpl(MapParse* parse, const char* coords, const char* href, int nohref,
                     const char* shape);
void Map_EndParseImpl(MapParse* parse);
void Map_FreeImpl(MapParse* parse);
void Map_ClearAreas(ImageMap* map);
void Map_ReleaseIfIdleImpl(ImageMap* map);
const char* Map_HitTestImpl(ImageMap* map, int32_t x, int32_t y);
// The map's URL (its cache key), or null when the cache does not hold it. The text lives in
// the cache's pool: copy it before the cache changes.
const char* Map_UrlOf(const ImageMap* map);
// A map whose document is being loaded is kept in the cache even without users.
void Map_SetLoading(ImageMap* map, bool loading);
bool Map_IsLoading(const ImageMap* map);

int Map_LoadTaskImpl(WindowContext* window, int32_t state, void** data);
Stream* HTMLToMap_NewImpl(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);

// Frees every map and the cache itself (the tests' clean slate).
void Map_FlushCache();
