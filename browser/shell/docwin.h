// The document window: the child of a frame that shows the current Document, and the making of
// whole browser windows.
#pragma once
#include <windows.h>
#include "browser/services.h"

#include <cstdint>

#include "browser/resource.h"

struct WindowContext;

enum {
    GDOC_HSCROLL = WM_USER + 319,  // 1343: horizontal scroll, wParam a scroll-bar code
    GDOC_VSCROLL = WM_USER + 320,  // 1344: vertical scroll, likewise
};

// Registers "%s_HTML" and caches the screen size and the cursors: 1, or 0.
int GDOC_RegisterClass();
// Creates the document window in the frame's document area: 1, or 0 after message 146.
int GDOC_CreateWindow(WindowContext* window);
// A new browser window loading the URL (null: the home page, falling back to the start page).
// The load's result, or -1 when no window could be made; the window closes again when the
// result is negative. The post data (a Mem block or null) is taken over.
int GDOC_OpenURLInNewWindow(const char* url, const char* referrer, int reload = 0,
                            int reload_images = 0, char* post_data = nullptr);
// Loads the URL into the window, or into a new one when there is no window.
int GDOC_LoadURL(WindowContext* window, const char* url, const char* referrer);

LRESULT CALLBACK GDOC_WndProc(HWND doc, UINT msg, WPARAM wParam, LPARAM lParam);
// WM_COMMAND of the document window (the frame forwards the document's commands).
LRESULT GDOC_OnCommand(HWND doc, int id, LPARAM lParam);

// Scrolling by a scroll-bar code (SB_LINEUP ... SB_BOTTOM) and thumb position.
void GDOC_VScroll(HWND doc, int code, int position);
void GDOC_HScroll(HWND doc, int code, int position);
// Scrolls to the document point (clamped), used while selecting.
void GDOC_ScrollTo(HWND doc, int32_t x, int32_t y);
// Scrolls the least that shows the element's box whole, with a margin of 2 pixels.
void GDOC_ScrollElementIntoView(WindowContext* window, int32_t element);

// What Save As writes to the chosen file: with filter 1 of file kind 3 the page source as it
// was received, else the plain-text rendering. 1 when written, else 0 (reported).
int GDOC_SaveDocument(WindowContext* window, const char* path, int filter, int kind);
