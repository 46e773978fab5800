// Repaints the elements that show an entry whose rows are still arriving.
#include "browser/image/redraw.h"

#include "browser/core/document.h"
#include "browser/core/list.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/paint.h"
#include "browser/image/display_info.h"
#include "browser/image/image.h"
#include "browser/services.h"

namespace {

// The element's box exactly holds the image (less its border when it has one).
bool BoxFits(const Element* el, const ImageEntry* e) {
    // The border counts on both sides: an image 100 wide with a border of 2 needs a box 104 wide,
    // as 104 - 2 * 2 = 100.
    int32_t border = (el->flags & (ELF_LINK | ELF_ISMAP | ELF_USEMAP)) ? el->border : 0;
    return el->right - el->left - 2 * border == e->width &&
           el->bottom - el->top - 2 * border == e->height;
}

}  // namespace

void Image_ProgressiveRedraw(ImageEntry* e, int32_t rows_ready, int32_t pass, int16_t first_pass) {
    if (!e || rows_ready < 1) return;
    e->rows_ready = rows_ready;
    e->pass = pass;
    e->first_pass = first_pass;
    // A nonzero result leaves before the drawn marks below are set, so they keep the last progress
    // that was handled.
    if (Image_BuildDisplayInfo(nullptr, e)) return;
    if (e->users_list) {
        // The head node is passed over; users start at the node after it.
        for (List* n = e->users_list->next; n; n = n->next) {
            const ImageUser* u = static_cast<const ImageUser*>(n->object);
            if (!u || !u->document) continue;
            Document* doc = u->document;
            if (!doc->elements || u->element < 0 || u->element >= doc->element_count) continue;
            const Element* el = &doc->elements[u->element];
            // One document can be current in several windows, and each is handled on its own.
            for (WindowContext* w = App.window_list; w; w = w->next) {
                if (w->current != doc) continue;
                // At 2 or more, a changed image size lays the window out again instead of
                // painting. At 1 or less there is no new layout, so an image that does not exactly
                // fill its box is not painted here.
                if (Prefs.reformat_handling > 1 && Layout_ImageSizeChanged(doc, u->element)) {
                    Layout_Reformat(w);
                    continue;
                }
                if (Prefs.reformat_handling < 2 && !BoxFits(el, e)) continue;
                Paint_DrawImage(w, u->element);
            }
        }
    }
    e->rows_drawn = e->rows_ready;
    e->pass_drawn = e->pass;
}
