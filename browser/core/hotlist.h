// The hotlist store.
#pragma once
#include "browser/core/stream.h"

// The converter from "text/html" to "www/hotlist": reads the hotlist page.
Stream* HTMLToHotList_New(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);
