// Receive steps shared by the protocol clients: a socket read into a NetBuffer, an HTTP header
// block, status-line detection, the data pump and the progress text.
#include "browser/core/receive.h"
#include "browser/core/url.h"

#include <cstdio>
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/net/sock.h"
#include "browser/resource.h"
#include "browser/services.h"

static ThreadProc s_recvTask = Sock_RecvTask;

void NetBuf_SetRecvTask(ThreadProc task) { s_recvTask = task ? task : Sock_RecvTask; }

static void SetStatus(int32_t* status, int32_t value) {
    if (status) *status = value;
}

// Sets end from a receive result. The byte after the data is zeroed, so the block always reads
// as a terminated string; a full block puts that zero into the record's spare byte.
static void SetEnd(NetBuffer* b, int32_t count) {
    if (count < 0) count = 0;
    if (count > NETBUF_SIZE) count = NETBUF_SIZE;
    b->end = b->data + count;
    *b->end = 0;
}

int32_t NetBuf_ReceiveReady(NetBuffer* b) {
    // Scripted receives (tests) stand in for the socket: nothing is taken past them.
    if (!b || s_recvTask != Sock_RecvTask) return SOCK_NOT_READY;
    int32_t n = Sock_ReceiveReady(b->socket, b->data, NETBUF_SIZE);
    if (n == SOCK_NOT_READY) return n;
    b->read = b->data;
    SetEnd(b, n);
    return n;
}

// Pushes a receive into the block; 1, or 0 (status -1) when memory runs out.
static int PushReceive(WindowContext* window, NetBuffer* buffer, int32_t* status) {
    auto fill = [&](ReceiveParams& p) {
        p.buffer = buffer;
        p.status = status;
    };
    if (Thread_PushNew<ReceiveParams>(window, NetBuf_RecvTask, fill)) return 1;
    SetStatus(status, -1);
    return 0;
}

int NetBuf_RecvTask(WindowContext* window, int32_t state, void** data) {
    ReceiveParams* p = static_cast<ReceiveParams*>(*data);
    NetBuffer* b = p ? p->buffer : nullptr;
    switch (state) {
        case 0: {
            if (Thread_IsTerminating()) return THREAD_DONE;
            if (!b || !p->status) {
                if (p) SetStatus(p->status, -1);
                return THREAD_DONE;
            }
            b->read = b->data;
            auto fill = [&](RecvRequest& r) {
                r.socket = b->socket;
                r.buffer = b->data;
                r.length = NETBUF_SIZE;
                r.result_out = p->status;
                r.timeout = p->timeout;
            };
            if (Thread_PushNew<RecvRequest>(window, s_recvTask, fill)) return 1;
            *p->status = -1;
            return THREAD_DONE;
        }
        case 1:
            if (b) SetEnd(b, *p->status);
            return THREAD_DONE;
        case THREAD_ABORT:
            if (!Thread_IsTerminating()) {
                if (b) SetEnd(b, 0);
                if (p) SetStatus(p->status, -1);
            }
            return THREAD_DONE;
        default:
            return THREAD_DONE;
    }
}

static int32_t ChainBytes(const NetBuffer* b) {
    int32_t n = 0;
    for (; b; b = b->next) n += (int32_t)(b->end - b->data);
    return n;
}

// Moves what fits of the block's bytes to the end of the block before it, so a peer that sends
// its header a few bytes at a time fills whole blocks. The block keeps what did not fit, from
// its start.
static void Header_Fold(NetBuffer* before, NetBuffer* b) {
    int32_t room = (int32_t)(before->data + NETBUF_SIZE - before->end);
    int32_t have = (int32_t)(b->end - b->data);
    int32_t moved = have < room ? have : room;
    if (moved <= 0) return;
    memcpy(before->end, b->data, (size_t)moved);
    before->end += moved;
    *before->end = 0;
    memmove(b->data, b->data + moved, (size_t)(have - moved));
    b->read = b->data;
    SetEnd(b, have - moved);
}

// Back to the first block, emptied; the rest of the chain is freed.
static void Header_Drop(HeaderState* h) {
    NetBuf_FreeChain(h->first->next);
    h->first->next = nullptr;
    SetEnd(NetBuf_Reset(h->first), 0);
    h->current = h->first;
    SetStatus(h->status, -1);
}

