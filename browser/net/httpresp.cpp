// The HTTP client's response side: the status line and its load result, the response headers,
// security modules, the disk cache's revalidation, the stream chain and the body.
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/net/cachewriter.h"
#include "browser/net/dcache.h"
#include "browser/net/file.h"
#include "browser/net/http.h"
#include "browser/net/httpmsg.h"
#include "browser/net/sock.h"
#include "browser/services.h"

static const char* const s_moduleStepText = "Processing Server Response";

static void Http_SetStatus(HttpState* s, int32_t value) {
    if (s->status) *s->status = value;
}

// Ends the load with a status. The body was not read to its end, so the connection cannot
// carry another request and is closed.
static int Http_EndClosed(HttpState* s, int32_t status) {
    Http_SetStatus(s, status);
    if (s->request) s->request->keep_alive = 0;
    return HTTP_ReleaseConnection(s);
}

static const char* Http_WorkingUrl(const HttpState* s) {
    const Request* r = s->request;
    return r && r->dest && r->dest->working_url ? r->dest->working_url : "";
}

// The value of the first header of that name, or null when it has none.
static const char* Http_HeaderValue(HttpMessage* message, const char* name) {
    const HttpHeader* h = HTTP_FindHeader(message, name);
    return h && h->value && *h->value ? h->value : nullptr;
}

static bool Http_IsTextEncoding(Atom encoding) {
    const char* name = Atom_Name(encoding);
    return name && (strcmp(name, "7bit") == 0 || strcmp(name, "8bit") == 0);
}

static int32_t Http_Unread(const NetBuffer* b) { return b ? (int32_t)(b->end - b->read) : 0; }

// ---- Status ----

int HTTP_StatusToResult(WindowContext* window, int16_t code, HttpState* s) {
    int klass = code / 100;
    int result = LOAD_DONE;
    int message = 0;
    if (klass == 2) {
        result = code == 204 ? LOAD_DONE : 0;
    } else if (klass == 3) {
        s->redirect = 1;
        return LOAD_MOVED;
    } else if (code == 401) {
        return LOAD_AUTH_REQUIRED;
    } else if (code == 402) {
        return LOAD_PAYMENT_REQUIRED;
    } else if (code == 400) {
        message = IDS_HTTP_BAD_REQUEST;
    } else if (code == 403) {
        message = IDS_HTTP_FORBIDDEN;
    } else if (code == 404) {
        message = IDS_HTTP_NOT_FOUND;
    } else if (klass == 5) {
        message = IDS_HTTP_SERVER_ERROR;
    } else {
        message = IDS_HTTP_UNEXPECTED;
    }
    // With Show Server Errors the server's own page is the document, also an empty 204 one.
    if (Prefs.show_server_errors && (message || code == 204)) return 0;
    if (message) {
        const Request* r = s->request;
        const char* url = r && r->dest && r->dest->url ? r->dest->url : "";
        Err_Report(window, message, url, nullptr);
    }
    return result;
}

Atom HTTP_GuessTypeNoStatus(const char* url, Request* r, NetBuffer* buffer) {
    Atom type = FileProto_TypeFromSuffix(url, &r->content_encoding, nullptr);
    if (type == Atom_Get("application/octet-stream") && !NetBuf_LooksBinary(buffer))
        type = Atom_Get("text/html");
    return type;
}

int HTTP_RedirectAllowed(const char* url) {
    if (!url) return 0;
    // Whatever stands before a ':' that comes before any '/', '?' or '#' is a scheme; a relative
    // URL has none and stays on the scheme of the page.
    const char* p = url + strcspn(url, ":/?#");
    if (*p != ':') return 1;
    static const char* const allowed[] = {"http", "ftp", "gopher", "news"};
    int32_t n = (int32_t)(p - url);
    for (const char* scheme : allowed)
        if ((int32_t)strlen(scheme) == n && Str_CaseCmpN(url, scheme, n) == 0) return 1;
    return 0;
}

// A 3xx response names where to go next; without a usable Location, or for 304 (never asked
// for), there is nowhere to go and loading the same URL again would only loop.
static bool Http_CanFollow(HttpState* s, int16_t code) {
    const char* location = Http_HeaderValue(s->response_message, "Location");
    return code != 304 && location && HTTP_RedirectAllowed(location);
}

