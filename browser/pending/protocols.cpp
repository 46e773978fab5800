// FTP, Gopher, news and the telnet family are not available: a load through one of them is
// reported and fails.
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/load.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/net/closers.h"
#include "browser/net/protocols.h"

enum { IDS_PROTOCOL_NOT_SUPPORTED = 20088 };

static const char* UrlOf(const Request* r) {
    return r && r->dest && r->dest->working_url ? r->dest->working_url : "";
}

static int Refuse(WindowContext* window, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (state == 0 && p) {
        Err_Report(window, IDS_PROTOCOL_NOT_SUPPORTED, UrlOf(p->request), nullptr);
        if (p->status) *p->status = LOAD_FAILED;
    }
    return THREAD_DONE;
}

int FTP_Load(WindowContext* window, int32_t state, void** data) {
    return Refuse(window, state, data);
}
int Gopher_Load(WindowContext* window, int32_t state, void** data) {
    return Refuse(window, state, data);
}
int News_Load(WindowContext* window, int32_t state, void** data) {
    return Refuse(window, state, data);
}
int16_t Telnet_Load(Request* request, WindowContext* window) {
    Err_Report(window, IDS_PROTOCOL_NOT_SUPPORTED, UrlOf(request), nullptr);
    return LOAD_FAILED;
}
// No FTP or news connection is ever kept.
void FTP_CloseConnection(CachedConnection* kept) {
    if (kept) kept->kind = KEPT_NONE;
}
void News_CloseConnection(CachedConnection* kept) {
    if (kept) kept->kind = KEPT_NONE;
}
