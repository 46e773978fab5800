// The news load: the kept or a new connection to the news server, the greeting, one command
// for the URL's mode, and the page writer of that mode.
#include "browser/net/news.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/host.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/proto.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/core/window.h"
#include "browser/net/netpage.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/services.h"

namespace {
// Runs one news load as a chain of states in which pushed children do the waiting. A new
// connection passes through look-up (1), connect (2) and greeting (3); a kept one starts at state
// 4, where the URL becomes an ARTICLE, LIST or GROUP command. State 5 checks the answer and pushes
// a page writer, and state 6 ends the load. The children work through pointers into NewsState,
// which owns the buffer, the page and a socket not yet kept until News_End releases them.
enum { MODE_ARTICLE = 0, MODE_GROUP = 1, MODE_LIST = 2 };

// A field whose address went to a child may be read only in the state after that child.
// child_status serves the look-up, the connect and the page writer in turn.
struct NewsState {
    Request* request;
    int32_t* status;
    int32_t response;
    HostEntry host_entry;
    uint16_t port;
    uint32_t server_address;
    int32_t child_status;
    int32_t socket;  // until the window's slot holds it
    int16_t mode;
    // The article range asked for; a 0 in either means that none was given in full.
    int32_t first, last;
    char* response_text;
    NetBuffer* input;
    int16_t progress_pushed;
    StructuredStream* page;
    // The window's slot, or null without a window; the socket then stays in this block and is
    // closed with it.
    CachedConnection* cached;
};
}  // namespace

// The closer registered for KEPT_NEWS. It empties the slot as well as closing the socket, so a
// second call finds no positive socket to close.
void News_CloseConnection(CachedConnection* kept) {
    if (!kept) return;
    kept->server_address = 0;
    if (kept->socket > 0) Sock_Close(kept->socket);
    kept->socket = -1;
    kept->kind = KEPT_NONE;
    kept->port = 0;
    kept->login[0] = 0;
}

// Each resource is cleared as it is released, so a second run releases nothing twice. A socket
// handed to the window's slot is 0 here and stays open.
static void News_CleanUp(WindowContext* window, NewsState* s) {
    if (s->progress_pushed) Progress_Pop(window);
    s->progress_pushed = 0;
    Mem_Free(s->response_text);
    s->response_text = nullptr;
    NetBuf_Free(s->input);
    s->input = nullptr;
    if (s->socket > 0) Sock_Close(s->socket);
    s->socket = 0;
}

// Frees the page and buffer that a page writer borrows, so it may run only when no writer can
// still use them.
static int News_End(WindowContext* window, NewsState* s, int32_t status) {
    if (s->status) *s->status = status;
    NetPage_Free(s->page);
    s->page = nullptr;
    News_CleanUp(window, s);
    return THREAD_DONE;
}

static void News_CloseKept(NewsState* s) {
    // The slot may be empty or hold another protocol's connection, which must be left alone.
    if (s->cached && s->cached->kind == KEPT_NEWS) Win_CloseCachedConnection(s->cached);
}

static int News_Command(WindowContext* window, NewsState* s, char* command, bool keep_text,
                        int next) {
    // The code lands in s->response. The line itself is kept for GROUP only, whose numbers
    // News_Answered parses.
    return NetClient_PushCommand(window, News_ResponseTask, sizeof(NewsCommand), s->input, command,
                                 &s->response, keep_text ? &s->response_text : nullptr, next);
}

static int News_Start(WindowContext* window, void** data) {
    NewsState* s = static_cast<NewsState*>(NetClient_TakeParams(window, data, sizeof(NewsState)));
    if (!s) return THREAD_DONE;
    s->cached = window ? &window->kept : nullptr;
    CachedConnection* c = s->cached;
    if (c && c->kind == KEPT_NEWS) {
        // The server the kept connection talks to: a changed setting must not reuse it.
        if (strcmp(c->login, Prefs.nntp_server) == 0 && Sock_Drain(c->socket) == 0) {
            if (!(s->input = NetBuf_New(c->socket))) {
                Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
                return THREAD_ABORT;
            }
            // The kept connection has its look-up, connect and greeting behind it.
            return 4;
        }
        // Another server, or a drain that did not return 0: the slot is emptied and a new
        // connection is made below.
        Win_CloseCachedConnection(c);
    }
    if (!Prefs.nntp_server[0]) {
        Err_Report(window, MSG_NEWS_NOT_CONFIGURED, nullptr, nullptr);
        return News_End(window, s, LOAD_FAILED);
    }
    // 119 is the NNTP port, here in network byte order.
    s->port = WSock_Htons(119);
    return NetClient_PushLookup(window, &s->host_entry, &s->port, Prefs.nntp_server,
                                &s->child_status)
               ? 1
               : THREAD_ABORT;
}

