// The toolbar strip: URL bar, button bar and globe.
#pragma once

struct WindowContext;

// Starts or stops the globe; 1 when it was animating before.
int TBar_AnimateGlobe(WindowContext* window, int on);
// Has the URL bar and the button bar show the current Document's state again.
void TBar_NotifyDocChanged(WindowContext* window);
// Puts the URL at the top of the URL bar's list (an equal entry moves there).
void URLBar_AddToHistory(WindowContext* window, const char* url);
