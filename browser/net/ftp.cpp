// The FTP load: look-up, the control connection (new or the window's kept one), login, the
// passive data connection, TYPE, and RETR, or CWD and NLST for a directory.
#include "browser/net/ftp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/proto.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/core/window.h"
#include "browser/net/file.h"
#include "browser/net/ftpstate.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/services.h"

enum { FTP_FINAL_REPLY_MAX = 15 };

// The fixed word of the anonymous password.
static const char* const s_anonymousWord = "Qelvint";

// A window's kept connection serves one load at a time and only the same server, port and user;
// who is logged in and whether a load is using it live in the window's own slot.
static bool Ftp_KeptBusy(const CachedConnection* c) { return c && c->kind == KEPT_FTP && c->busy; }

// Marks the window's kept connection free once the load using it lets it go.
static void Ftp_Release(FtpState* s) {
    if (s->kept && s->cached && s->cached->kind == KEPT_FTP &&
        s->cached->socket == s->control_socket)
        s->cached->busy = 0;
}

void FTP_CloseConnection(CachedConnection* kept) {
    if (!kept) return;
    kept->busy = 0;
    kept->login[0] = 0;
    kept->server_address = 0;
    if (kept->socket > 0) Sock_Close(kept->socket);
    kept->socket = -1;
    kept->kind = KEPT_NONE;
    kept->port = 0;
}

static void Ftp_Progress(WindowContext* window, FtpState* s, int id) {
    if (!s->progress_pushed) {
        Progress_Push(window, -1, App_LoadString(id));
        s->progress_pushed = 1;
    } else {
        Progress_SetText(window, -1, App_LoadString(id));
    }
}

static void FTP_FreeState(WindowContext* window, FtpState* s) {
    if (s->progress_pushed) Progress_Pop(window);
    s->progress_pushed = 0;
    Mem_Free(s->host);
    Mem_Free(s->user);
    Mem_Free(s->password);
    Mem_Free(s->reply_text);
    Mem_Free(s->refusal);
    Mem_Free(s->path);
    s->host = s->user = s->password = s->reply_text = s->refusal = s->path = nullptr;
    if (s->data_socket > 0) Sock_Close(s->data_socket);
    s->data_socket = 0;
    NetBuf_Free(s->input);
    s->input = nullptr;
    Ftp_Release(s);
}

// Closes the control connection: the window's slot once it holds it, else the socket.
static void Ftp_CloseControl(FtpState* s) {
    if (s->kept && s->cached && s->cached->socket == s->control_socket) {
        Win_CloseCachedConnection(s->cached);
    } else if (s->control_socket > 0) {
        Sock_Close(s->control_socket);
    }
    s->control_socket = 0;
    s->kept = 0;
}

static void Ftp_SetStatus(FtpState* s, int32_t value) {
    if (s->status) *s->status = value;
}

static int Ftp_Fail(WindowContext* window, FtpState* s) {
    Ftp_SetStatus(s, LOAD_FAILED);
    Ftp_CloseControl(s);
    FTP_FreeState(window, s);
    return THREAD_DONE;
}

// Sends a command (or, with null and `read_only`, only reads a reply) and goes to `next` when
// it is answered.
static int Ftp_Exchange(WindowContext* window, FtpState* s, char* command, bool keep_text, int next,
                        bool read_only, int32_t timeout = 0) {
    if (!command && !read_only) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    return NetClient_PushCommand(window, FTP_CommandTask, sizeof(FtpCommand), s->input, command,
                                 &s->reply, keep_text ? &s->reply_text : nullptr, next, timeout);
}

static int Ftp_Command(WindowContext* window, FtpState* s, char* command, bool keep_text,
                       int next) {
    return Ftp_Exchange(window, s, command, keep_text, next, false);
}

static int Ftp_ReadReply(WindowContext* window, FtpState* s, int next, int32_t timeout = 0) {
    return Ftp_Exchange(window, s, nullptr, false, next, true, timeout);
}

static char* Ftp_Format(const char* verb, const char* argument) {
    std::string text = std::string(verb) + " " + argument + "\r\n";
    return Str_Dup(text.c_str());
}

static const char* Ftp_Url(const FtpState* s) { return s->url ? s->url : ""; }

