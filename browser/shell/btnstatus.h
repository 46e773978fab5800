// What the globe and the push buttons share: the button whose help text the status bar shows
// and the hover timer that clears it once the mouse has left that button.
#pragma once
#include <windows.h>

struct WindowContext;

enum { HOVER_TIMER_ID = 0xABC2, HOVER_TIMER_MS = 150 };

// Forgets the owner and the timer (class registration).
void BtnStatus_Reset();
// The button's help text (string `id`) in its window's status bar unless it already shows it,
// and the hover timer started on the button when none runs.
void BtnStatus_Show(HWND button, WindowContext* window, int id);
// No owner and an empty status text.
void BtnStatus_Clear(WindowContext* window);
// The hover timer's tick on `button`: once the cursor has left the owner, the timer stops and
// the text is cleared.
void BtnStatus_HoverTick(HWND button, WindowContext* window);
// The active window is the button's browser frame.
bool BtnStatus_FrameActive(WindowContext* window);
// A button going away stops being the owner or the timer's host.
void BtnStatus_Forget(HWND button);
// BitBlt of a picture onto a button; a failure is reported once for the program's life, not on
// every repaint.
void BtnStatus_Blit(HDC dc, int x, int y, int width, int height, HBITMAP picture,
                    WindowContext* window);
