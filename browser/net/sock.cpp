// Asynchronous sockets: connect, send, receive and host-name lookup as thread frames, and the
// wait table through which WinSock's window notifications wake the waiting threads.
#include "browser/net/sock.h"

#include <climits>
#include <cstring>

#include "browser/core/host.h"
#include "browser/core/mem.h"
#include "browser/core/thread.h"
#include "browser/net/readahead.h"
#include "browser/net/wsock.h"
#include "browser/services.h"

enum { LOOKUP_BUFFER = 1024, DRAIN_BUFFER = 2048, DRAIN_MOST_READS = 256 };

static SocketSlot s_slots[SOCK_SLOTS];

// Lookups whose frame ended before WinSock answered. WinSock may still write into the buffer,
// so it is freed only when the answer arrives.
struct OrphanLookup {
    HANDLE task;
    char* buffer;
};
static OrphanLookup s_orphans[SOCK_SLOTS];

static uint16_t s_fenceSerial;
static uint32_t s_timerSerial;

static void Slot_Free(SocketSlot& slot) {
    slot.socket = -1;
    slot.task = nullptr;
    slot.thread = nullptr;
    slot.result = SOCK_WORD_NONE;
    slot.timer = 0;
}

static bool Slot_IsFree(const SocketSlot& slot) { return slot.socket == -1 && !slot.task; }

void Sock_Init() {
    for (SocketSlot& slot : s_slots) Slot_Free(slot);
}
[[maybe_unused]] static const bool s_slotsInit = (Sock_Init(), true);

static int Sock_Wait(int32_t socket, HANDLE task) {
    for (SocketSlot& slot : s_slots) {
        if (!Slot_IsFree(slot)) continue;
        slot.socket = socket;
        slot.task = task;
        slot.thread = Thread_Current();
        slot.result = SOCK_WORD_NONE;  // a wake without a notification must not read an old word
        slot.timer = 0;
        Thread_Block(slot.thread);
        return 1;
    }
    return 0;
}

int Sock_WaitSocket(int32_t socket) { return Sock_Wait(socket, nullptr); }

int Sock_WaitTask(HANDLE task) { return task ? Sock_Wait(-1, task) : 0; }

// The running thread's own wait: a socket number may have been closed and handed to another
// thread's new socket meanwhile.
static SocketSlot* Slot_Own(int32_t socket, HANDLE task) {
    Thread* me = Thread_Current();
    for (SocketSlot& slot : s_slots) {
        if (Slot_IsFree(slot) || slot.thread != me) continue;
        if (task ? slot.task == task : slot.socket == socket) return &slot;
    }
    return nullptr;
}

int Sock_TakeSocketResult(int32_t socket, uint32_t* result) {
    SocketSlot* slot = Slot_Own(socket, nullptr);
    if (!slot) return 0;
    if (result) *result = slot->result;
    Slot_Free(*slot);
    return 1;
}

int Sock_TakeTaskResult(HANDLE task, uint32_t* result) {
    if (!task) return 0;
    SocketSlot* slot = Slot_Own(-1, task);
    if (!slot) return 0;
    if (result) *result = slot->result;
    Slot_Free(*slot);
    return 1;
}

static void Slot_Wake(Thread* thread) {
    if (thread && Thread_Exists(thread)) Thread_Unblock(thread);
}

// Removes the socket's notifications from the hidden window's queue. A fence posted behind them
// marks how far to look; the other sockets' notifications go back in their own order.
static void Sock_DiscardQueued(int32_t socket) {
    HWND window = App.hidden_window;
    if (!window || !IsWindow(window)) return;
    if (++s_fenceSerial == 0) s_fenceSerial = 1;
    const LPARAM fence = (LPARAM)(0xFFFF0000u | s_fenceSerial);
    if (!PostMessageA(window, WM_SOCKET_EVENT, (WPARAM)socket, fence)) return;
    MSG m;
    for (int guard = 0; guard < 100000; ++guard) {
        if (!PeekMessageA(&m, window, WM_SOCKET_EVENT, WM_SOCKET_EVENT, PM_REMOVE)) break;
        if ((int32_t)m.wParam == socket) {
            if (m.lParam == fence) break;
            continue;
        }
        PostMessageA(window, m.message, m.wParam, m.lParam);
    }
}

