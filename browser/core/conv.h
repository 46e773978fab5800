// Conversions between content types and the stream stack.
#pragma once

struct List;
struct Request;

// Fills a Request's conversion list with the default conversions.
void Conv_RegisterDefaults(Request* request);
// Frees a conversion list and its conversions.
void Conv_FreeList(List* conversions);
