// The areas of a client-side image map: reading SHAPE and COORDS, and the hit tests.
// No window calls: an area can be made from any attribute text.
#pragma once
#include <cstdint>

enum MapShape : int16_t { SHAPE_NONE = 0, SHAPE_RECT = 1, SHAPE_CIRCLE = 2, SHAPE_POLYGON = 3 };

struct MapPoint {
    int16_t x, y;
};

struct MapPolygon {
    int32_t min_x, min_y, max_x, max_y;  // the bounding box
    MapPoint* points;                    // Mem_Alloc block
    int16_t count;
};

struct MapArea {
    int16_t shape;  // MapShape; SHAPE_NONE is never hit
    union {
        struct {
            int32_t left, top, right, bottom;
        } rect;
        struct {
            int16_t x, y;
            int32_t radius_squared;
        } circle;
        MapPolygon polygon;
    };
    int32_t href;  // offset of the link in the map's pool, or -1
};

// The shape named by SHAPE: none or empty is a rectangle, an unknown word SHAPE_NONE.
int16_t MapArea_ShapeOf(const char* shape);
// Fills the area's shape data from COORDS for `shape`; the shape becomes SHAPE_NONE when the
// numbers do not make one. A polygon that fails leaves no point array behind.
void MapArea_ReadCoords(MapArea* area, int16_t shape, const char* coords);
// Frees a polygon's point array.
void MapArea_Free(MapArea* area);
// 1 when the point (relative to the image's top-left corner) lies in the area.
int MapArea_Contains(const MapArea* area, int32_t x, int32_t y);
// The even-odd test of a polygon: 0 or 1.
int Map_PointInPolygon(int32_t x, int32_t y, const MapPolygon* polygon);
