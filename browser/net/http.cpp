// The HTTP client's request side: the load's state machine, the request message, host lookup,
// connecting or reusing the window's kept-alive connection, sending and receiving the header
// block, and releasing or aborting the connection.
#include "browser/net/http.h"

#include <cstdio>
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/proto.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/core/window.h"
#include "browser/net/httpmsg.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/services.h"

// Drives one HTTP load as numbered states: HTTP_Load dispatches on the state, and the step it
// calls returns the state to run next or ends the load. HTTP_Start swaps the caller's LoadParams
// for an HttpState, builds the request message and starts the host lookup; later states connect or
// reuse a socket, send the formatted text and begin reading the header block for the response
// side. Slow work runs in child tasks that write through pointers into HttpState, so the following
// step tests task_result first. A load finishes through HTTP_ReleaseConnection, which may leave
// its socket with the window, or through HTTP_Abort, which does not.
static const char* const s_userAgent = "Quellin/2.10.17 Win16 Tarvik/Brindle/17";

// The status pointer may be null, so steps can report through here without testing it themselves.
static void Http_SetStatus(HttpState* s, int32_t value) {
    if (s->status) *s->status = value;
}

// Answers null for a missing Request or Destination; HTTP_LookupHost turns that into
// LOAD_NOT_MADE. The text stays the Destination's and must not be freed here.
static const char* Http_WorkingUrl(const Request* r) {
    return r && r->dest ? r->dest->working_url : nullptr;
}

// Ends the load with a status: the connection is released and the frame ends.
static int Http_End(HttpState* s, int32_t status) {
    Http_SetStatus(s, status);
    // The release answers THREAD_DONE, so a state can return the result of Http_End directly.
    return HTTP_ReleaseConnection(s);
}

// Counts what it pushes, so that Http_PopProgress takes off no entry of another owner.
// HTTP_Connect pushes one, HTTP_SendRequest swaps it for the next and HTTP_StartReceive pops that
// one.
static void Http_PushProgress(WindowContext* window, HttpState* s, int level) {
    Progress_Push(window, level, App_LoadString(IDS_CONNECTING_HTTP));
    ++s->progress_entries;
}

static void Http_PopProgress(WindowContext* window, HttpState* s) {
    // With nothing pushed this does nothing, so HTTP_Abort can call it whatever state the load had
    // reached.
    if (s->progress_entries <= 0) return;
    Progress_Pop(window);
    --s->progress_entries;
}

// ---- Request message ----

// The host, or host and port, that a load to the URL connects to: the proxy's when it goes
// through one.
static char* Http_HostText(int16_t proxy_kind, const char* url) {
    // A kind other than the three tested below, PROXY_DIRECT included, leaves the URL itself as
    // the source of the host.
    const char* from = url;
    if (proxy_kind == PROXY_HTTP)
        from = Prefs.http_proxy_server;
    else if (proxy_kind == PROXY_GOPHER)
        from = Prefs.gopher_proxy_server;
    else if (proxy_kind == PROXY_FTP)
        from = Prefs.ftp_proxy_server;
    return URL_Parse(from, nullptr, URL_PART_HOST);
}

// A copy of the URL with every blank written as "%20"; null when memory runs out.
static char* Http_EscapeBlanks(const char* url) {
    size_t blanks = 0;
    for (const char* p = url; *p; ++p)
        if (*p == ' ') ++blanks;
    // A blank grows from one byte to three, hence two extra bytes for each, plus the terminator:
    // "a b" takes 3 + 2 + 1 = 6 bytes as "a%20b".
    char* copy = static_cast<char*>(Mem_AllocRaw((uint32_t)(strlen(url) + 2 * blanks + 1)));
    if (!copy) return nullptr;
    char* out = copy;
    for (const char* p = url; *p; ++p) {
        if (*p == ' ') {
            memcpy(out, "%20", 3);
            out += 3;
        } else {
            *out++ = *p;
        }
    }
    *out = 0;
    return copy;
}

