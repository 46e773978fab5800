// Finding icon images in a Windows (NE) executable. No window or GDI calls: every offset and
// count read from the file is checked against it, so these functions take any input. Results
// are the icon functions' codes (tarvikutil2.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "bitmaps/byte_source.h"
#include "bitmaps/tarvikutil2.h"

// Checks the old and new headers and walks the resource table: the file offsets of the icon
// images, in file order. runningVersion has the major version in its high byte.
int Ne_ListIcons(ByteSource& file, unsigned runningVersion, std::vector<uint32_t>* offsets);

// The image's kind by its header's width, height (half the header's) and bit count.
IconKind Ne_IconKind(const BITMAPINFOHEADER& header);

// Where one icon image's parts lie in the file.
struct IconImage {
    BITMAPINFOHEADER header;  // as read
    uint32_t at;              // file offset of the header
    int width, height, bits;  // height is the icon's: half the header's
    uint32_t tableSize;       // 4 x 2^bits
    uint32_t colourSize;      // height x bits x width / 8
    uint32_t maskSize;        // height x width / 8
    uint32_t Total() const { return header.biSize + tableSize + colourSize + maskSize; }
};

// Reads the image header at the offset: ICON_OK with its kind, or ICON_READ_ERROR. For a kind
// other than 0 the image's data is checked to lie inside the file.
int Ne_ReadImage(ByteSource& file, uint32_t at, IconImage* image, IconKind* kind);