int NetBuf_RecvHeaderTask(WindowContext* window, int32_t state, void** data) {
    HeaderState* h = static_cast<HeaderState*>(*data);
    switch (state) {
        case 0:
            if (!h->first) {
                SetStatus(h->status, -1);
                return THREAD_DONE;
            }
            if (!h->current) h->current = h->first;
            return PushReceive(window, h->current, h->status) ? 1 : THREAD_DONE;
        case 1: {
            NetBuffer* cur = h->current;
            int32_t n = h->status ? *h->status : -1;
            SetEnd(cur, n);
            if (cur == h->first && NetBuf_LooksBinary(cur)) return THREAD_DONE;  // no header
            if (n > 0) {
                if (NetBuf_FindHeaderEnd(h)) return THREAD_DONE;
                // The bound is on the header's bytes, however few each read brings.
                if (ChainBytes(h->first) >= NETBUF_HEADER_BLOCKS * NETBUF_SIZE) {
                    Header_Drop(h);  // a header without end: the load fails
                    return THREAD_DONE;
                }
                if (cur != h->first) {
                    NetBuffer* before = h->first;
                    while (before->next != cur) before = before->next;
                    Header_Fold(before, cur);
                    // An emptied block takes the next read itself.
                    if (cur->end == cur->data)
                        return PushReceive(window, cur, h->status) ? 1 : THREAD_DONE;
                }
                NetBuffer* more = NetBuf_New(cur->socket);
                if (!more) {
                    Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
                    SetStatus(h->status, -1);
                    return THREAD_DONE;
                }
                cur->next = more;
                h->current = more;
                return PushReceive(window, more, h->status) ? 1 : THREAD_DONE;
            }
            if (cur != h->first) {
                NetBuffer* before = h->first;
                while (before->next != cur) before = before->next;
                before->next = cur->next;
                NetBuf_Free(cur);
                h->current = before;
            }
            return THREAD_DONE;
        }
        case THREAD_ABORT:
            if (h->first)
                Header_Drop(h);
            else
                SetStatus(h->status, -1);
            return THREAD_DONE;
        default:
            return THREAD_DONE;
    }
}

// Advances a pattern's match by one byte; 1 when the whole pattern has been seen.
static int Match(int32_t* count, const char* pattern, int32_t length, char c) {
    if (*count < 0 || *count >= length) *count = 0;
    if (c != pattern[*count]) {
        *count = 0;
        return 0;
    }
    return ++*count == length;
}

int NetBuf_FindHeaderEnd(HeaderState* h) {
    if (!h || !h->current) return 0;
    NetBuffer* b = h->current;
    for (const char* p = b->read; p < b->end; ++p) {
        int crlf = Match(&h->crlf_match, "\r\n\r\n", 4, *p);
        int lflf = Match(&h->lflf_match, "\n\n", 2, *p);
        if (crlf || lflf) return 1;
    }
    return 0;
}

int NetBuf_LooksBinary(const NetBuffer* b) {
    if (!b) return 0;
    for (const char* p = b->data; p < b->end && p < b->data + 20; ++p)
        if (*p & 0x80) return 1;
    return 0;
}

char* NetBuf_ReadStatusLine(NetBuffer* buffer) {
    if (!buffer) return nullptr;
    char head[21] = {0};
    int n = 0;
    for (const NetBuffer* b = buffer; b && n < 20; b = b->next) {
        for (const char* p = b->read; p >= b->data && p < b->end && n < 20; ++p) head[n++] = *p;
    }
    char word[21];
    int code;
    if (Str_CaseCmpN(head, "HTTP/", 5) != 0 || sscanf(head, "%20s%d", word, &code) != 2)
        return nullptr;
    char* read = buffer->read;
    NetBuffer* next = buffer->next;
    char* line = NetBuf_ReadLineEx(buffer, 0);
    // A zero byte in the line: it is no status line, and the bytes stay for the body.
    if (!line && buffer->next == next) buffer->read = read;
    return line;
}

// Stream_ShowProgress

static const char* WorkingUrl(const Request* r) {
    if (!r || !r->dest) return "";
    if (r->dest->working_url) return r->dest->working_url;
    return r->dest->url ? r->dest->url : "";
}

static void SizeText(char* out, size_t size, int32_t length) {
    long l = length;
    if (l <= 999)
        snprintf(out, size, App_LoadString(IDS_SIZE_BYTES), l);
    else if (l <= 9998)
        snprintf(out, size, App_LoadString(IDS_SIZE_THOUSANDS), l / 1000, l % 1000);
    else if (l <= 1022975)
        snprintf(out, size, "%ld KB", l / 1024);
    else  // the tenths of the exact quotient: just under 2 MB reads 1.9, not 1.0
        snprintf(out, size, App_LoadString(IDS_SIZE_MB), l / 1048576, (l % 1048576) * 10 / 1048576);
}

int Stream_PushSetup(WindowContext* window, Stream* stream, Request* request, int32_t* status) {
    auto fill = [&](SetupParams& setup) {
        setup.stream = stream;
        setup.request = request;
        setup.status = status;
    };
    return Thread_PushNew<SetupParams>(window, stream->isa->setup, fill) ? 1 : 0;
}

