// Session history.
#include "browser/core/history.h"

#include <cstring>

#include "browser/core/dest.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/window.h"

// Keeps the pages a window has visited in a list with the newest at index 0, while history_index
// says how far back the window stands. A push first drops the entries in front of that position;
// Back raises the index, Forward lowers it, and both load the page through History_Load. An entry
// owns its URL and post data, which are freed along with it.
static void History_FreeEntry(SessionHistoryEntry* e) {
    if (!e) return;
    if (e->url) Mem_Free(e->url);
    if (e->post_data) Mem_Free(e->post_data);
    Mem_Free(e);
}

// Null post_data matches whatever the entry holds; non-null data must be equal, and an entry
// without any then differs.
static bool History_Same(const SessionHistoryEntry* e, const char* url, int is_post,
                         const char* post_data) {
    if (strcmp(e->url, url) != 0) return false;
    if ((e->is_post != 0) != (is_post != 0)) return false;
    if (post_data && (!e->post_data || strcmp(e->post_data, post_data) != 0)) return false;
    return true;
}

// With entries E, D, C, B and index 2 the window shows C; pushing F removes E and D and leaves F,
// C, B with index 0.
int Nav_HistoryPush(WindowContext* w, const char* url, int is_post, const char* post_data) {
    if (!w || !w->history || !url) return 0;
    for (int i = 0; i < w->history_index; ++i)
        History_FreeEntry(static_cast<SessionHistoryEntry*>(List_RemoveNewest(w->history)));
    w->history_index = 0;
    SessionHistoryEntry* newest = static_cast<SessionHistoryEntry*>(List_ObjectAt(w->history, 0));
    if (newest && History_Same(newest, url, is_post, post_data)) return 0;
    SessionHistoryEntry* e =
        static_cast<SessionHistoryEntry*>(Mem_Alloc(sizeof(SessionHistoryEntry)));
    if (!e) return 0;
    e->url = Str_Dup(url);
    e->is_post = is_post ? 1 : 0;
    e->post_data = post_data ? Str_Dup(post_data) : nullptr;
    int32_t before = List_Count(w->history);
    if (e->url && (!post_data || e->post_data)) List_Add(w->history, e);
    // An unchanged count covers both a failed string copy and an add that did not take, so the
    // entry still belongs to this function.
    if (List_Count(w->history) == before) History_FreeEntry(e);  // the page is simply not kept
    return 0;
}

static void History_Load(WindowContext* w, int index) {
    SessionHistoryEntry* e = static_cast<SessionHistoryEntry*>(List_ObjectAt(w->history, index));
    if (!e) return;
    w->history_index = (int16_t)index;
    // The load gets a duplicate, so the entry keeps its own post data for another visit.
    char* post = e->post_data ? Str_Dup(e->post_data) : nullptr;
    const char* referrer = w->present_request ? w->present_request->referrer : nullptr;
    Nav_LoadURL(w, e->url, 0, e->is_post, 0, 0, post, referrer);
}

void Nav_Back(WindowContext* w) {
    if (Nav_CanBack(w)) History_Load(w, w->history_index + 1);
}

void Nav_Forward(WindowContext* w) {
    if (Nav_CanForward(w)) History_Load(w, w->history_index - 1);
}

int Nav_CanBack(WindowContext* w) {
    // With three entries, index 1 can still go back (2 < 3) but index 2 is the oldest page (3 < 3
    // fails).
    return w && w->history && w->history_index + 1 < List_Count(w->history) ? 1 : 0;
}

int Nav_CanForward(WindowContext* w) { return w && w->history_index > 0 ? 1 : 0; }

void Nav_HistoryFree(WindowContext* w) {
    if (!w || !w->history) return;
    while (void* e = List_RemoveNewest(w->history))
        History_FreeEntry(static_cast<SessionHistoryEntry*>(e));
    List_Free(w->history);
    w->history = nullptr;
    w->history_index = 0;
}
