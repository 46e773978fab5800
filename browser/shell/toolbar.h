// The toolbar strip: URL bar, button bar and globe.
#pragma once

struct WindowContext;

// Starts or stops the globe; 1 when it was animating before.
int TBar_AnimateGlobe(WindowContext* window, int on);
