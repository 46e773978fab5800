// The document window: the child of a frame that shows the current Document.
#pragma once
#include <windows.h>

struct WindowContext;

// Moves every form control window of the current Document over its Element, less the
// window's scroll positions.
void GDOC_PositionFormControls(WindowContext* window);
// Creates and shows the frame and document window of a new WindowContext: 1, or 0.
int GDOC_CreateBrowserWindow(WindowContext* window);

// Give a form control the document window's procedure for its kind, keeping the control's
// own procedure for the rest: text fields and TEXTAREA, buttons (check boxes and radio buttons
// too), list boxes, drop-down lists.
void GDOC_SubclassTextField(HWND control);
void GDOC_SubclassButton(HWND control);
void GDOC_SubclassList(HWND control);
void GDOC_SubclassCombo(HWND control);
