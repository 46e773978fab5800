// Stand-in for the network buffer's header-line reader, for one unchained block: a line ends at
// LF (a CR before it is dropped), lines that begin with a blank or tab continue the one before,
// and a zero byte in the data gives null.
#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/netbuf.h"

char* NetBuf_ReadHeaderLine(NetBuffer* buffer) {
    if (!buffer) return nullptr;
    char* line = nullptr;
    size_t length = 0;
    auto append = [&](const char* from, const char* to) {
        size_t n = (size_t)(to - from);
        char* grown = static_cast<char*>(Mem_Alloc((uint32_t)(length + n + 1)));
        if (!grown) {
            Mem_Free(line);
            line = nullptr;
            length = 0;
            return false;
        }
        if (line) memcpy(grown, line, length);
        memcpy(grown + length, from, n);
        Mem_Free(line);
        line = grown;
        length += n;
        return true;
    };
    char* start = buffer->read;
    for (char* p = buffer->read; p < buffer->end; ++p) {
        if (*p == 0) {
            Mem_Free(line);
            return nullptr;
        }
        if (line && length && p == start && *p != ' ' && *p != '\t') return line;
        if (*p == '\n') {
            if (!append(start, p > start && p[-1] == '\r' ? p - 1 : p)) return nullptr;
            buffer->read = start = p + 1;
            if (!length) return line;
        }
    }
    if (start < buffer->end) {
        if (!append(start, buffer->end)) return nullptr;
        buffer->read = buffer->end;
    }
    return line;
}