static void Http_ReportDeenvelope(WindowContext* window, const SecurityModuleInterface* module) {
    char format[800] = "";
    static const int parts[] = {IDS_SPM_DEENVELOPE, IDS_SPM_NO_UNWRAP, IDS_SPM_AS_RECEIVED};
    for (int id : parts) Str_AppendBounded(format, App_LoadString(id), (int32_t)sizeof format - 1);
    char name[33];
    Str_CopyN(name, module->name, 31);
    char text[1024];
    Err_Format(text, sizeof text, format, name, App.short_name ? App.short_name : "");
    Err_Report(window, ERR_TEXT, text, nullptr);
}

int HTTP_ReadStatus(WindowContext* window, HttpState* s) {
    Request* r = s->request;
    // Nothing of an earlier response of this Request may stand for this one's.
    r->keep_alive = 0;
    r->last_modified = r->expires = 0;
    if (s->task_result <= 0 && Http_Unread(s->buffer) <= 0) return Http_EndClosed(s, LOAD_FAILED);
    s->status_line = NetBuf_ReadStatusLine(s->buffer);
    if (!s->status_line) {
        // No status line: an HTTP/0.9 response, all body.
        Atom type = HTTP_GuessTypeNoStatus(Http_WorkingUrl(s), r, s->buffer);
        return HTTP_SetupStream(window, s, type, r->content_encoding);
    }
    int16_t code = HTTP_ParseStatusCode(s->status_line);
    s->status_result = (int16_t)HTTP_StatusToResult(window, code, s);
    switch (s->status_result) {
        case LOAD_DONE:
            return Http_EndClosed(s, LOAD_DONE);
        case LOAD_AUTH_REQUIRED:
        case LOAD_PAYMENT_REQUIRED:
            s->response_message = HTTP_ParseHeaderBlock(s->buffer);
            if (!s->response_message) return Http_EndClosed(s, LOAD_FAILED);
            return HTTP_AuthRetry(window, s);
        case LOAD_MOVED:
            s->response_message = HTTP_ParseHeaderBlock(s->buffer);
            if (!s->response_message) return Http_EndClosed(s, LOAD_FAILED);
            HTTP_ProcessHeaders(s);
            return Http_EndClosed(s, Http_CanFollow(s, code) ? LOAD_MOVED : LOAD_FAILED);
        default:
            break;
    }
    s->module_header = nullptr;
    s->response_message = HTTP_ParseHeaderBlock(s->buffer);
    if (!s->response_message) return Http_EndClosed(s, LOAD_FAILED);
    s->module = SPM_FindSchemeModule(0, s->response_message, &s->module_header);
    if (s->module) {
        s->context.window = window;
        s->context.request = r;
        uint16_t answer = SPM_CheckResponse(&s->context, s->module, s->module_header,
                                            s->request_message, s->response_message);
        if (answer == SPM_DEENVELOPE) Http_ReportDeenvelope(window, s->module);
    }
    Atom type = HTTP_ProcessHeaders(s);
    return HTTP_SetupStream(window, s, type, r->content_encoding);
}

// ---- Headers ----

