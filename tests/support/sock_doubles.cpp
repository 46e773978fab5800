// Stand-in for the asynchronous socket layer's receive task: the peer has closed at once.
#include "browser/core/thread.h"
#include "browser/net/sock.h"

int Sock_RecvTask(WindowContext*, int32_t, void** data) {
    RecvRequest* r = static_cast<RecvRequest*>(*data);
    if (r && r->result_out) *r->result_out = 0;
    return THREAD_DONE;
}
