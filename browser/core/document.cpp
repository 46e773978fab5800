// Documents: creation for a load, showing and hiding in a window, the window's document cache,
// print copies and the visited-link check.
#include "browser/core/document.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "browser/core/atom.h"
#include "browser/core/buffer.h"
#include "browser/core/dest.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/html/map.h"
#include "browser/html/scroll.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/image/image.h"
#include "browser/services.h"

// Builds a Document for a load, moves it in and out of a window and keeps hidden ones in that
// window's cache. Doc_Create enters the new document in the cache, hides the current one and then
// shows the new one. use_count links these steps: Doc_Show raises it, Doc_Hide lowers it, and
// Doc_CacheAdd discards only documents at zero. The hash tables hold Document pointers as int32_t
// values, so the code needs 32-bit pointers. Doc_Destroy empties a cached document, while a print
// copy from Doc_Clone must be released with Doc_FreeClone.
static int32_t Doc_ScreenResolution() {
    HDC dc = GetDC(nullptr);
    int32_t r = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return r;
}

// The key text of a cached page; long URLs are kept whole so two of them never share a key.
static std::string Doc_Key(const char* url, int is_post, const char* post_data) {
    size_t len = 0;
    uint8_t x = 0;
    if (post_data)
        for (const char* p = post_data; *p; ++p, ++len) x ^= (uint8_t)*p;
    // The XOR is sign-extended in 16 bits: 0x9A shows as ff9a.
    unsigned shown = (uint16_t)(int16_t)(int8_t)x;
    // A GET without data ends in ":GET:0:0x0". Posting "a=1" gives length 3 and 0x61 ^ 0x3D ^ 0x31
    // = 0x6D, so ":POST:3:0x6d".
    char tail[64];
    snprintf(tail, sizeof tail, ":%s:%d:0x%x", is_post ? "POST" : "GET", (int)len, shown);
    return std::string(url ? url : "") + tail;
}

void Doc_CacheKey(char* buffer, size_t size, const char* url, int is_post, const char* post_data) {
    if (!buffer || !size) return;
    std::string k = Doc_Key(url, is_post, post_data);
    lstrcpynA(buffer, k.c_str(), (int)size);
}

static Document* Doc_At(HashTable* cache, int32_t index) {
    int32_t data = 0;
    if (Hash_GetByIndex(cache, index, nullptr, nullptr, &data) < 0) return nullptr;
    return reinterpret_cast<Document*>(data);
}

// Enters a document under its key, first making room when the limit is reached. At most one unused
// document is evicted per call, and if all are in use the cache grows past the limit. With the
// kiosk limit of 0 a new page is thus still entered, and can go at a later call once it is hidden.
void Doc_CacheAdd(WindowContext* window, const char* url, int is_post, const char* post_data,
                  Document* doc) {
    HashTable* cache = &window->doc_cache;
    int32_t limit = Prefs.kiosk ? 0 : Prefs.document_cache_number;
    if (Hash_Count(cache) >= limit) {
        for (int32_t i = 0; i < Hash_Count(cache); ++i) {
            Document* old = Doc_At(cache, i);
            if (old && old->use_count == 0) {
                Doc_Destroy(window, old);
                Mem_Free(old);
                Hash_DeleteIndex(cache, i);
                break;
            }
        }
    }
    std::string key = Doc_Key(url, is_post, post_data);
    int32_t old_data = 0;
    // Looked up only after the eviction, which may have removed this very key or moved the
    // indexes.
    int32_t index = Hash_Find(cache, key.c_str(), nullptr, &old_data);
    if (index < 0) {
        Hash_Add(cache, key.c_str(), nullptr, reinterpret_cast<int32_t>(doc));
        return;
    }
    // The same page loaded again: the new Document takes the entry. The old one is destroyed now
    // when no window shows it, else when it is hidden (it is no longer cached then).
    Document* old = reinterpret_cast<Document*>(old_data);
    Hash_SetData(cache, index, reinterpret_cast<int32_t>(doc));
    if (old && old != doc && old->use_count == 0) {
        Doc_Destroy(window, old);
        Mem_Free(old);
    }
}

