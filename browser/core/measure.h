// Text measurement. Everything that sizes text asks through one table of functions, so that
// layout can be tested with a deterministic font in place of the window system's.
#pragma once
#include <windows.h>

#include <cstdint>

// Width and height of a piece of text in pixels; both 32-bit, so a very long word still fits.
struct Size32 {
    int32_t width;
    int32_t height;
};

struct MeasureMethods {
    // Extent of length (> 0) characters in the device context's current font; 0 on failure.
    int32_t (*text_extent)(HDC dc, const char* text, int32_t length, Size32* out);
    // Metrics of the device context's current font; 0 on failure.
    int32_t (*text_metrics)(HDC dc, TEXTMETRICA* out);
};

// The table that asks the window system: through the advance widths of the fonts it tracks,
// read once per font, and through the extent call for every other font.
extern const MeasureMethods Measure_GdiMethods;
// The window system's extent call for every measurement (what the widths must agree with).
extern const MeasureMethods Measure_ExtentMethods;
// The fonts measured through their advance widths: the font cache's, from their making until
// just before their deletion.
void Measure_TrackFont(HFONT font);
void Measure_ForgetFont(HFONT font);

// The table in use (the window system's until a test replaces it).
const MeasureMethods* Measure_GetMethods();
// Replaces the table; null restores the window system's.
void Measure_SetMethods(const MeasureMethods* methods);

// Calls through the table in use. The out records are zeroed when the call fails.
int32_t Measure_TextExtent(HDC dc, const char* text, int32_t length, Size32* out);
int32_t Measure_TextMetrics(HDC dc, TEXTMETRICA* out);

// The extent of the text in `font` as the context would measure it with the font selected,
// when the window system's table is in use and the font's advance widths serve the context
// (read already): then 1, without selecting anything. Otherwise 0 and nothing is measured.
int32_t Measure_TextExtentInFont(HDC dc, HFONT font, const char* text, int32_t length, Size32* out);

// The extent of the text in the context's current font; always 1. A length of 0 or less gives
// 0 by 0 without asking the window system.
int32_t Util_MeasureText(HDC dc, const char* text, int32_t length, Size32* out);
