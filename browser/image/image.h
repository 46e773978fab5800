// The image cache: one entry per image URL, shared by every document that shows it.
#pragma once
#include <windows.h>
#include "browser/core/servicetable.h"

#include <cstdint>

#include "browser/core/stream.h"

struct Destination;
struct Document;
struct List;
struct Request;

enum ImageFlag : uint16_t {
    IMG_FAILED = 0x0001,
    IMG_NOT_LOADED = 0x0004,
    IMG_INDEXED_HEADER = 0x0008,
    IMG_ONE_BIT = 0x0010,
    IMG_DISPLAY_FORM = 0x0020,
    IMG_FETCHING = 0x0100,
    IMG_PARTIAL = 0x0200,
    IMG_KEEP = 0x0400,
};

struct ImageEntry {
    int32_t users;  // reference count
    int32_t width, height;
    uint16_t flags;
    char url[1025];  // the first 1024 characters; Image_EntryUrl gives the whole URL
    int32_t rows_ready, rows_drawn;
    int32_t pass, pass_drawn;
    int16_t first_pass;
    List* users_list;  // of ImageUser
    HPALETTE palette;
    BITMAPINFO* display_info;
    void* bits;           // bottom-up rows, each padded to 4 bytes
    int32_t transparent;  // palette index drawn as transparent, -1 none
    char* long_url;       // the whole URL when it does not fit url, else null
};

// The entry's whole URL: the cache key and what a fetch asks for.
const char* Image_EntryUrl(const ImageEntry* entry);

struct ImageUser {
    Document* document;
    int32_t element;
};

ImageEntry* Image_Get(const char* url, int32_t width, int32_t height, Document* doc,
                      int32_t element);
int Image_RemoveUser(ImageEntry* entry, Document* doc, int32_t element);
int Image_ResetDocumentImages(Document* doc, int release_maps);
ImageEntry* Image_SetResult(Request* request, void* bits, int32_t width, int32_t height,
                            HPALETTE palette, int32_t transparent, uint16_t flags);
void Image_CacheInsert(const char* url, ImageEntry* entry);
void Image_Free(ImageEntry* entry);
void Image_CacheFlush();
// The entry at a position of the cache's insertion order, or null past the end.
ImageEntry* Image_CacheEntry(int32_t index);
// The entry of a URL, or null (no user is added).
ImageEntry* Image_Find(const char* url);
int32_t Image_CacheCount();

// While a fetch runs, the Destination it gave its Request leads Image_SetResult to the entry,
// whatever URL a redirection or a fragment leaves in it; null unbinds.
void Image_BindDestination(Destination* dest, ImageEntry* entry);

// Frees an entry's palette, bits and display header.
void Image_FreeBits(ImageEntry* entry);

// Data block of the images task: the window whose current Document's images are loaded, and
// the Display Inline Images mode.
struct ImageLoadParams {
    WindowContext* window;
    int16_t mode;
    int32_t cursor;  // the next element to look at (the element itself for a single image)
    uint16_t key;    // what the fetches it started unblock it with
    int16_t pushed;  // its progress entry is on the window's stack
};
// The image fetches, the image streams and the drawing of decoded images: served by the image
// modules once they register. Without them no image is fetched or decoded (each stays "not
// loaded" and is drawn as its placeholder) and nothing is drawn.
#define IMAGE_SERVICES(X)                                                                        \
    /* Loads the background and the not-loaded inline images of the window's current       */    \
    /* Document; its data block is an ImageLoadParams.                                      */   \
    X(int, Image_LoadDocumentImagesTask, (WindowContext * window, int32_t state, void** data),   \
      (window, state, data))                                                                     \
    /* Loads the one image of the element its ImageLoadParams' cursor names.               */    \
    X(int, Image_FetchOneTask, (WindowContext * window, int32_t state, void** data),             \
      (window, state, data))                                                                     \
    /* Converters to "www/inline_image": streams that decode into the Request's entry.      */   \
    X(Stream*, GIF_NewStream,                                                                    \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,           \
       Stream* sink),                                                                            \
      (window, request, extra, type, format, sink))                                              \
    X(Stream*, JPEG_NewStream,                                                                   \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,           \
       Stream* sink),                                                                            \
      (window, request, extra, type, format, sink))                                              \
    X(Stream*, XBM_NewStream,                                                                    \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,           \
       Stream* sink),                                                                            \
      (window, request, extra, type, format, sink))                                              \
    /* Draws the source rectangle of the bits into the destination (document coordinates,   */   \
    /* shrunk by the border on every side and moved by the window's scroll position; not    */   \
    /* moved without a window). A transparent index other than -1 composes the image over   */   \
    /* the document's background. Returns the scan lines drawn.                             */   \
    X(int32_t, Image_Draw,                                                                       \
      (WindowContext * window, HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, \
       int32_t border, int32_t source_x, int32_t source_y, int32_t source_width,                 \
       int32_t source_height, const void* bits, BITMAPINFO* info, UINT color_use, DWORD rop,     \
       int32_t transparent),                                                                     \
      (window, dc, left, top, right, bottom, border, source_x, source_y, source_width,           \
       source_height, bits, info, color_use, rop, transparent))                                  \
    /* Stretches the entry's image to the destination with SRCCOPY in RGB (for printers).   */   \
    X(int32_t, Image_StretchDraw,                                                                \
      (HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t source_x,            \
       int32_t source_y, int32_t source_width, int32_t source_height, ImageEntry * entry),       \
      (dc, x, y, width, height, source_x, source_y, source_width, source_height, entry))         \
    /* Tiles the window's current document's background image over the rectangle          */     \
    /* (document coordinates), tiles on multiples of its size, drawn less the origin.       */   \
    X(void, Image_TileBackground,                                                                \
      (WindowContext * window, HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, \
       int32_t origin_x, int32_t origin_y),                                                      \
      (window, dc, left, top, right, bottom, origin_x, origin_y))                                \
    /* Copies a device bitmap to the context.                                               */   \
    X(void, Image_DrawBitmap,                                                                    \
      (HDC dc, HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height),             \
      (dc, bitmap, x, y, width, height))                                                         \
    /* Draws a device bitmap with one colour showing what lies behind it.                   */   \
    X(void, Image_DrawBitmapTransparent,                                                         \
      (HDC dc, HBITMAP bitmap, int32_t x, int32_t y, COLORREF transparent),                      \
      (dc, bitmap, x, y, transparent))                                                           \
    /* After a system colour change on displays of more than 8 bits: every cached image's   */   \
    /* colour table is built again.                                                         */   \
    X(void, Image_RebuildPalettes, (), ())

SERVICE_DECLARE_TABLE(ImageServices, IMAGE_SERVICES, Image_SetServices)

// Registers the image fetches, decoders and drawing in the table (start-up).
void Image_Register();
