// Recorders in place of the protocol clients and the disk cache, for the load driver's tests.
#include "support/net_doubles.h"
#include "support/tables.h"

#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/cachewriter.h"
#include "browser/net/file.h"
#include "browser/net/protocols.h"

namespace netdoubles {
std::vector<Served> served;
std::map<std::string, DiskCacheEntry> cache;
std::vector<std::string> roots;
bool make_entries;
std::vector<std::string> calls;
void Reset() {
    served.clear();
    cache.clear();
    roots.clear();
    calls.clear();
    make_entries = false;
}
}  // namespace netdoubles

// A missing request, destination or URL is logged as an empty string. The request pointer is kept
// as it is, without ownership, so a test may follow it only while the request lives.
static void Record(const char* name, Request* r) {
    const char* url = r && r->dest && r->dest->working_url ? r->dest->working_url : "";
    netdoubles::served.push_back({name, url, r});
}

// A task that ends the load as done at its first call.
static int Serve(const char* name, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    // Only the call with state 0 is logged, so a load that is called again does not appear twice
    // in served.
    if (state == 0 && p) {
        Record(name, p->request);
        if (p->status) *p->status = LOAD_DONE;
    }
    return THREAD_DONE;
}

// The task arguments do not say which protocol was chosen, so each scheme has a function of its
// own that supplies the name.
static int ServeHttp(WindowContext*, int32_t state, void** data) {
    return Serve("http", state, data);
}
static int ServeFile(WindowContext*, int32_t state, void** data) {
    return Serve("file", state, data);
}

static int ServeFtp(WindowContext*, int32_t state, void** data) {
    return Serve("ftp", state, data);
}

static int ServeGopher(WindowContext*, int32_t state, void** data) {
    return Serve("gopher", state, data);
}
static int ServeNews(WindowContext*, int32_t state, void** data) {
    return Serve("news", state, data);
}
static int16_t ServeTelnet(Request* r, WindowContext*) {
    Record("telnet", r);
    // A request with a sink answers LOAD_TELNET_STREAM; one without a sink, or a null request,
    // answers LOAD_DONE.
    return r && r->sink ? LOAD_TELNET_STREAM : LOAD_DONE;
}

void netdoubles::RegisterClientRecorders() {
    // Static, so the pointers handed to Proto_Register stay valid after this function returns.
    static const Protocol clients[] = {
        {"tn3270", ServeTelnet, nullptr}, {"rlogin", ServeTelnet, nullptr},
        {"telnet", ServeTelnet, nullptr}, {"news", nullptr, ServeNews},
        {"gopher", nullptr, ServeGopher}, {"file", nullptr, ServeFile},
        {"ftp", nullptr, ServeFtp},       {"http", nullptr, ServeHttp},
    };
    for (const Protocol& p : clients) Proto_Register(&p);
}

static int Rec_DCache_Load(WindowContext*, int32_t state, void** data) {
    return Serve("dcache", state, data);
}

// The result points into netdoubles::cache, so it is lost when DCache_RemoveUrl or Reset drops the
// entry. The output arguments are left untouched.
static DiskCacheEntry* Rec_DCache_Lookup(const char* url, Atom*, uint32_t*, char**) {
    auto it = netdoubles::cache.find(url ? url : "");
    return it == netdoubles::cache.end() ? nullptr : &it->second;
}

static char* Rec_DCache_MapRoot(const char* url, Atom*, uint32_t*, char**) {
    for (const std::string& prefix : netdoubles::roots)
        if (url && std::string(url).compare(0, prefix.size(), prefix) == 0)
            return Str_Dup("file:///c|/mapped");
    return nullptr;
}

// A null entry is logged too, but has no count to raise.
static void Rec_DCache_Touch(DiskCacheEntry* entry) {
    if (entry) ++entry->use_count;
    netdoubles::calls.push_back("touch");
}

// The request is logged even when make_entries is off and null comes back. A new entry is not put
// into netdoubles::cache, so DCache_Lookup will not find it; it belongs to the caller until it
// goes to DCache_FreeEntry or a tee.
static DiskCacheEntry* Rec_DCache_NewEntry(const char* url, Atom type, uint32_t size) {
    netdoubles::calls.push_back("new " + std::string(url ? url : "") + " " + std::to_string(size));
    if (!netdoubles::make_entries) return nullptr;
    DiskCacheEntry* e = static_cast<DiskCacheEntry*>(Mem_Alloc(sizeof(DiskCacheEntry)));
    if (e) {
        e->content_type = type;
        e->size = size;
        e->main = 1;
    }
    return e;
}

// Meant for entries from DCache_NewEntry. Those that DCache_Lookup returns live inside the map and
// are not blocks that Mem_Free can take.
static void Rec_DCache_FreeEntry(DiskCacheEntry* entry) {
    netdoubles::calls.push_back("free entry");
    if (!entry) return;
    Mem_Free(entry->path);
    Mem_Free(entry);
}

// Answers 1 if the index held the URL and 0 if not; the log gets a line either way.
static int Rec_DCache_RemoveUrl(const char* url) {
    netdoubles::calls.push_back("remove " + std::string(url ? url : ""));
    return netdoubles::cache.erase(url ? url : "") ? 1 : 0;
}

