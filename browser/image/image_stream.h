// What the image streams share: their two records, and how a stream that ends badly or is
// stopped leaves the Request's cache entry.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

struct ImageEntry;

// Both records zero-filled, or neither: then the Request's image is recorded "not loaded".
bool ImageStream_Alloc(Request* request, uint32_t stream_size, void** stream, uint32_t decoder_size,
                       void** decoder);
// Marks the entry failed or not loaded and drops the bits published into it; an image never
// published gets its result through the Request.
void ImageStream_MarkEntry(Request* request, ImageEntry* published, uint16_t flags);
// A stopped stream: the rows a user stop leaves on screen are kept (partial) under progressive
// display; otherwise the entry becomes not loaded (user stop) or failed.
void ImageStream_Stop(Request* request, ImageEntry* published, int16_t reason, bool some_rows);
