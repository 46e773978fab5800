// Three-dimensional dialog controls on Win32's own 3D drawing. Win32 dialogs already draw
// their controls in 3D; what is left to do is giving controls that still carry a flat border
// (list boxes, and edits that keep the border in their style, typically made by code after
// the template) the sunken edge. A program registers its instance, may have every dialog of
// its thread treated once its WM_INITDIALOG has run, treats a dialog itself, and unregisters
// at its exit.
#pragma once
#include <windows.h>

#define CTL3D_EDITS 0x0001
#define CTL3D_LISTBOXES 0x0002
#define CTL3D_ALL 0xFFFF

#ifndef RC_INVOKED
BOOL Ctl3dRegister(HINSTANCE instance);
// Every dialog of the calling thread gets the 3D look after its WM_INITDIALOG; FALSE for an
// instance that is not registered.
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
// The dialog's controls of the chosen kinds (CTL3D_*) get the 3D look; FALSE for no window.
BOOL Ctl3dSubclassDlg(HWND dialog, WORD flags);
// FALSE for an instance that is not registered. The last registration's end stops the
// automatic treatment when no other instance asks for it.
BOOL Ctl3dUnregister(HINSTANCE instance);
#endif
