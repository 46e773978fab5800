// The global history of visited URLs.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

int GHist_AddVisit(const char* url, const char* title, uint32_t time);
// The time of the URL's last visit: 1 and the time when the URL is in the history, else 0.
int GHist_LastVisit(const char* url, uint32_t* time);

// The converter from "text/html" to "www/global_history": reads the history page.
Stream* HTMLToGlobalHistory_New(WindowContext* window, Request* request, void* extra, Atom type,
                                Atom format, Stream* sink);