static int Ftp_Start(WindowContext* window, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (!p) return THREAD_DONE;
    Request* r = p->request;
    const char* url = r && r->dest ? r->dest->working_url : nullptr;
    if (!url || !*url) {
        if (p->status) *p->status = LOAD_NOT_MADE;
        return THREAD_DONE;
    }
    // A directory URL with a trailing slash is loaded again without it, so that relative
    // links in its page resolve inside the directory.
    char* path = URL_Parse(url, nullptr, URL_PART_PATH | URL_PART_PUNCTUATION);
    size_t n = path ? strlen(path) : 0;
    bool slashed = n > 1 && path[n - 1] == '/';
    Mem_Free(path);
    if (slashed) {
        std::string moved(url, (size_t)(strrchr(url, '/') - url));
        Dest_SetUrl(r->dest, moved.c_str());
        if (p->status) *p->status = LOAD_MOVED;
        return THREAD_DONE;
    }
    FtpState* s = static_cast<FtpState*>(NetClient_TakeParams(window, data, sizeof(FtpState)));
    if (!s) return THREAD_DONE;
    s->url = url;
    r->content_length = 0;
    s->cached = window ? &window->kept : nullptr;
    char* host = URL_Parse(url, nullptr, URL_PART_HOST);
    if (!host) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    if (char* at = strrchr(host, '@')) {
        *at = 0;
        if (char* colon = strchr(host, ':')) {
            *colon = 0;
            s->password = Str_Dup(colon + 1);
        }
        s->user = Str_Dup(host);
        s->host = Str_Dup(at + 1);
        Mem_Free(host);
    } else {
        s->host = host;
    }
    // Login texts go on command lines as they stand: no line break may smuggle in a command.
    for (const char* text : {s->user, s->password})
        if (text && strpbrk(text, "\r\n")) {
            Err_Report(window, MSG_URL_UNSAFE, nullptr, nullptr);
            Ftp_SetStatus(s, LOAD_FAILED);
            FTP_FreeState(window, s);
            return THREAD_DONE;
        }
    s->port = WSock_Htons(21);
    return NetClient_PushLookup(window, &s->host_entry, &s->port, s->host, &s->child_status)
               ? 1
               : THREAD_ABORT;
}

static bool Ftp_CanReuse(const FtpState* s) {
    const CachedConnection* c = s->cached;
    return c && c->kind == KEPT_FTP && c->socket > 0 && !c->busy && c->port == s->port &&
           Host_HasAddress(c->server_address, &s->host_entry) &&
           strcmp(c->login, s->user ? s->user : "") == 0 && Sock_Drain(c->socket) == 0;
}

static int Ftp_LookedUp(WindowContext* window, FtpState* s) {
    Mem_Free(s->host);
    s->host = nullptr;
    if (s->child_status < 0) return Ftp_Fail(window, s);
    if (Ftp_CanReuse(s)) {
        s->control_socket = s->cached->socket;
        s->server_address = s->cached->server_address;
        s->kept = 1;
        s->cached->busy = 1;
        if (!(s->input = NetBuf_New(s->control_socket))) {
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            return THREAD_ABORT;
        }
        return 7;
    }
    // A kept connection that another load of the window is using stays with that load.
    if (s->cached && !Ftp_KeptBusy(s->cached)) Win_CloseCachedConnection(s->cached);
    Ftp_Progress(window, s, IDS_CONNECTING_FTP);
    return NetClient_PushConnect(window, &s->control_socket, &s->host_entry, s->port,
                                 &s->child_status, &s->server_address)
               ? 2
               : THREAD_ABORT;
}

static int Ftp_Connected(WindowContext* window, FtpState* s) {
    if (s->child_status < 0) {
        if (s->progress_pushed) Progress_Pop(window);
        s->progress_pushed = 0;
        return Ftp_Fail(window, s);
    }
    Ftp_Progress(window, s, IDS_LOGGING_INTO_FTP);
    if (!(s->input = NetBuf_New(s->control_socket))) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    return Ftp_ReadReply(window, s, 3);
}

static int Ftp_SendUser(WindowContext* window, FtpState* s) {
    if (s->reply != 2) return Ftp_Fail(window, s);
    char* command =
        s->user ? Ftp_Format(App_LoadString(IDS_FTP_USER), s->user) : Str_Dup("USER anonymous\r\n");
    return Ftp_Command(window, s, command, false, 4);
}

static int Ftp_SendPassword(WindowContext* window, FtpState* s) {
    if (s->reply == 2) return 7;
    if (s->reply != 3) return Ftp_Fail(window, s);
    char* command;
    if (s->password) {
        command = Ftp_Format(App_LoadString(IDS_FTP_PASS), s->password);
    } else {
        const char* local = Host_LocalName();
        std::string word =
            std::string(s_anonymousWord) + "@" + (local && strchr(local, '.') ? local : "");
        command = Ftp_Format("PASS", word.c_str());
    }
    return Ftp_Command(window, s, command, false, 5);
}

