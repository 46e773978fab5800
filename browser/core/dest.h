// Destinations: the URL a load goes to, its fragment and the proxy that carries it.
#pragma once
#include <cstdint>

enum ProxyKind : int16_t { PROXY_DIRECT = 0, PROXY_HTTP = 1, PROXY_GOPHER = 2, PROXY_FTP = 3 };

struct Destination {
    int16_t proxy_kind;
    char* url;          // without its fragment
    char* working_url;  // replaced by a redirection
    char* fragment;     // after the URL's last '#', or null
    char* working_fragment;
};

// A Destination for a URL: the fragment after the last '#' is kept apart; null when memory runs
// out or the URL is null.
Destination* Dest_Create(const char* url);
void Dest_Free(Destination* dest);
// Points the load at a new URL (a redirection) and returns the proxy kind it now has. A URL
// without fragment keeps the Destination's own fragment for scrolling.
int16_t Dest_SetUrl(Destination* dest, const char* url);
// How a URL is to be fetched: through one of the three configured proxies, or direct.
int16_t Dest_ProxyKind(const char* url);
// 1 when the URL's host (and port) is exempt from proxies by the No_Proxy list.
int Dest_NoProxy(const char* url);
