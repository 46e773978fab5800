// The load driver: picks the protocol of a Request and runs it, follows redirections, and serves
// a page's source as plain text.
#include "browser/core/load.h"

#include "browser/core/atom.h"
#include "browser/core/buffer.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/resource.h"

static void Load_SetStatus(LoadParams* p, int32_t status) {
    if (p->status) *p->status = status;
}

static bool Load_HasUrl(const Request* r) {
    return r && r->dest && r->dest->working_url && r->dest->working_url[0];
}

int16_t Load_ViewSource(Request* request, WindowContext* window) {
    Stream* s = Stream_Stack(window, Atom_Get("text/plain"), request);
    if (!s) return LOAD_FAILED;
    const ByteBuffer* source = request->source;
    if (source && source->data) s->isa->put_block(s, source->data, source->length);
    s->isa->free(s);
    return LOAD_DONE;
}

void Load_ReportTooManyMoves(WindowContext* window, const char* url) {
    char text[1280];
    Err_Format(text, sizeof text, "The attempt to load '%s' was redirected too many times.",
               url ? url : "", nullptr);
    Err_Report(window, ERR_TEXT, text, nullptr);
}

int Load_Dispatch(WindowContext* window, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (state != 0 || !p) return THREAD_DONE;
    Request* r = p->request;
    if (!r) {
        Load_SetStatus(p, LOAD_FAILED);
        return THREAD_DONE;
    }
    if (r->method == METHOD_NONE) r->method = METHOD_GET;
    const Protocol* proto = Proto_Select(r, r->dest);
    if (!proto || (!proto->task && !proto->load)) {
        // The load has ended with its own message, so no general failure follows.
        Err_Report(window, MSG_UNSUPPORTED_PROTOCOL, r->dest ? r->dest->working_url : nullptr,
                   nullptr);
        Load_SetStatus(p, LOAD_DONE);
        return THREAD_DONE;
    }
    if (proto->task) {
        // The task takes over the block and this frame's place; without memory for its frame
        // the block stays here and the load fails.
        if (!Thread_PushCall(proto->task, p)) {
            Load_SetStatus(p, LOAD_FAILED);
            return THREAD_DONE;
        }
        *data = nullptr;
        return THREAD_DONE;
    }
    Load_SetStatus(p, proto->load(r, window));
    return THREAD_DONE;
}

int Load_Begin(WindowContext*, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (state != 0 || !p) return THREAD_DONE;
    if (!Load_HasUrl(p->request)) {
        Load_SetStatus(p, LOAD_NOTHING);
        return THREAD_DONE;
    }
    if (!p->request->output_format) p->request->output_format = Format_Present();
    if (Thread_PushCall(Load_Dispatch, p))
        *data = nullptr;
    else
        Load_SetStatus(p, LOAD_FAILED);
    return THREAD_DONE;
}

// Pushes Load_Dispatch with a copy of the block, so that the child writes the caller's status
// word while this frame keeps its own block. False (message 20055 reported) without memory.
static bool Load_PushCopy(WindowContext* window, const LoadParams* p) {
    auto fill = [p](LoadParams& copy) {
        copy = *p;
        if (p->status) *p->status = LOAD_FAILED;  // a protocol that sets nothing has failed
    };
    return Thread_PushNew<LoadParams>(window, Load_Dispatch, fill) != nullptr;
}

// Load_Follow's states after a dispatch are 1 + the number of moves followed so far, so the
// count needs no room in the caller's block.
int Load_Follow(WindowContext* window, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (!p) return THREAD_DONE;
    if (state == 0) {
        p->caller_request = p->request;
        if (!Load_HasUrl(p->request)) {
            Load_SetStatus(p, LOAD_NOTHING);
            return THREAD_DONE;
        }
        if (!p->request->output_format) p->request->output_format = Format_Present();
        return Load_PushCopy(window, p) ? 1 : THREAD_ABORT;
    }
    if (state == THREAD_ABORT) {
        if (p->request != p->caller_request) Request_Free(p->request);
        p->request = p->caller_request;
        Load_SetStatus(p, LOAD_NOTHING);
        return THREAD_DONE;
    }
    if (state < 1 || state > LOAD_MAX_MOVES + 1) return THREAD_DONE;

    if (p->request != p->caller_request) {
        Request_Free(p->request);
        p->request = nullptr;
    }
    int32_t status = p->status ? *p->status : LOAD_FAILED;
    if (status == LOAD_DONE) {
        Load_SetStatus(p, LOAD_FOLLOWED);
        return THREAD_DONE;
    }
    Request* caller = p->caller_request;
    if (status != LOAD_MOVED || !caller) {
        Load_SetStatus(p, LOAD_NOTHING);
        return THREAD_DONE;
    }
    if (state > LOAD_MAX_MOVES) {
        // A chain of moves that does not end (often two URLs that name each other).
        Load_ReportTooManyMoves(window, caller->dest ? caller->dest->url : nullptr);
        Load_SetStatus(p, LOAD_NOTHING);
        return THREAD_DONE;
    }
    // The new Destination is loaded with a GET of its own: no method, flags, post data or
    // referrer of the first Request.
    Request* next = Request_New();
    if (!next) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    Conv_RegisterDefaults(next);
    next->output_format = caller->output_format;
    next->dest = caller->dest;
    next->sink = caller->sink;
    p->request = next;
    return Load_PushCopy(window, p) ? state + 1 : THREAD_ABORT;
}

int Load_PushTask(ThreadProc task, Request* request, int32_t* status) {
    auto fill = [&](LoadParams& p) {
        p.request = request;
        p.status = status;
    };
    return Thread_PushNew<LoadParams>(nullptr, task, fill) ? 1 : 0;
}
