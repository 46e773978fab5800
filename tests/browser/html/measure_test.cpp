// Layout measured through the fonts' advance widths gives the boxes the window system's extent
// call gives, on pages of every text style and size, tables, preformatted text and long lines.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/hash.h"
#include "browser/core/measure.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/font.h"
#include "browser/html/html.h"
#include "browser/html/layout.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "support/element_dump.h"
#include "support/records_guard.h"

namespace {

// Builds one HTML page as a string, lays it out twice, once under each set of measure methods, and
// compares the two dumps of element boxes as text. LayOut switches the methods, drops the fonts
// and makes a new style sheet before the HTML stream reads the page into a window that is not
// shown. It then formats the document again, dumps its boxes, tears everything down and puts the
// former methods back. The test repeats the pair for text sizes 0, 2 and 4.
std::string StylesPage() {
    std::string page = "<title>Styles</title><body>";
    const char* words =
        "The quick brown fox jumps over the lazy dog; WWW iii 0123456789 &amp; "
        "&eacute;t&eacute; &copy; <q> [x] {y} ~z~ ";
    for (int h = 1; h <= 6; ++h)
        page += "<h" + std::to_string(h) + ">" + words + "</h" + std::to_string(h) + ">";
    for (int size = 1; size <= 7; ++size)
        for (const char* tag : {"b", "i", "tt", "u", "strike", "em", "code", "a href=x"}) {
            // A tag may carry attributes, so the closing name stops at the first blank: "a href=x"
            // closes as "a". Without a blank, find gives npos and substr keeps the whole name, so
            // "tt" closes as "tt".
            std::string open = tag, close = open.substr(0, open.find(' '));
            page += "<font size=" + std::to_string(size) + "><" + open + ">" + words + "</" +
                    close + "></font> ";
        }
    page += "<pre>\tTabbed\tcolumns\there\n  kept   blanks  and <b>bold</b> <i>italic</i>\n</pre>";
    page += "<ul><li>" + std::string(words) + "<ol><li>" + words + words + "</ol></ul>";
    page += "<dl><dt>Term<dd>" + std::string(words) + words + "</dl>";
    page += "<table border=1><tr><th>Head<th>Other head<tr><td>" + std::string(words) + "<td><b>" +
            words + "</b><tr><td colspan=2><tt>" + words + "</tt></table>";
    page += "<p>";
    for (int i = 0; i < 60; ++i) page += words;  // one paragraph of many lines
    page += "<blockquote>" + std::string(words) + "</blockquote><address>" + words + "</address>";
    return page;
}

std::string LayOut(const std::string& page, const MeasureMethods* methods) {
    const MeasureMethods* before = Measure_GetMethods();
    Measure_SetMethods(methods);
    // The fonts go after the methods have changed, so the new layout does not start with fonts
    // left from the run before.
    Font_FreeAll();
    Style_CreateSheet();
    WindowContext* w = Win_NewContext(1);
    w->doc_window =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 500 + GetSystemMetrics(SM_CXVSCROLL), 600,
                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    char url[] = "http://test/styles.html";
    Destination dest = {};
    dest.url = dest.working_url = url;
    Request request = {};
    request.dest = &dest;
    Stream* s =
        HTML_Present(w, &request, nullptr, Atom_Get("text/html"), Atom_Get("www/present"), nullptr);
    std::string boxes;
    if (s) {
        s->isa->put_block(s, page.data(), (int32_t)page.size());
        s->isa->free(s);
        if (w->current) {
            // The dump is taken after a full second format. Without a stream or a current document
            // the result stays empty, which the caller's size check catches.
            Layout_ForceReformat(w);
            boxes = DumpElements(w->current, true);
            Doc_Hide(w->current, w);
        }
    }
    // The context is freed after these three steps because each of them still reads it.
    Win_FreeDocuments(w);
    Hash_Init(&w->doc_cache);
    DestroyWindow(w->doc_window);
    Mem_Free(w);
    Image_CacheFlush();
    Style_FreeSheet();
    Font_FreeAll();
    Measure_SetMethods(before);
    return boxes;
}

TEST(MeasureWidths, LayoutBoxesEqualTheExtentCalls) {
    RecordsGuard records;
    App.instance = GetModuleHandleA(nullptr);
    Prefs.reformat_handling = 0;
    for (int text_size = 0; text_size <= 4; text_size += 2) {
        Prefs.display_text_size = (int16_t)text_size;
        const std::string page = StylesPage();
        const std::string through_extents = LayOut(page, &Measure_ExtentMethods);
        const std::string through_widths = LayOut(page, &Measure_GdiMethods);
        // Two failed layouts would both give an empty string and compare equal, so the dump must
        // first show a page's worth of boxes.
        ASSERT_GT(through_extents.size(), 1000u);
        EXPECT_EQ(through_widths, through_extents) << "text size " << text_size;
    }
}

}  // namespace
