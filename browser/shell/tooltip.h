// The tooltip popup "Quellin_ToolTip" of the bars' push buttons: shown after the mouse rests
// on a button, hidden again a few seconds later or when the mouse leaves.
#pragma once
#include <windows.h>

enum { TIP_TICK_MS = 500 };

// Registers the class and makes the popup (once; again when it was destroyed).
void ToolTip_Init(HINSTANCE instance);
// The mouse is over the button with that command id, or over none (0).
void ToolTip_Track(int id, HWND button);
LRESULT CALLBACK Tip_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void CALLBACK Tip_TimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);

// Test view: the popup, the text and the ticks since the tip was (re)started.
HWND ToolTip_Window();
const char* ToolTip_Text();
int ToolTip_Ticks();
// Whether a tip is drawn straight onto the screen (no popup of its own), with the screen under
// it saved.
bool ToolTip_DrawnOnScreen();
