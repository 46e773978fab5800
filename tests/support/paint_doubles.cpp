#include "support/paint_doubles.h"

namespace paintdoubles {
std::vector<DrawCall> draws;
COLORREF image_fill = CLR_INVALID;
std::vector<std::string> calls;
std::map<int32_t, Rect32> table_bounds;

void Reset() {
    draws.clear();
    image_fill = CLR_INVALID;
    calls.clear();
    table_bounds.clear();
}
}  // namespace paintdoubles
