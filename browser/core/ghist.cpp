// The global history table, its page on disk and the reader that turns the page back into
// entries.
#include "browser/core/ghist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/storeload.h"
#include "browser/core/str.h"
#include "browser/core/url.h"
#include "browser/html/dtd.h"
#include "browser/html/sgml.h"
#include "browser/resource.h"
#include "browser/services.h"

// Keeps the visited URLs in one hash table and carries them between runs as an HTML page of links.
// GHist_Save writes each entry as an anchor whose href is the URL, whose name is the visit time
// and whose text is the title. GHist_Load starts a task that reads the page back: the tokenizer
// made by HTMLToGlobalHistory_New sends its events to a reader, which collects one anchor at a
// time and passes it to GHist_Add. The table is created on first use and again after GHist_Free.
static HashTable s_table;
static bool s_ready;
static int16_t s_loading;

// A failed set-up is tried again on the next call, so callers must be ready for null each time.
HashTable* GHist_Table() {
    if (!s_ready) s_ready = Hash_Init(&s_table) == 0;
    return s_ready ? &s_table : nullptr;
}

void GHist_SetLoading(int loading) { s_loading = loading ? 1 : 0; }

// A URL is held once: adding it again replaces title and time and moves the entry to the end,
// which shifts the indices of those behind it. A missing or blank title becomes the URL.
int GHist_Add(const char* url, const char* title, uint32_t time) {
    HashTable* t = GHist_Table();
    if (!t || !url) return -1;
    // A login's password never goes into the history file.
    std::string shown;
    if (strchr(url, '@')) {
        shown = url;
        URL_HidePassword(&shown[0]);
        // The password is hidden in place through a plain pointer, which cannot change the
        // string's own length; assigning from c_str() cuts it at the terminator.
        shown = shown.c_str();
        // A caller may pass the URL as its own title. The title must then follow to the masked
        // copy, or the password would be stored there.
        if (title == url) title = shown.c_str();
        url = shown.c_str();
    }
    if (title)
        while (*title == ' ' || *title == '\t' || *title == '\n' || *title == '\v' ||
               *title == '\f' || *title == '\r')
            ++title;
    if (!title || !*title) title = url;
    // The title may be the old entry's own value; keep a copy before the entry goes.
    std::string kept;
    // When the copy fails, the old entry is still in the table.
    try {
        kept = title;
    } catch (...) {
        return -1;
    }
    // Hash_Add refuses a key that exists, so the old entry has to go first.
    int32_t old = Hash_Find(t, url, nullptr, nullptr);
    if (old >= 0) Hash_DeleteIndex(t, old);
    // The time is kept in a signed word but read and sorted as unsigned, so values above
    // 2147483647 keep their order.
    return Hash_Add(t, url, kept.c_str(), (int32_t)time);
}

// Refreshes the history window, which GHist_Add does not, so loading a page of links causes no
// refresh for each one.
int GHist_AddVisit(const char* url, const char* title, uint32_t time) {
    int r = GHist_Add(url, title, time);
    HistWin_RefreshIfOpen();
    return r;
}

// Entries behind the deleted one move down by one index.
void GHist_Delete(int32_t index) {
    if (HashTable* t = GHist_Table()) Hash_DeleteIndex(t, index);
}

// Puts the latest visit first. Indices change, and key or value pointers taken earlier may dangle,
// because sorting can move the strings to a new pool.
void GHist_SortByTime() {
    if (HashTable* t = GHist_Table()) Hash_SortByData(t);
}

int GHist_LastVisit(const char* url, uint32_t* time) {
    int32_t data = 0;
    HashTable* t = GHist_Table();
    if (!t || !url || Hash_Find(t, url, nullptr, &data) < 0) return 0;
    if (time) *time = (uint32_t)data;
    return 1;
}

// An age limit of 0 writes a page without entries, a negative one writes them all. Expired entries
// are left out of the file but stay in the table, which is left sorted by time even when the file
// cannot be opened.
int GHist_Save(const char* path, int32_t max_age_days) {
    GHist_SortByTime();
    uint32_t now = (uint32_t)::time(nullptr);
    FILE* f = path ? fopen(path, "w") : nullptr;  // text mode: every line ends with CR LF
    if (!f) return -1;
    fputs(App_LoadString(IDS_GHIST_TITLE), f);
    fputs(App_LoadString(IDS_GHIST_HEADING), f);
    HashTable* t = GHist_Table();
    for (int32_t i = 0; t && i < Hash_Count(t); ++i) {
        const char* url = nullptr;
        const char* title = nullptr;
        int32_t data = 0;
        Hash_GetByIndex(t, i, &url, &title, &data);
        uint32_t visit = (uint32_t)data;
        if (max_age_days == 0) break;
        if (max_age_days > 0) {
            // Whole days are compared: with a limit of 10, a visit 10 days and 23 hours old is
            // kept and one of 11 days is dropped. The 64-bit difference turns a visit dated in the
            // future into a negative age, which is kept.
            int64_t age = ((int64_t)now - (int64_t)visit) / 86400;
            if (age > max_age_days) continue;
        }
        fputs("<a href=\"", f);
        Str_PutHtmlEscaped(f, url ? url : "");
        fprintf(f, "\" name=\"%lu\">", (unsigned long)visit);
        Str_PutHtmlEscaped(f, title ? title : "");
        fputs("</a><p>\n", f);
    }
    fclose(f);
    return 0;
}

int GHist_SaveAtExit() {
    // During loading the table may hold only part of the history, and saving it would overwrite
    // the full file.
    if (s_loading) return 0;
    char path[MAX_PATH];
    Prefs_GetHistoryPath(path);
    return GHist_Save(path, Prefs.history_expire_days);
}

