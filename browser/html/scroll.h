// Scrolling a document in its window.
#pragma once
#include <cstdint>

struct WindowContext;
struct Rect32;

// The view rectangle that layout fills: the document window's width less a scroll arrow.
void Scroll_GetViewExtent(WindowContext* window, Rect32* out);
// Recomputes the scroll limits, scale, ranges and positions from the laid-out size.
void Scroll_UpdateBars(WindowContext* window);
// Invalidates a rectangle of the document window (window coordinates), with erasing.
void Scroll_InvalidateRect(WindowContext* window, const Rect32* rect);

void Scroll_DocChanged(WindowContext* window);
// Scrolls the window so that the element is at the top (bounded by the vertical limit).
void Scroll_ToElement(WindowContext* window, int32_t element);
