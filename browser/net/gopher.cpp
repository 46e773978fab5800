// The gopher load: URL analysis, look-up, connect, the request line, and the reader that the
// item type asks for.
#include "browser/net/gopher.h"

#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/host.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/html/dtd.h"
#include "browser/net/file.h"
#include "browser/net/netclient.h"
#include "browser/net/netpage.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/services.h"

namespace {
// Carries one gopher load through its states: 0 analyses the URL and starts the look-up, 1
// connects, 2 sends the request line, 3 starts the reader and 5 ends the load. Each step pushes a
// child task that reports in child_status, and the next state checks that word before it goes on.
// A search without keywords is answered with a local page and never reaches the network. The
// socket, host and request line belong to this block, and Gopher_End releases what is left of
// them; url is borrowed from the Request.
struct GopherState {
    Request* request;
    int32_t* status;
    int16_t progress_pushed;
    const char* url;
    char* request_line;
    char item_type;
    int32_t child_status;
    HostEntry host_entry;
    uint16_t port;
    int32_t socket;
    char* host;
};
}  // namespace

// Each '%' and the two characters behind it become one byte (a character that is not a
// hexadecimal digit counts 0); a '%' without two characters behind it ends the text.
static std::string Gopher_Decode(const std::string& text) {
    // "%2F" becomes 2 * 16 + 15 = 47, a slash. The result can hold zero bytes, so it has to stay a
    // std::string until it has been checked.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) break;
        int high = URL_HexValue(text[i + 1]), low = URL_HexValue(text[i + 2]);
        out += (char)((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low));
        i += 2;
    }
    return out;
}

static std::string Gopher_Blanks(std::string text) {
    for (char& c : text)
        if (c == '+') c = ' ';
    return text;
}

// Splits the path into item type and selector: "/0/readme" gives type '0' and selector "/readme",
// while a bare "/" keeps the default type '1' with an empty selector, the server's top menu.
GopherTarget Gopher_Analyse(const char* url) {
    GopherTarget t = {'1', false, false, ""};
    char* parsed = URL_Parse(url, nullptr, URL_PART_PATH | URL_PART_PUNCTUATION);
    std::string path = parsed && *parsed ? parsed : "/";
    Mem_Free(parsed);
    std::string selector = path.substr(1);
    if (path[0] == '/' && path.size() > 1) {
        t.type = path[1];
        selector = path.substr(2);
    }
    if (t.type == '7' || t.type == '2') {
        size_t mark = selector.find('?');
        std::string query = mark == std::string::npos ? "" : selector.substr(mark + 1);
        // A missing '?' and a '?' with nothing behind it both lead to the search page, and the
        // line stays empty. Past this test the mark is known to exist, so the cut at it below is
        // valid.
        if (query.empty()) {
            t.search_page = true;
            return t;
        }
        // For type '7', "/find?red+fox" becomes "/find", a tab and "red fox". For type '2' the
        // selector is not sent; the line is "query red fox".
        t.line = t.type == '7'
                     ? Gopher_Decode(selector.substr(0, mark)) + "\t" + Gopher_Blanks(query)
                     : "query " + Gopher_Blanks(query);
    } else {
        t.line = Gopher_Decode(selector);
    }
    // The request line ends at its CR LF: nothing from the URL may end it early.
    t.unsafe = t.line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
    // Added only after the test above, which would otherwise find this CR LF in every line.
    t.line += "\r\n";
    return t;
}

// The page of a search item without a query: the ISINDEX prompt brings the keywords back as
// the URL's query.
static int Gopher_SearchPage(WindowContext* window, Request* r, const char* url, bool cso) {
    // Returns 0 with the page written, or -1 after reporting that there was no memory for it. The
    // cso flag changes only the prompt text.
    StructuredStream* page = NetPage_New(window, r);
    if (!page) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return -1;
    }
    std::string title = std::string(url) + " index";
    NetPage_Start(page, HTML_TITLE);
    NetPage_Text(page, title.c_str());
    NetPage_End(page, HTML_TITLE);
    NetPage_Start(page, HTML_H1);
    NetPage_Text(page, title.c_str());
    NetPage_End(page, HTML_H1);
    NetPage_Start(page, HTML_ISINDEX);
    if (cso) {
        NetPage_Text(page, "\nThis is a searchable index of a CSO database.\n");
        NetPage_Text(page, " Please enter keywords to search for. The keywords that you enter");
        NetPage_Text(page, " will allow you to search on a person's name in the database.\n");
    } else {
        NetPage_Text(page, "\nThis is a searchable Gopher index.");
        NetPage_Text(page, " Please enter keywords to search for.\n");
    }
    NetPage_Free(page);
    return 0;
}

