// Hit tests of a laid-out Document for the mouse: the element under a point, the character
// under it, the order of two text positions, and the URL a click on a link builds.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "browser/core/find.h"

struct Document;
struct Element;

// Whether the point (document coordinates) lies in the element's box: left and top edges in,
// right and bottom edges out.
bool Hit_InBox(const Element& element, int32_t x, int32_t y);
// The first element of the chain from `from` whose box holds the point and that `accept`
// takes; -1 when none does. A chain that runs in a circle still ends.
int32_t Hit_Find(const Document* doc, int32_t from, int32_t x, int32_t y,
                 bool (*accept)(const Element& element));
// Where a scan of the chain for a point at height y can stop: the first element of the first
// laid-out line whose top lies below y, or -1 when there is none. Lines go down the page and
// every element of a line lies at or below its top, so no element from there on holds the
// point.
int32_t Hit_ScanEnd(const Document* doc, int32_t y);
// The first element from the start of the chain that a click acts on (inside a link, ISMAP or
// USEMAP), and the one the popup menu is about (anything but a table or a table cell).
int32_t Hit_Clickable(const Document* doc, int32_t x, int32_t y);
int32_t Hit_PopupElement(const Document* doc, int32_t x, int32_t y);

// The point inside an image, from its first pixel within the border.
POINT Hit_ImagePoint(const Element& element, int32_t x, int32_t y);
// Whether an image element's picture is there to click on: it has an entry that is neither
// failed nor waiting to be loaded.
bool Hit_ImageLoaded(const Element& element);

// The text position under the point. The forward test, for a point before the drag's anchor,
// snaps to the start of the next text run; the backward test to the end of the previous one
// (its length: a position is the boundary before a character).
// Each run is measured in its own font selected into `dc` (which may be null). {-1, 0} when
// the Document has no text element.
TextPosition Hit_TextForward(Document* doc, HDC dc, int32_t x, int32_t y);
TextPosition Hit_TextBackward(Document* doc, HDC dc, int32_t x, int32_t y);

// Document order: negative when a comes before b, 0 when they are the same, else positive.
int Hit_Compare(const Document* doc, TextPosition a, TextPosition b);

// The URLs clicks build, in a buffer of `size` bytes. Each returns 1, or 0 when the URL would
// not fit (the buffer then holds an empty string): a link is never followed cut short.
// The element's HREF text.
int Hit_LinkURL(const Document* doc, const Element& element, char* out, size_t size);
// "?x,y" appended to the URL in the buffer, for a server-side map.
int Hit_AppendPoint(char* url, size_t size, int32_t x, int32_t y);
// A URL that starts with '#' becomes the Document's URL followed by it; others stay as they
// are.
int Hit_ResolveFragment(const Document* doc, char* url, size_t size);
