// What the FTP, gopher and news clients share: taking over the load's LoadParams, pushing the
// look-up, connect, send and receive children, and a command task that sends one line and
// reads its reply with the client's own reader.
#pragma once
#include <cstdint>

struct HostEntry;
struct NetBuffer;
struct WindowContext;

// Every client state block begins with these two fields.
struct NetLoadHead {
    struct Request* request;
    int32_t* status;
};

// Replaces the LoadParams in *data by a new zeroed block of `size` whose head takes the
// Request and status word: the block, or null (reported, status -1) when memory runs out.
void* NetClient_TakeParams(WindowContext* window, void** data, uint32_t size);

// Each pushes its child and answers whether it could (false: reported).
bool NetClient_PushLookup(WindowContext* window, HostEntry* entry, uint16_t* port, const char* host,
                          int32_t* status);
bool NetClient_PushConnect(WindowContext* window, int32_t* socket, HostEntry* entry, uint16_t port,
                           int32_t* status, uint32_t* address);
bool NetClient_PushSend(WindowContext* window, int32_t socket, const char* text, int32_t* status);
bool NetClient_PushReceive(WindowContext* window, NetBuffer* buffer, int32_t* status,
                           int32_t timeout = 0);

// The first fields of a command task's block.
struct NetCommandHead {
    NetBuffer* input;
    char* command;  // with its CR LF, or null to read a reply only; freed once sent
    int32_t* result;
    char** text;  // the caller's copy of the reply line, or null when it keeps none
    int32_t transfer_status;
    int32_t timeout;  // milliseconds each read of the reply may wait, 0 for ever
};
// The result of a command whose reply did not come within its time-out (else -1 on failure).
enum { NETCOMMAND_TIMED_OUT = -2 };
// Pushes a command task whose block (of `size`, beginning with a NetCommandHead) is set up
// from the arguments: the state `next`, or THREAD_ABORT (reported; the command freed).
int NetClient_PushCommand(WindowContext* window, int (*task)(WindowContext*, int32_t, void**),
                          uint32_t size, NetBuffer* input, char* command, int32_t* result,
                          char** text, int next, int32_t timeout = 0);
// Reads what the buffer holds: THREAD_DONE with the result set, or the state of the receive it
// pushed (NETCOMMAND_RECEIVED).
typedef int (*NetCommandReader)(WindowContext* window, NetCommandHead* command);
enum { NETCOMMAND_RECEIVED = 2 };
// The command task's states: send (0), sent (1), received (2), abort. A failed send or
// receive, a receive that meets the end of the data, and the abort give the result -1.
int NetClient_CommandStep(WindowContext* window, int32_t state, NetCommandHead* command,
                          NetCommandReader reader);
// Pushes a receive for the command's reader: NETCOMMAND_RECEIVED, or THREAD_DONE with the
// result -1.
int NetClient_ReceiveMore(WindowContext* window, NetCommandHead* command);
