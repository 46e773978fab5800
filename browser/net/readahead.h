// What a socket has delivered beyond the block a receive asked for: one large read per call
// into the network layer serves the following receives of up to 4 KB from memory.
#pragma once
#include <cstdint>

// Takes up to `length` buffered bytes of the socket into `out`; the count, 0 when none wait.
int32_t ReadAhead_Take(int32_t socket, char* out, int32_t length);
// Reads what the socket has (up to the buffer's size) and hands out up to `length` of it. The
// receive's result: a byte count, 0 when the peer closed, or -1 with WinSock's error left set
// (WSAEWOULDBLOCK when nothing is there yet).
int32_t ReadAhead_Receive(int32_t socket, char* out, int32_t length);
// 1 when bytes of the socket wait in the buffer.
int ReadAhead_Has(int32_t socket);
// The socket is closed or drained: what it buffered goes.
void ReadAhead_Discard(int32_t socket);
