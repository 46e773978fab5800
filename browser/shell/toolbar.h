// The toolbar strip at the top of a frame: the URL bar (Back, Forward, the URL combo box and
// the globe) and, with [Main] Show Toolbar, the button bar.
#pragma once
#include <windows.h>
#include "browser/services.h"

#include <cstdint>

#include "browser/resource.h"

struct WindowContext;

// Private messages of the strip, its bars, the URL edit field and the push buttons.
enum {
    TBM_LAYOUT = WM_USER + 304,        // 1328: place yourself (lParam the context)
    TBM_SHOW = WM_USER + 306,          // 1330: refresh and show
    TBM_REFRESH = WM_USER + 307,       // 1331: refresh from the window's state
    TBM_TAB = WM_USER + 308,           // 1332: Tab in the URL edit field
    TBM_ESCAPE = WM_USER + 309,        // 1333: Esc in the URL edit field
    TBM_ENTER = WM_USER + 310,         // 1334: Enter in the URL edit field
    TBM_EDIT_FOCUS = WM_USER + 311,    // 1335: the URL edit field gained the focus
    TBM_EDIT_UNFOCUS = WM_USER + 312,  // 1336: it lost the focus (lParam the window getting it)
    TBM_GO = WM_USER + 313,            // 1337: load the typed URL
    TBM_RESET = WM_USER + 314,         // 1338: refresh, abandoning the typed text
    TBM_FOCUS_FIRST = WM_USER + 316,   // 1340: focus to the first control (Tab in the frame)
    TBM_INITMENU = WM_USER + 322,      // 1346: menu initialisation notice
    TBM_GLOBE_START = WM_USER + 328,   // 1352
    TBM_GLOBE_STOP = WM_USER + 329,    // 1353
    BTN_SETENABLED = WM_USER + 331,    // 1355: wParam 1 enables a push button, 0 disables it
};

// One button of the button bar.
struct ToolbarButton {
    uint16_t command;
    uint16_t bitmaps[3];  // up, pressed, disabled
    uint16_t spacing;     // after the button, in borders
    int16_t x;            // computed by ButtonBar_InitMetrics
};

// The URL bar's block, pointed to by the context (url_bar_state); freed with the bar.
struct URLBarState {
    HWND back;
    HWND forward;
    HWND globe;
    int16_t edited;  // the text changed since the last refresh
    int16_t active;  // the bar takes Enter
    int16_t label;   // 1 "Go To:", 0 "URL:"
    HWND combo;      // the focus-cycle list: the combo box, then 0
    HWND cycle_end;
};

// Class registration (start-up): "%s_TBar" and "%s_GWC" (which also measures the combo height
// into App.combo_height). 1, or 0 after message 145.
int TBar_RegisterClass();
int GWC_RegisterClass();
// URL bar and button bar metrics into App (after GWC_RegisterClass and the status font).
void URLBar_InitMetrics();
void ButtonBar_InitMetrics();
// The button table in effect (Kiosk or normal, chosen by ButtonBar_InitMetrics).
const ToolbarButton* ButtonBar_Table(int* count);

// The strip of a new frame (from its WM_CREATE); 1, or 0 after message 146.
int TBar_Create(HWND frame);
// The strip's height for the current settings.
int TBar_Height();
// Sizes the strip to the frame's client width and has its bars place themselves.
void TBar_Layout(HWND frame);
// After Show Toolbar changed: every browser window's strip, button bar and document window.
void TBAR_RelayoutAll();

// Loads the typed URL (Shift: a new window; Ctrl: download) when it was edited.
void URLBar_Go(WindowContext* window);
// Enables or greys the button bar's buttons by the window's state and busy level.
void ButtonBar_UpdateStates(WindowContext* window);

// The bars of a strip, made by its WM_CREATE (and by TBAR_RelayoutAll for the button bar): 1,
// or 0 after message 146.
int URLBar_Create(HWND strip);
int ButtonBar_Create(HWND strip);
LRESULT CALLBACK TBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK URLBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK URLBar_EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The font of the URL bar's label and combo box (the status font).
HFONT TBar_Font();
// The border unit (App.border, SM_CYBORDER).
int TBar_Border();
// A window class name: the name registered for the format, else the format with App.short_name.
const char* TBar_ClassName(const char* format, char* out, size_t size);
void TBar_RememberClass(const char* format, const char* name);
// Registers a class of the strip's family (arrow cursor), its name the format with the short
// name; 0 after reporting message 145.
int TBar_RegisterWindowClass(const char* format, UINT style, WNDPROC proc, int extra,
                             HBRUSH background);

// Sends message 1355 to a push button.
void Button_SetEnabled(HWND button, int enable);

// The bars' buttons: "%s_PUSHBTN" bitmap push buttons and the "%s_ANIMBTN" globe.
int PushBtn_RegisterClass();
HWND PushButton_Create(WindowContext* window, HWND parent, int x, int id, int up, int down,
                       int disabled, int width, int height);
// 1 when the push button is enabled (its last 1355).
int PushButton_IsEnabled(HWND button);
int Globe_RegisterClass();
HWND AnimButton_Create(WindowContext* window, HWND parent, int x, int id);
// 1 when it was already running, else starts it and 0.
int AnimButton_Start(HWND globe);
// 1 when it was running; shows frame 0 in any case.
int AnimButton_Stop(HWND globe);
// Drops the frames, so that the next paint builds them on the current button-face colour.
void AnimButton_ReloadBitmaps(HWND globe);
void CALLBACK Globe_TimerProc(HWND globe, UINT msg, UINT_PTR id, DWORD time);
