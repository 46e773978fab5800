// The painting recorders' log and answers.
#include "support/paint_doubles.h"

namespace paintdoubles {
std::vector<DrawCall> draws;
COLORREF image_fill = CLR_INVALID;

void Reset() {
    draws.clear();
    image_fill = CLR_INVALID;
}
}  // namespace paintdoubles
