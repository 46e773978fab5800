// The document window: the child of a frame that shows the current Document.
#pragma once

struct WindowContext;

// Moves every form control window of the current Document over its Element, less the
// window's scroll positions.
void GDOC_PositionFormControls(WindowContext* window);
// Creates and shows the frame and document window of a new WindowContext: 1, or 0.
int GDOC_CreateBrowserWindow(WindowContext* window);