Atom Doc_DefaultCharset() {
    return Atom_Get(Prefs.default_character_set[0] ? Prefs.default_character_set : "iso-8859-1");
}

// Takes over source only on success; when null is returned, source has not been freed and stays
// with the caller.
Document* Doc_Create(WindowContext* window, Request* request, ByteBuffer* source) {
    Document* d = static_cast<Document*>(Mem_Alloc(sizeof(Document)));
    if (!d) return nullptr;
    const char* url = request && request->dest ? request->dest->working_url : nullptr;
    d->url = Str_Dup(url ? url : "");
    if (!d->url || Pool_Init(&d->pool, nullptr) != 0) {
        if (d->url) Mem_Free(d->url);
        Mem_Free(d);
        return nullptr;
    }
    d->element_capacity = 1024;
    d->elements = static_cast<Element*>(Mem_Alloc(d->element_capacity * sizeof(Element)));
    if (!d->elements) {
        Pool_Free(&d->pool);
        Mem_Free(d->url);
        Mem_Free(d);
        return nullptr;
    }
    d->source = source;
    d->elements[0].next = -1;
    d->element_count = 0;
    d->last_element = -1;
    d->first_visible = 0;
    d->last_valid_line = -1;
    d->next_control_id = 8192;
    d->style = Style_GetSheet();
    d->base_font_size = (uint8_t)Util_FontSizePoints(Prefs.display_text_size);
    d->charset = Doc_DefaultCharset();
    d->sel_start_element = d->sel_start_offset = d->sel_end_element = d->sel_end_offset = -1;
    d->selection_set = 1;
    // A divisor for the scroll bar position, so it must not be 0.
    d->v_scale = 1;
    d->complete = 0;
    d->vlink_color = Prefs.anchor_color_visited;
    d->alink_color = Prefs.active_link_color;
    d->link_color = Prefs.anchor_color;
    d->text_color = Prefs.text_color;
    d->background_color = Prefs.background_color;
    d->resolution = Doc_ScreenResolution();

    int is_post = request && request->method == METHOD_POST;
    const char* post = request ? request->post_data : nullptr;
    // The order matters: when the current page is loaded again, its entry goes to the new document
    // while the old one is still in use, so Doc_CacheAdd leaves the old one alone. Doc_Hide then
    // finds it no longer cached and frees it.
    Doc_CacheAdd(window, d->url, is_post, post, d);
    if (window->current) Doc_Hide(window->current, window);
    Doc_Show(d, window);
    if (request && (request->flags & REQ_HISTORY)) {
        Nav_HistoryPush(window, d->url, is_post, post);
        GHist_AddVisit(d->url, nullptr, (uint32_t)time(nullptr));
    }
    if (request && (request->flags & REQ_FROM_CACHE)) d->flags |= DOCF_FROM_CACHE;
    if (request && (request->flags & REQ_SOURCE)) d->flags |= DOCF_SOURCE;
    Scroll_DocChanged(window);
    return d;
}

// Does not hide what the window showed before; Doc_Hide must come first, or that document's
// use_count stays raised and keeps it from being evicted.
void Doc_Show(Document* doc, WindowContext* window) {
    if (!doc || !window) return;
    // Showing the current document again must not count twice, because one Doc_Hide takes back one
    // use.
    if (window->current != doc) {
        ++doc->use_count;
        window->current = doc;
        window->h_pos = doc->saved_h_pos;
        window->v_pos = doc->saved_v_pos;
    }
    Win_SetCaption(window);
    Form_ShowControls(doc, SW_SHOW);
}

