// The protocol registry and the choice of the protocol that serves a Request.
#include "browser/core/proto.h"

#include <cstring>

#include "browser/core/dest.h"
#include "browser/core/list.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/url.h"
#include "browser/net/dcache.h"
#include "browser/services.h"

enum { SCHEME_MAX = 15 };

// Every client registers its record (Proto_Register); a scheme without a record is reported by
// the load driver as not supported.
static List* s_registry;  // of const Protocol*, newest first
// Never in the registry: only the choice below hands these out.
static const Protocol* s_cache;
static const Protocol s_viewsource = {"_viewsource_", Load_ViewSource, nullptr};

int Proto_Register(const Protocol* protocol) {
    if (!protocol) return 0;
    if (!s_registry && !(s_registry = List_New())) return 0;
    int32_t before = List_Count(s_registry);
    List_Add(s_registry, const_cast<Protocol*>(protocol));
    return List_Count(s_registry) > before ? 1 : 0;
}

void Proto_SetCacheProtocol(const Protocol* protocol) { s_cache = protocol; }

void Proto_FreeRegistry() {
    List_Free(s_registry);
    s_registry = nullptr;
}

// A working URL without scheme (a relative redirection) is made absolute against the URL the
// Destination was made from: that URL's scheme and host, and the working URL's path from its
// first '/'. Without a host in the Destination's URL or a '/' in the working URL that recipe
// has nothing to stand on, so the working URL is resolved the general way.
static void Proto_AbsoluteWorkingUrl(Destination* d) {
    const char* url = d->url ? d->url : "";
    const char* path = strchr(d->working_url, '/');
    const char* slash = strchr(url, '/');
    char* result = nullptr;
    if (path && slash && slash[1] == '/') {
        const char* host = slash + 2;
        const char* hostEnd = strchr(host, '/');
        if (!hostEnd) hostEnd = host + strlen(host);
        size_t schemeLength = (size_t)(slash - url);
        size_t hostLength = (size_t)(hostEnd - host);
        size_t pathLength = strlen(path);
        result = static_cast<char*>(
            Mem_AllocRaw((uint32_t)(schemeLength + 2 + hostLength + pathLength + 1)));
        if (result) {
            char* out = result;
            memcpy(out, url, schemeLength);
            out += schemeLength;
            memcpy(out, "//", 2);
            out += 2;
            memcpy(out, host, hostLength);
            out += hostLength;
            memcpy(out, path, pathLength + 1);
        }
    } else {
        result = URL_Parse(d->working_url, url, URL_PART_ALL);
    }
    if (!result) return;  // the URL stays relative and finds no protocol
    Mem_Free(d->working_url);
    d->working_url = result;
}

// Whether the disk cache serves the URL instead of the network.
static bool Proto_FromDiskCache(const char* url) {
    DiskCacheEntry* entry = DCache_Lookup(url, nullptr, nullptr, nullptr);
    if (entry) {
        int16_t policy = Prefs.disk_cache_verify_policy;
        return !entry->main || policy == 0 || (policy == 1 && entry->verified);
    }
    char* mapped = DCache_MapRoot(url, nullptr, nullptr, nullptr);
    Mem_Free(mapped);
    return mapped != nullptr;
}

const Protocol* Proto_Select(Request* request, Destination* dest) {
    if (!s_registry || List_Count(s_registry) == 0) Proto_RegisterBuiltins();
    if (!dest || !dest->working_url || !dest->working_url[0]) return nullptr;
    if (!strchr(dest->working_url, ':')) Proto_AbsoluteWorkingUrl(dest);
    if (request && request->source) return &s_viewsource;

    const char* url = dest->working_url;
    if (s_cache && Prefs.enable_disk_cache && !(request && (request->flags & REQ_RELOAD)) &&
        Proto_FromDiskCache(url))
        return s_cache;

    char scheme[SCHEME_MAX + 1];
    if (dest->proxy_kind != PROXY_DIRECT) {
        strcpy(scheme, "http");
    } else {
        const char* colon = strchr(url, ':');
        if (!colon || colon - url > SCHEME_MAX) return nullptr;
        memcpy(scheme, url, (size_t)(colon - url));
        scheme[colon - url] = 0;
    }
    for (List* n = s_registry ? s_registry->next : nullptr; n; n = n->next) {
        const Protocol* p = static_cast<const Protocol*>(n->object);
        if (p && p->name && strcmp(p->name, scheme) == 0) return p;
    }
    return nullptr;
}
