#include "support/net_doubles.h"

#include "browser/core/dest.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/protocols.h"

namespace netdoubles {
std::vector<Served> served;
std::map<std::string, DiskCacheEntry> cache;
std::vector<std::string> roots;
void Reset() {
    served.clear();
    cache.clear();
    roots.clear();
}
}  // namespace netdoubles

static void Record(const char* name, Request* r) {
    const char* url = r && r->dest && r->dest->working_url ? r->dest->working_url : "";
    netdoubles::served.push_back({name, url, r});
}

// A task that ends the load as done at its first call.
static int Serve(const char* name, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (state == 0 && p) {
        Record(name, p->request);
        if (p->status) *p->status = LOAD_DONE;
    }
    return THREAD_DONE;
}

int HTTP_Load(WindowContext*, int32_t state, void** data) { return Serve("http", state, data); }
int FTP_Load(WindowContext*, int32_t state, void** data) { return Serve("ftp", state, data); }
int FileProto_Load(WindowContext*, int32_t state, void** data) {
    return Serve("file", state, data);
}
int Gopher_Load(WindowContext*, int32_t state, void** data) {
    return Serve("gopher", state, data);
}
int News_Load(WindowContext*, int32_t state, void** data) { return Serve("news", state, data); }
int DCache_Load(WindowContext*, int32_t state, void** data) {
    return Serve("dcache", state, data);
}
int16_t Telnet_Load(Request* r, WindowContext*) {
    Record("telnet", r);
    return r && r->sink ? LOAD_TELNET_STREAM : LOAD_DONE;
}

DiskCacheEntry* DCache_Lookup(const char* url, Atom*, uint32_t*, char**) {
    auto it = netdoubles::cache.find(url ? url : "");
    return it == netdoubles::cache.end() ? nullptr : &it->second;
}

char* DCache_MapRoot(const char* url, Atom*, uint32_t*, char**) {
    for (const std::string& prefix : netdoubles::roots)
        if (url && std::string(url).compare(0, prefix.size(), prefix) == 0)
            return Str_Dup("file:///c|/mapped");
    return nullptr;
}

// The cache index and the roots answer as DCache_Lookup and DCache_MapRoot do.
char* DCache_LocalUrl(const char* url, Atom* type, uint32_t* size, char** path) {
    if (type) *type = 0;
    if (size) *size = 0;
    if (path) *path = nullptr;
    if (url && netdoubles::cache.count(url)) return Str_Dup("file:///c|/cached");
    if (char* mapped = DCache_MapRoot(url, nullptr, nullptr, nullptr)) return mapped;
    return Str_Dup(url);
}
