// The program-wide image cache, keyed by URL, in insertion order, and the image modules' table.
#include <cstring>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/hash.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/html/element.h"
#include "browser/html/map.h"
#include "browser/image/draw.h"
#include "browser/image/fetch.h"
#include "browser/image/gif_stream.h"
#include "browser/image/image.h"
#include "browser/image/jpeg_stream.h"
#include "browser/image/xbm_stream.h"
#include "browser/services.h"

// Keeps images in one hash table keyed by URL, so documents that name the same URL share one
// entry. Image_Get finds or creates the entry and records the calling element as a user. A fetch's
// Destination can be bound to an entry, and Image_SetResult follows that binding first when it
// hands over the decoded bits. The user count and IMG_FETCHING protect an entry from eviction by
// Image_CacheInsert, but not from Image_CacheFlush. The end of the code fills the service table
// with the image functions.
static HashTable* s_cache;

// Creates the table on first use. The lookups test s_cache themselves, so asking for an image
// never creates a table.
static HashTable* Image_Cache() {
    if (!s_cache) s_cache = Hash_New();
    return s_cache;
}

ImageEntry* Image_Find(const char* url) {
    int32_t data = 0;
    if (!s_cache || !url || Hash_Find(s_cache, url, nullptr, &data) < 0) return nullptr;
    // The table stores its data as a 32-bit integer, so the cast back needs pointers of that size.
    return reinterpret_cast<ImageEntry*>(data);
}

// Returns null past the last index, which is how ImageRebuildPalettes ends its walk.
ImageEntry* Image_CacheEntry(int32_t index) {
    int32_t data = 0;
    if (!s_cache || index < 0 || index >= Hash_Count(s_cache)) return nullptr;
    Hash_GetByIndex(s_cache, index, nullptr, nullptr, &data);
    return reinterpret_cast<ImageEntry*>(data);
}

int32_t Image_CacheCount() { return s_cache ? Hash_Count(s_cache) : 0; }

// Clears the three pointers after freeing, so a second call does nothing. Size and flags still
// describe the old picture, and the caller has to set them.
void Image_FreeBits(ImageEntry* e) {
    if (e->palette) DeleteObject(e->palette);
    if (e->bits) Mem_Free(e->bits);
    if (e->display_info) Mem_Free(e->display_info);
    e->palette = nullptr;
    e->bits = nullptr;
    e->display_info = nullptr;
}

static void Image_UnbindEntry(const ImageEntry* e);

// Frees the entry but leaves its slot in the table; the caller must delete the slot or the whole
// table.
void Image_Free(ImageEntry* e) {
    if (!e) return;
    // Goes first, so that no binding is left pointing at freed memory for a later Image_SetResult
    // to find.
    Image_UnbindEntry(e);
    if (e->users_list) {
        while (void* u = List_RemoveNewest(e->users_list)) Mem_Free(u);
        List_Free(e->users_list);
    }
    Image_FreeBits(e);
    if (e->long_url) Mem_Free(e->long_url);
    Mem_Free(e);
}

// The key of the entry: url holds only a cut-off copy when long_url is set.
const char* Image_EntryUrl(const ImageEntry* e) { return e->long_url ? e->long_url : e->url; }

void Image_CacheInsert(const char* url, ImageEntry* entry) {
    HashTable* t = Image_Cache();
    if (!t) return;
    // At the limit one entry makes room: the first in index order without users or a running
    // fetch. If every entry is busy, none is freed and the table grows past the limit.
    if (Hash_Count(t) >= Prefs.image_cache_number) {
        for (int32_t i = 0; i < Hash_Count(t); ++i) {
            int32_t data = 0;
            Hash_GetByIndex(t, i, nullptr, nullptr, &data);
            ImageEntry* old = reinterpret_cast<ImageEntry*>(data);
            // An entry a fetch is still writing is not freed under it.
            if (old && old->users == 0 && !(old->flags & IMG_FETCHING)) {
                Image_Free(old);
                Hash_DeleteIndex(t, i);
                break;
            }
        }
    }
    Hash_Add(t, url, nullptr, reinterpret_cast<int32_t>(entry));
}