static int News_Connect(WindowContext* window, NewsState* s) {
    if (s->child_status < 0) return News_End(window, s, LOAD_FAILED);
    Progress_Push(window, -1, App_LoadString(IDS_CONNECTING_NEWS));
    // Notes that one message is waiting to be popped; News_Greet and News_CleanUp clear it, so it
    // is popped once.
    s->progress_pushed = 1;
    return NetClient_PushConnect(window, &s->socket, &s->host_entry, s->port, &s->child_status,
                                 &s->server_address)
               ? 2
               : THREAD_ABORT;
}

static int News_Greet(WindowContext* window, NewsState* s) {
    if (s->progress_pushed) Progress_Pop(window);
    s->progress_pushed = 0;
    if (s->child_status < 0) return News_End(window, s, LOAD_FAILED);
    if (!(s->input = NetBuf_New(s->socket))) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    // The server speaks first in NNTP, so no command is sent and only the greeting is read.
    return News_Command(window, s, nullptr, false, 3);
}

static int News_Greeted(WindowContext* window, NewsState* s) {
    // NNTP greets with 200 when posting is allowed and 201 when it is not; reading works with
    // both.
    if (s->response != 200 && s->response != 201) {
        if (s->response == 502)
            Err_Report(window, MSG_NEWS_NOT_ALLOWED, Prefs.nntp_server, nullptr);
        return News_End(window, s, LOAD_FAILED);
    }
    if (CachedConnection* c = s->cached) {
        // Whatever the slot still holds is closed before its fields are overwritten, or that
        // socket would be lost.
        Win_CloseCachedConnection(c);
        c->kind = KEPT_NEWS;
        c->server_address = s->server_address;
        c->socket = s->socket;
        c->port = s->port;
        // login holds the server's name, which News_Start compares with the setting before it
        // reuses the connection.
        Str_CopyN(c->login, Prefs.nntp_server, sizeof c->login - 1);
        // The slot owns the socket from here on; left set, News_CleanUp would close the kept
        // connection when this load ends.
        s->socket = 0;
    }
    return 4;
}

// The command of the URL's mode; null (reported) when the URL names nothing to send.
static char* News_ModeCommand(WindowContext* window, NewsState* s, int* progress) {
    const char* url = s->request->dest ? s->request->dest->working_url : "";
    // Skips "news:". A URL with nothing after it gives an empty name, which ends in
    // MSG_NEWS_NO_GROUP.
    std::string t = strlen(url) > 5 ? url + 5 : "";
    // The host of "news://host/..." is not used: the server is the configured one.
    if (t.compare(0, 2, "//") == 0) {
        // The search starts behind the two slashes: "//host/comp.lang.c" leaves "comp.lang.c", and
        // "//host" alone leaves nothing.
        size_t slash = t.find('/', 2);
        t = slash == std::string::npos ? "" : t.substr(slash + 1);
    }
    URL_Unescape(&t[0]);
    // Unescaping in place moves the closing zero but not the string's size; this cuts the string
    // to its new end.
    t = t.c_str();
    // Tested after unescaping, because %0D%0A becomes a line end only there and would split the
    // text into two commands.
    if (t.find_first_of("\r\n") != std::string::npos) {
        Err_Report(window, MSG_URL_UNSAFE, nullptr, nullptr);
        return nullptr;
    }
    std::string command;
    // An '@' marks a message id: "a@b" and "<a@b>" both give "ARTICLE <a@b>".
    if (t.find('@') != std::string::npos) {
        s->mode = MODE_ARTICLE;
        bool bracketed = t.find('<') != std::string::npos;
        command = "ARTICLE " + std::string(bracketed ? "" : "<") + t + (bracketed ? "" : ">");
        *progress = IDS_RETRIEVING_ARTICLE;
    } else if (t.find('*') != std::string::npos) {
        s->mode = MODE_LIST;
        command = "LIST NEWSGROUPS";
        *progress = IDS_RETRIEVING_GROUPS;
    } else {
        s->mode = MODE_GROUP;
        size_t slash = t.find('/');
        std::string group = t.substr(0, slash);
        if (group.empty()) {
            Err_Report(window, MSG_NEWS_NO_GROUP, nullptr, nullptr);
            return nullptr;
        }
        if (slash != std::string::npos) {
            const char* range = t.c_str() + slash + 1;
            char* end = nullptr;
            // "comp.lang.c/81-100" sets first to 81 and last to 100. With "81" alone last stays 0,
            // and News_Answered chooses the range.
            s->first = strtol(range, &end, 10);
            if (end && *end == '-') s->last = strtol(end + 1, nullptr, 10);
        }
        command = "GROUP " + group;
        *progress = IDS_RETRIEVING_ARTICLES;
    }
    return Str_Dup((command + "\r\n").c_str());
}