// The request line and host of the message for a URL. 1, or 0 when memory runs out.
static int HTTP_SetTarget(HttpMessage* message, const char* url, int16_t method,
                          int16_t proxy_kind) {
    if (!url) return 0;
    char* spaced = Http_EscapeBlanks(url);
    // When the copy fails the raw URL is used instead; WriteRequest still writes blanks in the
    // target as "%20".
    const char* source = spaced ? spaced : url;
    // A server reached directly gets just the path, while a proxy needs the whole URL to know
    // where to forward the request.
    char* target = proxy_kind == PROXY_DIRECT
                       ? URL_Parse(source, nullptr, URL_PART_PATH | URL_PART_PUNCTUATION)
                       : Str_Dup(source);
    Mem_Free(spaced);
    char* host = Http_HostText(proxy_kind, url);
    // Method 0 counts as GET. The setters store copies, so target and host are freed below whether
    // or not the chain succeeded.
    int ok = target && host &&
             HTTP_SetRequestLine(message, Request_MethodName(method ? method : (int16_t)METHOD_GET),
                                 target, "HTTP/1.0") &&
             HTTP_SetHost(message, host);
    Mem_Free(target);
    Mem_Free(host);
    return ok;
}

// Builds the header completely before linking it, so a failure leaves the message's list as it
// was. HTTP_FreeHeaders accepts the null left by a failed allocation.
static int Http_AddHeader(HttpMessage* message, const char* name, const char* value) {
    HttpHeader* h = HTTP_NewHeader();
    if (!h || !HTTP_SetHeader(h, name, value)) {
        HTTP_FreeHeaders(h);
        return 0;
    }
    HTTP_AddHeader(message, h);
    return 1;
}

// One "Accept" per conversion to the wanted format, in list order, with "q" unless it is 1.
static int HTTP_AddAcceptHeaders(HttpMessage* message, const Request* r) {
    Atom wanted = r->output_format ? r->output_format : Format_Present();
    // The walk begins at the second node: the first one is the list's head and its object is not
    // looked at.
    for (List* n = r->conversions ? r->conversions->next : nullptr; n; n = n->next) {
        const Conversion* c = static_cast<const Conversion*>(n->object);
        if (!c || c->to != wanted) continue;
        const char* type = Atom_Name(c->from);
        if (!type) continue;
        HttpHeader* h = HTTP_NewHeader();
        if (!h || !HTTP_SetHeader(h, "Accept", type)) {
            HTTP_FreeHeaders(h);
            // Headers added in earlier rounds stay in the message; HTTP_NewRequestMessage frees
            // them with it.
            return 0;
        }
        // A quality of 0.8 for text/html ends up on the wire as "Accept: text/html; q=0.800".
        if (c->quality != 1.0f) {
            char q[32];
            snprintf(q, sizeof q, "%.3f", (double)c->quality);
            HttpParam* p = HTTP_NewParam();
            if (!p || !HTTP_SetParam(p, "q", q, ";")) {
                HTTP_FreeParams(p);
                HTTP_FreeHeaders(h);
                return 0;
            }
            // From here the header owns the parameter, and freeing the header frees both.
            HTTP_AddParam(h, p);
        }
        HTTP_AddHeader(message, h);
    }
    return 1;
}

// Runs as a chain on `ok`: after the first failure the remaining steps are skipped and the
// half-built message is freed, so the caller gets a complete message or null. The headers go out
// in the order they are added here.
HttpMessage* HTTP_NewRequestMessage(Request* r) {
    if (!r || !r->dest) return nullptr;
    HttpMessage* m = HTTP_NewMessage();
    if (!m) return nullptr;
    int16_t proxy = r->dest->proxy_kind;
    m->proxy_kind = (uint8_t)proxy;
    // Empty post data is no failure: HTTP_SetText stores null and answers 1, and the length below
    // becomes "0".
    bool ok = r->method != METHOD_POST || HTTP_SetText(&m->body, r->post_data);
    ok = ok && HTTP_SetTarget(m, r->dest->working_url, r->method, proxy);
    ok = ok && HTTP_AddAcceptHeaders(m, r);
    ok = ok && Http_AddHeader(m, "User-Agent", s_userAgent);
    if (ok && Prefs.accept_language_header[0])
        ok = Http_AddHeader(m, "Accept-Language", Prefs.accept_language_header);
    if (ok && !Prefs.disable_keepalive) ok = Http_AddHeader(m, "Connection", "Keep-Alive");
    if (ok && r->referrer && r->referrer[0]) ok = Http_AddHeader(m, "Referer", r->referrer);
    // Asks for a fresh copy only when a reload goes through a proxy, whose cache could otherwise
    // answer it.
    if (ok && proxy != PROXY_DIRECT && (r->flags & REQ_RELOAD))
        ok = Http_AddHeader(m, "Pragma", "no-cache");
    if (ok && r->method == METHOD_POST) {
        const char* type = Atom_Name(r->content_type);
        // A content type without a name just leaves the header out; the length is still sent.
        if (type && *type) ok = Http_AddHeader(m, "Content-type", type);
        char length[16];
        // Counts the body alone. For "a=1" the header says 3, although WriteRequest puts a CR LF
        // behind the body.
        snprintf(length, sizeof length, "%ld", (long)(m->body ? strlen(m->body) : 0));
        ok = ok && Http_AddHeader(m, "Content-length", length);
    }
    if (!ok) {
        HTTP_FreeMessage(m);
        return nullptr;
    }
    return m;
}

