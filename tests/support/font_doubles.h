// Stand-ins for the font cache, which is not built yet.
#pragma once
#include <cstdint>

namespace fontdoubles {
extern bool fixed_font;    // whether the fixed-pitch default font can be had (true at start)
extern int32_t tab_width;  // what measuring "12345678" in it gives (56 at start)
void Reset();
}  // namespace fontdoubles