// The cache-mode open: the entry's path and type, as the real index gives them.
static int Rec_DCache_Open(WindowContext*, FileReadState* reader, const char* url,
                           char** path_out) {
    auto it = netdoubles::cache.find(url ? url : "");
    // An indexed entry without a path counts as not found, since there is no file to open.
    if (it == netdoubles::cache.end() || !it->second.path) {
        if (reader->status) *reader->status = LOAD_NOT_FOUND;
        return THREAD_DONE;
    }
    reader->request->content_type = it->second.content_type;
    reader->request->content_length = (int32_t)it->second.size;
    *path_out = Str_Dup(it->second.path);
    return 0;
}

// A tee that keeps what passes through it and reports it when the data ends.
namespace {
// The base must stay the first member, because the stream methods cast the Stream pointer straight
// to a Tee. The strings are held by pointer because the block comes from Mem_Alloc, which runs no
// constructors.
struct Tee {
    Stream base;
    Stream* next;
    DiskCacheEntry* entry;
    std::string* url;
    std::string* bytes;
};
// The first letter tells the two endings apart: "commit" adds the collected bytes, "discard" logs
// the URL alone. It frees the entry and the tee itself, so the caller must not touch the tee
// afterwards.
void Tee_End(Tee* t, const char* what) {
    netdoubles::calls.push_back(std::string(what) + " " + *t->url +
                                (what[0] == 'c' ? " " + *t->bytes : ""));
    delete t->url;
    delete t->bytes;
    Mem_Free(t->entry->path);
    Mem_Free(t->entry);
    Mem_Free(t);
}
void Tee_Free(Stream* s) {
    Tee* t = reinterpret_cast<Tee*>(s);
    // Taken out first, because Tee_End frees the tee that holds it.
    Stream* next = t->next;
    Tee_End(t, "commit");
    next->isa->free(next);
}
// An abort discards the entry and hands the same reason on to the next stream.
void Tee_Abort(Stream* s, int16_t reason) {
    Tee* t = reinterpret_cast<Tee*>(s);
    Stream* next = t->next;
    Tee_End(t, "discard");
    next->isa->abort(next, reason);
}
// The bytes are kept before they are passed on, so the log includes data that the next stream
// refuses; the result is that stream's own answer.
int16_t Tee_PutCharacter(Stream* s, char c) {
    Tee* t = reinterpret_cast<Tee*>(s);
    t->bytes->push_back(c);
    return t->next->isa->put_character(t->next, c);
}
int16_t Tee_PutString(Stream* s, const char* text) {
    Tee* t = reinterpret_cast<Tee*>(s);
    t->bytes->append(text);
    return t->next->isa->put_string(t->next, text);
}
int16_t Tee_PutBlock(Stream* s, const char* data, int32_t count) {
    Tee* t = reinterpret_cast<Tee*>(s);
    t->bytes->append(data, count);
    return t->next->isa->put_block(t->next, data, count);
}
const StreamClass TeeClass = {
    "CacheWriter", "",          "", nullptr, Tee_Free, Tee_Abort, Tee_PutCharacter,
    Tee_PutString, Tee_PutBlock};
}  // namespace

// On success the tee takes over the entry and ends the next stream along with itself. On a null
// result nothing has been taken, so both still belong to the caller.
static Stream* Rec_CacheWriter_New(Stream* next, DiskCacheEntry* entry, const char* url) {
    if (!next || !entry) return nullptr;
    Tee* t = static_cast<Tee*>(Mem_Alloc(sizeof(Tee)));
    if (!t) return nullptr;
    t->base.isa = &TeeClass;
    t->next = next;
    t->entry = entry;
    t->url = new std::string(url ? url : "");
    t->bytes = new std::string;
    return &t->base;
}

// The cache index and the roots answer as DCache_Lookup and DCache_MapRoot do.
static char* Rec_DCache_LocalUrl(const char* url, Atom* type, uint32_t* size, char** path) {
    if (type) *type = 0;
    if (size) *size = 0;
    if (path) *path = nullptr;
    if (url && netdoubles::cache.count(url)) return Str_Dup("file:///c|/cached");
    if (char* mapped = DCache_MapRoot(url, nullptr, nullptr, nullptr)) return mapped;
    return Str_Dup(url);
}

static const bool s_registered = [] {
    tables::DCache().DCache_Load = Rec_DCache_Load;
    tables::DCache().DCache_Lookup = Rec_DCache_Lookup;
    tables::DCache().DCache_MapRoot = Rec_DCache_MapRoot;
    tables::DCache().DCache_Touch = Rec_DCache_Touch;
    tables::DCache().DCache_NewEntry = Rec_DCache_NewEntry;
    tables::DCache().DCache_FreeEntry = Rec_DCache_FreeEntry;
    tables::DCache().DCache_RemoveUrl = Rec_DCache_RemoveUrl;
    tables::DCache().DCache_Open = Rec_DCache_Open;
    tables::DCache().CacheWriter_New = Rec_CacheWriter_New;
    tables::DCache().DCache_LocalUrl = Rec_DCache_LocalUrl;
    tables::Apply();
    // The pseudo protocol goes through the table's DCache_Load, as the real cache's does.
    static const Protocol dcache = {"dcache", nullptr, DCache_Load};
    // The record is static because its address is handed over and must outlast this initialiser.
    Proto_SetCacheProtocol(&dcache);
    return true;
}();
