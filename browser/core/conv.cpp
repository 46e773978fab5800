// Conversions: matching content types against patterns, choosing the best way from a content
// type to a wanted format, and the format atoms.
#include "browser/core/conv.h"

#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"

// Looked up each time rather than kept: the atom table may be freed and made again.
Atom Format_Present() { return Atom_Get("www/present"); }
Atom Format_InlineImage() { return Atom_Get("www/inline_image"); }
Atom Format_Unknown() { return Atom_Get("www/unknown"); }
Atom Format_GlobalHistory() { return Atom_Get("www/global_history"); }
Atom Format_Hotlist() { return Atom_Get("www/hotlist"); }
Atom Format_Map() { return Atom_Get("www/map"); }
Atom Format_Any() { return Atom_Get("*/*"); }

int Conv_Register(List* list, const char* from, const char* to, Converter converter,
                  float quality) {
    if (!list) return -1;
    Atom f = Atom_Get(from);
    Atom t = Atom_Get(to);
    if (!f || !t) return -1;
    Conversion* c = static_cast<Conversion*>(Mem_Alloc(sizeof(Conversion)));
    if (!c) return -1;
    c->from = f;
    c->to = t;
    c->converter = converter;
    c->quality = quality;
    List_Add(list, c);
    // List_Add reports nothing, so success is read off the list: the header's next node must now
    // carry c. Otherwise c is still owned here and has to be freed.
    if (!list->next || list->next->object != c) {  // the node could not be had
        Mem_Free(c);
        return -1;
    }
    return 0;
}

void Conv_FreeList(List* conversions) {
    if (!conversions) return;
    for (List* n = conversions->next; n; n = n->next) {
        Conversion* c = static_cast<Conversion*>(n->object);
        if (!c) continue;
        Mem_Free(c->extra);
        Mem_Free(c);
    }
    // Goes last, since the loop above still walks the nodes.
    List_Free(conversions);
}

int Conv_TypeMatches(Atom pattern, Atom type) {
    if (!pattern || !type) return 0;
    const char* p = Atom_Name(pattern);
    if (!p) return 0;
    if (strcmp(p, "*/*") == 0) return 1;
    const char* t = Atom_Name(type);
    if (!strchr(p, '*') || !t) return 0;
    const char* pslash = strchr(p, '/');
    const char* tslash = strchr(t, '/');
    if (!pslash || !tslash) return 0;
    const char* psub = pslash + 1;
    const char* tsub = tslash + 1;
    bool anySub = strcmp(psub, "*") == 0;
    if (pslash > p && pslash[-1] == '*' && (anySub || Str_CaseCmp(psub, tsub) == 0)) return 1;
    int32_t pmajor = (int32_t)(pslash - p);
    if (anySub && pmajor == (int32_t)(tslash - t) && Str_CaseCmpN(p, t, pmajor) == 0) return 1;
    return 0;
}

// Picks one conversion from type to the requested format and lets its converter make the stream,
// handing it the request's sink. When nothing needs converting, the sink itself is returned, so
// the result is not always a new stream.
Stream* Stream_Stack(WindowContext* window, Atom type, Request* request) {
    if (!request) return nullptr;
    Atom wanted = request->output_format;
    if (wanted == Format_Any() || wanted == type) return request->sink;

    const Conversion* best = nullptr;
    // Low enough that a conversion with zero or negative quality can still be chosen.
    float bestQuality = -1e10f;
    for (List* n = request->conversions ? request->conversions->next : nullptr; n; n = n->next) {
        const Conversion* c = static_cast<const Conversion*>(n->object);
        if (!c) continue;
        if (c->from != type && !Conv_TypeMatches(c->from, type)) continue;
        if (c->to != wanted && !Conv_TypeMatches(c->to, wanted)) continue;
        // Only a strictly better one replaces the choice: among equals the newest wins.
        if (c->quality > bestQuality) {
            best = c;
            bestQuality = c->quality;
        }
    }
    // A best match without a converter also ends in null; the next best is not tried.
    if (!best || !best->converter) return nullptr;
    return best->converter(window, request, best->extra, type, wanted, request->sink);
}
