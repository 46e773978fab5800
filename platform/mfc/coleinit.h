// OLE in the library's programs: start-up, the end of the program, and the application lock
// that keeps a program started for automation alive while its objects are in use.
#pragma once
#include <windows.h>

// OleInitialize for the program; FALSE when OLE cannot start. The library's WinMain ends it.
BOOL AfxOleInit();
// Revokes the class factories and ends OLE, when AfxOleInit started it.
void AfxOleTerm();
BOOL AfxOleIsInitialized();
// Whether the user controls the program (FALSE when it was started for embedding or
// automation and so ends with its last object).
void AfxOleSetUserCtrl(BOOL bUserCtrl);
BOOL AfxOleGetUserCtrl();
// Locks held for the program's objects; the last unlock of a program not under the user's
// control closes its main window.
void AfxOleLockApp();
void AfxOleUnlockApp();
LONG AfxOleGetLockCount();
