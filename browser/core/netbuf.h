// Network input buffers: blocks that socket data is read into, and the line reader over them.
#pragma once
#include <cstdint>

enum { NETBUF_SIZE = 4096 };

struct NetBuffer {
    char data[NETBUF_SIZE + 1];  // one more byte: a full block is still followed by a zero
    char* read;                  // the next unread byte
    char* end;                   // one past the last received byte; read == end means empty
    int32_t socket;              // 32-bit: a Win32 socket handle
    NetBuffer* next;
};

// A new empty block for the socket, or null when memory runs out.
NetBuffer* NetBuf_New(int32_t socket);
// Frees one block (not the blocks chained after it); null is ignored.
void NetBuf_Free(NetBuffer* buffer);
// Frees the block and every block chained after it; null is ignored.
void NetBuf_FreeChain(NetBuffer* buffer);
// Copies the data, the read and end positions (as distances from the start), socket and next.
void NetBuf_CopyFrom(NetBuffer* destination, const NetBuffer* source);
// Empties the block: read = end = the start of its data.
NetBuffer* NetBuf_Reset(NetBuffer* buffer);
// Moves the next chained block into this one and frees it: the new end's distance from the
// start of the data, or -1 when there is no block or no next one.
int32_t NetBuf_PullNext(NetBuffer* buffer);

// Appends the bytes [from, to) to a zero-terminated string in a Mem_Alloc block, allocating it
// on first use. Nothing for an empty or null range. When memory runs out the string is freed
// and *text becomes null.
void Str_AppendRange(char** text, const char* from, const char* to);

// Reads one line ending at LF (a CR before the LF is dropped), following the chain; with `join`
// lines that begin with a blank or tab are joined to the line before, their line ends dropped.
// A new string the caller frees, or null: an empty line, no data, or a zero byte, which is
// consumed so that the next call moves on.
char* NetBuf_ReadLineEx(NetBuffer* buffer, int join);
// One header line with its continuation lines.
char* NetBuf_ReadHeaderLine(NetBuffer* buffer);
