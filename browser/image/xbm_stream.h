// The XBM image stream: converter from image/x-xbitmap to www/inline_image.
#pragma once
#include "browser/core/stream.h"

Stream* XBMNewStream(WindowContext* window, Request* request, void* extra, Atom type, Atom format,
                     Stream* sink);
