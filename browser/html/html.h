// The HTML structured stream and the plain-text stream that present documents in a window.
#pragma once
#include "browser/core/stream.h"

// Converters for text/html and text/plain to "www/present".
Stream* HTML_Present(WindowContext* window, Request* request, void* extra, Atom type, Atom format,
                     Stream* sink);
Stream* PlainText_Present(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);
