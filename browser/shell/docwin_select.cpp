// The document's selection: set from a drag or cleared, redrawing only what changed.
#include "browser/core/document.h"
#include "browser/core/window.h"
#include "browser/html/hittest.h"
#include "browser/html/paint.h"
#include "browser/shell/docwin.h"
#include "browser/shell/docwin_mouse.h"

namespace {

enum { REPAINT = 0, HIGHLIGHT = 1 };

// The document window's own DC is the drawing DC while the selection is drawn.
class DrawingDC {
  public:
    explicit DrawingDC(WindowContext* w) : w_(w), saved_(w->hdc) {
        if (w->doc_window) w->hdc = GetDC(w->doc_window);
    }
    ~DrawingDC() {
        if (w_->doc_window && w_->hdc) ReleaseDC(w_->doc_window, w_->hdc);
        w_->hdc = saved_;
    }
    DrawingDC(const DrawingDC&) = delete;
    DrawingDC& operator=(const DrawingDC&) = delete;

  private:
    WindowContext* w_;
    HDC saved_;
};

void Draw(WindowContext* w, TextPosition from, TextPosition to, int mode) {
    Paint_InvalidateSelection(w, from, to, mode);
}

TextPosition Start(const Document* d) { return {d->sel_start_element, d->sel_start_offset}; }
TextPosition End(const Document* d) { return {d->sel_end_element, d->sel_end_offset}; }

// Draws the change from the old selection to the new one: the text that leaves it is painted
// normally, the text that joins it highlighted, and the rest left alone.
void DrawChange(WindowContext* w, TextPosition os, TextPosition oe, TextPosition ns,
                TextPosition ne) {
    const Document* d = w->current;
    if (os.element < 0 || oe.element < 0) {
        Draw(w, ns, ne, HIGHLIGHT);
        return;
    }
    const int start = Hit_Compare(d, os, ns), end = Hit_Compare(d, oe, ne);
    if (start < 0) {
        if (end < 0) {
            if (Hit_Compare(d, oe, ns) <= 0) {
                Draw(w, os, oe, REPAINT);
                Draw(w, ns, ne, HIGHLIGHT);
            } else {
                Draw(w, os, ns, REPAINT);
                Draw(w, oe, ne, HIGHLIGHT);
            }
        } else if (end == 0) {
            Draw(w, os, ns, REPAINT);
        } else {
            Draw(w, os, ns, REPAINT);
            Draw(w, ne, oe, REPAINT);
        }
    } else if (start == 0) {
        if (end < 0)
            Draw(w, oe, ne, HIGHLIGHT);
        else if (end > 0)
            Draw(w, ne, oe, REPAINT);
    } else {
        if (end < 0) {
            Draw(w, ns, ne, HIGHLIGHT);
        } else if (end == 0) {
            Draw(w, ns, os, HIGHLIGHT);
        } else if (Hit_Compare(d, ne, os) < 0) {
            Draw(w, os, oe, REPAINT);
            Draw(w, ns, ne, HIGHLIGHT);
        } else {
            Draw(w, ns, os, HIGHLIGHT);
            Draw(w, ne, oe, REPAINT);
        }
    }
}

}  // namespace

void GDOC_SetSelection(WindowContext* w, TextPosition anchor, TextPosition other, int32_t dx,
                       int32_t dy) {
    if (!w || !w->current) return;
    if ((dx || dy) && w->doc_window)
        GDOC_ScrollTo(w->doc_window, (int32_t)((int64_t)w->h_pos + dx),
                      (int32_t)((int64_t)w->v_pos + dy));
    Document* d = w->current;
    if (anchor.element < 0 || other.element < 0) {
        GDOC_ClearSelection(w);
        return;
    }
    const bool anchor_first = Hit_Compare(d, anchor, other) <= 0;
    const TextPosition ns = anchor_first ? anchor : other, ne = anchor_first ? other : anchor;
    const TextPosition os = Start(d), oe = End(d);
    // Stored before drawing: a repaint of text leaving the selection must not find it still
    // selected when the window paints the stored selection.
    d->sel_start_element = ns.element;
    d->sel_start_offset = ns.offset;
    d->sel_end_element = ne.element;
    d->sel_end_offset = ne.offset;
    d->selection_set = anchor_first ? 1 : 0;
    DrawingDC dc(w);
    DrawChange(w, os, oe, ns, ne);
}

void GDOC_ClearSelection(WindowContext* w) {
    Document* d = w ? w->current : nullptr;
    if (!d || d->sel_start_element < 0 || d->sel_end_element < 0) return;
    const TextPosition os = Start(d), oe = End(d);
    d->sel_start_element = d->sel_end_element = -1;
    DrawingDC dc(w);
    Draw(w, os, oe, REPAINT);
}
