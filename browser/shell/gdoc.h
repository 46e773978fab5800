// The document window: the HTML view of a browser window.
#pragma once

struct WindowContext;

// Moves every form-control window of the current Document to its Element's box in the view.
void GDOC_PositionFormControls(WindowContext* window);
