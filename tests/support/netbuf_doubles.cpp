/*
 * Logs each buffer chain handed over for freeing and releases nothing.
 */
#include "support/netbuf_doubles.h"

#include "browser/core/netbuf.h"

namespace netbufdoubles {
std::vector<NetBuffer*> freed_chains;
}

void NetBuf_FreeChain(NetBuffer* buffer) { netbufdoubles::freed_chains.push_back(buffer); }
