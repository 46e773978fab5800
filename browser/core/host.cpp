// Host lookup: a host text becomes a HostEntry, from a numeric address, the cache of recently
// used names, or the socket layer's resolver.
#include "browser/core/host.h"

#include <cstring>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/services.h"

// Turns a host text into addresses as a task driven by its state number. State 0 cuts off the
// port, then tries a numeric address, then the cache, and finishes at once if either answers;
// otherwise it pushes the socket layer's lookup and moves to state 1, which reads the status,
// reports a failure or caches the result. The cache is shared by all lookups and gives up its
// least recently used slot when a new name comes in.
enum { CACHE_SLOTS = 10, CACHE_NAME_MAX = 128 };

struct HostCacheSlot {
    char name[CACHE_NAME_MAX + 1];  // empty in a free slot
    HostEntry entry;
    uint32_t last_use;  // 0 in a free slot
};

static HostCacheSlot s_cache[CACHE_SLOTS];
static int16_t s_cacheCleared;
// Last-use stamps: strictly growing, so that two uses within one second still keep their order.
static uint32_t s_lastStamp;

static const char* const s_localName = "localhost";

static uint32_t Host_Stamp() { return ++s_lastStamp; }

int Host_HasAddress(uint32_t address, const HostEntry* entry) {
    if (!entry) return 0;
    // The clamp keeps the loop inside the array even if an entry claims more addresses than it can
    // hold.
    int count = entry->count > HOST_MAX_ADDRESSES ? HOST_MAX_ADDRESSES : entry->count;
    for (int i = 0; i < count; ++i)
        if (entry->addresses[i] == address) return 1;
    return 0;
}

uint32_t Host_CacheAdd(const HostEntry* entry) {
    if (!entry || entry->count <= 0) return 0;
    for (HostCacheSlot& slot : s_cache) {
        if (!slot.name[0] || !Host_HasAddress(entry->addresses[0], &slot.entry)) continue;
        // Only the entry is replaced; the slot keeps its name, so later lookups of that name get
        // the updated preferred address.
        slot.entry = *entry;
        return slot.last_use = Host_Stamp();
    }
    return 0;
}

const char* Host_LocalName() { return s_localName; }

int32_t Host_SocketError(const char*) {
    int error = WSock_GetLastError();
    // Without a WinSock error (nothing recorded, or the stubs' -1) the network is as good as down;
    // a small number must not pass for a load status.
    if (error < WSABASEERR) error = WSAENETDOWN;
    // For example, WSAECONNREFUSED (10061) gives -10061, while a last error of 0 gives -10050, the
    // negated WSAENETDOWN.
    return -(int32_t)error;
}

// Names longer than 128 characters are not cached, because they would not fit the slot.
static void Host_CacheEnter(const char* name, const HostEntry* entry) {
    if (strlen(name) > CACHE_NAME_MAX) return;
    HostCacheSlot* oldest = &s_cache[0];
    for (HostCacheSlot& slot : s_cache)
        if (slot.last_use < oldest->last_use) oldest = &slot;
    strcpy(oldest->name, name);
    oldest->entry = *entry;
    oldest->last_use = Host_Stamp();
}

// Cuts ":port" off the copy. 0, or -1 when the text names a port outside 1 to 65535.
static int Host_TakePort(HostLookupRequest* r) {
    char* colon = strchr(r->copy, ':');
    if (!colon) return 0;
    *colon = 0;
    const char* p = colon + 1;
    // A colon without a digit after it, as in "host:", is cut off but leaves the caller's port as
    // it was.
    if (*p < '0' || *p > '9') return 0;
    uint32_t port = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        port = port * 10 + (uint32_t)(*p - '0');
        // Checking after each digit stops long numbers before they can overflow: "65536" fails on
        // its last digit, when 6553 becomes 65536.
        if (port > 65535) return -1;
    }
    if (port == 0) return -1;
    if (r->port) *r->port = WSock_Htons((u_short)port);
    return 0;
}

static int Host_End(HostLookupRequest* r, int32_t status) {
    if (r->status) *r->status = status;
    return THREAD_DONE;
}

// Returns THREAD_DONE when the answer is already known, 1 when the pushed lookup has to run first,
// or THREAD_ABORT when memory runs out.
static int Host_Start(WindowContext* window, HostLookupRequest* r) {
    if (!r->status || !r->result || !r->host || !r->host[0]) return Host_End(r, -1);
    strncpy(r->copy, r->host, sizeof r->copy - 1);
    // strncpy leaves the copy unterminated when the text fills it, so the last byte is set by
    // hand.
    r->copy[sizeof r->copy - 1] = 0;
    if (Host_TakePort(r) != 0 || !r->copy[0]) return Host_End(r, -1);

    unsigned long numeric = WSock_InetAddr(r->copy);
    // Only a text that is not a dotted address goes on to the cache and the resolver. Clearing the
    // result also makes index 0 the preferred address.
    if (numeric != INADDR_NONE) {
        memset(r->result, 0, sizeof *r->result);
        r->result->count = 1;
        r->result->addresses[0] = (uint32_t)numeric;
        return Host_End(r, 0);
    }

    // The first lookup to get this far empties the cache and skips the search, as there is nothing
    // to find yet.
    if (!s_cacheCleared) {
        memset(s_cache, 0, sizeof s_cache);
        s_cacheCleared = 1;
    } else {
        for (HostCacheSlot& slot : s_cache) {
            if (!slot.name[0] || Str_CaseCmp(slot.name, r->copy) != 0) continue;
            slot.last_use = Host_Stamp();
            *r->result = slot.entry;
            return Host_End(r, 0);
        }
    }

    LookupRequest* lookup = static_cast<LookupRequest*>(Mem_Alloc(sizeof(LookupRequest)));
    if (!lookup) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    char text[512];
    Err_Format(text, sizeof text, App_LoadString(IDS_FINDING_ADDRESS), r->copy, nullptr);
    Progress_Push(window, -1, text);
    r->progress_pushed = 1;
    // The lookup works directly on the request's name, result and status, so the request must stay
    // alive until the pushed task has ended.
    lookup->name = r->copy;
    lookup->host = r->result;
    lookup->result_out = r->status;
    // If the push fails, no task will use the block, so it is freed here and the status-bar entry
    // is taken down again.
    if (!Thread_PushCall(Sock_LookupTask, lookup)) {
        Mem_Free(lookup);
        Progress_Pop(window);
        r->progress_pushed = 0;
        return Host_End(r, -1);
    }
    return 1;
}

int Host_LookupTask(WindowContext* window, int32_t state, void** data) {
    HostLookupRequest* r = static_cast<HostLookupRequest*>(*data);
    switch (state) {
        case 0:
            return Host_Start(window, r);
        case 1:
            Progress_Pop(window);
            r->progress_pushed = 0;
            if (*r->status < 0) {
                Err_Report(window, IDS_ADDRESS_NOT_FOUND, r->copy, nullptr);
                return THREAD_DONE;
            }
            Host_CacheEnter(r->copy, r->result);
            return THREAD_DONE;
        case THREAD_ABORT:
            // An abort can come before or after the status-bar entry went up; the flag keeps the
            // pops matched to the pushes.
            if (r->progress_pushed) Progress_Pop(window);
            r->progress_pushed = 0;
            return Host_End(r, -1);
        default:
            return THREAD_DONE;
    }
}
