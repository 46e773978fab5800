// Painting: draws a laid-out Document into a device context (the document window, a printer
// band, or the rows of an image being decoded), and the selection highlight and region.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/core/find.h"

struct Document;
struct Element;
struct WindowContext;

// Draws every element that meets the rectangle (view coordinates) into the window's device
// context. The document window passes (view rectangle, 0, 0); printing passes (band, 1, 1).
void Paint_DrawElements(WindowContext* window, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, int forms_by_hand, int printing);

// Draws the rows of an inline image decoded since the last call; the caller records the rows
// and pass drawn in the ImageEntry afterwards.
void Paint_DrawImage(WindowContext* window, int32_t element);

// Mode 0: repaints the selection's region in the HTML window at once. Any other mode: draws the
// text between the positions highlighted on the window's device context.
void Paint_InvalidateSelection(WindowContext* window, TextPosition from, TextPosition to, int mode);

// The region (window coordinates) that the text between the positions covers inside the client
// area; null when there is none. The caller deletes it.
HRGN Paint_SelectionRegion(WindowContext* window, TextPosition from, TextPosition to);

void Paint_SetTextColor(HDC dc, const Element* element, const Document* doc);

// An image or image-input element, or its ALT-text placeholder.
void Paint_DrawImageElement(WindowContext* window, const Element* element, int printing);

// Redraws characters first to last (-1: to the end) of a text element in the highlight colours.
void Paint_DrawSelectedRun(WindowContext* window, int32_t element, int32_t first, int32_t last);

// Outline and inside with the context's current pen and brush.
void Paint_Rectangle(HDC dc, const RECT* rect);
