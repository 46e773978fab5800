// The short texts that stand for a URL or a page in captions and lists, and applying a new
// document text size.
#include <cstdio>
#include <cstring>
#include <string>

#include "browser/core/document.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/url.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/resource.h"
#include "browser/services.h"

// Shortens URLs and titles to at most 48 characters, puts the result into a window's frame title,
// and resets cached documents after the text size changes. Win_SetCaption asks Win_CaptionText for
// a text, which takes the document's title, else its URL through URL_ShortForDisplay, else a
// string resource. The texts live in static buffers, so a returned pointer holds only until the
// next call that fills the same buffer.
enum { SHORT_MAX = 48 };

static char s_short[SHORT_MAX + 1];
static char s_caption[SHORT_MAX + 1];
// Holds 48 characters of text, the five of " - [" and "]", the ending zero and up to 258 of
// product name; snprintf cuts anything longer.
static char s_frameCaption[SHORT_MAX + 256 + 8];

const char* URL_ShortForDisplay(const char* url_text) {
    // Whatever shows a URL never shows the password of its login.
    std::string shown = url_text ? url_text : "";
    URL_HidePassword(&shown[0]);
    shown.resize(strlen(shown.c_str()));
    const char* url = shown.c_str();
    size_t len = shown.size();
    if (len <= SHORT_MAX) {
        memcpy(s_short, url, len + 1);
        return s_short;
    }
    char* site = URL_Parse(url, "", URL_PART_ACCESS | URL_PART_HOST | URL_PART_PUNCTUATION);
    char* path = URL_Parse(url, "", URL_PART_PATH);
    bool done = false;
    if (site && path && strlen(site) < SHORT_MAX) {
        size_t siteLen = strlen(site);
        for (const char* slash = strchr(path, '/'); slash; slash = strchr(slash + 1, '/')) {
            // The scan starts at the leftmost slash, so the longest tail that fits wins. The 4
            // counts "/...": a site of 22 characters leaves 22 for the tail, its own slash
            // included.
            if (siteLen + 4 + strlen(slash) <= SHORT_MAX) {
                snprintf(s_short, sizeof s_short, "%s/...%s", site, slash);
                done = true;
                break;
            }
        }
    }
    // No tail fitted, so the last 45 characters follow the three dots. This stays inside the
    // string because len is above 48 here.
    if (!done) snprintf(s_short, sizeof s_short, "...%s", url + len - (SHORT_MAX - 3));
    if (site) Mem_Free(site);
    if (path) Mem_Free(path);
    return s_short;
}

const char* Win_CaptionText(WindowContext* window) {
    Document* d = window ? window->current : nullptr;
    if (!d) {
        lstrcpynA(s_caption, App_LoadString(IDS_NO_DOCUMENT), sizeof s_caption);
        return s_caption;
    }
    if (d->title && d->title[0]) {
        size_t n = strlen(d->title);
        if (n > SHORT_MAX)
            snprintf(s_caption, sizeof s_caption, "%.45s...", d->title);
        else
            memcpy(s_caption, d->title, n + 1);
        return s_caption;
    }
    if (d->url && d->url[0]) return URL_ShortForDisplay(d->url);
    lstrcpynA(s_caption, App_LoadString(IDS_UNTITLED), sizeof s_caption);
    return s_caption;
}

void Win_SetCaption(WindowContext* window) {
    if (!window) return;  // no frame to give a caption
    const char* product = App.product_name ? App.product_name : "";
    const char* text = Win_CaptionText(window);
    if (strlen(text) <= 1)
        snprintf(s_frameCaption, sizeof s_frameCaption, "%s", product);
    else
        snprintf(s_frameCaption, sizeof s_frameCaption, "%s - [%s]", product, text);
    Frame_SetTitle(window, s_frameCaption);
}

void Win_ResetDocumentFonts() {
    for (WindowContext* w = App.window_list; w; w = w->next) {
        for (int32_t i = 0; i < Hash_Count(&w->doc_cache); ++i) {
            int32_t data = 0;
            Hash_GetByIndex(&w->doc_cache, i, nullptr, nullptr, &data);
            Document* d = reinterpret_cast<Document*>(data);
            if (!d) continue;
            d->base_font_size = (uint8_t)Util_FontSizePoints(Prefs.display_text_size);
            // The same start value as in Doc_Create, so no line laid out in the old size counts as
            // valid.
            d->last_valid_line = -1;
            Doc_ForEachElement(d, [](int32_t, Element& e) { e.font_index = -1; });
        }
        if (w->current) {
            Layout_ForceReformat(w);
            Frame_RefreshCursor(w);
        }
    }
}
