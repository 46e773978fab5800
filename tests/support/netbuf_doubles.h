// Recording stand-in for the network input buffers.
#pragma once
#include <vector>

struct NetBuffer;

namespace netbufdoubles {
extern std::vector<NetBuffer*> freed_chains;  // every NetBuf_FreeChain argument, in order
}