// Each successful call adds one user record, even for a document and element already listed, so
// each needs its own Image_RemoveUser. The entry is returned even if its user record could not be
// stored.
ImageEntry* Image_Get(const char* url, int32_t width, int32_t height, Document* doc,
                      int32_t element) {
    if (!url || !Image_Cache()) return nullptr;
    ImageEntry* e = Image_Find(url);
    if (!e) {
        // Fields not set below, such as the user count and the last byte of url, have to come
        // zeroed from Mem_Alloc.
        e = static_cast<ImageEntry*>(Mem_Alloc(sizeof(ImageEntry)));
        if (!e) return nullptr;
        e->flags = IMG_NOT_LOADED;
        e->width = width;
        e->height = height;
        e->transparent = -1;
        strncpy(e->url, url, sizeof e->url - 1);
        // A longer URL keeps its whole text as the key, or every later lookup would miss.
        if (strlen(url) >= sizeof e->url) {
            e->long_url = Str_Dup(url);
            if (!e->long_url) {
                Mem_Free(e);
                return nullptr;
            }
        }
        // Inserted before it has a user, which is harmless because eviction runs before the new
        // entry is added.
        Image_CacheInsert(Image_EntryUrl(e), e);
        if (Image_Find(Image_EntryUrl(e)) != e) {  // the table could not take it
            Image_Free(e);
            return nullptr;
        }
    } else if (e->width == 0 && e->height == 0 && width && height) {
        e->width = width;
        e->height = height;
    }
    if (!e->users_list) e->users_list = List_New();
    ImageUser* u = static_cast<ImageUser*>(Mem_Alloc(sizeof(ImageUser)));
    if (u) {
        u->document = doc;
        u->element = element;
        // List_Add reports nothing here, so success is read from the list: a new record must be
        // the first node after the head.
        List_Add(e->users_list, u);
        List* head = e->users_list;
        if (head && head->next && head->next->object == u)
            ++e->users;  // the count always matches the user records
        else
            Mem_Free(u);
    }
    return e;
}

// Removes one matching record and returns 0, or -1 if there is none. The entry stays cached with
// its bits; at zero users it can be evicted.
int Image_RemoveUser(ImageEntry* e, Document* doc, int32_t element) {
    if (!e || !e->users_list) return -1;
    for (List* n = e->users_list->next; n; n = n->next) {
        ImageUser* u = static_cast<ImageUser*>(n->object);
        if (u && u->document == doc && u->element == element) {
            List_Remove(e->users_list, u);
            Mem_Free(u);
            --e->users;
            // Returns at once, because the node the loop stands on has just been removed.
            return 0;
        }
    }
    return -1;
}

// Drops the bits of the document's loaded images so that they can be fetched again, and returns 1
// if any entry changed. Entries are shared, so other documents showing the same image lose its
// bits too.
int Image_ResetDocumentImages(Document* doc, int release_maps) {
    if (!doc || !doc->elements || doc->element_count == 0) return 0;
    int changed = 0;
    // The chain is walked with a bound, so a corrupt link can never loop for ever.
    int32_t guard = doc->element_count + 1;
    for (int32_t i = 0; i >= 0 && i < doc->element_count && guard-- > 0;
         i = doc->elements[i].next) {
        Element* el = &doc->elements[i];
        if (el->kind != ELE_IMAGE && el->kind != ELE_IMAGE_INPUT) continue;
        ImageEntry* e = el->image;
        // A decoder that is still writing an entry's bits (for any window) keeps them.
        if (e && !(e->flags & (IMG_NOT_LOADED | IMG_KEEP | IMG_FETCHING))) {
            Image_FreeBits(e);
            // A zero size lets the next Image_Get supply the page's dimensions again.
            e->width = e->height = 0;
            e->flags = IMG_NOT_LOADED;
            changed = 1;
        }
        if (release_maps && (el->flags & ELF_USEMAP) && el->map) Map_ReleaseIfIdle(el->map);
    }
    return changed;
}

// The Destinations of the running fetches and their entries.
struct DestBinding {
    Destination* dest;
    ImageEntry* entry;
};
static std::vector<DestBinding> s_bindings;

// Keeps at most one binding per Destination: the old one goes first, and a null entry just removes
// it.
void Image_BindDestination(Destination* dest, ImageEntry* entry) {
    for (auto it = s_bindings.begin(); it != s_bindings.end(); ++it)
        if (it->dest == dest) {
            s_bindings.erase(it);
            break;
        }
    if (dest && entry) s_bindings.push_back({dest, entry});
}

