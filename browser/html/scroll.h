// Scrolling a document in its window.
#pragma once
#include <cstdint>

struct WindowContext;

void Scroll_DocChanged(WindowContext* window);
// Scrolls the window so that the element is at the top (bounded by the vertical limit).
void Scroll_ToElement(WindowContext* window, int32_t element);
