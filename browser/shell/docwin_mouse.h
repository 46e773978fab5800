// The document window's mouse: links followed by a click, the status text and cursor while
// hovering, the selection made by dragging, and the right button's popup menu.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/core/find.h"

struct ImageEntry;
struct WindowContext;

enum { GDOC_AUTOSCROLL_TIMER = 0xABC1, GDOC_AUTOSCROLL_MS = 150 };

// Message handlers, with the client point of the message; `keys` is its MK_* word.
void GDOC_OnLButtonDown(HWND doc, int x, int y);
void GDOC_OnMouseMove(HWND doc, int x, int y);
void GDOC_OnLButtonUp(HWND doc, int x, int y, WPARAM keys);
void GDOC_OnRButtonUp(HWND doc, int x, int y);
void GDOC_OnTimer(HWND doc, UINT_PTR id);
// Ends a tracked press like the button's release, without acting on the click.
void GDOC_OnCancelMode(HWND doc);

// Commands 32 to 42 of the popup menu, on the window's popup element.
LRESULT GDOC_OnPopupCommand(HWND doc, int id);

// The selection of the window's current Document: scrolls by (dx, dy) first when either is not
// 0, then selects from the anchor to the other position (either none: cleared), drawing only
// the text whose highlight changes.
void GDOC_SetSelection(WindowContext* window, TextPosition anchor, TextPosition other, int32_t dx,
                       int32_t dy);
void GDOC_ClearSelection(WindowContext* window);

// The popup menu for an element (-1 none), its items greyed for it; the caller destroys it.
HMENU GDOC_BuildPopupMenu(WindowContext* window, int32_t element);

// The image on the clipboard: a device bitmap on 8-bit displays, else a packed DIB. 1, or 0
// (reported when memory ran out).
int GDOC_CopyImage(WindowContext* window, ImageEntry* image);
// Writes the image as a "kvtwall" BMP file in the temporary directory and makes it the desktop
// wallpaper; the file's path goes to `path` when given. 1, or 0.
int GDOC_SetWallpaper(ImageEntry* image, char* path = nullptr, size_t size = 0);

// The bytes of a packed DIB of the header's image: header, colour table and rows. 0 when the
// header is unusable or the sizes do not fit in 31 bits.
uint32_t GDOC_PackedDibSize(const BITMAPINFO* info, uint32_t* row_bytes, uint32_t* table_bytes);
