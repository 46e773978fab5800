// Navigation: from a typed or followed URL to a shown page, through the window's document cache
// or its page-load task.
#include "browser/core/nav.h"

#include <windows.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/list.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/html/layout.h"
#include "browser/html/scroll.h"
#include "browser/image/image.h"
#include "browser/image/viewer.h"
#include "browser/net/dcache.h"
#include "browser/resource.h"
#include "browser/services.h"

static uint32_t Nav_Now() { return (uint32_t)time(nullptr); }

// Copies at most NAV_URL_MAX characters.
static void Nav_CopyUrl(char* out, const char* url) {
    // The count given to lstrcpynA includes the terminator, so every target buffer must hold
    // NAV_URL_MAX + 1 characters. Longer URLs are cut and null becomes an empty string.
    lstrcpynA(out, url ? url : "", NAV_URL_MAX + 1);
}

static char* Nav_DupOrNull(const char* text) { return text ? Str_Dup(text) : nullptr; }

static void Nav_Free(char* block) {
    if (block) Mem_Free(block);
}

// A URL as the user may see it: without the password of a login.
static std::string Nav_Shown(const char* url) {
    std::string shown = url ? url : "";
    URL_HidePassword(&shown[0]);
    // The password is hidden in place, inside the string's own buffer. Building the result from
    // c_str() makes its length end at the first terminator, whatever the edit left behind it.
    return shown.c_str();
}

static std::string Nav_Text(int id, const char* tail) {
    return std::string(App_LoadString(id)) + Nav_Shown(tail);
}

// Rewrites the text in place, so the buffer must hold NAV_URL_MAX + 1 characters. Text that
// already has a scheme, or that DCache_LocalUrl maps to something else, is only trimmed; anything
// else gets a scheme chosen from its own wording. Blank text becomes empty.
void URL_GuessScheme(char* url) {
    if (!url) return;
    char* start = Str_Trim(url);
    if (!start) {
        url[0] = 0;
        return;
    }
    Str_CopyOverlap(url, start);
    const char* colon = strchr(url, ':');
    const char* dot = strchr(url, '.');
    // A colon counts as the end of a scheme when no dot comes before it. "mailto:a.b" is therefore
    // left alone, while in "a.b:80" the dot comes first, the colon is taken for a port and a
    // scheme is still added.
    if (colon && (!dot || dot > colon)) return;
    char* local = DCache_LocalUrl(url, nullptr, nullptr, nullptr);
    // The lookup returns a block of its own, which is freed here. Only the fact that it differs
    // from the text matters; the text itself stays as typed.
    bool known = local && strcmp(local, url) != 0;
    Nav_Free(local);
    if (known) return;
    const char* scheme = "http://";
    if (strncmp(url, "www.", 4) == 0)
        scheme = "http://";
    else if (strstr(url, "ftp"))
        scheme = "ftp://";
    else if (strstr(url, "gopher"))
        scheme = "gopher://";
    std::string guessed = std::string(scheme) + url;
    Nav_CopyUrl(url, guessed.c_str());
}