// May free doc, so a caller must not touch it afterwards unless it knows the page is complete and
// cached.
void Doc_Hide(Document* doc, WindowContext* window) {
    if (!doc || !window) return;
    if (window->doc_window) Form_ShowControls(doc, SW_HIDE);
    doc->saved_h_pos = window->h_pos;
    doc->saved_v_pos = window->v_pos;
    --doc->use_count;
    int32_t index =
        Hash_FindData(&window->doc_cache, nullptr, nullptr, reinterpret_cast<int32_t>(doc));
    // A complete page stays cached; an incomplete one, or one the cache could not take, goes.
    if (!doc->complete || index < 0) {
        if (index >= 0) Hash_DeleteIndex(&window->doc_cache, index);
        Doc_Destroy(window, doc);
        Mem_Free(doc);
    }
    window->current = nullptr;
}

// Releases what the document owns and zeroes it, but leaves the Document block to the caller, who
// follows with Mem_Free. window may be null; control windows are then not destroyed here.
void Doc_Destroy(WindowContext* window, Document* doc) {
    if (!doc) return;
    if (doc->url) Mem_Free(doc->url);
    Pool_Free(&doc->pool);
    if (doc->lines) Mem_Free(doc->lines);
    doc->line_count = doc->line_capacity = 0;
    if (doc->layout) Mem_Free(doc->layout);
    if (doc->background) Image_RemoveUser(doc->background, nullptr, 0);
    Doc_ForEachElement(doc, [&](int32_t i, Element& e) {
        if ((e.kind == ELE_IMAGE || e.kind == ELE_IMAGE_INPUT) && e.image)
            Image_RemoveUser(e.image, doc, i);
        if ((e.kind == ELE_IMAGE || e.kind == ELE_IMAGE_INPUT) && e.map && e.map->users > 0)
            --e.map->users;
        if (FormControl* c = e.control) {
            if (window && window->doc_window && c->window) DestroyWindow(c->window);
            if (c->options) Hash_Delete(c->options);
            Mem_Free(c);
            e.control = nullptr;
        }
    });
    if (doc->elements) Mem_Free(doc->elements);
    Mem_Free(doc->control_map);
    while (FloatNode* f = doc->floats) {
        doc->floats = f->next;
        Mem_Free(f);
    }
    if (doc->title) Mem_Free(doc->title);
    if (doc->source) ByteBuf_Free(doc->source);
    Table_FreeDocTables(doc);
    memset(doc, 0, sizeof *doc);
}

// A print copy owns its own URL, title and text, so it stays valid while a print job runs even
// when its source is evicted or destroyed meanwhile.
Document* Doc_Clone(const Document* src) {
    if (!src) return nullptr;
    Document* c = static_cast<Document*>(Mem_Alloc(sizeof(Document)));
    if (!c) return nullptr;
    bool ok = true;
    if (src->url) ok = ok && (c->url = Str_Dup(src->url)) != nullptr;
    if (src->title) ok = ok && (c->title = Str_Dup(src->title)) != nullptr;
    Pool_CopySettings(&src->pool, &c->pool);
    // Cleared at once, so that Doc_FreeClone on a failed copy cannot free the source's text.
    c->pool.text = nullptr;
    if (ok && src->pool.text) {
        c->pool.text = static_cast<char*>(Mem_Dup(src->pool.text, (uint32_t)src->pool.size));
        ok = c->pool.text != nullptr;
    }
    // A quarter more than is used: 1000 elements get room for 1250, 3 get room for 3.
    c->element_capacity = src->element_count + src->element_count / 4;
    if (ok) {
        c->elements = static_cast<Element*>(Mem_Alloc(c->element_capacity * sizeof(Element)));
        ok = c->elements != nullptr;
    }
    if (!ok) {
        Doc_FreeClone(c);
        return nullptr;
    }
    // A flat copy: image, map and control pointers in the elements still refer to the source's
    // objects. No users are added for them, so Doc_Destroy must not be used on a clone, as it
    // would take away the source's users and destroy its controls.
    if (src->element_count > 0 && src->elements)
        memcpy(c->elements, src->elements, src->element_count * sizeof(Element));
    c->element_count = src->element_count;
    c->last_element = src->last_element;
    c->first_visible = 0;
    c->last_valid_line = -1;
    c->style = src->style;
    c->sel_start_element = c->sel_start_offset = c->sel_end_element = c->sel_end_offset = -1;
    c->selection_set = 1;
    c->v_scale = 1;
    c->complete = src->complete;
    Table_CopyDocTables(c, src);
    c->base_font_size = src->base_font_size;
    c->vlink_color = src->vlink_color;
    c->alink_color = src->alink_color;
    c->link_color = src->link_color;
    c->text_color = src->text_color;
    c->charset = src->charset;
    c->resolution = src->resolution;
    // The copy draws like the original: BODY colours, flags and floating elements too.
    c->flags = src->flags;
    c->background_color = src->background_color;
    c->background = src->background;
    FloatNode** tail = &c->floats;
    for (const FloatNode* f = src->floats; f; f = f->next) {
        FloatNode* node = static_cast<FloatNode*>(Mem_Alloc(sizeof(FloatNode)));
        if (!node) {
            Doc_FreeClone(c);
            return nullptr;
        }
        node->element = f->element;
        *tail = node;
        tail = &node->next;
    }
    return c;
}

