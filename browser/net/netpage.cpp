// Pages built through the HTML object's structured-stream calls.
#include "browser/net/netpage.h"

#include "browser/core/request.h"
#include "browser/html/dtd.h"
#include "browser/html/html.h"

// Turns calls for elements, links and text into calls through a structured stream's method table.
// NetPage_New asks the current maker, at first the one around HTML_New, for the stream; the caller
// writes into it and ends it once, with NetPage_Free or NetPage_Abort. The maker is one static
// pointer, so a change applies to every page made after it.
static StructuredStream* NetPage_Html(WindowContext* window, Request* request) {
    return reinterpret_cast<StructuredStream*>(
        HTML_New(window, request, request ? request->sink : nullptr));
}

static NetPage_Maker s_maker = NetPage_Html;

void NetPage_SetMaker(NetPage_Maker maker) { s_maker = maker ? maker : NetPage_Html; }

StructuredStream* NetPage_New(WindowContext* window, Request* request) {
    return s_maker(window, request);
}

void NetPage_Start(StructuredStream* page, int element) {
    // All zero: no attribute is present. The arrays are const, so one static pair can serve every
    // call.
    static const int16_t present[16] = {};
    static const char* const values[16] = {};
    page->isa->start_element(page, element, present, values);
}

void NetPage_End(StructuredStream* page, int element) { page->isa->end_element(page, element); }

void NetPage_Text(StructuredStream* page, const char* text) {
    if (text && *text) page->isa->put_string(page, text);
}

void NetPage_Link(StructuredStream* page, const char* href, const char* title, const char* text) {
    int16_t present[16] = {};
    const char* values[16] = {};
    present[HTML_A_HREF] = 1;
    values[HTML_A_HREF] = href;
    // Without a title both of its slots stay zero, as for any absent attribute.
    if (title) {
        present[HTML_A_TITLE] = 1;
        values[HTML_A_TITLE] = title;
    }
    page->isa->start_element(page, HTML_A, present, values);
    NetPage_Text(page, text);
    page->isa->end_element(page, HTML_A);
}

void NetPage_BlockDone(StructuredStream* page) {
    if (page->isa->block_done) page->isa->block_done(page);
}

void NetPage_Free(StructuredStream* page) {
    if (page) page->isa->free(page);
}

void NetPage_Abort(StructuredStream* page) {
    if (page) page->isa->abort(page, STREAM_USER_STOP);
}
