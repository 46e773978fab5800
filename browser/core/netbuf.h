// Network input buffers: blocks that socket data is read into, and the line reader over them.
#pragma once
#include <cstdint>

enum { NETBUF_SIZE = 4096 };

struct NetBuffer {
    char data[NETBUF_SIZE + 1];  // one more byte: a full block is still followed by a zero
    char* read;  // the next unread byte
    char* end;   // one past the last received byte; read == end means empty
    int16_t socket;
    NetBuffer* next;
};

// Frees the block and every block chained after it; null is ignored.
void NetBuf_FreeChain(NetBuffer* buffer);
