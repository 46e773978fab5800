// Destinations and the proxy decision.
#include "browser/core/dest.h"

#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/url.h"
#include "browser/services.h"

// Schemes longer than this are not schemes at all.
enum { SCHEME_MAX = 15 };

// Splits a URL at its last '#' into new copies of the URL and of the fragment (null without
// '#'): 0, or -1 when memory runs out (nothing is then left allocated).
static int Dest_Split(const char* url, char** base, char** fragment) {
    // "a#b#c" splits into "a#b" and "c". A URL ending in '#' gives an empty fragment, which is not
    // the same as null to Dest_SetUrl.
    const char* hash = strrchr(url, '#');
    *base = hash ? Str_DupN(url, (int32_t)(hash - url)) : Str_Dup(url);
    *fragment = hash ? Str_Dup(hash + 1) : nullptr;
    if (!*base || (hash && !*fragment)) {
        Mem_Free(*base);
        Mem_Free(*fragment);
        *base = *fragment = nullptr;
        return -1;
    }
    return 0;
}

// Both pairs start as separate copies of the same text. Later only the working pair is replaced,
// so url and fragment keep what was first asked for.
Destination* Dest_Create(const char* url) {
    if (!url) return nullptr;
    Destination* d = static_cast<Destination*>(Mem_Alloc(sizeof(Destination)));
    if (!d) return nullptr;
    if (Dest_Split(url, &d->url, &d->fragment) < 0) {
        Mem_Free(d);
        return nullptr;
    }
    d->working_url = Str_Dup(d->url);
    d->working_fragment = d->fragment ? Str_Dup(d->fragment) : nullptr;
    if (!d->working_url || (d->fragment && !d->working_fragment)) {
        Dest_Free(d);
        return nullptr;
    }
    d->proxy_kind = Dest_ProxyKind(url);
    return d;
}

void Dest_Free(Destination* d) {
    if (!d) return;
    Mem_Free(d->url);
    Mem_Free(d->working_url);
    Mem_Free(d->fragment);
    Mem_Free(d->working_fragment);
    Mem_Free(d);
}

int16_t Dest_SetUrl(Destination* d, const char* url) {
    if (!d) return PROXY_DIRECT;
    if (!url) return d->proxy_kind;
    char *base, *fragment;
    if (Dest_Split(url, &base, &fragment) < 0) return d->proxy_kind;  // keeps the old target
    // The original fragment is taken, not the working one. After "a#top" is redirected to "b#x"
    // and then to "c", the working fragment is "top" again.
    if (!fragment && d->fragment) {
        fragment = Str_Dup(d->fragment);
        if (!fragment) {
            Mem_Free(base);
            return d->proxy_kind;
        }
    }
    // Nothing old is freed until both new strings exist, so a failure above leaves the target and
    // its proxy kind unchanged.
    Mem_Free(d->working_url);
    Mem_Free(d->working_fragment);
    d->working_url = base;
    d->working_fragment = fragment;
    d->proxy_kind = Dest_ProxyKind(url);
    return d->proxy_kind;
}

// The length of the URL's scheme, or 0 when it has none that counts.
static int32_t Dest_SchemeLength(const char* url) {
    const char* colon = strchr(url, ':');
    // Fifteen characters still count; a colon at the very start or further on gives 0, which
    // Dest_ProxyKind turns into a direct fetch.
    if (!colon || colon == url || colon - url > SCHEME_MAX) return 0;
    return (int32_t)(colon - url);
}

// The lengths are compared too, so "https" is not taken for "http" and goes direct.
static bool Dest_SchemeIs(const char* url, int32_t length, const char* name) {
    return (int32_t)strlen(name) == length && strncmp(url, name, length) == 0;
}

int16_t Dest_ProxyKind(const char* url) {
    if (!url) return PROXY_DIRECT;
    int32_t n = Dest_SchemeLength(url);
    if (n == 0) return PROXY_DIRECT;
    const char* server;
    int16_t kind;
    if (Dest_SchemeIs(url, n, "ftp")) {
        server = Prefs.ftp_proxy_server;
        kind = PROXY_FTP;
    } else if (Dest_SchemeIs(url, n, "gopher")) {
        server = Prefs.gopher_proxy_server;
        kind = PROXY_GOPHER;
    } else if (Dest_SchemeIs(url, n, "http")) {
        server = Prefs.http_proxy_server;
        kind = PROXY_HTTP;
    } else {
        return PROXY_DIRECT;
    }
    // An empty server setting means direct, and the No_Proxy list is searched only when a server
    // is set.
    return server[0] && !Dest_NoProxy(url) ? kind : (int16_t)PROXY_DIRECT;
}

// A decimal port number; anything but digits ends it, and overlong numbers stay out of range.
static int32_t Dest_Port(const char* s, const char* end) {
    int32_t port = 0;
    for (; s < end && *s >= '0' && *s <= '9'; ++s) {
        port = port * 10 + (*s - '0');
        // Stops before the int32_t can overflow: port is at most 1048575 when it is multiplied by
        // 10.
        if (port > 0xFFFFF) return -1;  // never equal to a real port
    }
    return port;
}

static bool Dest_IsSeparator(char c) {
    // The cast keeps bytes from 128 up out of the control-character test where char is signed.
    return c == ' ' || c == ',' || (unsigned char)c < 32 || c == 127;
}

int Dest_NoProxy(const char* url) {
    const char* list = Prefs.no_proxy;
    if (!list[0] || !url) return 0;
    char* host = URL_Parse(url, "", URL_PART_HOST);
    if (!host) return 0;
    int32_t port;
    if (char* colon = strrchr(host, ':')) {
        port = Dest_Port(colon + 1, colon + strlen(colon));
        *colon = 0;
    } else {
        int32_t n = Dest_SchemeLength(url);
        port = Dest_SchemeIs(url, n, "gopher") ? 70 : Dest_SchemeIs(url, n, "ftp") ? 21 : 80;
    }
    int32_t hostLength = (int32_t)strlen(host);
    int exempt = 0;
    if (hostLength > 0) {
        for (const char* p = list; *p && !exempt;) {
            while (*p && Dest_IsSeparator(*p)) ++p;
            const char* entry = p;
            while (*p && !Dest_IsSeparator(*p)) ++p;
            if (p == entry) break;
            const char* colon = nullptr;
            for (const char* q = entry; q < p; ++q)
                if (*q == ':') colon = q;
            int32_t domainLength = (int32_t)((colon ? colon : p) - entry);
            // A port of 0 means that the entry holds for any port.
            int32_t entryPort = colon ? Dest_Port(colon + 1, p) : 0;
            if (entryPort != 0 && entryPort != port) continue;
            if (domainLength == 0) {
                exempt = 1;  // a port alone
            } else if (domainLength <= hostLength &&
                       strncmp(host + hostLength - domainLength, entry, domainLength) == 0) {
                exempt = 1;
            }
        }
    }
    Mem_Free(host);
    return exempt;
}