void Sock_FreeSocketSlot(int32_t socket) {
    ReadAhead_Discard(socket);  // the number may be handed to a new socket next
    for (SocketSlot& slot : s_slots) {
        if (slot.socket != socket || Slot_IsFree(slot)) continue;
        Thread* thread = slot.thread;
        Slot_Free(slot);
        Slot_Wake(thread);  // its frame finds the wait gone and fails instead of sleeping on
    }
    Sock_DiscardQueued(socket);
}

void Sock_FreeTaskSlot(HANDLE task) {
    if (!task) return;
    for (SocketSlot& slot : s_slots) {
        if (slot.task != task) continue;
        Thread* thread = slot.thread;
        Slot_Free(slot);
        Slot_Wake(thread);
    }
}

// Stores the word in the first live wait that `match` accepts and wakes its thread.
template <typename Match>
static void Slot_Deliver(Match match, uint32_t word) {
    for (SocketSlot& slot : s_slots) {
        if (Slot_IsFree(slot) || !match(slot)) continue;
        if (slot.thread && !Thread_Exists(slot.thread)) {
            Slot_Free(slot);  // left behind by a thread that is gone
            continue;
        }
        slot.result = word;
        if (slot.thread) Thread_Unblock(slot.thread);
        return;
    }
}

LRESULT Sock_OnSocketEvent(int32_t socket, uint32_t word) {
    if ((word >> 16) == 0xFFFF) return 0;  // a fence or marker of ours, never an event
    Slot_Deliver([socket](const SocketSlot& s) { return s.socket == socket; }, word);
    return 0;
}

LRESULT Sock_OnTaskDone(HANDLE task, uint32_t word) {
    if (!task) return 0;
    for (OrphanLookup& orphan : s_orphans) {
        if (orphan.task != task) continue;
        Mem_Free(orphan.buffer);  // WinSock is done with it now
        orphan.task = nullptr;
        orphan.buffer = nullptr;
        return 0;
    }
    Slot_Deliver([task](const SocketSlot& s) { return s.task == task; }, word);
    return 0;
}

void CALLBACK Sock_ConnectTimeout(HWND window, UINT, UINT_PTR timer, DWORD) {
    if (timer) {
        for (SocketSlot& slot : s_slots) {
            if (Slot_IsFree(slot) || slot.timer != timer) continue;
            // A notification that is already in wins over the time-out.
            if (slot.result == SOCK_WORD_NONE) slot.result = SOCK_WORD_TIMEOUT;
            Slot_Wake(slot.thread);
            return;
        }
    }
    KillTimer(window, timer);  // its attempt has ended: nothing may wait on it any more
}

// Starts the time-out of a wait on the socket once (`*timer` is 0 until then) and gives it to
// the socket's slot of this thread, where the time-out finds it.
static void Sock_StartWaitTimer(int32_t socket, int32_t timeout, UINT_PTR* timer) {
    if (!*timer) {
        HWND window = App.hidden_window;
        if (++s_timerSerial > 0x0FFFFFFF) s_timerSerial = 1;
        UINT_PTR id = 0x40000000u | s_timerSerial;
        UINT_PTR got = SetTimer(window, id, (UINT)timeout, Sock_ConnectTimeout);
        *timer = got ? (window ? id : got) : 0;
    }
    for (SocketSlot& slot : s_slots)
        if (slot.socket == socket && slot.thread == Thread_Current()) slot.timer = *timer;
}

int32_t Sock_Create(int family, int type, int protocol) {
    SOCKET s = WSock_Socket(family, type, protocol);
    u_long nonBlocking = 1;
    WSock_IoctlSocket(s, FIONBIO, &nonBlocking);
    linger off = {0, 0};
    WSock_SetSockOpt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
    return s == INVALID_SOCKET ? -1 : (int32_t)s;
}

