#include "browser/html/map.h"
#include "support/fmt_doubles.h"

ImageMap* Map_Get(const char* url) {
    fmtdoubles::calls.push_back(std::string("Map_Get ") + url);
    if (fmtdoubles::map_fails) return nullptr;
    auto it = fmtdoubles::maps.find(url);
    if (it == fmtdoubles::maps.end()) {
        ImageMap m = {};
        m.state = 4;
        it = fmtdoubles::maps.emplace(url, m).first;
    }
    return &it->second;
}
