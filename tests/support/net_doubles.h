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
// The disk-cache index that DCache_Lookup and DCache_Open answer from, and the prefixes that
// DCache_MapRoot maps to local files.
extern std::map<std::string, DiskCacheEntry> cache;
extern std::vector<std::string> roots;
// Whether DCache_NewEntry hands out entries (and CacheWriter_New makes a tee for them).
extern bool make_entries;
// What the disk cache was told: "touch", "new <url> <size>", "remove <url>", "free entry",
// "commit <url> <bytes>" (the bytes the tee saw), "discard <url>".
extern std::vector<std::string> calls;
void Reset();
// Registers recording clients for every scheme of the browser ("http" and "file" ahead of the
// real ones), for tests of the load driver that must not reach the network or the disk.
void RegisterClientRecorders();
}  // namespace netdoubles
