// Stand-ins for table layout, which is not built yet.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace tablelayoutdoubles {
extern std::vector<int32_t> formatted;                  // Table_FormatElement indexes
extern std::vector<std::pair<int32_t, int32_t>> shifts;  // Table_ShiftColumns (table, dx)
void Reset();
}  // namespace tablelayoutdoubles
