// Stand-ins for the image-map reader, which is not built yet.
#pragma once

namespace mapdoubles {
extern bool fail_begin;  // Map_BeginMap returns null
void Reset();
}  // namespace mapdoubles
