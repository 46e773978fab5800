#include "support/fmt_doubles.h"

namespace fmtdoubles {
std::vector<std::string> calls;
int scroll_result = 1;
bool map_fails;
std::map<std::string, ImageMap> maps;
void Reset() {
    calls.clear();
    scroll_result = 1;
    map_fails = false;
    maps.clear();
}
}  // namespace fmtdoubles
