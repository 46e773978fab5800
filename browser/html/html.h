// The HTML structured stream ("text/html"), which turns tokenizer output into formatter calls,
// and the plain-text stream that presents text/plain documents.
#pragma once
#include <cstdint>

#include "browser/core/buffer.h"
#include "browser/core/stream.h"

struct FormatterState;
struct HTMLDtd;
struct MapParse;

enum { HTML_BASE_MAX = 1024, HTML_STACK_SIZE = 64 };

// One open element and the paragraph style pending right after its start tag.
struct HTMLStackEntry {
    int16_t style;
    int16_t element;  // -1 in the bottom entry
};

// One per HTML document being formatted; its first field makes it a StructuredStream.
struct HTMLObject {
    const StructuredStreamClass* isa;
    const char* document_url;  // the Request's working URL, not copied
    char base_url[HTML_BASE_MAX + 1];
    FormatterState* formatter;
    Stream* downstream;  // or null
    StreamClass downstream_class;
    CharBuffer title;
    const HTMLDtd* dtd;
    int16_t style_pending;
    int16_t pending_style;
    HTMLStackEntry stack[HTML_STACK_SIZE];
    HTMLStackEntry* top;
    MapParse* map;       // the MAP being read, or null
    ByteBuffer* source;  // the document's from the formatter's creation on
    int32_t unrecorded;  // starts not recorded on a full stack, matched by their end tags
};

// The object that builds a page for the window; null when memory fails (nothing is left over).
HTMLObject* HTML_New(WindowContext* window, Request* request, Stream* downstream);
// Starts a link on a structured stream, as the parser would for <A NAME=.. HREF=..>; either
// text may be null. The caller ends it with end_element (HTML_A).
void HTML_EmitAnchor(StructuredStream* stream, const char* name, const char* href);
// A new string (Mem_Free it): the URL trimmed and resolved against the base with every part;
// a null URL gives a copy of the base. Null when memory fails or the result is too long.
char* HTML_MakeAbsolute(const char* url, const char* base);
// Paragraph styles: the one to apply before the next visible output, and applying it.
void HTML_SetPendingStyle(HTMLObject* object, int16_t style);
void HTML_ApplyStyle(HTMLObject* object);

// The built-in viewer of text/plain: the whole text in the preformatted style.
struct PlainTextStream {
    const StreamClass* isa;
    int32_t content_length;  // from the Request; 0 or less when unknown
    int32_t consumed;
    FormatterState* formatter;
    WindowContext* window;
};

// Converters for text/html and text/plain to "www/present".
Stream* HTML_Present(WindowContext* window, Request* request, void* extra, Atom type, Atom format,
                     Stream* sink);
Stream* PlainText_Present(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);
