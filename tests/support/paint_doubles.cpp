#include "support/paint_doubles.h"

namespace paintdoubles {
std::vector<DrawCall> draws;
COLORREF image_fill = CLR_INVALID;
std::vector<std::string> calls;

void Reset() {
    draws.clear();
    image_fill = CLR_INVALID;
    calls.clear();
}
}  // namespace paintdoubles