void Sock_Close(int32_t socket) { WSock_CloseSocket((SOCKET)socket); }

int Sock_Drain(int32_t socket) {
    ReadAhead_Discard(socket);
    u_long nonBlocking = 1;
    WSock_IoctlSocket((SOCKET)socket, FIONBIO, &nonBlocking);
    char buffer[DRAIN_BUFFER];
    // A connection that keeps delivering is not idle; the bound keeps the step short.
    for (int i = 0; i < DRAIN_MOST_READS; ++i) {
        int n = WSock_Recv((SOCKET)socket, buffer, sizeof buffer, 0);
        if (n > 0) continue;
        if (n == 0) return -1;
        return WSock_GetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    }
    return -1;
}

int32_t Sock_ReceiveReady(int32_t socket, char* buffer, int32_t length) {
    int32_t n = ReadAhead_Receive(socket, buffer, length);
    return n >= 0 ? n : SOCK_NOT_READY;
}

int Sock_HasBuffered(int32_t socket) { return ReadAhead_Has(socket); }

// Helpers shared by the tasks.

static bool WouldBlock() { return WSock_GetLastError() == WSAEWOULDBLOCK; }

static int Register(int32_t socket, long events) {
    return WSock_AsyncSelect((SOCKET)socket, App.hidden_window, WM_SOCKET_EVENT, events);
}

static void Unregister(int32_t socket) {
    WSock_AsyncSelect((SOCKET)socket, App.hidden_window, 0, 0);
}

// After a wake: 1 with the word, 0 when nothing arrived for this wait (a whole-window unblock),
// -1 when the wait is gone because someone closed the socket. In the last case the number may
// already belong to another socket, so the task must not touch it again.
static int TakeWord(int32_t socket, uint32_t* word) {
    *word = SOCK_WORD_NONE;
    if (!Sock_TakeSocketResult(socket, word)) return -1;
    return *word == SOCK_WORD_NONE ? 0 : 1;
}

static uint16_t Event(uint32_t word) { return (uint16_t)(word & 0xFFFF); }
static uint16_t Error(uint32_t word) { return (uint16_t)(word >> 16); }

// The event may say connected although the attempt failed; the socket's own error decides.
static int ConnectError(int32_t socket, uint32_t word) {
    int error = Error(word);
    if (error) return error;
    int pending = 0;
    int length = sizeof pending;
    if (WSock_GetSockOpt((SOCKET)socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending),
                         &length) == 0)
        return pending;
    return 0;
}

static int HostCount(const HostEntry* host) {
    if (!host || host->count <= 0) return 0;
    return host->count > HOST_MAX_ADDRESSES ? HOST_MAX_ADDRESSES : host->count;
}

// Sock_ConnectTask

static void Connect_StopTimer(ConnectRequest* r) {
    if (r->timer) KillTimer(App.hidden_window, r->timer);
    r->timer = 0;
}

static int Connect_End(ConnectRequest* r, int32_t result) {
    *r->result_out = result;
    return THREAD_DONE;
}

// The attempt's socket is closed and nothing is left open.
static int Connect_Closed(ConnectRequest* r) {
    r->socket = 0;
    *r->socket_out = 0;
    return Connect_End(r, -1);
}

static void Connect_CloseSocket(ConnectRequest* r) {
    Unregister(r->socket);
    WSock_CloseSocket((SOCKET)r->socket);
    r->socket = 0;
    *r->socket_out = 0;  // the starter never holds the number of a closed socket
}

static int Connect_Next(ConnectRequest* r) {
    Connect_CloseSocket(r);
    int count = HostCount(r->host);
    r->current_index = (int16_t)(count ? (r->current_index + 1) % count : 0);
    if (r->current_index == r->first_index) return Connect_Closed(r);
    return 2;
}

static int Connect_Done(ConnectRequest* r) {
    Unregister(r->socket);
    HostEntry* host = r->host;
    if (r->address_out) *r->address_out = host->addresses[r->current_index];
    if (r->current_index != host->preferred) {
        host->preferred = r->current_index;
        Host_CacheAdd(host);
    }
    r->socket = 0;  // the starter's now
    return Connect_End(r, 0);
}

