// Stand-ins for the protocol clients and the disk cache, which the load driver calls.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "browser/net/dcache.h"

struct Request;

namespace netdoubles {
// Each protocol entry that ran: its name ("http", "dcache", "telnet", ...) and the URL it got.
struct Served {
    std::string protocol;
    std::string url;
    Request* request;
};
extern std::vector<Served> served;
// The disk-cache index that DCache_Lookup answers from, and the prefixes that DCache_MapRoot
// maps to local files.
extern std::map<std::string, DiskCacheEntry> cache;
extern std::vector<std::string> roots;
void Reset();
}  // namespace netdoubles