void HTTP_BuildRequestMessage(WindowContext*, Request* r, HttpRequestTarget* block) {
    if (!r || !block || !block->message || !r->dest) return;
    // Must come before HTTP_SetTarget: it gives the Destination the new URL and answers the proxy
    // kind, and working_url is read after it.
    int16_t proxy = Dest_SetUrl(r->dest, block->url);
    block->message->proxy_kind = (uint8_t)proxy;
    // The method goes in as a code and comes back as a name, because HTTP_SetTarget replaces the
    // whole request line.
    HTTP_SetTarget(block->message, r->dest->working_url, Request_MethodCode(block->message->method),
                   proxy);
}

// ---- Connection ----

// The window's kept connection is this load's when it is an HTTP one on this load's socket.
static bool Http_OwnsKept(const HttpState* s) {
    const CachedConnection* c = s->connection;
    // The socket test matters: the window's record may describe a connection that belongs to
    // another load, which this one must neither close nor change.
    return c && s->socket && c->kind == KEPT_HTTP && c->socket == s->socket;
}

// The load's socket and current block: left in the window's kept connection when `keep` and it
// is this load's, else closed and freed.
static void Http_FreeConnection(HttpState* s, bool keep) {
    // Decides who owns the socket and the block. If the window's record holds them, they are freed
    // through it or left there; otherwise the load frees them itself, even when `keep` is set.
    if (Http_OwnsKept(s)) {
        CachedConnection* c = s->connection;
        // The kept chain is the load's current block; a stale one must not outlive it.
        if (c->received != s->buffer) {
            NetBuf_FreeChain(c->received);
            c->received = s->buffer;
        }
        // Closing the kept connection closes the socket and frees its chain.
        if (!keep) Win_CloseCachedConnection(c);
    } else {
        if (s->socket) Sock_Close(s->socket);
        NetBuf_FreeChain(s->buffer);
    }
    // Forgetting both here keeps a later release or abort from closing the socket or freeing the
    // chain a second time.
    s->socket = 0;
    s->buffer = nullptr;
}

// The status line and the three messages of the exchange.
static void Http_FreeMessages(HttpState* s) {
    Mem_Free(s->status_line);
    s->status_line = nullptr;
    if (s->request) s->request->content_length = 0;
    HTTP_FreeMessage(s->request_message);
    HTTP_FreeMessage(s->response_message);
    HTTP_FreeMessage(s->replacement);
    // Cleared because HttpState outlives this call and may pass through here again.
    s->request_message = s->response_message = s->replacement = nullptr;
}

// Keeps the connection only if the Request still has keep_alive set and the window's record holds
// this socket. The HttpState itself is not freed.
int HTTP_ReleaseConnection(HttpState* s) {
    Http_FreeConnection(s, s->request && s->request->keep_alive);
    Http_FreeMessages(s);
    return THREAD_DONE;
}

