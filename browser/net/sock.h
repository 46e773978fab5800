// Asynchronous sockets: non-blocking WinSock calls as cooperative thread frames. A call that
// would block registers its socket for window notifications, parks the thread in the wait table
// and blocks it; the hidden main window hands each notification back here.
#pragma once
#include <windows.h>

#include <cstdint>

struct HostEntry;
struct Thread;
struct WindowContext;

enum {
    WM_SOCKET_EVENT = WM_USER + 400,   // wParam socket, lParam event | error << 16
    WM_SOCKET_LOOKUP = WM_USER + 401,  // wParam task handle, lParam buffer length | error << 16
};

// Words a slot can hold besides WinSock's own. WinSock errors fit well below 0xABAD, so none of
// these can come from a notification.
constexpr uint32_t SOCK_WORD_TIMEOUT = 0xABADFACE;  // the connect time-out fired
constexpr uint32_t SOCK_WORD_NONE = 0xFFFFFFFF;     // nothing has arrived yet

enum { SOCK_SLOTS = 32 };

struct SocketSlot {
    int32_t socket;   // -1 when none
    HANDLE task;      // asynchronous lookup waited on, null when none
    Thread* thread;   // the thread to wake
    uint32_t result;  // the notification word, SOCK_WORD_TIMEOUT, or SOCK_WORD_NONE
    UINT_PTR timer;   // the connect time-out that may complete this wait, 0 when none
};

// Request blocks: the data block of each task, allocated by the starter (zero-filled) and
// freed by the scheduler. "out" fields point at the starter's variables.
struct ConnectRequest {
    int32_t* socket_out;    // the socket being connected; 0 after a failure that closed it
    HostEntry* host;        // its preferred index may change
    uint16_t port;          // network order
    int32_t* result_out;    // 0 connected, -1 failed
    uint32_t* address_out;  // the connected address; may be null
    sockaddr_in address;
    int16_t first_index;
    int16_t current_index;
    int32_t timeout;  // milliseconds per address
    // The task's own.
    int32_t socket;  // the socket of the attempt in progress, 0 when none is open
    UINT_PTR timer;  // the attempt's time-out timer, 0 when none runs
};

struct ConnectOneRequest {
    int32_t socket;  // the starter's, which stays open
    sockaddr_in address;
    int32_t* result_out;
};

struct SendRequest {
    int32_t socket;
    const char* data;
    int32_t length;
    int32_t* result_out;  // the whole length, or -1
    int32_t sent;
};

struct RecvRequest {
    int32_t socket;
    char* buffer;
    int32_t length;
    int32_t* result_out;  // byte count, 0 when the peer has closed, -1 on error
    int32_t timeout;      // milliseconds to wait for data, 0 for ever; past it SOCK_TIMED_OUT
    UINT_PTR timer;
};
enum { SOCK_TIMED_OUT = -2 };

struct LookupRequest {
    const char* name;
    HostEntry* host;
    int32_t* result_out;  // 0 or -1
    char* buffer;         // the asynchronous lookup's 1024 bytes, null otherwise
    HANDLE task;
};

// Wait table.
void Sock_Init();
// Parks the running thread on the socket (the slot's word starts as SOCK_WORD_NONE) and blocks
// it: 1, or 0 with nothing changed when all 32 slots are taken.
int Sock_WaitSocket(int32_t socket);
int Sock_WaitTask(HANDLE task);
// Copies the word of the running thread's wait on the socket and frees the slot: 1, or 0 with
// `result` unchanged when there is no such wait (the socket was closed meanwhile).
int Sock_TakeSocketResult(int32_t socket, uint32_t* result);
int Sock_TakeTaskResult(HANDLE task, uint32_t* result);
// Drops every wait on the socket, waking its thread, and discards the socket's queued
// notifications, so none of them reaches a later socket of the same number.
void Sock_FreeSocketSlot(int32_t socket);
void Sock_FreeTaskSlot(HANDLE task);
// The hidden main window's WM_USER+400 and WM_USER+401; both return 0.
LRESULT Sock_OnSocketEvent(int32_t socket, uint32_t word);
LRESULT Sock_OnTaskDone(HANDLE task, uint32_t word);
// Timer callback of a connect time-out; the timer identifies the attempt that started it.
void CALLBACK Sock_ConnectTimeout(HWND window, UINT message, UINT_PTR timer, DWORD time);

// Socket operations.
// A non-blocking TCP socket with linger off, entered in the open-socket table; -1 on failure.
int32_t Sock_Create(int family, int type, int protocol);
void Sock_Close(int32_t socket);
// What the socket has for a receive now, without waiting: a byte count, 0 when the peer has
// closed, or SOCK_NOT_READY when nothing is there yet or the read failed (a receive task then
// finds out which).
enum { SOCK_NOT_READY = -2 };
int32_t Sock_ReceiveReady(int32_t socket, char* buffer, int32_t length);
// 1 when bytes the socket delivered wait in its read-ahead, not yet received by anyone.
int Sock_HasBuffered(int32_t socket);
// Whether a kept connection can be reused: 0 when it is open and idle (whatever had arrived is
// discarded), -1 when the peer closed it, on any other error, or when data keeps coming.
int Sock_Drain(int32_t socket);

// Thread tasks, pushed with Thread_PushCall.
int Sock_ConnectTask(WindowContext* window, int32_t state, void** data);
int Sock_ConnectOneTask(WindowContext* window, int32_t state, void** data);
int Sock_SendTask(WindowContext* window, int32_t state, void** data);
int Sock_RecvTask(WindowContext* window, int32_t state, void** data);
int Sock_LookupTask(WindowContext* window, int32_t state, void** data);