static void Image_UnbindEntry(const ImageEntry* e) {
    // Several Destinations may be bound to one entry, so all are checked. Going backwards keeps
    // the indices still to visit valid after an erase.
    for (size_t i = s_bindings.size(); i-- > 0;)
        if (s_bindings[i].entry == e) s_bindings.erase(s_bindings.begin() + (long)i);
}

static ImageEntry* Image_BoundEntry(const Destination* dest) {
    for (const DestBinding& b : s_bindings)
        if (b.dest == dest) return b.entry;
    return nullptr;
}

// On success the entry takes over bits and palette. With a width of 0 neither is stored, so they
// stay with the caller, as they do when null is returned.
ImageEntry* Image_SetResult(Request* request, void* bits, int32_t width, int32_t height,
                            HPALETTE palette, int32_t transparent, uint16_t flags) {
    Destination* dest = request ? request->dest : nullptr;
    ImageEntry* e = dest ? Image_BoundEntry(dest) : nullptr;
    // Without a binding, the requested URL is tried as key before the working one.
    if (!e && dest) e = Image_Find(dest->url);
    if (!e && dest) e = Image_Find(dest->working_url);
    if (!e) return nullptr;  // the caller keeps what it passed
    // Runs before the new values are stored, so bits must not be the block the entry already
    // holds. The display header goes too and has to be built again before drawing.
    Image_FreeBits(e);
    // A running fetch stays marked, so nothing frees the bits its decoder is writing.
    const uint16_t fetching = e->flags & IMG_FETCHING;
    if (width != 0) {
        e->bits = bits;
        e->width = width;
        e->height = height;
        e->palette = palette;
        e->transparent = transparent;
        e->flags = flags | fetching;
        // Progress counts of the previous picture would make the new one seem partly drawn.
        e->rows_ready = e->rows_drawn = e->pass = e->pass_drawn = 0;
        e->first_pass = 0;
    } else {
        // A failure: the height argument carries the flags (failed or not loaded).
        e->flags = (uint16_t)((height ? height : IMG_FAILED) | fetching);
        e->width = e->height = 0;
        e->transparent = -1;
    }
    return e;
}

// Frees all entries, whatever their users or fetches, so no ImageEntry pointer obtained earlier
// may be used afterwards.
void Image_CacheFlush() {
    if (!s_cache) return;
    for (int32_t i = 0; i < Hash_Count(s_cache); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(s_cache, i, nullptr, nullptr, &data);
        Image_Free(reinterpret_cast<ImageEntry*>(data));
    }
    Hash_Delete(s_cache);
    s_cache = nullptr;
}

// ---- The table ----

// Until the image modules register, no image is fetched, decoded or drawn.
namespace {
// Reports completion on the first call, so a task started before registration ends at once.
int ImageNoneLoaded(WindowContext*, int32_t, void**) { return THREAD_DONE; }

constexpr ImageServices Defaults() {
    ImageServices d = {IMAGE_SERVICES(SERVICE_DEFAULT)};
    d.Image_LoadDocumentImagesTask = ImageNoneLoaded;
    d.Image_FetchOneTask = ImageNoneLoaded;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(ImageServices, IMAGE_SERVICES, Image_SetServices)

void Image_Register() {
    // Static and built once, so the address handed over stays valid after the function returns.
    static const ImageServices services = [] {
        ImageServices s = {};
        s.Image_LoadDocumentImagesTask = ImageLoadDocumentImagesTask;
        s.Image_FetchOneTask = ImageFetchOneTask;
        s.GIF_NewStream = GIFNewStream;
        s.JPEG_NewStream = JPEGNewStream;
        s.XBM_NewStream = XBMNewStream;
        s.Image_Draw = ImageDraw;
        s.Image_StretchDraw = ImageStretchDraw;
        s.Image_TileBackground = ImageTileBackground;
        s.Image_DrawBitmap = ImageDrawBitmap;
        s.Image_DrawBitmapTransparent = ImageDrawBitmapTransparent;
        s.Image_RebuildPalettes = ImageRebuildPalettes;
        return s;
    }();
    Image_SetServices(&services);
}
