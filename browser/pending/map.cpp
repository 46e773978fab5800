// Client-side image maps: with images not decoded there is nothing to click, so no map is kept.
#include "browser/html/map.h"

void Map_ReleaseIfIdle(ImageMap*) {}
ImageMap* Map_Get(const char*) { return nullptr; }
MapParse* Map_BeginMap(const char*, const char*, const char*) { return nullptr; }
void Map_AddArea(MapParse*, const char*, const char*, int, const char*) {}
void Map_EndParse(MapParse*) {}
void Map_Free(MapParse*) {}
Stream* HTMLToMap_New(WindowContext*, Request*, void*, Atom, Atom, Stream*) { return nullptr; }
