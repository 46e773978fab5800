// The pages that the FTP, gopher and news clients build: elements and text written straight
// into the HTML object, with a seam so that tests can record the calls instead.
#pragma once
#include "browser/core/stream.h"

struct Request;
struct WindowContext;

// The page of a Request (the HTML object on the Request's sink), or null when memory runs out.
StructuredStream* NetPage_New(WindowContext* window, Request* request);
// Test seam: the maker of pages (null restores the HTML object).
typedef StructuredStream* (*NetPage_Maker)(WindowContext* window, Request* request);
void NetPage_SetMaker(NetPage_Maker maker);

void NetPage_Start(StructuredStream* page, int element);
void NetPage_End(StructuredStream* page, int element);
void NetPage_Text(StructuredStream* page, const char* text);
// An anchor with the HREF and, when given, the TITLE, around the text.
void NetPage_Link(StructuredStream* page, const char* href, const char* title, const char* text);
// The page's block_done, when it has one.
void NetPage_BlockDone(StructuredStream* page);
// Ends the page normally (free) or as stopped by the user (abort with -10000); null is ignored.
void NetPage_Free(StructuredStream* page);
void NetPage_Abort(StructuredStream* page);