static int News_SendMode(WindowContext* window, NewsState* s) {
    if (!s->input) {
        int32_t socket = s->cached ? s->cached->socket : s->socket;
        if (!(s->input = NetBuf_New(socket))) {
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            return THREAD_ABORT;
        }
    }
    int progress = 0;
    char* command = News_ModeCommand(window, s, &progress);
    if (!command) return News_End(window, s, LOAD_FAILED);
    Progress_Push(window, -1, App_LoadString(progress));
    s->progress_pushed = 1;
    return News_Command(window, s, command, s->mode == MODE_GROUP, 5);
}

static int News_PushWriter(WindowContext* window, NewsState* s, ThreadProc writer, long count,
                           long server_first, long server_last, const char* group) {
    s->page = NetPage_New(window, s->request);
    if (!s->page) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    // Clears what the connect or look-up left, since the writer reports in the same word.
    s->child_status = 0;
    // The group name is copied; the buffer and the page are only lent and stay with the load.
    auto fill = [&](NewsPage& w) {
        w.input = s->input;
        w.status = &s->child_status;
        w.page = s->page;
        w.first = s->first;
        w.last = s->last;
        w.server_first = (int32_t)server_first;
        w.server_last = (int32_t)server_last;
        w.count = (int32_t)count;
        Str_CopyN(w.group, group ? group : "", sizeof w.group - 1);
    };
    return Thread_PushNew<NewsPage>(window, writer, fill) ? 6 : THREAD_ABORT;
}

static int News_Answered(WindowContext* window, NewsState* s) {
    // 2xx is NNTP's success class. A failed command's -1 divides to 0 and is caught here too.
    if (s->response / 100 != 2) {
        if (s->mode == MODE_GROUP && s->response == 411)
            Err_Report(window, MSG_NEWS_NO_GROUP, nullptr, nullptr);
        // After a failed exchange, or a 400 that ends the service, the connection is of no use to
        // the next load. Other refusals leave it kept.
        if (s->response < 0 || s->response == 400) News_CloseKept(s);
        return News_End(window, s, LOAD_FAILED);
    }
    if (s->mode == MODE_ARTICLE) return News_PushWriter(window, s, News_ArticleTask, 0, 0, 0, "");
    if (s->mode == MODE_LIST) return News_PushWriter(window, s, News_GroupListTask, 0, 0, 0, "");
    long count = 0, server_first = 0, server_last = 0;
    char group[256] = "";
    // "211 120 1 120 comp.lang.c" gives count 120, first 1 and last 120. Numbers that are missing
    // stay 0, and a last of 0 counts as an empty group.
    if (s->response_text)
        sscanf(s->response_text, "%*d %ld %ld %ld %255s", &count, &server_first, &server_last,
               group);
    Mem_Free(s->response_text);
    s->response_text = nullptr;
    if (!s->first || !s->last) {
        s->last = (int32_t)server_last;
        // Up to 40 articles are shown whole, of more only the last 20: with 1 to 100 on the
        // server, 81 to 100.
        s->first = server_last - server_first + 1 <= 40 ? (int32_t)server_first : s->last - 19;
    } else {
        // Cuts the asked range to what exists. For 200-300 out of 1 to 100, last becomes 100,
        // which is below first and is reported as a bad range.
        if (s->first < server_first) s->first = (int32_t)server_first;
        if (s->last > server_last) s->last = (int32_t)server_last;
    }
    // Nothing to show is not a failure: the document stays as it was.
    if (server_last < server_first || server_last == 0) {
        Err_Report(window, MSG_NEWS_EMPTY_GROUP, group, nullptr);
        return News_End(window, s, LOAD_DONE);
    }
    if (s->last < s->first || s->last == 0) {
        Err_Report(window, MSG_NEWS_BAD_RANGE, nullptr, nullptr);
        return News_End(window, s, LOAD_DONE);
    }
    return News_PushWriter(window, s, News_GroupIndexTask, count, server_first, server_last, group);
}

