// Stand-ins for the scroll-bar services that layout calls, which are not built yet.
#pragma once
#include <vector>

#include "browser/core/mem.h"

struct WindowContext;

namespace scrolldoubles {
extern Rect32 view;                      // what Scroll_GetViewExtent gives (0, 0, 400, 300 at start)
extern int updates;                      // Scroll_UpdateBars calls
extern std::vector<Rect32> invalidated;  // Scroll_InvalidateRect rectangles
void Reset();
}  // namespace scrolldoubles
