// Client-side image maps.
#pragma once
#include <cstdint>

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
