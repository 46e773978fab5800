// Scrolling a document in its window.
#pragma once
#include <cstdint>

struct WindowContext;

void Scroll_DocChanged(WindowContext* window);
// Scrolls so that the element's top is at the top of the view: 1, or 0 when it cannot.
int Scroll_ToElement(WindowContext* window, int32_t element);
// The palette-relative colour value of the components (each taken as 8 bits).
uint32_t Color_PaletteRGB(int red, int green, int blue);
