/*
 * Layout's scroll-bar calls land here: the view extent comes from a rectangle a test can set, bar
 * updates are counted, and invalidated rectangles are copied in call order.
 */
#include "support/scroll_doubles.h"

#include "browser/html/scroll.h"

namespace scrolldoubles {
Rect32 view = {0, 0, 400, 300};
int updates;
std::vector<Rect32> invalidated;
void Reset() {
    view = {0, 0, 400, 300};
    updates = 0;
    invalidated.clear();
}
}  // namespace scrolldoubles

void Scroll_GetViewExtent(WindowContext*, Rect32* out) { *out = scrolldoubles::view; }
void Scroll_UpdateBars(WindowContext*) { ++scrolldoubles::updates; }
void Scroll_InvalidateRect(WindowContext*, const Rect32* rect) {
    scrolldoubles::invalidated.push_back(*rect);
}