// Does nothing when no message is up, so each state can call it first. Gopher_End does not pop, so
// a state that may have a message showing must do it before ending.
static void Gopher_Pop(WindowContext* window, GopherState* s) {
    if (s->progress_pushed) Progress_Pop(window);
    s->progress_pushed = 0;
}

// Does not look at the flag: a second push without a pop between them would leave one message that
// is never taken down.
static void Gopher_Push(WindowContext* window, GopherState* s, int id) {
    Progress_Push(window, 2, App_LoadString(id));
    s->progress_pushed = 1;
}

// The common end of a load. Pointers and socket are cleared once released, so a second call finds
// nothing to release twice; a socket of 0 means none was opened.
static int Gopher_End(GopherState* s, int32_t status) {
    if (s->status) *s->status = status;
    if (s->socket) Sock_Close(s->socket);
    s->socket = 0;
    Mem_Free(s->request_line);
    s->request_line = nullptr;
    Mem_Free(s->host);
    s->host = nullptr;
    if (s->request) s->request->content_length = 0;
    return THREAD_DONE;
}

static int Gopher_Start(WindowContext* window, void** data) {
    GopherState* s =
        static_cast<GopherState*>(NetClient_TakeParams(window, data, sizeof(GopherState)));
    // Without the block there is no status word to write, so the load just ends.
    if (!s) return THREAD_DONE;
    Request* r = s->request;
    s->url = r && r->dest ? r->dest->working_url : nullptr;
    if (!s->url || !*s->url) return Gopher_End(s, LOAD_NOT_MADE);
    // The URL decides first: a search page needs no server, and an unsafe selector never
    // costs a look-up.
    GopherTarget t = Gopher_Analyse(s->url);
    s->item_type = t.type;
    if (t.search_page) {
        // The THREAD_ABORT returns in these steps release nothing themselves; the cleanup for that
        // state is in Gopher_Load.
        if (Gopher_SearchPage(window, r, s->url, t.type == '2') < 0) return THREAD_ABORT;
        return Gopher_End(s, LOAD_DONE);
    }
    if (t.unsafe) {
        Err_Report(window, MSG_URL_UNSAFE, nullptr, nullptr);
        return Gopher_End(s, LOAD_FAILED);
    }
    s->request_line = Str_Dup(t.line.c_str());
    s->host = URL_Parse(s->url, nullptr, URL_PART_HOST);
    if (!s->request_line || !s->host) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    // 70 is gopher's standard port, kept in network order. The look-up gets the address of this
    // field, and Gopher_Connect later reads the port from it.
    s->port = WSock_Htons(70);
    return NetClient_PushLookup(window, &s->host_entry, &s->port, s->host, &s->child_status)
               ? 1
               : THREAD_ABORT;
}

static int Gopher_Connect(WindowContext* window, GopherState* s) {
    // The host text served only the look-up, which has ended by now.
    Mem_Free(s->host);
    s->host = nullptr;
    // Any nonzero look-up result ends the load here, whereas the later steps test for negative
    // values only.
    if (s->child_status != 0) return Gopher_End(s, LOAD_FAILED);
    Gopher_Push(window, s, IDS_CONNECTING_GOPHER);
    return NetClient_PushConnect(window, &s->socket, &s->host_entry, s->port, &s->child_status,
                                 nullptr)
               ? 2
               : THREAD_ABORT;
}

static int Gopher_Send(WindowContext* window, GopherState* s) {
    Gopher_Pop(window, s);
    // The pop comes first because both the failure and the next message need the connecting
    // message gone. The status stored is whatever Host_SocketError returns.
    if (s->child_status < 0) return Gopher_End(s, Host_SocketError("connect"));
    Gopher_Push(window, s, IDS_SENDING_GOPHER);
    // The request line must outlive the send, so it is freed in the next state and not here.
    return NetClient_PushSend(window, s->socket, s->request_line, &s->child_status) ? 3
                                                                                    : THREAD_ABORT;
}

