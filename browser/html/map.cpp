// The program-wide cache of client-side image maps, keyed "document URL#name", and the
// definition of a map from its MAP and AREA elements.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/html/html.h"
#include "browser/html/map_area.h"
#include "browser/html/map_internal.h"
#include "browser/services.h"

struct MapParse {
    ImageMap* map;
    int32_t area_capacity;
    int32_t pool_capacity;
    char base_url[HTML_BASE_MAX + 1];
};

namespace {

enum { MAP_AREA_STEP = 8, MAP_POOL_FIRST = 4100, MAP_POOL_STEP = 1025 };

HashTable* s_cache;
std::vector<const ImageMap*> s_loading;

HashTable* Map_Cache() {
    if (!s_cache) s_cache = Hash_New();
    return s_cache;
}

ImageMap* Map_Find(const std::string& url) {
    int32_t data = 0;
    if (!s_cache || Hash_Find(s_cache, url.c_str(), nullptr, &data) < 0) return nullptr;
    return reinterpret_cast<ImageMap*>(data);
}

void Map_Destroy(ImageMap* map) {
    Map_ClearAreas(map);
    Mem_Free(map);
}

// A new pending map in the cache; null when memory runs out.
ImageMap* Map_New(const std::string& url) {
    ImageMap* map = static_cast<ImageMap*>(Mem_Alloc(sizeof(ImageMap)));
    if (!map) return nullptr;
    map->state = MAP_PENDING;
    if (!Map_Cache()) {
        Mem_Free(map);
        return nullptr;
    }
    Map_CacheAdd(url.c_str(), map);
    if (Map_Find(url) != map) {  // the cache could not take it
        Mem_Free(map);
        return nullptr;
    }
    return map;
}

// Appends the link to the pool; its offset, or -1 when no memory can be had for it.
int32_t Map_PoolAdd(MapParse* parse, const char* url) {
    ImageMap* map = parse->map;
    int32_t need = (int32_t)strlen(url) + 1;
    if (map->pool_used + need > parse->pool_capacity) {
        int32_t capacity = parse->pool_capacity ? parse->pool_capacity : MAP_POOL_FIRST;
        while (map->pool_used + need > capacity) capacity += MAP_POOL_STEP;
        char* pool = static_cast<char*>(Mem_Resize(map->hrefs, (uint32_t)capacity));
        if (!pool) return -1;
        map->hrefs = pool;
        parse->pool_capacity = capacity;
    }
    int32_t at = map->pool_used;
    memcpy(map->hrefs + at, url, (size_t)need);
    map->pool_used += need;
    return at;
}

}  // namespace

void Map_CacheAdd(const char* url, ImageMap* map) {
    HashTable* t = Map_Cache();
    if (!t) return;
    if (Hash_Count(t) >= Prefs.image_cache_number) {
        for (int32_t i = 0; i < Hash_Count(t); ++i) {
            int32_t data = 0;
            Hash_GetByIndex(t, i, nullptr, nullptr, &data);
            ImageMap* old = reinterpret_cast<ImageMap*>(data);
            // A map being read or loaded is still referred to by its reader or loader.
            if (old && old->users == 0 && !old->parsing && !Map_IsLoading(old)) {
                Map_Destroy(old);
                Hash_DeleteIndex(t, i);
                break;
            }
        }
    }
    Hash_Add(t, url, nullptr, reinterpret_cast<int32_t>(map));
}

ImageMap* MapGet(const char* url) {
    if (!url) return nullptr;
    if (ImageMap* map = Map_Find(url)) {
        // A page that asks for a map whose document could not be loaded tries it again.
        if (map->state == MAP_FAILED) map->state = MAP_PENDING;
        return map;
    }
    return Map_New(url);
}

MapParse* MapBeginMap(const char* name, const char* document_url, const char* base_url) {
    if (!name) return nullptr;
    std::string url = std::string(document_url ? document_url : "") + "#" + name;
    ImageMap* map = Map_Find(url);
    if (map && map->parsing) return nullptr;  // a second definition while the first is read
    MapParse* parse = static_cast<MapParse*>(Mem_Alloc(sizeof(MapParse)));
    if (!parse) return nullptr;
    if (map) {
        Map_ClearAreas(map);
    } else if (!(map = Map_New(url))) {
        Mem_Free(parse);
        return nullptr;
    }
    map->parsing = 1;
    parse->map = map;
    Str_CopyN(parse->base_url, base_url, HTML_BASE_MAX);
    return parse;
}

