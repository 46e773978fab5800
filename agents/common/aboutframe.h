// A frame of an About box's animation drawn into its icon control.
#pragma once
#include <windows.h>

// The icon on the dialog's grey, drawn off screen first so that it does not flicker.
void DrawAboutFrame(HWND hControl, HICON hIcon);
