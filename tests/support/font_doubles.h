// Stand-ins for the font cache, which is not built yet.
#pragma once
#include <map>

struct FontCacheEntry;

namespace fontdoubles {
// The entry an Element of that font size gets; every other size gets the default entry, whose
// metrics are read through the measuring seam on each call (so a TestFont's apply).
extern std::map<int, FontCacheEntry*> by_size;
extern bool no_font;  // Font_ForElement and Font_DocumentDefault give null
extern int element_calls, default_calls;
void Reset();
}  // namespace fontdoubles
