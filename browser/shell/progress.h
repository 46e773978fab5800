// A window's progress stack and its status bar: the top entry's text and gauge are shown in the
// status bar, and its level is the window's busy level.
#pragma once
#include <windows.h>
#include "browser/services.h"

#include <cstdint>

#include "browser/resource.h"

struct WindowContext;

// One entry of a window's progress stack; the window's `progress` points to the top one.
struct StatusEntry {
    StatusEntry* next;  // the entry below, null for the bottom one
    int32_t low;        // gauge percentage at which this entry's range starts
    int32_t high;       // and ends
    int32_t divisor;    // units that span low to high; never 0
    int32_t current;    // units done
    int16_t level;      // busy level: 0 idle, 1 and 2 usable, 3 and above request phase
    char* text;         // the entry's status text, its own block
    // Pushes over this entry that found no memory. Their owners still pop; those pops (and the
    // calls made meanwhile) end here instead of reaching this entry.
    int32_t failed_pushes;
};

// All functions accept a null window and then do nothing (and answer 0).

// Redraws the status bar from the stack and sets the Stop button and the globe by it.
void Progress_Refresh(WindowContext* window);
// The gauge percentage of `value` units of an entry (computed in 64 bits, so large downloads
// cannot overflow); 0 for a null entry.
int32_t Progress_Scale(const StatusEntry* entry, int32_t value);

// Menu help, link and hover texts: at most 255 characters; null or "" clears. 0 when the text
// equals the one shown.
int Status_SetText(WindowContext* window, const char* text);

// The status bar "%s_BHBar" along the bottom of a frame.
int BHBar_RegisterClass();
int BHBar_Create(HWND frame);
LRESULT CALLBACK BHBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The status font (also the URL bar's), made at start-up; sets App.status_bar_height.
int BHBar_CreateFont();
void BHBar_DeleteFont();
HFONT BHBar_GetFont();
int BHBar_TextHeight();    // tmHeight + tmExternalLeading of the status font
int BHBar_AverageWidth();  // its average character width
// Drawing on the bar's device context: the text field, and the gauge at `percent`.
void BHBar_DrawText(WindowContext* window);
void BHBar_DrawGauge(WindowContext* window, int32_t percent);

// Test seam: while set, BHBar_Create answers what the hook does instead. Returns the hook set
// before; null restores the real bar.
typedef int (*BHBar_CreateHook)(HWND frame);
BHBar_CreateHook BHBar_SetCreateHook(BHBar_CreateHook hook);
