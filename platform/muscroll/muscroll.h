// The spin control: a pair of arrows that sends WM_VSCROLL with SB_LINEUP (up arrow) or
// SB_LINEDOWN (down arrow) to its buddy window (to its parent without one), the control's
// window in lParam and its position in the high word of wParam. Holding an arrow repeats;
// the Up and Down keys step while it has the focus. The class is registered while muscroll.dll
// is loaded (programs load it by name), so dialog templates can name it.
#pragma once
#include <windows.h>

#define MUSCROLL_CLASS "MuScrollSpin"
#define MUSCROLL_DLL "muscroll.dll"

#define MSM_SETBUDDY (WM_USER + 1)  // wParam: the buddy window (0: none)
#define MSM_SETRANGE (WM_USER + 3)  // lParam: minimum in the low word, maximum in the high word
#define MSM_GETRANGE (WM_USER + 4)  // returns the range packed as MSM_SETRANGE takes it
#define MSM_SETPOS (WM_USER + 5)    // wParam: the position (kept within a set range)