void URL_Canonicalize(char* url) {
    if (!url) return;
    for (char* p = url; *p && *p != ':'; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    size_t length = strlen(url);
    // Gives a bare host its root path, so that the URL reads the same with and without the slash.
    // The length test leaves room for one more character and the terminator in a buffer of
    // NAV_URL_MAX + 1.
    if (strncmp(url, "http://", 7) == 0 && !strchr(url + 7, '/') && length < NAV_URL_MAX) {
        url[length] = '/';
        url[length + 1] = 0;
    }
}

// Walks the element chain from element 0 and returns the index of the first named element that
// matches without regard to case. The answer is -1 for a missing argument or an unknown name, but
// 0 for a Document without elements; Nav_ScrollTo turns a negative answer into the top of the
// page.
int32_t Doc_FindNamedAnchor(Document* doc, const char* name) {
    if (!doc || !name) return -1;
    if (!doc->elements || doc->element_count <= 0) return 0;
    const int32_t length = (int32_t)strlen(name);
    // Bounded by the element count, so a broken chain cannot loop.
    int32_t steps = doc->element_count;
    for (int32_t i = 0; i >= 0 && i < doc->element_count && steps-- > 0;
         i = doc->elements[i].next) {
        const Element& e = doc->elements[i];
        // Comparing lengths first rules out prefix matches: "part" does not find "part2". The text
        // comparison below then needs no terminator in the pool.
        if (!(e.flags & ELF_NAME) || e.name_length != length) continue;
        const char* text = Pool_Pointer(&doc->pool, e.name_offset);
        if (text && Str_CaseCmpN(text, name, length) == 0) return i;
    }
    return -1;
}

// Scrolls the current Document to the fragment's anchor (the top when it has none), or without
// a fragment to where the Document was left.
static void Nav_ScrollTo(WindowContext* window, Destination* dest) {
    Document* doc = window->current;
    if (!doc) return;
    const char* fragment = dest ? dest->working_fragment : nullptr;
    if (fragment) {
        int32_t index = Doc_FindNamedAnchor(doc, fragment);
        Scroll_ToElement(window, index < 0 ? 0 : index);
    } else {
        // Without a fragment the Document returns to the element that was first in view, which is
        // how a page from the cache reopens at its old place.
        Scroll_ToElement(window, doc->first_visible);
    }
}

void Nav_ShowFragment(WindowContext* window, Destination* dest) {
    if (!window || !window->current) return;
    Layout_MarkVisitedLinks(window->current);
    Nav_ScrollTo(window, dest);
}

// The cache stores each Document pointer in the table's 32-bit data word, so pointers must fit
// into an int32_t. An index that the table rejects gives null.
static Document* Nav_CachedAt(WindowContext* window, int32_t index) {
    int32_t data = 0;
    if (Hash_GetByIndex(&window->doc_cache, index, nullptr, nullptr, &data) < 0) return nullptr;
    return reinterpret_cast<Document*>(data);
}

void Nav_ShowCached(WindowContext* window, Destination* dest, int32_t index, int reload_images,
                    int record, int is_post, const char* post_data) {
    if (!window || !dest) return;
    Document* doc = Nav_CachedAt(window, index);
    if (!doc) return;
    // The entry is taken out and added again under this URL and post data, so the index passed in
    // must not be used from here on. The Document itself is untouched by the removal and is held
    // by `doc` in between.
    Hash_DeleteIndex(&window->doc_cache, index);
    Doc_CacheAdd(window, dest->working_url, is_post, post_data, doc);
    if (window->current) Doc_Hide(window->current, window);
    Doc_Show(doc, window);
    Layout_MarkVisitedLinks(doc);
    if (reload_images) Image_ResetDocumentImages(doc, 1);
    if (window->doc_window) {
        Win_SetCaption(window);
        Layout_Reformat(window);
    }
    if (record) {
        Nav_HistoryPush(window, dest->working_url, is_post, post_data);
        GHist_AddVisit(dest->working_url, doc->title, Nav_Now());
    }
    // Scrolling comes last because it works on window->current and on element positions, which the
    // switch of Documents and the reformat above settle first.
    Nav_ScrollTo(window, dest);
}

// Drops a cached Document that must not be shown again: a reload, or a page never completed.
static void Nav_DropCached(WindowContext* window, Document* doc, int reload_images) {
    if (doc == window->current) {
        // Hiding an incomplete Document destroys it and takes it out of the cache.
        bool gone = !doc->complete;
        Doc_Hide(doc, window);
        if (gone) return;
    }
    // The entry is looked up by the Document's pointer because no index is passed in. This must
    // happen before the record is freed, while the pointer still names a living Document.
    int32_t index =
        Hash_FindData(&window->doc_cache, nullptr, nullptr, reinterpret_cast<int32_t>(doc));
    if (reload_images) Image_ResetDocumentImages(doc, 1);
    Doc_Destroy(window, doc);
    // Doc_Destroy does not release the record itself, so it is freed separately.
    Mem_Free(doc);
    if (index >= 0) Hash_DeleteIndex(&window->doc_cache, index);
}

// Takes over dest and post_data on every path: they are freed here when the page comes from the
// cache, a viewer answers or memory fails, and otherwise go to the new task, which frees them in
// Nav_EndLoad. The referrer is copied and stays the caller's. The sources are tried in order:
// document cache, open viewer, then a load in a new thread.
void Nav_LoadRequest(WindowContext* window, Destination* dest, int record, int is_post, int reload,
                     int reload_images, char* post_data, const char* referrer, int moves) {
    if (!window || !dest) {
        Nav_Free(post_data);
        Dest_Free(dest);
        return;
    }
    char* referrer_copy = Nav_DupOrNull(referrer);
    const char* url = dest->working_url ? dest->working_url : "";
    std::vector<char> key(strlen(url) + 64);
    Doc_CacheKey(key.data(), key.size(), url, is_post, post_data);
    int32_t data = 0;
    int32_t index = Hash_Find(&window->doc_cache, key.data(), nullptr, &data);
    Document* doc = index >= 0 ? reinterpret_cast<Document*>(data) : nullptr;
    // An incomplete Document counts as a miss even without a reload, so a page that was cut off is
    // fetched again instead of being shown half finished.
    if (doc && (reload || !doc->complete)) {
        Nav_DropCached(window, doc, reload_images);
        doc = nullptr;
    }
    if (doc) {
        // When the target is the page already on display, marking links and scrolling is enough.
        // No layout is done and no history entry is made.
        if (doc == window->current)
            Nav_ShowFragment(window, dest);
        else
            Nav_ShowCached(window, dest, index, reload_images, record, is_post, post_data);
        Nav_Free(post_data);
        Nav_Free(referrer_copy);
        Dest_Free(dest);
        return;
    }
    // A non-zero answer means that the URL needs no load. A reload skips the question, since it
    // must fetch the data again.
    if (!reload && Viewer_Activate(url)) {
        Nav_Free(post_data);
        Nav_Free(referrer_copy);
        Dest_Free(dest);
        return;
    }
    NavLoadParams* p = static_cast<NavLoadParams*>(Mem_Alloc(sizeof(NavLoadParams)));
    if (p) {
        p->dest = dest;
        p->record = record ? 1 : 0;
        p->is_post = is_post ? 1 : 0;
        p->reload = reload ? 1 : 0;
        p->reload_images = reload_images ? 1 : 0;
        p->post_data = post_data;
        p->referrer = referrer_copy;
        p->moves = (int16_t)moves;
        // Once the thread exists, the block and all it points to belong to Nav_LoadTask, so
        // nothing here may touch them. If it cannot be created, only the block is freed here and
        // the common tail below frees its parts.
        if (Thread_Create(Nav_LoadTask, p, window)) return;
        Mem_Free(p);
    }
    Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
    Nav_Free(post_data);
    Nav_Free(referrer_copy);
    Dest_Free(dest);
}

// Ends what the window is loading and starts the new URL. It returns -1 when there is no URL to
// load and 0 otherwise, also when no Destination could be made, so 0 does not prove that a load
// began. post_data is taken over on every path.
int Nav_LoadURL(WindowContext* window, const char* url, int record, int is_post, int reload,
                int reload_images, char* post_data, const char* referrer) {
    if (!url || !*url) {
        Err_Report(window, IDS_NO_URL, nullptr, nullptr);
        Nav_Free(post_data);
        Scroll_DocChanged(window);
        return -1;
    }
    // The URL bar remembers the text as it was given, before a scheme is guessed or a slash added.
    if (!Prefs.kiosk) URLBar_AddToHistory(window, url);
    char copy[NAV_URL_MAX + 1];
    if (url[0] == '#') {
        if (!window || !window->current || !window->current->url) {
            Err_Report(window, IDS_NO_URL, nullptr, nullptr);
            Nav_Free(post_data);
            return -1;
        }
        // A bare fragment is joined to the current Document's URL. The result goes into the local
        // copy before the kill below, after which neither `url` nor the Document's string is
        // needed.
        std::string whole = std::string(window->current->url) + url;
        Nav_CopyUrl(copy, whole.c_str());
    } else {
        Nav_CopyUrl(copy, url);
    }
    // The referrer may be the running load's own copy, which the kill below frees.
    std::string referrer_kept = referrer ? referrer : "";
    Thread_KillWindow(window);
    URL_GuessScheme(copy);
    URL_Canonicalize(copy);
    Destination* dest = Dest_Create(copy);
    if (!dest) {
        Nav_Free(post_data);
        return 0;
    }
    Nav_LoadRequest(window, dest, record, is_post, reload, reload_images, post_data,
                    referrer ? referrer_kept.c_str() : nullptr);
    return 0;
}

// Pushes the images task for the window's current Document in the given mode: 1, or 0 (reported).
static int Nav_PushImageLoad(WindowContext* window, int16_t mode) {
    auto fill = [&](ImageLoadParams& ip) {
        ip.window = window;
        ip.mode = mode;
    };
    return Thread_PushNew<ImageLoadParams>(window, Image_LoadDocumentImagesTask, fill) ? 1 : 0;
}

// What every end of the page-load task does: the task's blocks go, the Request forgets them,
// and the bars are told.
static int Nav_EndLoad(WindowContext* window, NavLoadParams* p) {
    Nav_Free(p->post_data);
    p->post_data = nullptr;
    if (Request* r = p->request) {
        // The standing Requests belong to the window and outlive this task, so each pointer they
        // borrowed from the task's block must be cleared when its target is freed.
        if (r->post_data) r->post_data = nullptr;
        r->referrer = nullptr;
        if (r->dest == p->dest) r->dest = nullptr;
        // Balances the Progress_Push in Nav_LoadStart. p->request is set there after the push with
        // no exit in between, so a non-null request means that there is a line to pop.
        Progress_Pop(window);
    }
    Dest_Free(p->dest);
    p->dest = nullptr;
    Nav_Free(p->referrer);
    p->referrer = nullptr;
    Scroll_DocChanged(window);
    return THREAD_DONE;
}

static int Nav_LoadStart(WindowContext* window, NavLoadParams* p) {
    // Page loads reuse one of two Requests that the window keeps, so whatever an earlier load left
    // in them matters here. The post Request keeps its content fields, while the other is cleared
    // field by field.
    Request* r = p->is_post ? window->post_request : window->present_request;
    if (!r) return THREAD_ABORT;  // a window without the standing Requests loads nothing
    Progress_Push(window, 3, Nav_Text(IDS_ACCESSING_URL, p->dest->working_url).c_str());
    if (p->is_post) {
        r->post_data = p->post_data;
        // A cancel or reload of an earlier post is not this one's.
        r->flags &= ~(uint32_t)(REQ_NO_FAILURE_MESSAGE | REQ_RELOAD);
    } else {
        r->content_length = 0;
        r->content_type = 0;
        r->content_encoding = 0;
        r->flags = 0;
        r->sink = nullptr;
        Nav_Free(r->save_to_name);
        r->save_to_name = nullptr;
        r->output_format = Atom_Get("www/present");
    }
    r->dest = p->dest;
    r->referrer = p->referrer;
    p->request = r;
    // Nav_LoadEnded compares this with the current Document to tell whether the load produced a
    // new page.
    p->previous = window->current;
    if (p->record)
        r->flags |= REQ_HISTORY;
    else
        r->flags &= ~(uint32_t)REQ_HISTORY;
    // No else is needed, since both branches above have already cleared REQ_RELOAD.
    if (p->reload) r->flags |= REQ_RELOAD;
    // Load_Begin runs on the same thread and writes its result into p->status. The task then
    // resumes in state 1, so the block must stay where it is until then.
    return Load_PushTask(Load_Begin, r, &p->status) ? 1 : THREAD_ABORT;
}

// Sorts the outcome by p->status: a move starts a new task for the new place, a finished load goes
// on to its images, and anything else is reported unless the Request asks for silence.
static int Nav_LoadEnded(WindowContext* window, NavLoadParams* p) {
    Request* r = p->request;
    Nav_Free(r->save_to_name);
    r->save_to_name = nullptr;
    r->referrer = nullptr;
    r->flags &= ~(uint32_t)REQ_HISTORY;
    Progress_SetText(window, -1, "");
    if (p->status == LOAD_MOVED) {
        // A move is followed with a GET, so the post data ends here; the new load below is started
        // with is_post 0 and no data.
        Nav_Free(p->post_data);
        p->post_data = nullptr;
        r->post_data = nullptr;
        // The count travels from task to task through the moves argument. Counting from 0 with a
        // limit of 20, the tasks numbered 0 to 19 pass their move on, and number 20 reports the
        // chain instead.
        if (p->moves >= LOAD_MAX_MOVES) {
            // A page that moves to itself, or a ring of them, is not asked for again.
            Load_ReportTooManyMoves(window, p->dest->url);
            Scroll_RedrawView(window);
            return Nav_EndLoad(window, p);
        }
        GHist_AddVisit(p->dest->url, App_LoadString(IDS_DOCUMENT_MOVED), Nav_Now());
        Destination* dest = p->dest;
        // The Destination changes owner: Nav_LoadRequest takes it, so both references are cleared
        // first, or Nav_EndLoad would free it under the new task. The referrer needs no such step
        // because Nav_LoadRequest copies it.
        p->dest = nullptr;
        if (r->dest == dest) r->dest = nullptr;
        Nav_LoadRequest(window, dest, p->record, 0, p->reload, p->reload_images, nullptr,
                        p->referrer, p->moves + 1);
        return Nav_EndLoad(window, p);
    }
    if (p->status == LOAD_DONE) {
        Document* doc = window->current;
        // A load can succeed without replacing the page. In that case there is no new Document to
        // caption, lay out or fetch images for, and the task ends below.
        const bool fresh = doc && doc != p->previous;
        if (fresh) {
            if (p->reload_images) Image_ResetDocumentImages(doc, 0);
            // With reformat_handling above 0 the page is laid out and its controls shown now,
            // before the images arrive. With 0 both wait for state 2.
            if (Prefs.reformat_handling > 0) Form_ShowControls(doc, SW_SHOW);
        }
        Nav_Free(p->post_data);
        p->post_data = nullptr;
        r->post_data = nullptr;
        if (!window->doc_window || !fresh) return Nav_EndLoad(window, p);
        Win_SetCaption(window);
        if (Prefs.reformat_handling > 0) Layout_Reformat(window);
        // State 2 follows once the images task is finished. THREAD_ABORT leads to the default
        // branch of Nav_LoadTask, which still shows the controls and frees the blocks.
        return Nav_PushImageLoad(window, Prefs.display_inline_images) ? 2 : THREAD_ABORT;
    }
    if (!(r->flags & REQ_NO_FAILURE_MESSAGE))
        Err_Report(window, IDS_LOAD_FAILED, Nav_Shown(p->dest->url).c_str(), nullptr);
    Scroll_RedrawView(window);
    return Nav_EndLoad(window, p);
}

// State 0 prepares the Request and pushes the load, state 1 judges its result, and state 2 runs
// after the images. Any other state is an abort. Every path that ends the task goes through
// Nav_EndLoad, which keeps the progress stack and the window's Requests in order.
int Nav_LoadTask(WindowContext* window, int32_t state, void** data) {
    NavLoadParams* p = static_cast<NavLoadParams*>(*data);
    if (!p) return THREAD_DONE;
    switch (state) {
        case 0:
            return Nav_LoadStart(window, p);
        case 1:
            return Nav_LoadEnded(window, p);
        case 2: {
            if (window->kept.kind == KEPT_HTTP) Win_CloseCachedConnection(&window->kept);
            Document* doc = window->current;
            // With reformat_handling 0 this is the new page's first layout and must happen in any
            // case. Otherwise the page is already laid out, and a second pass is worth it only if
            // an image turned out to have another size.
            if (doc && (Layout_AnyImageSizeChanged(doc) || Prefs.reformat_handling == 0))
                Layout_Reformat(window);
            if (doc && Prefs.reformat_handling == 0) Form_ShowControls(doc, SW_SHOW);
            return Nav_EndLoad(window, p);
        }
        default:
            // Aborted, or out of memory on the way; a task killed before it started has nothing
            // on the progress stack.
            if (p->request && window->current) {
                // The page loaded so far stays on display after an abort, so images that did
                // arrive get their space and the form controls become visible.
                if (Layout_AnyImageSizeChanged(window->current)) Layout_Reformat(window);
                Form_ShowControls(window->current, SW_SHOW);
            }
            return Nav_EndLoad(window, p);
    }
}

// Loads the current page's images outside a page load. Without a parameter block the mode comes
// from the preferences. Every state after the first takes the same ending, so images that arrived
// before an abort are laid out too.
int Nav_LoadImagesTask(WindowContext* window, int32_t state, void** data) {
    if (state == 0) {
        const NavImagesParams* given = data ? static_cast<NavImagesParams*>(*data) : nullptr;
        int16_t mode = given ? given->mode : Prefs.display_inline_images;
        return Nav_PushImageLoad(window, mode) ? 1 : THREAD_ABORT;
    }
    if (window && window->current && Layout_AnyImageSizeChanged(window->current))
        Layout_Reformat(window);
    Scroll_DocChanged(window);
    return THREAD_DONE;
}

// Frees what the block points to but not the block. The Request goes before the referrer and
// target strings because it borrows them. Null fields are expected: Nav_StartDownload calls this
// before a Destination or Request exists.
static void Nav_FreeDownload(DownloadParams* p) {
    Dest_Free(p->dest);
    p->dest = nullptr;
    Request_Free(p->request);
    p->request = nullptr;
    Nav_Free(p->url);
    Nav_Free(p->referrer);
    Nav_Free(p->target);
    p->url = p->referrer = p->target = nullptr;
}

Thread* Nav_StartDownload(WindowContext* window, const char* url, const char* referrer,
                          const char* target) {
    if (!url || !*url) {
        Err_Report(window, IDS_NO_URL, nullptr, nullptr);
        return nullptr;
    }
    char copy[NAV_URL_MAX + 1];
    Nav_CopyUrl(copy, url);
    // No scheme is guessed here, unlike in Nav_LoadURL, so the caller has to pass a URL that
    // already has one.
    URL_Canonicalize(copy);
    DownloadParams* p = static_cast<DownloadParams*>(Mem_Alloc(sizeof(DownloadParams)));
    Thread* t = nullptr;
    if (p) {
        p->url = Str_Dup(copy);
        p->referrer = Nav_DupOrNull(referrer);
        p->target = Nav_DupOrNull(target);
        // A missing referrer or target is allowed; a null copy counts as a memory failure only
        // when there was something to copy.
        if (p->url && (!referrer || p->referrer) && (!target || p->target))
            t = Thread_Create(Nav_DownloadTask, p, window);
        if (!t) {
            Nav_FreeDownload(p);
            Mem_Free(p);
        }
    }
    if (!t) Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
    return t;
}

void Nav_DownloadURL(WindowContext* window, const char* url, const char* referrer) {
    Nav_StartDownload(window, url, referrer, nullptr);
}

// Saves a URL to disk instead of showing it, with a Request of its own, so the window's standing
// Requests and current page stay as they are. Load_Follow takes care of redirections and leaves 1
// or 0 in p->status.
int Nav_DownloadTask(WindowContext* window, int32_t state, void** data) {
    DownloadParams* p = static_cast<DownloadParams*>(*data);
    if (!p) return THREAD_DONE;
    if (state == 0) {
        p->dest = Dest_Create(p->url);
        if (p->dest) p->request = Request_NewForFormat(Atom_Get("www/unknown"));
        // This one test covers both failures, since the request stays null when no Destination
        // could be made. Only the missing Request is reported here as a lack of memory.
        if (!p->request) {
            if (p->dest) Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            Nav_FreeDownload(p);
            return THREAD_DONE;
        }
        Request* r = p->request;
        r->referrer = p->referrer;
        r->dest = p->dest;
        r->flags = REQ_BINARY;
        r->download_target = p->target;
        Progress_Push(window, 3, Nav_Text(IDS_DOWNLOADING, p->dest->working_url).c_str());
        return Load_PushTask(Load_Follow, r, &p->status) ? 1 : THREAD_ABORT;
    }
    // The progress line was pushed only if state 0 got as far as making the Request, so a task
    // killed before it ran pops nothing.
    if (p->request) Progress_Pop(window);
    // The failure message belongs to a load that ran to its end. An aborted task arrives with
    // another state and stays silent.
    if (state == 1 && p->status == 0)
        Err_Report(window, IDS_LOAD_FAILED, Nav_Shown(p->url).c_str(), nullptr);
    Nav_FreeDownload(p);
    return THREAD_DONE;
}

// p->source is left alone on purpose: it is borrowed from the Document whose source is shown.
static void Nav_FreeViewSource(ViewSourceParams* p) {
    Dest_Free(p->dest);
    p->dest = nullptr;
    Request_Free(p->request);
    p->request = nullptr;
    Nav_Free(p->url);
    p->url = nullptr;
}

// Opens a second window and runs the load there, while errors met during the set-up are reported
// in the window that asked. A context whose window cannot be created is closed again at once.
void Nav_ViewSource(WindowContext* window) {
    if (!window || !window->current) return;
    Document* doc = window->current;
    WindowContext* view = Win_NewContext(1);
    if (!view) return;
    if (!GDOC_CreateBrowserWindow(view)) {
        App_CloseContext(view);
        return;
    }
    char copy[NAV_URL_MAX + 1];
    Nav_CopyUrl(copy, doc->url);
    URL_Canonicalize(copy);
    ViewSourceParams* p = static_cast<ViewSourceParams*>(Mem_Alloc(sizeof(ViewSourceParams)));
    if (p) {
        p->url = Str_Dup(copy);
        p->source = doc->source;
        if (p->url && Thread_Create(Nav_ViewSourceTask, p, view)) return;
        Nav_Free(p->url);
        Mem_Free(p);
    }
    Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
}

int Nav_ViewSourceTask(WindowContext* window, int32_t state, void** data) {
    ViewSourceParams* p = static_cast<ViewSourceParams*>(*data);
    if (!p) return THREAD_DONE;
    if (state == 0) {
        p->dest = Dest_Create(p->url);
        if (p->dest) p->request = Request_NewForFormat(Atom_Get("www/present"));
        if (!p->request) {
            if (p->dest) Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            Nav_FreeViewSource(p);
            return THREAD_DONE;
        }
        Request* r = p->request;
        r->dest = p->dest;
        // Load_ViewSource writes this buffer to the new window as "text/plain", so the page's
        // stored source is shown without fetching it again.
        r->source = p->source;
        r->flags = REQ_SOURCE;
        return Load_PushTask(Load_Follow, r, &p->status) ? 1 : THREAD_ABORT;
    }
    // No progress line is pushed in state 0, so unlike in Nav_DownloadTask there is none to pop
    // here.
    if (state == 1 && p->status == 0)
        Err_Report(window, IDS_LOAD_FAILED, Nav_Shown(p->url).c_str(), nullptr);
    Nav_FreeViewSource(p);
    return THREAD_DONE;
}

// history_index counts from the newest entry, as List_ObjectAt does: 0 is the latest page. An
// index out of range gives null.
static SessionHistoryEntry* Nav_CurrentEntry(WindowContext* window) {
    if (!window || !window->history) return nullptr;
    return static_cast<SessionHistoryEntry*>(List_ObjectAt(window->history, window->history_index));
}

void Nav_Reload(WindowContext* window) {
    SessionHistoryEntry* e = Nav_CurrentEntry(window);
    if (!e) return;
    char* post = nullptr;
    // Nav_LoadURL takes over and frees the post data, so the history entry must keep its own and
    // pass a copy. The reload is given up if that copy fails, since the form would otherwise be
    // sent without its data.
    if (e->post_data && !(post = Str_Dup(e->post_data))) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return;
    }
    const char* referrer = window->present_request ? window->present_request->referrer : nullptr;
    // The zero for `record` keeps the reload from adding a history entry; the two ones force a new
    // fetch of the page and of its images.
    Nav_LoadURL(window, e->url, 0, e->is_post, 1, 1, post, referrer);
}

void Nav_SetHomePage(WindowContext* window) {
    if (!window) return;
    const char* url = window->current ? window->current->url : nullptr;
    // Without a Document that has a URL, the current history entry supplies the address.
    if (!url) {
        SessionHistoryEntry* e = Nav_CurrentEntry(window);
        url = e ? e->url : nullptr;
    }
    if (!url) return;
    // A URL longer than the preference field is cut to fit, terminator included, and the
    // preferences are saved at once.
    lstrcpynA(Prefs.home_page, url, sizeof Prefs.home_page);
    Prefs_Save();
}