static int News_WriterEnded(WindowContext* window, NewsState* s) {
    // The writer may have stopped in the middle of a reply, so the connection is not kept for
    // another load.
    if (s->child_status < 0) {
        News_CloseKept(s);
        return News_End(window, s, LOAD_FAILED);
    }
    return News_End(window, s, LOAD_DONE);
}

int News_Load(WindowContext* window, int32_t state, void** data) {
    // *data is still the LoadParams in state 0 and the NewsState afterwards, so the cast below
    // must wait until state 0 is dealt with.
    if (state == 0) return News_Start(window, data);
    NewsState* s = static_cast<NewsState*>(*data);
    if (!s) return THREAD_DONE;
    switch (state) {
        case THREAD_ABORT:
            // A half-read reply must not meet the next load: the connection goes.
            News_CloseKept(s);
            News_End(window, s, LOAD_FAILED);
            return THREAD_DONE;
        case 1:
            return News_Connect(window, s);
        case 2:
            return News_Greet(window, s);
        case 3:
            return News_Greeted(window, s);
        case 4:
            return News_SendMode(window, s);
        case 5:
            return News_Answered(window, s);
        case 6:
            return News_WriterEnded(window, s);
        default:
            return THREAD_DONE;
    }
}

// ---- One response line ----

static int News_ReadResponse(WindowContext* window, NetCommandHead* head) {
    NewsCommand* c = reinterpret_cast<NewsCommand*>(head);
    NetBuffer* in = head->input;
    // Stops right behind the LF: any lines that follow the response stay in the buffer for the
    // page writer.
    while (in->read < in->end) {
        char b = *in->read++;
        if (b == '\r') continue;
        if (b != '\n') {
            // Characters past 512 are dropped, which leaves the last byte of line for the closing
            // zero.
            if (c->line_length < 512) c->line[c->line_length++] = b;
            continue;
        }
        c->line[c->line_length] = 0;
        if (head->text) {
            Mem_Free(*head->text);
            *head->text = Str_Dup(c->line);
        }
        // "211 120 1 120 comp.lang.c" gives 211; a line that starts with no number gives 0, which
        // becomes -1.
        long code = strtol(c->line, nullptr, 10);
        *head->result = code == 0 ? -1 : (int32_t)code;
        return THREAD_DONE;
    }
    // The unfinished line and its length stay in the block, and reading goes on from them after
    // the receive.
    return NetClient_ReceiveMore(window, head);
}

int News_ResponseTask(WindowContext* window, int32_t state, void** data) {
    NewsCommand* c = static_cast<NewsCommand*>(*data);
    return c ? NetClient_CommandStep(window, state, &c->head, News_ReadResponse) : THREAD_DONE;
}

void News_Register() {
    // Static, because its address is registered and must stay valid after this call.
    static const Protocol record = {"news", nullptr, News_Load};
    Proto_Register(&record);
    Win_SetConnectionCloser(KEPT_NEWS, News_CloseConnection);
}
