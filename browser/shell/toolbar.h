// The toolbar strip: URL bar, button bar and globe.
#pragma once

struct WindowContext;

// Starts or stops the globe; 1 when it was animating before.
int TBar_AnimateGlobe(WindowContext* window, int on);
// Has the URL bar and the button bar show the current Document's state again.
void TBar_NotifyDocChanged(WindowContext* window);
