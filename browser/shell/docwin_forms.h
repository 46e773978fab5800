// Form controls in the document window: their places over the page and their behaviour inside
// it (the keys they share, Enter, the radio groups, submit and reset buttons).
#pragma once
#include <windows.h>

struct WindowContext;

// A notification of a form control (a WM_COMMAND with an id above 8191) to the document window.
LRESULT GDOC_OnFormNotify(WindowContext* window, HWND control, int code);
// Moves the focus from the control to the page's next control, or with Shift down to the
// previous control of its form.
void GDOC_CycleFormFocus(HWND control);