static int Connect_Wait(ConnectRequest* r) {
    if (!Sock_WaitSocket(r->socket)) {
        Connect_StopTimer(r);
        Connect_CloseSocket(r);
        return Connect_Closed(r);
    }
    Sock_StartWaitTimer(r->socket, r->timeout, &r->timer);
    return 1;
}

static int Connect_Attempt(ConnectRequest* r) {
    int32_t s = Sock_Create(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s < 0) return Connect_Closed(r);
    r->socket = s;
    *r->socket_out = s;
    if (Register(s, FD_CONNECT) != 0) return Connect_Next(r);
    r->address.sin_addr.s_addr = r->host->addresses[r->current_index];
    memset(r->address.sin_zero, 0, sizeof r->address.sin_zero);
    if (WSock_Connect((SOCKET)s, reinterpret_cast<const sockaddr*>(&r->address),
                      sizeof r->address) == 0) {
        return Connect_Done(r);
    }
    if (!WouldBlock()) return Connect_Next(r);
    return Connect_Wait(r);
}

static int Connect_Event(ConnectRequest* r) {
    uint32_t word;
    int got = TakeWord(r->socket, &word);
    if (got < 0) {
        Connect_StopTimer(r);
        return Connect_Closed(r);
    }
    if (got == 0 || (word != SOCK_WORD_TIMEOUT && !(Event(word) & FD_CONNECT)))
        return Connect_Wait(r);  // the timer keeps running
    Connect_StopTimer(r);
    if (word == SOCK_WORD_TIMEOUT) return Connect_Next(r);
    int error = ConnectError(r->socket, word);
    switch (error) {
        case 0:
            return Connect_Done(r);
        case WSAENETUNREACH:
        case WSAENOTCONN:
        case WSAETIMEDOUT:
        case WSAECONNREFUSED:
            return Connect_Next(r);
        default:
            // The starter closes the socket, which stays in its variable.
            Unregister(r->socket);
            r->socket = 0;
            return Connect_End(r, -1);
    }
}

int Sock_ConnectTask(WindowContext*, int32_t state, void** data) {
    ConnectRequest* r = static_cast<ConnectRequest*>(*data);
    switch (state) {
        case 0: {
            r->address.sin_family = AF_INET;
            r->address.sin_port = r->port;
            int count = HostCount(r->host);
            if (!count) return Connect_Closed(r);
            int16_t first = r->host->preferred;
            if (first < 0 || first >= count) first = 0;
            r->first_index = r->current_index = first;
            int32_t timeout = (int32_t)Prefs.socket_connect_timeout * 1000 / count;
            r->timeout = timeout < 15000 ? 15000 : timeout;
            return Connect_Attempt(r);
        }
        case 1:
            return Connect_Event(r);
        case 2:
            return Connect_Attempt(r);
        case THREAD_ABORT:
            Connect_StopTimer(r);
            if (r->socket) Connect_CloseSocket(r);  // also drops the wait
            *r->socket_out = 0;
            return Connect_End(r, -1);
        default:
            return THREAD_DONE;
    }
}

// Sock_ConnectOneTask

int Sock_ConnectOneTask(WindowContext*, int32_t state, void** data) {
    ConnectOneRequest* r = static_cast<ConnectOneRequest*>(*data);
    int32_t s = r->socket;
    int32_t result = -1;
    switch (state) {
        case 0:
            if (Register(s, FD_CONNECT) != 0) break;
            if (WSock_Connect((SOCKET)s, reinterpret_cast<const sockaddr*>(&r->address),
                              sizeof r->address) == 0) {
                result = 0;
            } else if (WouldBlock() && Sock_WaitSocket(s)) {
                return 1;
            }
            Unregister(s);
            break;
        case 1: {
            uint32_t word;
            int got = TakeWord(s, &word);
            if (got < 0) break;  // closed under us
            if (got == 0 || !(Event(word) & FD_CONNECT)) {
                if (Sock_WaitSocket(s)) return 1;
            } else if (ConnectError(s, word) == 0) {
                result = 0;
            }
            Unregister(s);
            break;
        }
        case THREAD_ABORT:
            Sock_FreeSocketSlot(s);
            Unregister(s);
            break;
        default:
            return THREAD_DONE;
    }
    *r->result_out = result;
    return THREAD_DONE;
}