void MapAddArea(MapParse* parse, const char* coords, const char* href, int, const char* shape) {
    // NOHREF changes nothing: only the presence of HREF decides whether an area has a link.
    if (!parse || !coords || !*coords) return;
    ImageMap* map = parse->map;
    if (map->area_count == parse->area_capacity) {
        int32_t capacity = parse->area_capacity + MAP_AREA_STEP;
        MapArea* areas =
            static_cast<MapArea*>(Mem_Resize(map->areas, (uint32_t)capacity * sizeof(MapArea)));
        if (!areas) return;
        map->areas = areas;
        parse->area_capacity = capacity;
    }
    MapArea* area = &map->areas[map->area_count];
    memset(area, 0, sizeof *area);
    MapArea_ReadCoords(area, MapArea_ShapeOf(shape), coords);
    area->href = -1;
    if (href && *href) {
        // A link that cannot be made absolute (no memory, or too long a URL) is no link.
        if (char* url = HTML_MakeAbsolute(href, parse->base_url)) {
            area->href = Map_PoolAdd(parse, url);
            Mem_Free(url);
        }
    }
    ++map->area_count;
}

void MapEndParse(MapParse* parse) {
    if (!parse) return;
    ImageMap* map = parse->map;
    if (map->area_count == 0) {
        Mem_Free(map->areas);
        map->areas = nullptr;
    } else if (map->area_count < parse->area_capacity) {
        if (void* p = Mem_Resize(map->areas, (uint32_t)map->area_count * sizeof(MapArea)))
            map->areas = static_cast<MapArea*>(p);
    }
    if (map->pool_used == 0) {
        Mem_Free(map->hrefs);
        map->hrefs = nullptr;
    } else if (map->pool_used < parse->pool_capacity) {
        if (void* p = Mem_Resize(map->hrefs, (uint32_t)map->pool_used))
            map->hrefs = static_cast<char*>(p);
    }
    map->state = MAP_DEFINED;
    map->parsing = 0;
    Mem_Free(parse);
}

void MapFree(MapParse* parse) {
    if (!parse) return;
    Map_ClearAreas(parse->map);
    parse->map->parsing = 0;
    Mem_Free(parse);
}

void Map_ClearAreas(ImageMap* map) {
    for (int32_t i = 0; i < map->area_count; ++i) MapArea_Free(&map->areas[i]);
    Mem_Free(map->areas);
    Mem_Free(map->hrefs);
    map->areas = nullptr;
    map->hrefs = nullptr;
    map->area_count = 0;
    map->pool_used = 0;
    map->state = MAP_PENDING;
}

void MapReleaseIfIdle(ImageMap* map) {
    if (map && !map->parsing) Map_ClearAreas(map);
}

const char* MapHitTest(ImageMap* map, int32_t x, int32_t y) {
    if (!map) return nullptr;
    for (int32_t i = 0; i < map->area_count; ++i) {
        const MapArea* area = &map->areas[i];
        if (!MapArea_Contains(area, x, y)) continue;
        // The first area under the point decides, also when it has no link.
        if (area->href < 0 || area->href >= map->pool_used) return nullptr;
        return map->hrefs + area->href;
    }
    return nullptr;
}

const char* Map_UrlOf(const ImageMap* map) {
    const char* key = nullptr;
    if (!s_cache || Hash_FindData(s_cache, &key, nullptr, reinterpret_cast<int32_t>(map)) < 0)
        return nullptr;
    return key;
}

void Map_SetLoading(ImageMap* map, bool loading) {
    auto at = std::find(s_loading.begin(), s_loading.end(), map);
    if (loading && at == s_loading.end()) s_loading.push_back(map);
    if (!loading && at != s_loading.end()) s_loading.erase(at);
}

bool Map_IsLoading(const ImageMap* map) {
    return std::find(s_loading.begin(), s_loading.end(), map) != s_loading.end();
}

void Map_FlushCache() {
    if (!s_cache) return;
    for (int32_t i = 0; i < Hash_Count(s_cache); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(s_cache, i, nullptr, nullptr, &data);
        if (data) Map_Destroy(reinterpret_cast<ImageMap*>(data));
    }
    Hash_Delete(s_cache);
    s_cache = nullptr;
    s_loading.clear();
}

// ---- The table ----

// Until the module registers, no map is kept: a USEMAP finds none and a MAP's areas are dropped.
namespace {
int MapNoneLoaded(WindowContext*, int32_t, void**) { return THREAD_DONE; }

constexpr MapServices Defaults() {
    MapServices d = {MAP_SERVICES(SERVICE_DEFAULT)};
    d.Map_LoadTask = MapNoneLoaded;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(MapServices, MAP_SERVICES, Map_SetServices)

void Map_Register() {
    static const MapServices services = [] {
        MapServices s = {};
        s.Map_ReleaseIfIdle = MapReleaseIfIdle;
        s.Map_Get = MapGet;
        s.Map_BeginMap = MapBeginMap;
        s.Map_AddArea = MapAddArea;
        s.Map_EndParse = MapEndParse;
        s.Map_Free = MapFree;
        s.HTMLToMap_New = HTMLToMapNew;
        s.Map_HitTest = MapHitTest;
        s.Map_LoadTask = MapLoadTask;
        return s;
    }();
    Map_SetServices(&services);
}
