// Asynchronous sockets: non-blocking WinSock calls as cooperative thread frames. A call that
// would block registers its socket for window notifications, parks the thread in the wait table
// and blocks it; the hidden main window hands each notification back here.
#pragma once
#include <cstdint>

struct WindowContext;

struct RecvRequest {
    int32_t socket;
    char* buffer;
    int32_t length;
    int32_t* result_out;  // byte count, 0 when the peer has closed, -1 on error
};

int Sock_RecvTask(WindowContext* window, int32_t state, void** data);
