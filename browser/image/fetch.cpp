// The images thread of a window and the fetches it starts.
#include "browser/image/fetch.h"

#include <cstdio>
#include <string>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/list.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/map.h"
#include "browser/html/scroll.h"
#include "browser/image/display_info.h"
#include "browser/image/image_strings.h"
#include "browser/services.h"

namespace {

constexpr uint16_t kWantsFetch = IMG_NOT_LOADED | IMG_PARTIAL;

// Each images thread gets a key of its own, so a finishing fetch can only ever wake the thread
// that started it for that reason.
uint16_t Image_NewWaitKey() {
    static uint16_t s_next;
    if (++s_next == 0) ++s_next;
    return s_next;
}

std::string Image_Text(int id, const char* tail) {
    const char* format = App_LoadString(id);
    if (!format) return tail ? tail : "";
    std::string text(strlen(format) + (tail ? strlen(tail) : 0) + 1, '\0');
    int n = snprintf(&text[0], text.size(), format, tail ? tail : "");
    text.resize(n > 0 ? (size_t)n : 0);
    return text;
}

void Image_PopProgress(WindowContext* window, int16_t* pushed) {
    if (!*pushed) return;
    Progress_Pop(window);
    *pushed = 0;
}

// Frees what the fetch still holds; its entry forgets the Destination.
void Image_ReleaseFetch(ImageFetch* f) {
    if (!f->request) return;
    if (Destination* dest = f->request->dest) {
        Image_BindDestination(dest, nullptr);
        Dest_Free(dest);
        f->request->dest = nullptr;
    }
    f->request->referrer = nullptr;
    Request_Free(f->request);
    f->request = nullptr;
}

bool Image_IsImageElement(const Element* el) {
    return el->kind == ELE_IMAGE || el->kind == ELE_IMAGE_INPUT;
}

// The element's box, less its border when it has one drawn around it.
Rect32 Image_Box(const Element* el) {
    int32_t b = (el->flags & (ELF_LINK | ELF_ISMAP | ELF_USEMAP)) ? el->border : 0;
    return {el->left + b, el->top + b, el->right - b, el->bottom - b};
}

// After a fetch: the boxes that show the entry are repainted, or the page is laid out again
// when its images no longer fit their boxes.
void Image_RepaintAfterFetch(WindowContext* window, ImageFetch* f) {
    Document* doc = window->current;
    ImageEntry* e = f->entry;
    if (!doc || !doc->elements || (e->flags & IMG_NOT_LOADED)) return;
    if ((f->kind == FETCH_INLINE && Prefs.reformat_handling < 2) ||
        !Layout_AnyImageSizeChanged(doc)) {
        // A picture that was never drawn while it decoded (an X bitmap arrives whole) is
        // painted now, progressive display or not; one drawn already needs no walk of the page.
        const bool drawn = Prefs.display_images_progressively && e->rows_drawn >= e->height;
        if (drawn) return;
        int32_t guard = doc->element_count + 1;
        for (int32_t i = f->element; i >= 0 && i < doc->element_count && guard-- > 0;
             i = doc->elements[i].next) {
            const Element* el = &doc->elements[i];
            if (el->image != e) continue;
            Rect32 box = Image_Box(el);
            if (box.right - box.left == e->width && box.bottom - box.top == e->height) {
                Rect32 view = {box.left - window->h_pos, box.top - window->v_pos,
                               box.right - window->h_pos, box.bottom - window->v_pos};
                Scroll_InvalidateRect(window, &view);
            }
        }
    } else {
        Layout_Reformat(window);
    }
}

// The next map, from the fetch's element on, of an element that shows the fetched image and
// whose map still waits for its document; the fetch's element moves past it.
// Whether an element of the Document that shows the entry has a map still waiting for its
// document: the entry's users say so without a walk of the page, which most pages never need.
bool Image_HasPendingMapUser(const Document* doc, const ImageEntry* e) {
    if (!e || !e->users_list) return false;
    for (const List* n = e->users_list->next; n; n = n->next) {
        const ImageUser* u = static_cast<const ImageUser*>(n->object);
        if (!u || u->document != doc || u->element < 0 || u->element >= doc->element_count)
            continue;
        const Element* el = &doc->elements[u->element];
        if (el->image == e && (el->flags & ELF_USEMAP) && el->map &&
            (el->map->state & MAP_PENDING) && !el->map->parsing)
            return true;
    }
    return false;
}

ImageMap* Image_PendingMap(WindowContext* window, ImageFetch* f, const ImageEntry* e) {
    const Document* doc = window->current;
    if (!doc || !doc->elements) return nullptr;
    if (!Image_HasPendingMapUser(doc, e)) {
        f->element = -1;
        return nullptr;
    }
    int32_t guard = doc->element_count + 1;
    for (int32_t i = f->element; i >= 0 && i < doc->element_count && guard-- > 0;
         i = doc->elements[i].next) {
        const Element* el = &doc->elements[i];
        if (el->image != e || !(el->flags & ELF_USEMAP) || !el->map) continue;
        if (!(el->map->state & MAP_PENDING) || el->map->parsing) continue;
        f->element = el->next;
        return el->map;
    }
    f->element = -1;
    return nullptr;
}

ImageFetch* Image_NewFetch(WindowContext* window, ImageEntry* entry, int16_t kind, int32_t element,
                           uint16_t key) {
    ImageFetch* f = static_cast<ImageFetch*>(Thread_NewBlock(window, sizeof(ImageFetch)));
    if (!f) return nullptr;
    f->request = Request_NewForFormat(Atom_Get("www/inline_image"));
    if (!f->request) {
        Mem_Free(f);
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    f->entry = entry;
    f->window = window;
    f->kind = kind;
    f->element = element;
    f->key = key;
    return f;
}

// Sets the Document's images-pending flag and ends the images thread's own progress entry.
void Image_EndLoad(WindowContext* window, ImageLoadParams* job) {
    if (window->current)
        window->current->images_pending = (int16_t)Doc_HasPendingImages(window->current);
    Image_PopProgress(window, &job->pushed);
}

}  // namespace

int Image_FetchTask(WindowContext* window, int32_t state, void** data) {
    ImageFetch* f = static_cast<ImageFetch*>(*data);
    ImageEntry* e = f->entry;
    switch (state) {
        case 0: {
            if (!e || !(e->flags & kWantsFetch) || (e->flags & IMG_FETCHING)) {
                Image_ReleaseFetch(f);
                return THREAD_DONE;
            }
            e->flags |= IMG_FETCHING;
            Destination* dest = Dest_Create(Image_EntryUrl(e));
            if (!dest) {
                e->flags = IMG_FAILED;
                Image_ReleaseFetch(f);
                return THREAD_DONE;
            }
            f->request->dest = dest;
            Image_BindDestination(dest, e);
            f->request->referrer = window->current ? window->current->url : nullptr;
            Progress_Push(window, 2, Image_Text(IDS_FETCHING_IMAGE, Image_EntryUrl(e)).c_str());
            f->pushed = 1;
            f->status = 0;
            return Load_PushTask(Load_Follow, f->request, &f->status) ? 1 : THREAD_ABORT;
        }
        case 1:
            Image_PopProgress(window, &f->pushed);
            f->request->referrer = nullptr;
            if (f->status == 0 || e->width == 0 || e->height == 0) {
                // Nothing came (a 404, no conversion): failed, so it is not fetched again and
                // again.
                uint16_t result = e->flags & (uint16_t)~IMG_FETCHING;
                if (result == 0 || result == IMG_NOT_LOADED) e->flags = IMG_FAILED | IMG_FETCHING;
            } else if (Image_BuildDisplayInfo(window, e)) {
                Err_Report(window, IDS_IMAGE_NOT_SHOWN, nullptr, nullptr);
            }
            Image_ReleaseFetch(f);
            if (f->kind == FETCH_BACKGROUND) {
                e->flags &= (uint16_t)~IMG_FETCHING;
                return THREAD_DONE;
            }
            return 2;
        case 2:
            Image_RepaintAfterFetch(window, f);
            e->flags &= (uint16_t)~IMG_FETCHING;
            f->loaded = e;
            f->entry = nullptr;  // done with the entry: the map loads must not touch its flags
            return 3;
        case 3: {
            // Each map of the image's elements that lives in another document is loaded now.
            ImageMap* map = Image_PendingMap(window, f, f->loaded);
            if (!map) return THREAD_DONE;
            auto fill = [map](MapLoad& load) { load.map = map; };
            return Thread_PushNew<MapLoad>(window, Map_LoadTask, fill) ? 3 : THREAD_DONE;
        }
        default:  // abort
            Image_ReleaseFetch(f);
            if (e) e->flags &= (uint16_t)~IMG_FETCHING;
            Image_PopProgress(window, &f->pushed);
            return THREAD_DONE;
    }
}

int Image_ParallelFetchTask(WindowContext* window, int32_t state, void** data) {
    ParallelFetch* p = static_cast<ParallelFetch*>(*data);
    if (state == 0) {
        ++p->window->image_fetches;
        p->counted = 1;
        ImageFetch* f = static_cast<ImageFetch*>(Thread_NewBlock(window, sizeof(ImageFetch)));
        if (!f) return THREAD_ABORT;
        *f = p->fetch;
        p->fetch.request = nullptr;  // the fetch frame owns it now
        return Thread_PushBlock(Image_FetchTask, f) ? 1 : THREAD_ABORT;
    }
    if (p->counted) --p->window->image_fetches;
    p->counted = 0;
    Image_ReleaseFetch(&p->fetch);
    if (state != THREAD_ABORT && Thread_Exists(p->starter))
        Thread_UnblockWithKey(p->starter, p->key);
    return THREAD_DONE;
}

int Image_WaitFetchSlotTask(WindowContext* window, int32_t state, void** data) {
    ImageFetch* f = static_cast<ImageFetch*>(*data);
    if (state == THREAD_ABORT) {
        Image_ReleaseFetch(f);
        return THREAD_DONE;
    }
    if (window->image_fetches >= Prefs.max_connections) {
        Thread_BlockWithKey(Thread_Current(), f->key);
        return 1;
    }
    ParallelFetch* p = static_cast<ParallelFetch*>(Mem_Alloc(sizeof(ParallelFetch)));
    if (!p) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        Image_ReleaseFetch(f);
        return THREAD_ABORT;
    }
    p->fetch = *f;
    p->window = window;
    p->starter = Thread_Current();
    p->key = f->key;
    if (!Thread_Create(Image_ParallelFetchTask, p, window)) {
        Mem_Free(p);
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        Image_ReleaseFetch(f);
        return THREAD_ABORT;
    }
    f->request = nullptr;  // the new thread owns it
    return THREAD_DONE;
}