static int Ftp_LoggedIn(WindowContext* window, FtpState* s) {
    Ftp_Progress(window, s, IDS_FTP_DATA_CONNECTION);
    CachedConnection* c = s->cached;
    const char* user = s->user ? s->user : "";
    if (c && !s->kept && c->kind != KEPT_FTP && strlen(user) < sizeof c->login) {
        c->kind = KEPT_FTP;
        c->server_address = s->server_address;
        c->socket = s->control_socket;
        c->port = s->port;
        Str_CopyN(c->login, user, sizeof c->login - 1);
        c->busy = 1;
        s->kept = 1;
    }
    return Ftp_Command(window, s, Str_Dup("PASV\r\n"), true, 8);
}

static int Ftp_PassiveAnswered(WindowContext* window, FtpState* s) {
    if (s->reply == -1) return Ftp_Fail(window, s);
    uint32_t address = 0;
    uint16_t port = 0;
    if (s->reply != 2 || !FTP_ParsePassive(s->reply_text, &address, &port)) {
        Err_Report(window, MSG_FTP_NO_PASSIVE, nullptr, nullptr);
        return Ftp_Fail(window, s);
    }
    // The data connection goes only to the server of the control connection. A server behind
    // NAT names its private address: its port is taken, with the control connection's peer.
    s->data_address.sin_family = AF_INET;
    s->data_address.sin_port = port;
    s->data_address.sin_addr.s_addr = s->server_address;
    s->data_socket = Sock_Create(2, 1, 6);
    if (s->data_socket < 0) {
        s->data_socket = 0;
        return Ftp_Fail(window, s);
    }
    auto fill = [s](ConnectOneRequest& c) {
        c.socket = s->data_socket;
        c.address = s->data_address;
        c.result_out = &s->child_status;
    };
    return Thread_PushNew<ConnectOneRequest>(window, Sock_ConnectOneTask, fill) ? 9 : THREAD_ABORT;
}

// The URL's decoded path, "/" when it has none; null (reported) when it holds a line break or
// a zero byte, which must never reach the command line.
static char* Ftp_CommandPath(WindowContext* window, const FtpState* s) {
    char* path = URL_Parse(Ftp_Url(s), nullptr, URL_PART_PATH | URL_PART_PUNCTUATION);
    if (!path) return nullptr;
    if (!*path) {
        Mem_Free(path);
        return Str_Dup("/");
    }
    bool zero = strstr(path, "%00") != nullptr;
    URL_Unescape(path);
    if (zero || !FTP_SafeForCommand(path, (uint32_t)strlen(path))) {
        Mem_Free(path);
        Err_Report(window, MSG_URL_UNSAFE, nullptr, nullptr);
        return nullptr;
    }
    return path;
}

static int Ftp_DataConnected(WindowContext* window, FtpState* s) {
    if (s->child_status < 0) return Ftp_Fail(window, s);
    Ftp_Progress(window, s, IDS_SENDING_FTP);
    if (!(s->path = Ftp_CommandPath(window, s))) return Ftp_Fail(window, s);
    Request* r = s->request;
    s->content_type = FileProto_TypeFromSuffix(s->path, &r->content_encoding, nullptr);
    Atom encoding = r->content_encoding;
    char mode =
        encoding && (encoding == Atom_Get("8bit") || encoding == Atom_Get("7bit")) ? 'A' : 'I';
    char command[16];
    snprintf(command, sizeof command, "TYPE %c\r\n", mode);
    return Ftp_Command(window, s, Str_Dup(command), false, 10);
}

static int Ftp_Retrieve(WindowContext* window, FtpState* s) {
    if (s->reply != 2) return Ftp_Fail(window, s);
    return Ftp_Command(window, s, Ftp_Format("RETR", s->path), true, 11);
}

static int Ftp_RetrieveAnswered(WindowContext* window, FtpState* s) {
    if (s->reply == 1) {
        if (s->reply_text) {
            if (const char* open = strrchr(s->reply_text, '('))
                s->request->content_length = atol(open + 1);
        }
        Mem_Free(s->reply_text);
        s->reply_text = nullptr;
        auto fill = [s](PumpParams& p) {
            p.content_type = s->content_type;
            p.socket = s->data_socket;
            p.request = s->request;
            p.status = &s->child_status;
        };
        return Thread_PushNew<PumpParams>(window, Stream_PumpTask, fill) ? 14 : THREAD_ABORT;
    }
    Mem_Free(s->refusal);
    s->refusal = s->reply_text;
    s->reply_text = nullptr;
    // A lost control connection cannot carry CWD either.
    if (s->reply == -1) return Ftp_Fail(window, s);
    return Ftp_Command(window, s, Ftp_Format("CWD", s->path), true, 12);
}