Atom HTTP_ProcessHeaders(HttpState* s) {
    Request* r = s->request;
    HttpMessage* m = s->response_message;
    const char* value;

    r->keep_alive = 0;
    if ((value = Http_HeaderValue(m, "Connection")) && Str_CaseCmp(value, "Keep-Alive") == 0)
        r->keep_alive = 1;

    Atom type = 0;
    if (HttpHeader* h = HTTP_FindHeader(m, "Content-Type"); h && h->value && *h->value) {
        HttpHeader* parsed = HTTP_ParseHeaderValue(h);
        if (parsed && parsed->value && *parsed->value) {
            type = Atom_Get(Str_Lower(parsed->value));
            r->charset = Doc_DefaultCharset();
            for (HttpParam* p = parsed->first_param; p; p = p->next) {
                if (!p->name) continue;
                if (Str_CaseCmp(p->name, "charset") == 0)
                    r->charset = Atom_Get(p->value);
                else if (Str_CaseCmp(p->name, "boundary") == 0)
                    r->boundary = Atom_Get(p->value);
            }
        }
        HTTP_FreeHeaders(parsed);
    }

    if ((value = Http_HeaderValue(m, "Content-Length")))
        r->content_length = HTTP_ContentLength(value);

    // Dates of an earlier load of the same Request must not pass for this response's.
    r->last_modified = r->expires = 0;
    if ((value = Http_HeaderValue(m, "Last-Modified"))) r->last_modified = HTTP_ParseDate(value);
    if ((value = Http_HeaderValue(m, "Expires"))) r->expires = HTTP_ParseDate(value);

    if ((value = Http_HeaderValue(m, "Content-Transfer-Encoding")))
        r->content_encoding = Atom_Get(value);

    // A server may send the load elsewhere on the network, never to a local file or a program.
    if ((value = Http_HeaderValue(m, "Location")) && HTTP_RedirectAllowed(value)) {
        Dest_SetUrl(r->dest, value);
        s->url = Http_WorkingUrl(s);
    }

    const Atom plain = Atom_Get("text/plain");
    const Atom octets = Atom_Get("application/octet-stream");
    if (r->dest && r->dest->proxy_kind != PROXY_DIRECT && (type == plain || type == octets)) {
        // Proxies often label what they fetch by FTP or gopher vaguely; the name knows better.
        Atom encoding = r->content_encoding;
        Atom t = FileProto_TypeFromSuffix(Http_WorkingUrl(s), &encoding, nullptr);
        if (t != plain && t != octets) {
            type = t;
            r->content_encoding = encoding;
        }
    }
    if (!type) type = FileProto_TypeFromSuffix(Http_WorkingUrl(s), &r->content_encoding, nullptr);
    return type;
}

// ---- Stream chain and body ----

// The records that the kept connection holds once the response allows it.
static void Http_RecordKept(HttpState* s) {
    CachedConnection* c = s->connection;
    if (!c || !s->request->keep_alive || c->kind == KEPT_HTTP) return;
    if (c->kind != KEPT_NONE) Win_CloseCachedConnection(c);  // the slot holds one connection
    c->server_address = s->connected_address;
    c->socket = s->socket;
    c->kind = KEPT_HTTP;
    c->received = s->buffer;
    c->port = s->port;
}

// Serves the response from the disk cache when its copy is as new: 1 when it does (the frame
// then ends), 0 to go on with the network's copy.
static int Http_Revalidate(WindowContext* window, HttpState* s, int* next) {
    Request* r = s->request;
    if (!Prefs.enable_disk_cache || !r->last_modified || (r->flags & REQ_RELOAD)) return 0;
    const char* url = Http_WorkingUrl(s);
    DiskCacheEntry* entry = DCache_Lookup(url, nullptr, nullptr, nullptr);
    if (!entry) return 0;
    if (r->last_modified > entry->last_modified) {
        DCache_RemoveUrl(url);
        return 0;
    }
    entry->verified = 1;
    DCache_Touch(entry);
    auto fill = [&](LoadParams& p) {
        p.request = r;
        p.status = s->status;
    };
    if (!Thread_PushNew<LoadParams>(window, DCache_Load, fill)) {
        *next = Http_EndClosed(s, LOAD_FAILED);
        return 1;
    }
    // The cached copy is served by the child, which writes the status word and returns to the
    // frame below this one; the body stays unread.
    r->keep_alive = 0;
    *next = HTTP_ReleaseConnection(s);
    return 1;
}