void HTTP_CloseConnection(CachedConnection* kept) {
    if (!kept) return;
    kept->server_address = 0;
    // Both 0 and -1 mean that there is no socket. The record is set to -1 afterwards, so a second
    // call closes nothing.
    if (kept->socket != -1 && kept->socket != 0) Sock_Close(kept->socket);
    kept->socket = -1;
    kept->kind = KEPT_NONE;
    kept->port = 0;
    NetBuf_FreeChain(kept->received);
    kept->received = nullptr;
}

// ---- States ----

int HTTP_LookupHost(WindowContext* window, HttpState* s) {
    Request* r = s->request;
    // Drops the pointer without freeing the chain, so a caller that starts the lookup again must
    // have released the old connection first.
    s->buffer = nullptr;
    r->content_length = 0;
    s->url = Http_WorkingUrl(r);
    s->received = 0;
    if (!s->url || !*s->url) return Http_End(s, LOAD_NOT_MADE);
    // Port 80 in network order is the default; the lookup task gets the address of this field as
    // well as that of the host entry.
    s->port = WSock_Htons(80);
    Mem_Free(s->host_text);
    s->host_text = Http_HostText(r->dest->proxy_kind, s->url);
    if (!s->host_text) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return Http_End(s, LOAD_FAILED);
    }
    auto fill = [s](HostLookupRequest& lookup) {
        lookup.result = &s->host;
        lookup.port = &s->port;
        lookup.host = s->host_text;
        lookup.status = &s->task_result;
    };
    // The task works on fields of the HttpState, not on locals, because this function returns
    // before the lookup ends. State 1 is HTTP_Connect.
    return Thread_PushNew<HostLookupRequest>(window, Host_LookupTask, fill) ? 1 : THREAD_ABORT;
}

static int HTTP_PrepareRequest(WindowContext* window, HttpState* s) {
    if (!s->request || !s->request->dest) return Http_End(s, LOAD_NOT_MADE);
    s->context.window = window;
    s->context.request = s->request;
    s->tries = 0;
    s->request_message = HTTP_NewRequestMessage(s->request);
    if (!s->request_message) return Http_End(s, LOAD_NOT_MADE);
    return HTTP_LookupHost(window, s);
}

// On entry `*data` is the caller's LoadParams. Its fields are copied before it is freed, and
// `*data` then holds the HttpState that the later states expect.
static int HTTP_Start(WindowContext* window, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (!p) return THREAD_DONE;
    HttpState* s = static_cast<HttpState*>(Mem_Alloc(sizeof(HttpState)));
    if (!s) {
        if (p->status) *p->status = LOAD_FAILED;
        return THREAD_DONE;
    }
    s->request = p->request;
    s->status = p->status;
    Mem_Free(p);
    *data = s;
    return HTTP_PrepareRequest(window, s);
}

static int HTTP_Connect(WindowContext* window, HttpState* s) {
    Mem_Free(s->host_text);
    s->host_text = nullptr;
    // The lookup reports success as 0, unlike the connect and send results below, where only
    // negative values are errors.
    if (s->task_result != 0) return Http_End(s, LOAD_FAILED);
    Http_PushProgress(window, s, -1);
    // A load without a window (the start-up reads) has no connection to keep or reuse.
    CachedConnection* kept = window ? &window->kept : nullptr;
    s->connection = kept;
    // Only the same server address and port: another server must never read this request.
    if (kept && kept->kind == KEPT_HTTP && kept->port == s->port &&
        Host_HasAddress(kept->server_address, &s->host) && Sock_Drain(kept->socket) == 0) {
        Progress_SetText(window, -1, "KEEPALIVE");
        s->socket = kept->socket;
        s->buffer = kept->received;
        s->connected_address = kept->server_address;
        // Goes to the same state as a new connection. task_result is still 0 from the lookup, so
        // HTTP_SendRequest's connect test passes.
        return 2;
    }
    // A window keeps one connection, so one that doesn't fit or is no longer usable is closed
    // before a new one is opened.
    if (kept) Win_CloseCachedConnection(kept);
    auto fill = [s](ConnectRequest& c) {
        c.socket_out = &s->socket;
        c.host = &s->host;
        c.port = s->port;
        c.result_out = &s->task_result;
        c.address_out = &s->connected_address;
    };
    return Thread_PushNew<ConnectRequest>(window, Sock_ConnectTask, fill) ? 2 : THREAD_ABORT;
}