int ImageLoadDocumentImagesTask(WindowContext* window, int32_t state, void** data) {
    ImageLoadParams* job = static_cast<ImageLoadParams*>(*data);
    Document* doc = window->current;
    switch (state) {
        case 0: {
            job->cursor = 0;
            job->key = Image_NewWaitKey();
            Progress_Push(window, 2, App_LoadString(IDS_LOADING_IMAGES));
            job->pushed = 1;
            ImageEntry* bg = doc ? doc->background : nullptr;
            if (bg && (bg->flags & kWantsFetch)) {
                ImageFetch* f = Image_NewFetch(window, bg, FETCH_BACKGROUND, 0, job->key);
                if (!f) return THREAD_ABORT;
                return Thread_PushBlock(Image_FetchTask, f) ? 4 : THREAD_ABORT;
            }
            return 1;
        }
        case 4:
            Scroll_RedrawView(window);
            return 1;
        case 1: {
            int32_t i = job->cursor;
            const Element* found = nullptr;
            if (doc && doc->elements && job->mode) {
                for (int32_t guard = doc->element_count + 1;
                     i >= 0 && i < doc->element_count && guard-- > 0; i = doc->elements[i].next) {
                    const Element* el = &doc->elements[i];
                    if (Image_IsImageElement(el) && el->image && (el->image->flags & kWantsFetch)) {
                        found = el;
                        break;
                    }
                }
            }
            if (!found) return 5;
            job->cursor = found->next;
            ImageFetch* f = Image_NewFetch(window, found->image, FETCH_INLINE, i, job->key);
            if (!f) return THREAD_ABORT;
            // Over a kept HTTP connection the images follow one another on it.
            bool parallel = window->kept.kind != KEPT_HTTP && Prefs.max_connections > 1;
            return Thread_PushBlock(parallel ? Image_WaitFetchSlotTask : Image_FetchTask, f)
                       ? 1
                       : THREAD_ABORT;
        }
        case 5:
            if (window->image_fetches > 0) {
                Thread_BlockWithKey(Thread_Current(), job->key);
                return 5;
            }
            Image_EndLoad(window, job);
            return THREAD_DONE;
        default:
            Image_EndLoad(window, job);
            return THREAD_DONE;
    }
}

int ImageFetchOneTask(WindowContext* window, int32_t state, void** data) {
    ImageLoadParams* job = static_cast<ImageLoadParams*>(*data);
    Document* doc = window->current;
    if (state == 0) {
        if (!doc || !doc->elements || job->cursor < 0 || job->cursor >= doc->element_count)
            return THREAD_DONE;
        Progress_Push(window, 2, App_LoadString(IDS_LOADING_IMAGES));
        job->pushed = 1;
        ImageEntry* e = doc->elements[job->cursor].image;
        if (!e) return 1;
        ImageFetch* f = Image_NewFetch(window, e, FETCH_SINGLE, job->cursor, 0);
        if (!f) return THREAD_ABORT;
        return Thread_PushBlock(Image_FetchTask, f) ? 1 : THREAD_ABORT;
    }
    Image_EndLoad(window, job);
    if (state != THREAD_ABORT && doc && !doc->images_pending) Scroll_DocChanged(window);
    return THREAD_DONE;
}
