// Destinations: the URL a load goes to, its fragment and the proxy that carries it.
#pragma once
#include <cstdint>

enum ProxyKind : int16_t { PROXY_DIRECT = 0, PROXY_HTTP = 1, PROXY_GOPHER = 2, PROXY_FTP = 3 };

struct Destination {
    int16_t proxy_kind;
    char* url;           // without its fragment
    char* working_url;   // replaced by a redirection
    char* fragment;      // after the URL's last '#', or null
    char* working_fragment;
};
