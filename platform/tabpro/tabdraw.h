// Measuring and drawing a tab strip's model with GDI.
#pragma once
#include <windows.h>

#include "platform/tabpro/tabmodel.h"

// A TrueType copy of the font turned for captions that read upwards or downwards; the caller
// deletes it.
HFONT TabDraw_TurnedFont(HDC dc, HFONT font, TabTurn turn);
// Measures the captions in `font` (the turned font for turned captions) and the pictures.
TabMetrics TabDraw_Measure(HDC dc, const TabModel& model, HFONT font);
// The whole strip, background, page frame and tabs, into a dc of its size.
void TabDraw_Strip(HDC dc, const TabModel& model, const TabMetrics& m, HFONT font, int width,
                   int height, bool enabled);