// Frees only what was allocated for the clone. The background, the style and whatever the elements
// point to are shared and left alone. Doc_Clone also calls this on a half-built copy, hence the
// null checks.
void Doc_FreeClone(Document* clone) {
    if (!clone) return;
    if (clone->elements) Mem_Free(clone->elements);
    if (clone->url) Mem_Free(clone->url);
    if (clone->title) Mem_Free(clone->title);
    if (clone->pool.text) Mem_Free(clone->pool.text);
    while (FloatNode* f = clone->floats) {
        clone->floats = f->next;
        Mem_Free(f);
    }
    Table_FreeDocTables(clone);
    Mem_Free(clone);
}

int Doc_HasPendingImages(const Document* doc) {
    if (!doc) return 0;
    int pending = 0;
    Doc_ForEachElement(doc, [&](int32_t, const Element& e) {
        if (e.image && (e.image->flags & (IMG_NOT_LOADED | IMG_PARTIAL))) pending = 1;
    });
    return pending;
}

int Doc_IsLinkVisited(const Document* doc, const Element* e) {
    int32_t horizon = Prefs.anchor_visitation_horizon;
    if (horizon <= 0 || !doc || !e) return 0;
    if (e->flags & (ELF_ISMAP | ELF_USEMAP)) return 0;
    // The whole link is looked up, however long.
    std::string link(e->link_length, '\0');
    doc->pool.methods->copy_run(const_cast<TextPool*>(&doc->pool), &link[0], e->link_offset,
                                e->link_length);
    // Drops everything from the first zero byte, so that the search for '#' and the lookup see
    // only the text.
    link.resize(strlen(link.c_str()));
    // A link within the page itself counts as visited without a lookup.
    if (!link.empty() && link[0] == '#') return 1;
    // Doc_Create records visits under the URL without its fragment, so the link has to lose its
    // own before the lookup.
    size_t hash = link.rfind('#');
    if (hash != std::string::npos) link.resize(hash);
    uint32_t visited = 0;
    if (!GHist_LastVisit(link.c_str(), &visited)) return 0;
    int64_t age = ((int64_t)(uint32_t)time(nullptr) - (int64_t)visited) / 86400;
    // Age is in whole days, rounded down. With a horizon of 30, a visit 29 days and 23 hours ago
    // gives 29 and still counts, while one 30 full days ago does not. A visit stamped in the
    // future gives zero or a negative age, thanks to the signed 64-bit subtraction, and counts
    // too.
    return age <= horizon - 1 ? 1 : 0;
}
