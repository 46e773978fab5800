/*
 * Records each request to present HTML or plain text under the converter's name and returns the
 * recorder's stream, without parsing any data here.
 */
#include "browser/html/html.h"
#include "support/present_doubles.h"

Stream* HTML_Present(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                     Stream* sink) {
    return presentdoubles::Record("HTML_Present", w, r, extra, type, format, sink);
}
Stream* PlainText_Present(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                          Stream* sink) {
    return presentdoubles::Record("PlainText_Present", w, r, extra, type, format, sink);
}
