// The JPEG image stream (converter from image/jpeg to www/inline_image) and the whole-file
// decodes of the image viewer.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

Stream* JPEGNewStream(WindowContext* window, Request* request, void* extra, Atom type, Atom format,
                      Stream* sink);

// Decode a JPEG held whole in memory into a bottom-up bitmap in the display's own form, rows
// padded to 4 bytes: 8-bit indices into the 6x6x6 cube (256), 8-bit indices into the 16-colour
// map kImageVgaColors (16), or 24-bit blue-green-red (Rgb). Data that ends early is finished as
// if complete. The bits are a Mem_Alloc block the caller frees; null when the data is not a
// JPEG or memory ran out (20071 when not even the decoder could be had).
void* JPEG_DecodeMemory256(const void* data, uint32_t length, int32_t* width, int32_t* height);
void* JPEG_DecodeMemory16(const void* data, uint32_t length, int32_t* width, int32_t* height);
void* JPEG_DecodeMemoryRgb(const void* data, uint32_t length, int32_t* width, int32_t* height);
