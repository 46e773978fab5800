// Area shapes of image maps and the tests that find the area under a point.
#include "browser/html/map_area.h"

#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/str.h"

namespace {

// Reads the number at *cursor as a signed decimal that saturates at the 16-bit limits, so no
// text can wrap a coordinate around; *cursor stops at the first byte that is not part of it.
int16_t MapArea_Number(const char** cursor) {
    const char* p = *cursor;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= 32768) value = value * 10 + (*p - '0');
    *cursor = p;
    if (negative) return (int16_t)(value > 32768 ? -32768 : -value);
    return (int16_t)(value > 32767 ? 32767 : value);
}

// The number behind the next ',' from *cursor; false (and nothing read) when there is none.
bool MapArea_NextNumber(const char** cursor, int16_t* value) {
    const char* comma = strchr(*cursor, ',');
    if (!comma) return false;
    *cursor = comma + 1;
    *value = MapArea_Number(cursor);
    return true;
}

// The first `count` numbers of COORDS; those that are missing stay 0.
void MapArea_Numbers(const char* coords, int16_t* numbers, int count) {
    const char* p = coords;
    numbers[0] = MapArea_Number(&p);
    for (int i = 1; i < count; ++i)
        if (!MapArea_NextNumber(&p, &numbers[i])) break;
}

bool MapArea_ReadPolygon(MapPolygon* polygon, const char* coords) {
    int32_t numbers = 1;
    for (const char* p = coords; *p; ++p)
        if (*p == ',') ++numbers;
    if (numbers < 6 || numbers % 2) return false;
    int32_t count = numbers / 2;
    if (count > 32767) return false;
    MapPoint* points = static_cast<MapPoint*>(Mem_Alloc((uint32_t)count * sizeof(MapPoint)));
    if (!points) return false;
    const char* p = coords;
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0) {
            points[0].x = MapArea_Number(&p);
        } else if (!MapArea_NextNumber(&p, &points[i].x)) {
            Mem_Free(points);
            return false;
        }
        if (!MapArea_NextNumber(&p, &points[i].y)) {
            Mem_Free(points);
            return false;
        }
    }
    if (points[count - 1].x == points[0].x && points[count - 1].y == points[0].y) --count;
    if (count < 3) {
        Mem_Free(points);
        return false;
    }
    polygon->min_x = polygon->min_y = 32767;
    polygon->max_x = polygon->max_y = -32768;
    for (int32_t i = 0; i < count; ++i) {
        if (points[i].x < polygon->min_x) polygon->min_x = points[i].x;
        if (points[i].x > polygon->max_x) polygon->max_x = points[i].x;
        if (points[i].y < polygon->min_y) polygon->min_y = points[i].y;
        if (points[i].y > polygon->max_y) polygon->max_y = points[i].y;
    }
    polygon->points = points;
    polygon->count = (int16_t)count;
    return true;
}

}  // namespace

int16_t MapArea_ShapeOf(const char* shape) {
    if (!shape || !*shape) return SHAPE_RECT;
    if (Str_CompareNoCase(shape, "rect") == 0) return SHAPE_RECT;
    if (Str_CompareNoCase(shape, "circle") == 0) return SHAPE_CIRCLE;
    if (Str_CompareNoCase(shape, "polygon") == 0) return SHAPE_POLYGON;
    return SHAPE_NONE;
}

void MapArea_ReadCoords(MapArea* area, int16_t shape, const char* coords) {
    area->shape = shape;
    int16_t n[4] = {};
    switch (shape) {
        case SHAPE_RECT:
            MapArea_Numbers(coords, n, 4);
            area->rect.left = n[0];
            area->rect.top = n[1];
            area->rect.right = n[2];
            area->rect.bottom = n[3];
            if (n[2] == 0 || n[3] == 0) area->shape = SHAPE_NONE;
            break;
        case SHAPE_CIRCLE:
            MapArea_Numbers(coords, n, 3);
            area->circle.x = n[0];
            area->circle.y = n[1];
            area->circle.radius_squared = (int32_t)n[2] * n[2];
            if (n[2] == 0) area->shape = SHAPE_NONE;
            break;
        case SHAPE_POLYGON:
            if (!MapArea_ReadPolygon(&area->polygon, coords)) {
                area->polygon = MapPolygon();
                area->shape = SHAPE_NONE;
            }
            break;
        default:
            area->shape = SHAPE_NONE;
            break;
    }
}

void MapArea_Free(MapArea* area) {
    if (area->shape == SHAPE_POLYGON) {
        Mem_Free(area->polygon.points);
        area->polygon.points = nullptr;
        area->polygon.count = 0;
    }
}

int MapArea_Contains(const MapArea* area, int32_t x, int32_t y) {
    switch (area->shape) {
        case SHAPE_RECT:
            return area->rect.left <= x && x <= area->rect.right && area->rect.top <= y &&
                   y <= area->rect.bottom;
        case SHAPE_CIRCLE: {
            // The radius is at most 32768: a point further off on either axis is outside, and
            // what is left squares and adds in 64 bits without overflow.
            int64_t dx = (int64_t)x - area->circle.x;
            int64_t dy = (int64_t)y - area->circle.y;
            if (dx < -32768 || dx > 32768 || dy < -32768 || dy > 32768) return 0;
            return dx * dx + dy * dy <= area->circle.radius_squared;
        }
        case SHAPE_POLYGON:
            return Map_PointInPolygon(x, y, &area->polygon);
        default:
            return 0;
    }
}

int Map_PointInPolygon(int32_t x, int32_t y, const MapPolygon* polygon) {
    if (!polygon->points || polygon->count < 3) return 0;
    if (x < polygon->min_x || x > polygon->max_x || y < polygon->min_y || y > polygon->max_y)
        return 0;
    const MapPoint* p = polygon->points;
    int n = polygon->count;
    // Walk the edges from the closing one on; "above" is the side of growing y (downwards on
    // the screen), and only edges whose ends lie on different sides can cross the ray.
    const MapPoint* from = &p[n - 1];
    bool from_above = from->y >= y;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const MapPoint* to = &p[i];
        bool to_above = to->y >= y;
        if (to_above != from_above) {
            if (from->x >= x && to->x >= x) {
                ++crossings;
            } else if (from->x >= x || to->x >= x) {
                double at = from->x - (double)(from->y - y) * (to->x - from->x) / (to->y - from->y);
                if (at >= x) ++crossings;
            }
        }
        from = to;
        from_above = to_above;
    }
    return crossings & 1;
}
