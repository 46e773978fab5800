// The spin control's library, muscroll.dll, from the program's own directory, and a spin
// control set up on its buddy edit.
#pragma once
#include <windows.h>

class CNumericEdit;
class CWnd;

HMODULE LoadSpinLibrary();
// The spin control (a dialog item) steps the numeric edit within the range, starting at nValue.
void AttachSpin(CWnd* pDialog, UINT nSpinID, CNumericEdit& edit, int nValue, int nMin, int nMax);
