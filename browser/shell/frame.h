// The browser's frame window: the top-level window of a browser window, holding the toolbar
// strip, the status bar and the document window.
#pragma once
#include <windows.h>
#include "browser/services.h"

struct WindowContext;

// Registers "%s_Frame" and loads the busy cursors: 1, or 0 after message 145.
int Frame_RegisterClass();
// Creates the frame of a new browser window (hidden until shown): 1, or 0 after message 146.
int Frame_Create(WindowContext* window);
LRESULT CALLBACK Frame_WndProc(HWND frame, UINT msg, WPARAM wParam, LPARAM lParam);

// The WindowContext in window long 0 of a browser window (frame, strip, status bar, document).
WindowContext* Win_GetRecord(HWND window);
// The client rectangle less the toolbar strip and (outside kiosk mode) the status bar.
void Frame_GetDocArea(HWND frame, RECT* out);
// Brings the frame's last active popup (or the frame) to the top, restoring an iconic frame.
void Frame_BringToFront(HWND frame);
// Fits the document window to the document area after the frame or its strip changed size.
void Frame_LayoutDocument(WindowContext* window);