// The server refused the path as a file and as a directory: the user sees what it said.
static int Ftp_Refused(WindowContext* window, FtpState* s) {
    if (s->reply != -1) {
        std::string said = s->refusal ? s->refusal : "";
        if (s->reply_text && said != s->reply_text)
            said += (said.empty() ? "" : " / ") + std::string(s->reply_text);
        Err_Report(window, MSG_FTP_REFUSED, s->path ? s->path : "", said.c_str());
    }
    return Ftp_Fail(window, s);
}

static int Ftp_ListAnswered(WindowContext* window, FtpState* s) {
    if (s->reply != 1) {
        Mem_Free(s->refusal);
        s->refusal = nullptr;
        return Ftp_Refused(window, s);
    }
    Mem_Free(s->reply_text);
    s->reply_text = nullptr;
    Ftp_Progress(window, s, IDS_RECEIVING_FTP_LISTING);
    return FTP_PushListing(window, s->request, &s->child_status, s->data_socket) ? 14
                                                                                 : THREAD_ABORT;
}

// The transfer has ended: the data connection closes, and the server's final reply (226, or
// 426 for a broken transfer) is read so that it never answers a later command.
static int Ftp_TransferEnded(WindowContext* window, FtpState* s) {
    if (s->child_status < 0) return Ftp_Fail(window, s);
    if (s->data_socket > 0) Sock_Close(s->data_socket);
    s->data_socket = 0;
    // A server that never sends it must not keep the load busy: it is awaited as long as a
    // connection attempt, at most FTP_FINAL_REPLY_MAX seconds.
    int32_t seconds = Prefs.socket_connect_timeout;
    if (seconds <= 0 || seconds > FTP_FINAL_REPLY_MAX) seconds = FTP_FINAL_REPLY_MAX;
    return Ftp_ReadReply(window, s, 15, seconds * 1000);
}

static int Ftp_Done(WindowContext* window, FtpState* s) {
    if (s->reply == NETCOMMAND_TIMED_OUT) {
        // The data has arrived whole; the control connection is in an unknown state.
        Ftp_CloseControl(s);
        Ftp_SetStatus(s, LOAD_DONE);
        FTP_FreeState(window, s);
        return THREAD_DONE;
    }
    if (s->reply != 2) return Ftp_Fail(window, s);
    if (!s->kept) Ftp_CloseControl(s);
    Ftp_SetStatus(s, LOAD_DONE);
    FTP_FreeState(window, s);
    return THREAD_DONE;
}

static int Ftp_Abort(WindowContext* window, FtpState* s) {
    const bool other_load_has_it = !s->kept && Ftp_KeptBusy(s->cached);
    FTP_FreeState(window, s);
    if (s->cached && !other_load_has_it) Win_CloseCachedConnection(s->cached);
    if (!s->kept && s->control_socket > 0) Sock_Close(s->control_socket);
    s->control_socket = 0;
    s->kept = 0;
    Ftp_SetStatus(s, LOAD_FAILED);
    return THREAD_DONE;
}

int FTP_Load(WindowContext* window, int32_t state, void** data) {
    if (state == 0) return Ftp_Start(window, data);
    FtpState* s = static_cast<FtpState*>(*data);
    if (!s) return THREAD_DONE;
    switch (state) {
        case THREAD_ABORT:
            return Ftp_Abort(window, s);
        case 1:
            return Ftp_LookedUp(window, s);
        case 2:
            return Ftp_Connected(window, s);
        case 3:
            return Ftp_SendUser(window, s);
        case 4:
            return Ftp_SendPassword(window, s);
        case 5:
            if (s->reply == 2) return 7;
            if (s->reply != 3) return Ftp_Fail(window, s);
            return Ftp_Command(window, s, Str_Dup("ACCT noaccount\r\n"), false, 6);
        case 6:
            return s->reply == 2 ? 7 : Ftp_Fail(window, s);
        case 7:
            return Ftp_LoggedIn(window, s);
        case 8:
            return Ftp_PassiveAnswered(window, s);
        case 9:
            return Ftp_DataConnected(window, s);
        case 10:
            return Ftp_Retrieve(window, s);
        case 11:
            return Ftp_RetrieveAnswered(window, s);
        case 12:
            return s->reply == 2 ? Ftp_Command(window, s, Str_Dup("NLST\r\n"), true, 13)
                                 : Ftp_Refused(window, s);
        case 13:
            return Ftp_ListAnswered(window, s);
        case 14:
            return Ftp_TransferEnded(window, s);
        case 15:
            return Ftp_Done(window, s);
        default:
            return THREAD_DONE;
    }
}

void FTP_Register() {
    static const Protocol record = {"ftp", nullptr, FTP_Load};
    Proto_Register(&record);
    Win_SetConnectionCloser(KEPT_FTP, FTP_CloseConnection);
}
