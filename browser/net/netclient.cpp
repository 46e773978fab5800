// The children that every protocol client pushes, and the send-and-read command task.
#include "browser/net/netclient.h"

#include <cstring>

#include "browser/core/err.h"
#include "browser/core/host.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/net/sock.h"

// Moves a load from its LoadParams into the protocol's own state block, pushes the child tasks
// that do the waiting, and runs the states shared by tasks that send one line and read its reply.
// The push helpers hand each child the caller's pointers, so what they point to must outlive the
// child, and the results may be read only in the caller's next state. A command goes from
// NetClient_PushCommand to NetClient_CommandStep, which sends and then calls the reader;
// NetClient_ReceiveMore brings the task back to the reader while the reply is incomplete.
void* NetClient_TakeParams(WindowContext* window, void** data, uint32_t size) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (!p) return nullptr;
    NetLoadHead* head = static_cast<NetLoadHead*>(Mem_Alloc(size));
    if (!head) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        if (p->status) *p->status = LOAD_FAILED;
        return nullptr;
    }
    head->request = p->request;
    head->status = p->status;
    Mem_Free(p);
    *data = head;
    return head;
}

bool NetClient_PushLookup(WindowContext* window, HostEntry* entry, uint16_t* port, const char* host,
                          int32_t* status) {
    // The lambda refers to this call's arguments, so it must be run before the call returns. The
    // host text is passed on as a pointer, not copied here.
    auto fill = [&](HostLookupRequest& h) {
        h.result = entry;
        h.port = port;
        h.host = host;
        h.status = status;
    };
    return Thread_PushNew<HostLookupRequest>(window, Host_LookupTask, fill) != nullptr;
}

bool NetClient_PushConnect(WindowContext* window, int32_t* socket, HostEntry* entry, uint16_t port,
                           int32_t* status, uint32_t* address) {
    auto fill = [&](ConnectRequest& c) {
        c.socket_out = socket;
        c.host = entry;
        c.port = port;
        c.result_out = status;
        c.address_out = address;
    };
    // The port goes by value, so the look-up that was given a pointer to it must have ended first.
    return Thread_PushNew<ConnectRequest>(window, Sock_ConnectTask, fill) != nullptr;
}

bool NetClient_PushSend(WindowContext* window, int32_t socket, const char* text, int32_t* status) {
    auto fill = [&](SendRequest& s) {
        s.socket = socket;
        s.data = text;
        // The length is taken now and the text is not copied here: it must stay in place until the
        // send has ended.
        s.length = (int32_t)strlen(text);
        s.result_out = status;
    };
    return Thread_PushNew<SendRequest>(window, Sock_SendTask, fill) != nullptr;
}

bool NetClient_PushReceive(WindowContext* window, NetBuffer* buffer, int32_t* status,
                           int32_t timeout) {
    auto fill = [&](ReceiveParams& r) {
        r.buffer = buffer;
        r.status = status;
        r.timeout = timeout;
    };
    return Thread_PushNew<ReceiveParams>(window, NetBuf_RecvTask, fill) != nullptr;
}

int NetClient_PushCommand(WindowContext* window, int (*task)(WindowContext*, int32_t, void**),
                          uint32_t size, NetBuffer* input, char* command, int32_t* result,
                          char** text, int next, int32_t timeout) {
    NetCommandHead* head = static_cast<NetCommandHead*>(Thread_NewBlock(window, size));
    if (head) {
        head->input = input;
        head->command = command;
        head->result = result;
        head->text = text;
        head->timeout = timeout;
        if (Thread_PushBlock(task, head)) return next;
    }
    // No task took the command over, so it is freed here; the caller must not free it in either
    // case.
    Mem_Free(command);
    return THREAD_ABORT;
}

static int NetClient_CommandFailed(NetCommandHead* c) {
    Mem_Free(c->command);
    // Cleared so that a later failure or abort does not free it again.
    c->command = nullptr;
    *c->result = c->transfer_status == SOCK_TIMED_OUT ? NETCOMMAND_TIMED_OUT : -1;
    return THREAD_DONE;
}

int NetClient_ReceiveMore(WindowContext* window, NetCommandHead* c) {
    if (NetClient_PushReceive(window, c->input, &c->transfer_status, c->timeout))
        return NETCOMMAND_RECEIVED;
    return NetClient_CommandFailed(c);
}

int NetClient_CommandStep(WindowContext* window, int32_t state, NetCommandHead* c,
                          NetCommandReader reader) {
    switch (state) {
        case 0:
            // Without a command the reader starts at once, on data that may already be in the
            // buffer.
            if (!c->command) return reader(window, c);
            if (NetClient_PushSend(window, c->input->socket, c->command, &c->transfer_status))
                return 1;
            return NetClient_CommandFailed(c);
        case 1:
            // The send child is done with the text, whether or not it succeeded.
            Mem_Free(c->command);
            c->command = nullptr;
            if (c->transfer_status < 0) return NetClient_CommandFailed(c);
            return reader(window, c);
        case NETCOMMAND_RECEIVED:
            // A receive that fails or meets the end of the data before the reply is complete.
            if (c->transfer_status <= 0) return NetClient_CommandFailed(c);
            return reader(window, c);
        case THREAD_ABORT:
            return NetClient_CommandFailed(c);
        default:
            return THREAD_DONE;
    }
}
