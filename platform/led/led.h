// The LED display: a number (days) or hours:minutes in seven-segment digits, lit red on black
// with the unlit segments dimly shown. Its properties are set and read by index; the index of
// a property is looked up by its name: "Hours" (15), "Minutes" (16), "Value" (17, a number
// with a fraction), "Format" (0 the value as a whole number, 2 hours:minutes) and "DigitsLeft"
// (the cells before the colon or the end, at least; 1 at first).
#pragma once
#include <windows.h>

#define LED_CLASS "MtLedDisplay"

#ifndef RC_INVOKED
// Registers the window class (global to the process); safe to call again.
BOOL Led_Register(HINSTANCE instance);
int Led_PropertyIndex(LPCSTR name);  // -1 for a name the display does not have
// FALSE for a window that is no LED display, an unknown index or a value the property does
// not take; a change redraws the display.
BOOL Led_SetProperty(HWND led, int index, double value);
BOOL Led_GetProperty(HWND led, int index, double* value);
#endif
