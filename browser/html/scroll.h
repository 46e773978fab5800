// Scrolling a document in its window.
#pragma once
#include <windows.h>

#include <cstdint>

struct Rect32;
struct WindowContext;

void Scroll_DocChanged(WindowContext* window);
// Scrolls so that the element's top is at the top of the view: 1, or 0 when it cannot.
int Scroll_ToElement(WindowContext* window, int32_t element);
// The palette-relative colour value of the components (each taken as 8 bits).
uint32_t Color_PaletteRGB(int red, int green, int blue);

// Bar positions are 16-bit: the vertical position is divided by the Document's scale first.
enum { SCROLL_BAR_MAX = 32767 };

// The view rectangle for layout: the document window's width less a scroll arrow, its height.
// Empty without a document window.
void Scroll_GetViewExtent(WindowContext* window, Rect32* out);
// Recomputes the current Document's scroll limits and vertical scale, the bars' ranges and
// positions, clamping the window's positions to the limits; then moves the form controls.
void Scroll_UpdateBars(WindowContext* window);
// Layout's update while its Document still arrives: the limits, the scale and the positions
// change at once, as with Scroll_UpdateBars, but the bars themselves are drawn at most once a
// bar interval. One put off is drawn by a timer when the interval is over, or earlier by
// Scroll_FlushBars or the next unthrottled update.
void Scroll_UpdateBarsThrottled(WindowContext* window);
// Draws the bars of an update that was put off; nothing when none waits. Called before the
// user scrolls and when a load ends.
void Scroll_FlushBars(WindowContext* window);
// The bar interval in milliseconds (SCROLL_BAR_INTERVAL unless set; 0 draws every update).
enum { SCROLL_BAR_INTERVAL = 200 };
void Scroll_SetBarInterval(uint32_t ms);
// Lets the bar's positions run from minimum to maximum. On Windows 4 and later the page (in
// bar units, 0 for none) also sizes the thumb; the positions reached stay the same.
void Scroll_SetRange(HWND window, int bar, int32_t minimum, int32_t maximum, int32_t page,
                     int redraw);
// Invalidates (with erasing) the whole document window and tells the bars and the cursor.
void Scroll_RedrawView(WindowContext* window);
// Invalidates, with erasing, a rectangle of the document window in window coordinates.
void Scroll_InvalidateRect(WindowContext* window, const Rect32* rect);