// The content type of a pumped item type; the Request's encoding is set where the type says.
static Atom Gopher_PumpType(GopherState* s) {
    Request* r = s->request;
    switch (s->item_type) {
        case '4':
            r->content_encoding = Atom_Get("8bit");
            return Atom_Get("application/mac-binhex40");
        case '6':
            r->content_encoding = Atom_Get("8bit");
            return Atom_Get("application/uuencoded");
        case '5':
        case '9': {
            // Types '5' and '9' say only that the item is binary, so the URL's suffix decides both
            // type and encoding; an unknown suffix gives "www/unknown".
            Atom type = FileProto_TypeFromSuffix(s->url, &r->content_encoding, nullptr);
            return type ? type : Atom_Get("www/unknown");
        }
        // Pictures and sounds leave the Request's encoding as it was.
        case 'I':
        case 'g':
            return Atom_Get("image/gif");
        case 'h':
            // Text reads as it does over HTTP: its line ends go through the line-end filter.
            r->content_encoding = Atom_Get("8bit");
            return Atom_Get("text/html");
        case 's':
            return Atom_Get("audio/basic");
        // Type '0' and every type not named above are shown as plain text.
        default:
            r->content_encoding = Atom_Get("8bit");
            return Atom_Get("text/plain");
    }
}

static int Gopher_Read(WindowContext* window, GopherState* s) {
    Mem_Free(s->request_line);
    s->request_line = nullptr;
    Gopher_Pop(window, s);
    if (s->child_status < 0) return Gopher_End(s, Host_SocketError("send"));
    Gopher_Push(window, s, IDS_RECEIVING_GOPHER);
    // Cleared so that Gopher_Done judges the reader's result and not what the send left behind.
    s->child_status = 0;
    char type = s->item_type;
    // Menus, index searches and CSO answers are turned into pages by a line reader; everything
    // else is pumped as a document of the type chosen below.
    if (type == '1' || type == '7' || type == '2') {
        StructuredStream* page = NetPage_New(window, s->request);
        if (!page) {
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            return THREAD_ABORT;
        }
        auto fill = [&](GopherMenu& m) {
            // The task takes over the page, but url and status point to data of this load, which
            // has to stay in place until the reader ends.
            m.page = page;
            m.socket = s->socket;
            m.url = s->url;
            m.status = &s->child_status;
        };
        if (Thread_PushNew<GopherMenu>(window, type == '2' ? CSO_ResultsTask : Gopher_MenuTask,
                                       fill))
            return 5;
        // The task was not started, so the page still belongs to this function.
        NetPage_Free(page);
        return THREAD_ABORT;
    }
    Atom content = Gopher_PumpType(s);
    auto fill = [&](PumpParams& p) {
        p.content_type = content;
        p.socket = s->socket;
        p.request = s->request;
        p.status = &s->child_status;
    };
    return Thread_PushNew<PumpParams>(window, Stream_PumpTask, fill) ? 5 : THREAD_ABORT;
}

// The readers leave a negative status on failure, which ends the load as a receive error. Any
// other value, including the positive one left when an end mark stops a menu early, counts as
// success.
static int Gopher_Done(WindowContext* window, GopherState* s) {
    Gopher_Pop(window, s);
    if (s->child_status < 0) return Gopher_End(s, Host_SocketError("recv"));
    return Gopher_End(s, LOAD_DONE);
}

int Gopher_Load(WindowContext* window, int32_t state, void** data) {
    if (state == 0) return Gopher_Start(window, data);
    GopherState* s = static_cast<GopherState*>(*data);
    if (!s) return THREAD_DONE;
    switch (state) {
        case THREAD_ABORT:
            Gopher_Pop(window, s);
            return Gopher_End(s, LOAD_FAILED);
        case 1:
            return Gopher_Connect(window, s);
        case 2:
            return Gopher_Send(window, s);
        case 3:
            return Gopher_Read(window, s);
        case 5:
            return Gopher_Done(window, s);
        // No step returns 4; it and any other unlisted state end the task without touching the
        // block.
        default:
            return THREAD_DONE;
    }
}

void Gopher_Register() {
    // Static, so the address given to Proto_Register stays valid after this function returns.
    static const Protocol record = {"gopher", nullptr, Gopher_Load};
    Proto_Register(&record);
}
