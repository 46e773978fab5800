// Window contexts: creation with their standing requests, and release of what they own.
#include "browser/core/window.h"

#include "browser/core/atom.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/net/closers.h"
#include "browser/services.h"

// The clients that keep FTP and news connections say goodbye before closing them.
static Win_ConnectionCloser s_close_ftp;
// Null until a client registers; Win_CloseCachedConnection then falls back to
// HTTP_CloseConnection.
static Win_ConnectionCloser s_close_news;

// Other kinds are ignored. A second call for a kind replaces its closer, and null brings back the
// plain close.
void Win_SetConnectionCloser(int16_t kind, Win_ConnectionCloser close) {
    if (kind == KEPT_FTP) s_close_ftp = close;
    if (kind == KEPT_NEWS) s_close_news = close;
}

// Also used on a half-built context, where requests not yet made are null. It does not unlink w
// from App.window_list, so it must run before the context is linked there.
static void Win_FreeParts(WindowContext* w) {
    Request_Free(w->present_request);
    Request_Free(w->post_request);
    Request_Free(w->image_request);
    if (w->history) List_Free(w->history);
    Hash_FreeContents(&w->doc_cache);
    Mem_Free(w);
}

// Types 1 and 4 get a document cache, three requests and a history; other types get only the basic
// record. On failure everything made so far is released.
WindowContext* Win_NewContext(int16_t type) {
    WindowContext* w = static_cast<WindowContext*>(Mem_Alloc(sizeof(WindowContext)));
    if (!w) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    w->type = type;
    w->kept.socket = -1;
    if (type == 1 || type == 4) {
        w->current = nullptr;
        // Each step runs only if the one before succeeded, so a null history at the end stands for
        // a failure anywhere in the chain. This relies on Mem_Alloc returning zeroed memory.
        bool ok = Hash_Init(&w->doc_cache) == 0;
        if (ok) w->present_request = Request_NewForFormat(Atom_Get("www/present"));
        if (ok && w->present_request)
            w->post_request = Request_NewForFormat(Atom_Get("www/present"));
        if (w->post_request) {
            w->post_request->method = METHOD_POST;
            w->post_request->content_type = Atom_Get("application/x-www-form-urlencoded");
            w->image_request = Request_NewForFormat(Atom_Get("www/inline_image"));
        }
        if (w->image_request) w->history = List_New();
        if (!w->history) {
            Win_FreeParts(w);
            Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
            return nullptr;
        }
    }
    // Linked last, so walks of the window list never meet an unfinished context.
    w->next = App.window_list;
    App.window_list = w;
    return w;
}

void Win_FreeDocuments(WindowContext* w) {
    if (!w) return;
    HashTable* cache = &w->doc_cache;
    for (int32_t i = 0; i < Hash_Count(cache); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(cache, i, nullptr, nullptr, &data);
        Document* d = reinterpret_cast<Document*>(data);
        if (!d) continue;
        // Cleared before the document is destroyed, so the window is not left pointing at freed
        // memory.
        if (w->current == d) w->current = nullptr;
        Doc_Destroy(w, d);
        Mem_Free(d);
    }
    // The entries go only after the walk, which reads them by index.
    Hash_FreeContents(cache);
}

void Win_CloseCachedConnection(CachedConnection* kept) {
    if (!kept) return;
    Win_ConnectionCloser close = nullptr;
    if (kept->kind == KEPT_FTP) close = s_close_ftp;
    if (kept->kind == KEPT_NEWS) close = s_close_news;
    // KEPT_NONE calls no closer. The fields below are cleared afterwards, so a closer still finds
    // the login and the received buffer.
    if (kept->kind == KEPT_FTP || kept->kind == KEPT_NEWS || kept->kind == KEPT_HTTP)
        (close ? close : HTTP_CloseConnection)(kept);
    kept->received = nullptr;
    kept->login[0] = 0;
    kept->busy = 0;
}