void Stream_ShowProgress(WindowContext* window, Stream* stream, Request* request) {
    if (!stream || !stream->isa) return;
    const StreamClass* c = stream->isa;
    int32_t length = request ? request->content_length : 0;
    char text[1024];
    char url[URL_MAX_LENGTH + 1] = "";
    if (const char* working = WorkingUrl(request)) Str_CopyN(url, working, URL_MAX_LENGTH);
    URL_HidePassword(url);
    if (length > 0) {
        char size[64];
        SizeText(size, sizeof size, length);
        Err_Format(text, sizeof text, c->status_format_length ? c->status_format_length : "", size,
                   url);
    } else {
        Err_Format(text, sizeof text, c->status_format ? c->status_format : "", url, nullptr);
    }
    Progress_SetText(window, -1, text);
    if (length > 0) Progress_SetRange(window, 0, 100, length);
}

// Stream_PumpTask

static bool IsTextEncoding(Atom encoding) {
    const char* name = Atom_Name(encoding);
    return name && (!strcmp(name, "7bit") || !strcmp(name, "8bit"));
}

// Ends the chain and the buffer; `reason` is an abort reason, or 1 for a normal end.
static int Pump_End(PumpParams* p, int reason) {
    if (Stream* s = p->stream) {
        p->stream = nullptr;
        if (reason == 1)
            s->isa->free(s);
        else
            s->isa->abort(s, (int16_t)reason);
    }
    NetBuf_Free(p->buffer);
    p->buffer = nullptr;
    return THREAD_DONE;
}

static int Stream_PumpStart(WindowContext* window, PumpParams* p) {
    Request* r = p->request;
    Stream* s = Stream_Stack(window, p->content_type, r);
    if (!s) {
        SetStatus(p->status, LOAD_NO_CONVERSION);
        return THREAD_DONE;
    }
    p->stream = s;
    if (r && !(r->flags & REQ_BINARY) && NetToText_Wanted(s) &&
        IsTextEncoding(r->content_encoding)) {
        Stream* filter = NetToText_New(s);
        if (!filter) {
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            SetStatus(p->status, -1);
            return Pump_End(p, 0);
        }
        p->stream = s = filter;
    }
    Stream_ShowProgress(window, s, r);
    p->received = 0;
    p->buffer = NetBuf_New(p->socket);
    if (!p->buffer) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        SetStatus(p->status, -1);
        return Pump_End(p, 0);
    }
    if (s->isa->setup) {
        if (Stream_PushSetup(window, s, r, p->status)) return 1;
        SetStatus(p->status, -1);
        return THREAD_ABORT;
    }
    return PushReceive(window, p->buffer, p->status) ? 1 : THREAD_ABORT;
}

enum { PUMP_READY_BLOCKS = 256 };

static int Stream_PumpData(WindowContext* window, PumpParams* p) {
    int32_t status = p->status ? *p->status : -1;
    if (status < 0) return Pump_End(p, 0);
    if (status == 0 || !p->stream) return Pump_End(p, 1);
    NetBuffer* b = p->buffer;
    const int32_t length = p->request ? p->request->content_length : 0;
    // Blocks the socket has ready go on in this step, a bounded number of them and for about
    // 10 ms (as the HTTP body does), so a fast peer costs few scheduler steps and the window
    // keeps answering.
    const DWORD started = GetTickCount();
    for (int ready_blocks = 0;; ++ready_blocks) {
        int32_t n = (int32_t)(b->end - b->read);
        p->received += n;
        if (length > 0) Progress_Update(window, p->received);
        int16_t more = p->stream->isa->put_block(p->stream, b->read, n);
        b->read = b->end;
        if (!more || (length > 0 && p->received >= length)) return Pump_End(p, 1);
        if (ready_blocks >= PUMP_READY_BLOCKS || GetTickCount() - started >= 10) break;
        int32_t got = NetBuf_ReceiveReady(b);
        if (got == SOCK_NOT_READY) break;
        if (got == 0) {  // the peer closed
            SetStatus(p->status, 0);
            return Pump_End(p, 1);
        }
    }
    return PushReceive(window, b, p->status) ? 1 : THREAD_ABORT;
}

// A kill is the user's stop; the pump's own abort after a failed allocation is not.
static int Stream_PumpAbort(PumpParams* p) {
    return Pump_End(p, Thread_IsTerminating() ? STREAM_USER_STOP : 0);
}

int Stream_PumpTask(WindowContext* window, int32_t state, void** data) {
    PumpParams* p = static_cast<PumpParams*>(*data);
    if (!p) return THREAD_DONE;
    switch (state) {
        case 0:
            return Stream_PumpStart(window, p);
        case 1:
            return Stream_PumpData(window, p);
        case THREAD_ABORT:
            return Stream_PumpAbort(p);
        default:
            return THREAD_DONE;
    }
}
