// The GIF image stream (converter from image/gif to www/inline_image) and the whole-file decode.
#pragma once
#include "browser/core/stream.h"
#include "browser/image/gif_decode.h"

Stream* GIFNewStream(WindowContext* window, Request* request, void* extra, Atom type, Atom format,
                     Stream* sink);
// Decodes a GIF held whole in memory into a bottom-up 8-bit bitmap (cube indices on 8-bit
// displays, palette indices elsewhere) and fills the 256-entry colour table. Null on failure
// (20071 when memory ran out).
void* GIF_DecodeMemory(const void* data, uint32_t length, int32_t* width, int32_t* height,
                       RGBQUAD* colors, int32_t* transparent);