void GHist_Free() {
    if (s_ready) Hash_FreeContents(&s_table);
    s_ready = false;
}

// The table is emptied first, so the file's entries replace those in memory. The
// www/global_history format is the one HTMLToGlobalHistory_New converts to.
Thread* GHist_Load() {
    GHist_Free();
    GHist_Table();
    char path[MAX_PATH];
    Prefs_GetHistoryPath(path);
    return StoreLoad_Start(path, Atom_Get("www/global_history"), GHist_LoadTask);
}

int GHist_LoadTask(WindowContext*, int32_t state, void** data) {
    return StoreLoad_Step(state, data, GHist_SetLoading);
}

Stream* HTMLToGlobalHistory_New(WindowContext* window, Request* request, void*, Atom, Atom,
                                Stream*) {
    const char* base = request && request->dest ? request->dest->working_url : "";
    HTMLToGlobalHistory* r = HTMLToGlobalHistory_Create(base);
    if (!r) return nullptr;
    Stream* s = SGML_New(window, &HTML_Dtd, reinterpret_cast<StructuredStream*>(r), request);
    // Without a tokenizer nothing else owns the reader, so it is freed here; otherwise its Free or
    // Abort method does it.
    if (!s) Mem_Free(r);
    return s;
}

// --- The reader ---

static const StructuredStreamClass s_readerClass = {
    "HTMLToGlobalHistory",
    HTMLToGlobalHistory_Free,
    HTMLToGlobalHistory_Abort,
    HTMLToGlobalHistory_PutCharacter,
    HTMLToGlobalHistory_PutString,
    HTMLToGlobalHistory_Write,
    HTMLToGlobalHistory_StartElement,
    HTMLToGlobalHistory_EndElement,
    HTMLToGlobalHistory_PutEntity,
    nullptr,
    nullptr,
};

HTMLToGlobalHistory* HTMLToGlobalHistory_Create(const char* base) {
    HTMLToGlobalHistory* r = static_cast<HTMLToGlobalHistory*>(Mem_Alloc(sizeof *r));
    if (!r) return nullptr;
    r->isa = &s_readerClass;
    r->dtd = &HTML_Dtd;
    Str_CopyN(r->base, base, sizeof r->base - 1);
    return r;
}

// The cast depends on `isa` staying the first member of the reader.
static HTMLToGlobalHistory* Reader(StructuredStream* s) {
    return reinterpret_cast<HTMLToGlobalHistory*>(s);
}

void HTMLToGlobalHistory_Free(StructuredStream* s) { Mem_Free(s); }
void HTMLToGlobalHistory_Abort(StructuredStream* s, int16_t) { Mem_Free(s); }

// Text outside an anchor is dropped until the first one opens. The limit of 512 leaves the last of
// the 513 bytes for the terminator, and line breaks become blanks so a title stays on one line.
static void Reader_AddTitleChar(HTMLToGlobalHistory* r, char c) {
    if (!r->collecting || r->title_length >= 512) return;
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    r->title[r->title_length++] = c;
    r->title[r->title_length] = 0;
}

void HTMLToGlobalHistory_PutCharacter(StructuredStream* s, char c) {
    Reader_AddTitleChar(Reader(s), c);
}
// Titles are built from single characters and entities only; text arriving through these two is
// ignored.
void HTMLToGlobalHistory_PutString(StructuredStream*, const char*) {}
void HTMLToGlobalHistory_Write(StructuredStream*, const char*, int32_t) {}

// Brings back characters that were escaped when the page was saved, such as an ampersand in a
// title.
void HTMLToGlobalHistory_PutEntity(StructuredStream* s, int entity) {
    HTMLToGlobalHistory* r = Reader(s);
    if (entity < 0 || entity >= r->dtd->entity_count) return;
    for (const char* p = r->dtd->entity_texts[entity]; *p; ++p) Reader_AddTitleChar(r, *p);
}

void HTMLToGlobalHistory_StartElement(StructuredStream* s, int element, const int16_t* present,
                                      const char* const* values) {
    HTMLToGlobalHistory* r = Reader(s);
    if (element != HTML_A) return;
    if (present && values && present[HTML_A_HREF] && values[HTML_A_HREF]) {
        Str_CopyN(r->href, values[HTML_A_HREF], sizeof r->href - 1);
        URL_Simplify(r->href);
    }
    // A link without a name, or with one that does not start with a number, gets time 0.
    r->visit_time = 0;
    if (present && values && present[HTML_A_NAME] && values[HTML_A_NAME]) {
        const char* p = values[HTML_A_NAME];
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        r->visit_time = (uint32_t)strtoul(p, nullptr, 10);
    }
    // Each anchor starts with an empty title, which also discards text gathered since the previous
    // one.
    r->title[0] = 0;
    r->title_length = 0;
    r->collecting = 1;
}

// The link is entered once its text is complete. An empty address is skipped, a relative one is
// resolved against the page's base, and if a URL occurs twice the later link's title and time
// remain.
void HTMLToGlobalHistory_EndElement(StructuredStream* s, int element) {
    HTMLToGlobalHistory* r = Reader(s);
    if (element != HTML_A || !r->collecting) return;
    char href[1025];
    memcpy(href, r->href, sizeof href);
    char* trimmed = Str_Trim(href);
    if (!trimmed || !*trimmed) return;
    char* url = URL_Parse(trimmed, r->base, URL_PART_ALL);
    if (!url) return;
    GHist_Add(url, r->title, r->visit_time);
    Mem_Free(url);
}
