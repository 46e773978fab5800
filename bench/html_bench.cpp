// Tokenizes and formats a large HTML page into a Document, as a window does for a fetched page,
// and reports the throughput in MB/s. The mode chooses how much layout is measured with it:
//   format       no layout (Reformat_Handling 0, no document window)
//   layout       one layout when the page is complete, 600 pixels wide
//   progressive  a layout after each 4 KB block (Reformat_Handling 1), 600 pixels wide
// The shell and the modules that are not built answer through their tables' defaults, as they
// would for a window that shows nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/font.h"
#include "browser/html/html.h"
#include "browser/html/layout.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/services.h"

static std::string ReadPage(const char* path) {
    std::string s;
    FILE* f = fopen(path, "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: html_bench PAGE [ROUNDS] [format|layout|progressive]\n");
        return 2;
    }
    std::string page = ReadPage(argv[1]);
    int rounds = argc > 2 ? atoi(argv[2]) : 5;
    if (page.empty() || rounds < 1) {
        fprintf(stderr, "html_bench: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string mode = argc > 3 ? argv[3] : "format";
    App.instance = GetModuleHandleA(nullptr);
    Prefs.reformat_handling = mode == "progressive" ? 1 : 0;
    Style_CreateSheet();
    WindowContext* w = Win_NewContext(1);
    if (mode != "format") {
        // The view is the document window's client area less the vertical scroll bar.
        w->doc_window =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600 + GetSystemMetrics(SM_CXVSCROLL),
                            800, nullptr, nullptr, App.instance, nullptr);
    }
    char url[] = "http://bench/page.html";
    Destination dest = {};
    dest.url = dest.working_url = url;
    Request request = {};
    request.dest = &dest;
    request.content_length = (int32_t)page.size();
    Atom html = Atom_Get("text/html"), present = Atom_Get("www/present");

    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    // Wine's timings depend on which processors the program and its server land on: the median
    // of the rounds is reported.
    std::vector<double> times;
    int32_t elements = 0;
    for (int r = 0; r < rounds; ++r) {
        QueryPerformanceCounter(&t0);
        Stream* s = HTML_Present(w, &request, nullptr, html, present, nullptr);
        if (!s) return 1;
        for (size_t at = 0; at < page.size(); at += 4096) {
            size_t n = page.size() - at < 4096 ? page.size() - at : 4096;
            s->isa->put_block(s, page.data() + at, (int32_t)n);
        }
        s->isa->free(s);
        // The document window lays a page out when it is first painted.
        if (mode == "layout" && w->current) Layout_ForceReformat(w);
        QueryPerformanceCounter(&t1);
        double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
        times.push_back(seconds);
        elements = w->current ? w->current->element_count : 0;
        if (w->current) Doc_Hide(w->current, w);
        Win_FreeDocuments(w);
        Hash_Init(&w->doc_cache);
        Image_CacheFlush();
    }
    double mb = page.size() / (1024.0 * 1024.0);
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    printf("navora %s: %.2f MB in %.3f s (median of %d): %.2f MB/s, %ld elements\n", mode.c_str(),
           mb, median, rounds, mb / median, (long)elements);
    return 0;
}
