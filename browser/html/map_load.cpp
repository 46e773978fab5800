// Maps defined in other documents: the "www/map" reader of a fetched page's MAP elements, and
// the task that loads the page of a pending map.
#include <algorithm>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/core/window.h"
#include "browser/html/dtd.h"
#include "browser/html/html.h"
#include "browser/html/map_internal.h"
#include "browser/html/sgml.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {

enum { MAP_PROGRESS_MAX = 512 };

struct HTMLToMap {
    const StructuredStreamClass* isa;
    MapParse* parse;          // the MAP being read, or null
    const Destination* dest;  // of the load, which keeps it through redirections
    char document_url[HTML_BASE_MAX + 1];
    char base_url[HTML_BASE_MAX + 1];
};

// The loads under way. A load's page may end without reaching the reader (a server's error
// answer, a page of another type): only a page read to its end tells that a map is absent.
std::vector<MapLoad*> s_loads;

void Map_PageRead(const Destination* dest) {
    for (MapLoad* load : s_loads)
        if (dest && load->request && load->request->dest == dest) load->read = 1;
}

HTMLToMap* Reader(StructuredStream* s) { return reinterpret_cast<HTMLToMap*>(s); }

const char* Given(const int16_t* present, const char* const* values, int i) {
    return present && values && present[i] ? values[i] : nullptr;
}

void Reader_EndMap(HTMLToMap* r) {
    if (!r->parse) return;
    Map_EndParse(r->parse);
    r->parse = nullptr;
}

void Reader_Free(StructuredStream* s) {
    HTMLToMap* r = Reader(s);
    Reader_EndMap(r);
    Map_PageRead(r->dest);
    Mem_Free(r);
}

void Reader_Abort(StructuredStream* s, int16_t) {
    HTMLToMap* r = Reader(s);
    if (r->parse) Map_Free(r->parse);
    Mem_Free(r);
}

void Reader_IgnoreCharacter(StructuredStream*, char) {}
void Reader_IgnoreString(StructuredStream*, const char*) {}
void Reader_IgnoreBlock(StructuredStream*, const char*, int32_t) {}
void Reader_IgnoreEntity(StructuredStream*, int) {}

void Reader_StartElement(StructuredStream* s, int element, const int16_t* present,
                         const char* const* values) {
    HTMLToMap* r = Reader(s);
    switch (element) {
        case HTML_MAP:
            Reader_EndMap(r);
            if (const char* name = Given(present, values, HTML_MAP_NAME))
                r->parse = Map_BeginMap(name, r->document_url, r->base_url);
            break;
        case HTML_AREA:
            if (r->parse)
                Map_AddArea(r->parse, Given(present, values, HTML_AREA_COORDS),
                            Given(present, values, HTML_AREA_HREF),
                            present ? present[HTML_AREA_NOHREF] : 0,
                            Given(present, values, HTML_AREA_SHAPE));
            break;
        case HTML_BASE:
            if (const char* href = Given(present, values, HTML_BASE_HREF)) {
                if (char* copy = Str_Dup(href)) {
                    const char* trimmed = Str_Trim(copy);
                    Str_CopyN(r->base_url, trimmed ? trimmed : "", HTML_BASE_MAX);
                    Mem_Free(copy);
                }
            }
            break;
        default:
            break;
    }
}

void Reader_EndElement(StructuredStream* s, int element) {
    if (element == HTML_MAP) Reader_EndMap(Reader(s));
}

const StructuredStreamClass kReaderClass = {
    "HTMLToMap",
    Reader_Free,
    Reader_Abort,
    Reader_IgnoreCharacter,
    Reader_IgnoreString,
    Reader_IgnoreBlock,
    Reader_StartElement,
    Reader_EndElement,
    Reader_IgnoreEntity,
    nullptr,
    nullptr,
};

// Frees what the load holds and ends its progress entry; the map is no longer being loaded.
void Map_EndLoad(WindowContext* window, MapLoad* load) {
    if (!load->request) return;
    Map_SetLoading(load->map, false);
    s_loads.erase(std::remove(s_loads.begin(), s_loads.end(), load), s_loads.end());
    Dest_Free(load->request->dest);
    load->request->dest = nullptr;
    load->request->referrer = nullptr;
    Request_Free(load->request);
    load->request = nullptr;
    Progress_Pop(window);
}

std::string Map_ProgressText(const char* url) {
    const char* lead = App_LoadString(IDS_LOADING_MAPS);
    std::string text = std::string(lead ? lead : "") + (url ? url : "");
    if (text.size() > MAP_PROGRESS_MAX) text.resize(MAP_PROGRESS_MAX);
    return text;
}

}  // namespace

Stream* HTMLToMapNew(WindowContext* window, Request* request, void*, Atom, Atom, Stream*) {
    HTMLToMap* r = static_cast<HTMLToMap*>(Mem_Alloc(sizeof(HTMLToMap)));
    if (!r) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    r->isa = &kReaderClass;
    // Maps are keyed by the URL that was asked for, so the pending map still matches when the
    // server redirected; links resolve against where the page really came from.
    const Destination* dest = request ? request->dest : nullptr;
    r->dest = dest;
    Str_CopyN(r->document_url, dest ? dest->url : "", HTML_BASE_MAX);
    Str_CopyN(r->base_url, dest ? dest->working_url : "", HTML_BASE_MAX);
    Stream* parser = SGML_New(window, &HTML_Dtd, reinterpret_cast<StructuredStream*>(r), request);
    if (!parser) Mem_Free(r);
    return parser;
}

int MapLoadTask(WindowContext* window, int32_t state, void** data) {
    MapLoad* load = static_cast<MapLoad*>(*data);
    if (!load) return THREAD_DONE;
    ImageMap* map = load->map;
    switch (state) {
        case 0: {
            // Another load of the same map may be under way already: that one defines it.
            if (!map || !(map->state & MAP_PENDING) || map->parsing || Map_IsLoading(map))
                return THREAD_DONE;
            const char* url = Map_UrlOf(map);
            if (!url) {
                map->state = MAP_ABSENT;
                return THREAD_DONE;
            }
            Destination* dest = Dest_Create(url);
            if (!dest) {
                map->state = MAP_FAILED;
                return THREAD_DONE;
            }
            Request* request = Request_NewForFormat(Atom_Get("www/map"));
            if (!request) {
                Dest_Free(dest);
                Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
                return THREAD_ABORT;
            }
            request->dest = dest;
            request->referrer = window && window->current ? window->current->url : nullptr;
            load->request = request;
            load->status = 0;
            load->read = 0;
            s_loads.push_back(load);
            Map_SetLoading(map, true);
            Progress_Push(window, 3, Map_ProgressText(dest->url).c_str());
            return Load_PushTask(Load_Follow, request, &load->status) ? 1 : THREAD_ABORT;
        }
        case 1:
            // A page that was read and does not define the map leaves it absent; one that could
            // not be had leaves it to be tried again when a page asks for the map again, not on
            // every click meanwhile.
            if ((map->state & MAP_PENDING) && load->status >= 0)
                map->state = load->status == LOAD_FOLLOWED && load->read ? MAP_ABSENT : MAP_FAILED;
            Map_EndLoad(window, load);
            return THREAD_DONE;
        default:  // abort: the map stays pending
            Map_EndLoad(window, load);
            return THREAD_DONE;
    }
}