static int HTTP_SendRequest(WindowContext* window, HttpState* s) {
    Http_PopProgress(window, s);
    if (s->task_result < 0) return Http_End(s, Host_SocketError("connect"));
    Http_PushProgress(window, s, 2);
    Request* r = s->request;
    if (r->method == METHOD_POST) HTTP_SetText(&s->request_message->body, r->post_data);
    // Held in the state because the send task reads it after this function returns;
    // HTTP_StartReceive or HTTP_Abort frees it.
    s->request_text = HTTP_FormatRequest(s->request_message);
    if (!s->request_text) return Http_End(s, LOAD_FAILED);
    auto fill = [s](SendRequest& send) {
        send.socket = s->socket;
        send.data = s->request_text;
        send.length = (int32_t)strlen(s->request_text);
        send.result_out = &s->task_result;
    };
    return Thread_PushNew<SendRequest>(window, Sock_SendTask, fill) ? 3 : THREAD_ABORT;
}

static int HTTP_StartReceive(WindowContext* window, HttpState* s) {
    // Freed before the result is tested, since the error path through Http_End does not free this
    // text.
    Mem_Free(s->request_text);
    s->request_text = nullptr;
    Http_PopProgress(window, s);
    if (s->task_result < 0) return Http_End(s, Host_SocketError("send"));
    // A reused connection brings its own block along; a new one needs a first block on its socket.
    if (!s->buffer && !(s->buffer = NetBuf_New(s->socket))) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return Http_End(s, LOAD_FAILED);
    }
    auto fill = [s](HeaderState& h) {
        h.first = s->buffer;
        h.current = s->buffer;
        h.status = &s->task_result;
    };
    return Thread_PushNew<HeaderState>(window, NetBuf_RecvHeaderTask, fill) ? HTTP_STATE_READ_STATUS
                                                                            : THREAD_ABORT;
}

static int HTTP_Abort(WindowContext* window, HttpState* s) {
    if (!s) return THREAD_DONE;
    Http_SetStatus(s, LOAD_FAILED);
    if (Stream* head = s->head) {
        // Detached before the call, so that the stream cannot be reached and aborted again through
        // this load.
        s->head = nullptr;
        head->isa->abort(head, STREAM_USER_STOP);
    }
    // An interrupted exchange may leave unread response bytes on the socket, so it is closed even
    // if the Request allows keep-alive.
    Http_FreeConnection(s, false);
    Mem_Free(s->request_text);
    Mem_Free(s->host_text);
    Mem_Free(s->modal_call);
    s->request_text = s->host_text = nullptr;
    s->modal_call = nullptr;
    Http_FreeMessages(s);
    Http_PopProgress(window, s);
    return THREAD_DONE;
}

// The return value is the next state. State 0 is handled before the cast because `*data` is not an
// HttpState yet, and the abort before the null test because HTTP_Abort makes that test itself.
int HTTP_Load(WindowContext* window, int32_t state, void** data) {
    if (state == 0) return HTTP_Start(window, data);
    HttpState* s = static_cast<HttpState*>(*data);
    if (state == THREAD_ABORT) return HTTP_Abort(window, s);
    if (!s) return THREAD_DONE;
    switch (state) {
        case 1:
            return HTTP_Connect(window, s);
        case 2:
            return HTTP_SendRequest(window, s);
        case 3:
            return HTTP_StartReceive(window, s);
        case HTTP_STATE_READ_STATUS:
            return HTTP_ReadStatus(window, s);
        case HTTP_STATE_BODY:
            return HTTP_ReceiveBody(window, s);
        case HTTP_STATE_AFTER_SETUP:
            // A set-up task that answers 0 wants no data: the transfer ends here.
            if (s->task_result == 0) return HTTP_EndBody(s);
            return HTTP_ReceiveBody(window, s);
        case HTTP_STATE_AFTER_MODULE:
            return HTTP_AfterResponseModule(window, s);
        default:
            return THREAD_DONE;
    }
}

void HTTP_Register() {
    // Static, so the address handed to Proto_Register stays valid after this function returns.
    static const Protocol record = {"http", nullptr, HTTP_Load};
    Proto_Register(&record);
}