// Sock_SendTask

static int Send_End(SendRequest* r, int32_t result) {
    Unregister(r->socket);
    *r->result_out = result;
    return THREAD_DONE;
}

static int Send_Loop(SendRequest* r) {
    if (r->length < 0) return Send_End(r, -1);
    while (r->sent < r->length) {
        int n = WSock_Send((SOCKET)r->socket, r->data + r->sent, r->length - r->sent, 0);
        if (n > 0) {
            r->sent += n;
            continue;
        }
        if (n < 0 && WouldBlock() && Sock_WaitSocket(r->socket)) return 1;
        return Send_End(r, -1);
    }
    return Send_End(r, r->sent);
}

int Sock_SendTask(WindowContext*, int32_t state, void** data) {
    SendRequest* r = static_cast<SendRequest*>(*data);
    switch (state) {
        case 0:
            r->sent = 0;
            // FD_CLOSE too: a peer that resets the connection while the send waits sends no
            // FD_WRITE, and the wait would never end.
            if (Register(r->socket, FD_WRITE | FD_CLOSE) != 0) {
                *r->result_out = -1;
                return THREAD_DONE;
            }
            return Send_Loop(r);
        case 1: {
            uint32_t word;
            int got = TakeWord(r->socket, &word);
            if (got < 0) {
                *r->result_out = -1;
                return THREAD_DONE;
            }
            if (got == 0) return Sock_WaitSocket(r->socket) ? 1 : Send_End(r, -1);
            if (Event(word) & FD_CLOSE) return Send_End(r, -1);
            return Send_Loop(r);
        }
        case THREAD_ABORT:
            Sock_FreeSocketSlot(r->socket);
            return Send_End(r, -1);
        default:
            return THREAD_DONE;
    }
}

// Sock_RecvTask

static int Recv_End(RecvRequest* r, int32_t result) {
    if (r->timer) KillTimer(App.hidden_window, r->timer);
    r->timer = 0;
    Unregister(r->socket);
    *r->result_out = result;
    return THREAD_DONE;
}

static int Recv_Wait(RecvRequest* r);

static int Recv_Read(RecvRequest* r) {
    int length = r->length < 0 ? 0 : r->length;
    int n = ReadAhead_Receive(r->socket, r->buffer, length);
    if (n >= 0) return Recv_End(r, n);
    if (!WouldBlock()) return Recv_End(r, -1);
    return Recv_Wait(r);
}

// Waits for the socket's next notification, within the request's time-out when it has one.
static int Recv_Wait(RecvRequest* r) {
    if (!Sock_WaitSocket(r->socket)) return Recv_End(r, -1);
    if (r->timeout > 0) {
        // One timer for the whole wait: notifications that bring no data do not restart it.
        Sock_StartWaitTimer(r->socket, r->timeout, &r->timer);
    }
    return 1;
}

int Sock_RecvTask(WindowContext*, int32_t state, void** data) {
    RecvRequest* r = static_cast<RecvRequest*>(*data);
    switch (state) {
        case 0: {
            // Read first: only a socket that has nothing yet is registered for its notification
            // (each registration and its cancel is a call into the network layer).
            int n = ReadAhead_Receive(r->socket, r->buffer, r->length < 0 ? 0 : r->length);
            if (n >= 0 || !WouldBlock()) {
                *r->result_out = n >= 0 ? n : -1;
                return THREAD_DONE;
            }
            if (Register(r->socket, FD_READ | FD_CLOSE) != 0) {
                *r->result_out = -1;
                return THREAD_DONE;
            }
            return Recv_Read(r);
        }
        case 1: {
            uint32_t word;
            int got = TakeWord(r->socket, &word);
            if (got < 0) {
                *r->result_out = -1;
                return THREAD_DONE;
            }
            if (got == 0) return Recv_Wait(r);
            if (word == SOCK_WORD_TIMEOUT) return Recv_End(r, SOCK_TIMED_OUT);
            // After FD_CLOSE one read gives what is still buffered, or 0; Recv_Read waits again
            // only if the close was an old notification and the connection is in fact open.
            return Recv_Read(r);
        }
        case THREAD_ABORT:
            Sock_FreeSocketSlot(r->socket);
            return Recv_End(r, -1);
        default:
            return THREAD_DONE;
    }
}

