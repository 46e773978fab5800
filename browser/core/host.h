// Host lookup: host texts to IPv4 addresses, with a cache of the ten names used most recently.
#pragma once
#include <cstdint>

#include "browser/resource.h"

struct WindowContext;

constexpr int HOST_MAX_ADDRESSES = 8;

struct HostEntry {
    int16_t count;                           // addresses held (1 to 8)
    int16_t preferred;                       // index of the address to try first
    uint32_t addresses[HOST_MAX_ADDRESSES];  // network byte order
};

// Data block of Host_LookupTask, allocated zero-filled by the caller.
struct HostLookupRequest {
    HostEntry* result;
    uint16_t* port;           // network order; replaced when the host text names a port
    const char* host;         // "name" or "a.b.c.d", optionally followed by ":port"
    int32_t* status;          // 0 success, -1 failure
    char copy[256];           // the host text without its port; the resolver reads the name here
    int16_t progress_pushed;  // the task's own: whether its status-bar entry is up
};

int Host_LookupTask(WindowContext* window, int32_t state, void** data);
// After a connect succeeded on another address than the preferred one: the first cache slot
// that holds the entry's first address takes a copy of the entry. Its new last use, or 0 when
// no slot holds the address.
uint32_t Host_CacheAdd(const HostEntry* entry);
int Host_HasAddress(uint32_t address, const HostEntry* entry);
const char* Host_LocalName();
// Minus WinSock's last error: always a negative WinSock error code, never 0 and never one of
// the load status codes. The operation name is not used.
int32_t Host_SocketError(const char* operation);