int HTTP_SetupStream(WindowContext* window, HttpState* s, Atom type, Atom encoding) {
    Request* r = s->request;
    int next;
    if (Http_Revalidate(window, s, &next)) return next;

    Stream* head = Stream_Stack(window, type, r);
    if (!head) return Http_EndClosed(s, LOAD_FAILED);
    if (!(r->flags & REQ_BINARY) && NetToText_Wanted(head) &&
        (Conv_TypeMatches(Atom_Get("text/*"), type) || Http_IsTextEncoding(encoding))) {
        Stream* filter = NetToText_New(head);
        if (!filter) {
            head->isa->abort(head, 0);
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            return Http_EndClosed(s, LOAD_FAILED);
        }
        head = filter;
    }
    s->head = head;
    Stream_ShowProgress(window, head, r);

    if (Prefs.enable_disk_cache && r->last_modified) {
        const char* url = Http_WorkingUrl(s);
        DiskCacheEntry* entry =
            DCache_NewEntry(url, type, r->content_length > 0 ? (uint32_t)r->content_length : 0);
        if (entry) {
            Stream* tee = CacheWriter_New(s->head, entry, url);
            if (tee) {
                DCache_Touch(entry);
                entry->last_modified = r->last_modified;
                entry->expires = r->expires;
                s->head = tee;
            } else {
                DCache_FreeEntry(entry);
            }
        }
    }

    s->task_result = 1;
    s->received = 0;
    Http_RecordKept(s);

    if (s->head->isa->setup) {
        if (Stream_PushSetup(window, s->head, r, &s->task_result)) return HTTP_STATE_AFTER_SETUP;
        s->task_result = -1;
        return HTTP_STATE_BODY;
    }
    return HTTP_STATE_BODY;
}

// Ends the body with the chain aborted: the document is incomplete.
static int Http_FailBody(HttpState* s) {
    if (Stream* head = s->head) {
        s->head = nullptr;
        head->isa->abort(head, 0);
    }
    return Http_EndClosed(s, LOAD_FAILED);
}

enum { HTTP_READY_BLOCKS = 256 };

int HTTP_ReceiveBody(WindowContext* window, HttpState* s) {
    Request* r = s->request;
    if (s->task_result < 0 || !s->head || !s->buffer) return Http_FailBody(s);
    uint32_t length = r->content_length > 0 ? (uint32_t)r->content_length : 0;
    if (s->task_result == 0) {
        // The server closed the connection. Without a length that ends the body; with one, a
        // shorter body is a truncated copy, not the document.
        if (length && (uint32_t)s->received < length) return Http_FailBody(s);
        return HTTP_EndBody(s);
    }
    NetBuffer* b = s->buffer;
    // Blocks the socket has ready go on in this step, a bounded number of them and for about
    // 10 ms, so a fast peer costs few scheduler steps and the window keeps answering.
    const DWORD started = GetTickCount();
    int ready_blocks = 0;
    for (;;) {
        int32_t n = Http_Unread(b);
        if (length && (uint32_t)s->received + (uint32_t)n > length)
            n = (int32_t)(length - (uint32_t)s->received);  // bytes past the body are no part of it
        if (n > 0) {
            s->received += n;
            if (length) Progress_Update(window, s->received);
            int16_t more = s->head->isa->put_block(s->head, b->read, n);
            b->read += n;
            if (!more) return HTTP_EndBody(s);
        }
        if (length && (uint32_t)s->received >= length) break;
        // The next block moves into this one, so the kept connection's chain stays valid.
        if (NetBuf_PullNext(b) >= 0) continue;
        if (b->next || ++ready_blocks > HTTP_READY_BLOCKS || GetTickCount() - started >= 10) break;
        int32_t got = NetBuf_ReceiveReady(b);
        if (got == SOCK_NOT_READY) break;
        if (got == 0) {
            s->task_result = 0;
            if (length && (uint32_t)s->received < length) return Http_FailBody(s);
            return HTTP_EndBody(s);
        }
    }
    if (length && (uint32_t)s->received >= length) return HTTP_EndBody(s);
    auto fill = [&](ReceiveParams& p) {
        p.buffer = b;
        p.status = &s->task_result;
    };
    return Thread_PushNew<ReceiveParams>(window, NetBuf_RecvTask, fill) ? HTTP_STATE_BODY
                                                                        : THREAD_ABORT;
}

int HTTP_EndBody(HttpState* s) {
    if (Stream* head = s->head) {
        s->head = nullptr;
        head->isa->free(head);
    }
    Request* r = s->request;
    // The connection can carry the next request only when exactly this body came over it.
    uint32_t length = r->content_length > 0 ? (uint32_t)r->content_length : 0;
    // Bytes past the body, in the block or still in the socket's read-ahead, mean it did not.
    bool whole = length && (uint32_t)s->received == length && Http_Unread(s->buffer) == 0 &&
                 !(s->buffer && s->buffer->next) &&
                 !(s->buffer && Sock_HasBuffered(s->buffer->socket));
    if (!whole) r->keep_alive = 0;
    Http_SetStatus(s, s->redirect ? LOAD_MOVED : LOAD_DONE);
    return HTTP_ReleaseConnection(s);
}