// Sock_LookupTask

static int Lookup_Copy(const hostent* found, HostEntry* host) {
    if (!found || !host || found->h_addrtype != AF_INET || found->h_length != 4 ||
        !found->h_addr_list)
        return -1;
    int n = 0;
    for (; n < HOST_MAX_ADDRESSES && found->h_addr_list[n]; ++n)
        memcpy(&host->addresses[n], found->h_addr_list[n], 4);
    if (!n) return -1;
    host->count = (int16_t)n;
    host->preferred = 0;
    return 0;
}

// The frame ends while WinSock may still answer into the buffer.
static void Lookup_Orphan(LookupRequest* r) {
    for (OrphanLookup& orphan : s_orphans) {
        if (orphan.task) continue;
        orphan.task = r->task;
        orphan.buffer = r->buffer;
        r->buffer = nullptr;
        return;
    }
    r->buffer = nullptr;  // no room to track it: better lost than freed under WinSock
}

static int Lookup_End(LookupRequest* r, int32_t result) {
    if (r->buffer) Mem_Free(r->buffer);
    r->buffer = nullptr;
    *r->result_out = result;
    return THREAD_DONE;
}

int Sock_LookupTask(WindowContext*, int32_t state, void** data) {
    LookupRequest* r = static_cast<LookupRequest*>(*data);
    switch (state) {
        case 0:
            if (!Prefs.use_async_dns) {
                r->buffer = nullptr;
                return Lookup_End(r, Lookup_Copy(WSock_GetHostByName(r->name), r->host));
            }
            r->buffer = static_cast<char*>(Mem_Alloc(LOOKUP_BUFFER));
            if (!r->buffer) return Lookup_End(r, -1);
            r->task = WSock_AsyncGetHostByName(App.hidden_window, WM_SOCKET_LOOKUP, r->name,
                                               r->buffer, LOOKUP_BUFFER);
            if (!r->task) return Lookup_End(r, -1);
            if (Sock_WaitTask(r->task)) return 1;
            WSock_CancelAsyncRequest(r->task);
            Lookup_Orphan(r);
            return Lookup_End(r, -1);
        case 1: {
            uint32_t word = SOCK_WORD_NONE;
            if (!Sock_TakeTaskResult(r->task, &word)) {
                Lookup_Orphan(r);
                return Lookup_End(r, -1);
            }
            if (word == SOCK_WORD_NONE) {
                if (Sock_WaitTask(r->task)) return 1;
                WSock_CancelAsyncRequest(r->task);
                Lookup_Orphan(r);
                return Lookup_End(r, -1);
            }
            if (Error(word)) return Lookup_End(r, -1);
            return Lookup_End(r, Lookup_Copy(reinterpret_cast<const hostent*>(r->buffer), r->host));
        }
        case THREAD_ABORT:
            if (r->task && r->buffer) {
                uint32_t word = SOCK_WORD_NONE;
                Sock_TakeTaskResult(r->task, &word);
                if (word == SOCK_WORD_NONE) {
                    // Not answered yet: a cancel need not stop an answer already on its way.
                    WSock_CancelAsyncRequest(r->task);
                    Lookup_Orphan(r);
                }
            }
            Sock_FreeTaskSlot(r->task);
            return Lookup_End(r, -1);
        default:
            return THREAD_DONE;
    }
}
