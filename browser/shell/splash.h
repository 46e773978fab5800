// The splash window shown while the browser starts.
#pragma once
#include <windows.h>

// Set by the command line's -nosplash: the splash is then never shown nor its bitmap loaded.
void Splash_SetNoSplash(int no_splash);
// Shows the splash centred on the screen; it closes itself 3 seconds later.
void Splash_Show();
void Splash_Close();
LRESULT CALLBACK Splash_WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
void CALLBACK Splash_TimerProc(HWND window, UINT msg, UINT_PTR id, DWORD time);
// The splash window, or null when none is shown.
HWND Splash_Window();