// ---- Security modules ----

// The response goes to the stream chain as it came.
static int Http_ShowAsReceived(WindowContext* window, HttpState* s) {
    Atom type = HTTP_ProcessHeaders(s);
    return HTTP_SetupStream(window, s, type, s->request->content_encoding);
}

int HTTP_AuthRetry(WindowContext* window, HttpState* s) {
    if (s->tries > 2) {
        Err_Report(window, IDS_AUTH_TOO_MANY, nullptr, nullptr);
        return Http_ShowAsReceived(window, s);
    }
    ++s->tries;
    s->module_header = nullptr;
    s->module = SPM_FindSchemeModule(s->status_result, s->response_message, &s->module_header);
    if (!s->module) return Http_ShowAsReceived(window, s);
    s->context.window = window;
    s->context.request = s->request;
    s->replacement = nullptr;
    s->module_answer =
        (int16_t)SPM_ProcessMessage(&s->context, s->module, s->module_header, s->request_message,
                                    s->response_message, &s->replacement, 1);
    if (s->module_answer == SPM_ASK_MODAL) return HTTP_ResponseModuleStep(window, s);
    return HTTP_ModuleAnswer(window, s);
}

// Sends the request again from the host lookup on; the response's body was not read, so the
// connection is closed, but the request message stays.
static int Http_SendAgain(WindowContext* window, HttpState* s) {
    HttpMessage* request = s->request_message;
    s->request_message = nullptr;
    s->request->keep_alive = 0;
    HTTP_ReleaseConnection(s);
    s->request_message = request;
    return HTTP_LookupHost(window, s);
}

int HTTP_ModuleAnswer(WindowContext* window, HttpState* s) {
    HttpMessage* replacement = s->replacement;
    s->replacement = nullptr;
    switch ((uint16_t)s->module_answer) {
        case SPM_SEND_REPLACEMENT:
            if (replacement) {
                HTTP_FreeMessage(s->request_message);
                s->request_message = replacement;
            }
            return Http_SendAgain(window, s);
        case SPM_SEND_AGAIN:
            HTTP_FreeMessage(replacement);
            return Http_SendAgain(window, s);
        default:
            HTTP_FreeMessage(replacement);
            return Http_ShowAsReceived(window, s);
    }
}

struct HttpModuleCall {
    ModalCallRequest call;
    HttpModuleWork work;
};

int16_t HTTP_ResponseModuleWork(HttpModuleWork* w) {
    w->context->window = w->window;
    w->context->request = w->request;
    *w->answer =
        (int16_t)SPM_ProcessMessage(w->context, w->module, w->module_header, w->request_message,
                                    w->response_message, w->replacement, 0);
    return *w->answer;
}

static void Http_ModuleCallback(int32_t argument) {
    HTTP_ResponseModuleWork(reinterpret_cast<HttpModuleWork*>((intptr_t)argument));
}

int HTTP_ResponseModuleStep(WindowContext* window, HttpState* s) {
    auto fill = [&](HttpModuleCall& b) {
        b.call.status = &s->step_result;
        b.call.callback = Http_ModuleCallback;
        b.call.argument = (int32_t)(intptr_t)&b.work;
        b.call.text = s_moduleStepText;
        b.work = {&s->module_answer,  &s->context,         window,
                  s->request,         s->module,           s->module_header,
                  s->request_message, s->response_message, &s->replacement};
        HTTP_FreeMessage(s->replacement);
        s->replacement = nullptr;
        s->step_result = 0;
    };
    HttpModuleCall* b = Thread_PushNew<HttpModuleCall>(window, App_ModalCallTask, fill);
    if (!b) return Http_ShowAsReceived(window, s);
    s->modal_call = b;  // the modal task leaves its block to its starter
    return HTTP_STATE_AFTER_MODULE;
}

int HTTP_AfterResponseModule(WindowContext* window, HttpState* s) {
    Mem_Free(s->modal_call);
    s->modal_call = nullptr;
    if (s->step_result != 1) s->module_answer = (int16_t)SPM_STEP_FAILED;
    return HTTP_ModuleAnswer(window, s);
}
