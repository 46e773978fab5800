// A document's pages: a copy laid out at the printer's resolution, cut into bands so that no
// element is split at a page end unless it is taller than a page.
#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/layout.h"
#include "browser/html/paint.h"
#include "browser/html/print.h"
#include "browser/html/print_job.h"
#include "browser/html/style.h"
#include "browser/services.h"

namespace {
// Prints a document by laying out a clone for the printer and drawing it band by band with the
// window's own painting code. For each page the window is borrowed: its scroll position, device
// context and current document are saved, replaced by the printer's and put back on every way out
// of the page. Print_CountPages and the page loop advance by the same Print_Band results, so the
// announced count agrees with the pages made.
struct SavedView {
    int32_t h_pos, v_pos;
    HDC hdc;
    Document* current;
};

void Print_SaveView(const WindowContext* w, SavedView* saved) {
    *saved = {w->h_pos, w->v_pos, w->hdc, w->current};
}
void Print_SetView(WindowContext* w, HDC printer, Document* copy) {
    w->h_pos = w->v_pos = 0;
    w->hdc = printer;
    w->current = copy;
}
void Print_RestoreView(WindowContext* w, const SavedView& saved) {
    w->h_pos = saved.h_pos;
    w->v_pos = saved.v_pos;
    w->hdc = saved.hdc;
    w->current = saved.current;
}

struct Geometry {
    int32_t left, top, right, bottom, width, height, page_height;
};

// Margins are in inches and count from the printable area, not the paper's edge: 0.5 at 600 dots
// per inch gives 300 device units.
Geometry PageGeometry(HDC printer) {
    const int32_t horz = GetDeviceCaps(printer, HORZRES), vert = GetDeviceCaps(printer, VERTRES);
    const int32_t px = GetDeviceCaps(printer, LOGPIXELSX), py = GetDeviceCaps(printer, LOGPIXELSY);
    const PageSetup& page = Prefs.page_setup;
    Geometry g;
    g.left = (int32_t)(px * page.margin_left);
    g.right = horz - (int32_t)(px * page.margin_right);
    g.width = g.right - g.left;
    g.top = (int32_t)(py * page.margin_top);
    g.bottom = vert - (int32_t)(py * page.margin_bottom);
    g.height = g.bottom - g.top;
    // Margins that leave no room are dropped in that direction.
    if (g.width <= 0) g = {0, g.top, horz, g.bottom, horz, g.height, 0};
    if (g.height <= 0) g = {g.left, 0, g.right, vert, g.width, vert, 0};
    // Set last, because the resets above write 0 here.
    g.page_height = vert;
    return g;
}
}  // namespace

// Starts with a full page and moves the end up to the top of an element that crosses it. With top
// 100 and bottom 1100, an element from 1050 to 1120 gives limit 1050 and band 950, so the next
// page begins with that element.
int32_t Print_Band(const Document* copy, int32_t offset, int32_t top, int32_t bottom,
                   int32_t* limit_out) {
    const int32_t printable = bottom - top;
    int32_t limit = bottom, band = printable;
    Doc_ForEachElement(copy, [&](int32_t, const Element& e) {
        const int32_t y1 = e.top + offset, y2 = e.bottom + offset;
        // An element that ends exactly at the limit still fits and moves nothing.
        if (y1 < limit && limit < y2) {
            band -= limit - y1;
            limit = y1;
            // Nothing would be left of the page, so the full height is used. This also keeps the
            // band above zero, without which the loops that advance by it would not end.
            if (band <= 0) {
                // Taller than a page: cut at the page end.
                band = printable;
                limit = bottom;
            }
        }
    });
    if (limit_out) *limit_out = limit;
    return band;
}

int Print_CountPages(const Document* copy, int32_t height, int32_t top, int32_t bottom) {
    int pages = 0;
    int32_t offset = top;
    for (int32_t consumed = 0; consumed < height; ++pages) {
        const int32_t band = Print_Band(copy, offset, top, bottom, nullptr);
        offset -= band;
        consumed += band;
    }
    // An empty document still gets one page, with its header and footer.
    return pages > 0 ? pages : 1;
}

void Print_DocumentPages(HDC printer, WindowContext* window) {
    if (!printer || !window || !window->current) return;
    const int32_t py = GetDeviceCaps(printer, LOGPIXELSY);
    Document* copy = Doc_Clone(window->current);
    if (!copy) return;
    // The copied indexes belong to fonts chosen for the screen; they are cleared before the layout
    // at printer resolution.
    Doc_ForEachElement(copy, [](int32_t, Element& e) { e.font_index = -1; });
    StyleSheet* sheet = Style_ScaleSheetForPrinter(py);
    if (sheet) copy->style = sheet;
    copy->resolution = py;
    copy->base_font_size = (uint8_t)Util_FontSizePoints(Prefs.print_text_size);
    copy->font_generation = 0;
    const Geometry g = PageGeometry(printer);
    // The layout starts at 0, 0; the margins come in when the page is painted.
    const Rect32 area = {0, 0, g.width, g.height};
    Layout_FormatRange(copy, &area);
    const int pages = Print_CountPages(copy, copy->height, g.top, g.bottom);
    Print_SetPageCount(pages);
    int32_t offset = g.top;
    for (int page = 0; page < pages; ++page) {
        // The view is switched before Print_StartPage, which takes its font from the window's
        // current document.
        SavedView saved;
        Print_SaveView(window, &saved);
        Print_SetView(window, printer, copy);
        const int started =
            Print_StartPage(window, g.top, g.left, g.bottom, g.right, g.page_height);
        if (started < 0) {
            Print_RestoreView(window, saved);
            break;
        }
        int32_t limit = g.bottom;
        const int32_t band = Print_Band(copy, offset, g.top, g.bottom, &limit);
        // A page outside the chosen range still uses up its band; otherwise the next page would
        // repeat it.
        if (started == 0) {
            Print_RestoreView(window, saved);
            offset -= band;
            continue;
        }
        // Clipped at the band's end, not the bottom margin, so elements that belong to the next
        // page don't show here as well.
        HRGN clip = CreateRectRgn(g.left, g.top, g.right, limit);
        SelectClipRgn(printer, clip);
        // Negative scroll positions move the document to the margins. If top is 100 and the first
        // band was 950, offset is -850 on the second page and document y 950 lands at 100.
        window->h_pos = -g.left;
        window->v_pos = -offset;
        Paint_DrawElements(window, g.left, g.top, g.right, limit, 1, 1);
        // Lifted again because the next page's header and footer lie outside this region.
        SelectClipRgn(printer, nullptr);
        DeleteObject(clip);
        // Must come before Print_EndPage, which dispatches messages: a repaint of the window there
        // needs its own context and document.
        Print_RestoreView(window, saved);
        if (!Print_EndPage()) break;
        offset -= band;
    }
    TBar_NotifyDocChanged(window);
    // Freed after the last page, since the copy draws with this sheet.
    if (sheet) {
        Style_FreeAll(sheet);
        Mem_Free(sheet);
    }
    Doc_FreeClone(copy);
}
