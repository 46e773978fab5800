// The read-ahead of sockets: one large read serves the following small receives.
#include "browser/net/readahead.h"

#include <cstdlib>
#include <cstring>

#include "browser/net/wsock.h"

namespace {
// 256 KB a socket: under Wine a call into the network layer costs about as much for 256 KB as
// for 4 KB. The buffers are the layer's own (not counted blocks): without one a socket reads
// straight into the caller's block.
enum { READ_AHEAD_SIZE = 262144, READ_AHEAD_SOCKETS = 16 };

struct ReadAhead {
    int32_t socket;  // 0: free
    char* data;
    int32_t start, end;
};
ReadAhead s_buffers[READ_AHEAD_SOCKETS];

ReadAhead* Find(int32_t socket) {
    if (socket == 0 || socket == -1) return nullptr;
    for (ReadAhead& r : s_buffers)
        if (r.socket == socket) return &r;
    return nullptr;
}

ReadAhead* FindOrAdd(int32_t socket) {
    if (ReadAhead* r = Find(socket)) return r;
    if (socket == 0 || socket == -1) return nullptr;
    for (ReadAhead& r : s_buffers) {
        if (r.socket != 0) continue;
        if (!r.data) r.data = static_cast<char*>(malloc(READ_AHEAD_SIZE));
        if (!r.data) return nullptr;
        r.socket = socket;
        r.start = r.end = 0;
        return &r;
    }
    return nullptr;
}
}  // namespace

int32_t ReadAhead_Take(int32_t socket, char* out, int32_t length) {
    ReadAhead* r = Find(socket);
    if (!r || r->start >= r->end || length <= 0) return 0;
    int32_t n = r->end - r->start < length ? r->end - r->start : length;
    memcpy(out, r->data + r->start, (size_t)n);
    r->start += n;
    return n;
}

int32_t ReadAhead_Receive(int32_t socket, char* out, int32_t length) {
    if (length <= 0) return WSock_Recv((SOCKET)socket, out, 0, 0);
    if (int32_t n = ReadAhead_Take(socket, out, length)) return n;
    ReadAhead* r = FindOrAdd(socket);
    if (!r) return WSock_Recv((SOCKET)socket, out, length, 0);
    int n = WSock_Recv((SOCKET)socket, r->data, READ_AHEAD_SIZE, 0);
    if (n <= 0) return n;
    r->start = 0;
    r->end = n;
    return ReadAhead_Take(socket, out, length);
}

int ReadAhead_Has(int32_t socket) {
    ReadAhead* r = Find(socket);
    return r && r->start < r->end ? 1 : 0;
}

void ReadAhead_Discard(int32_t socket) {
    if (ReadAhead* r = Find(socket)) {
        r->socket = 0;
        r->start = r->end = 0;
    }
}
