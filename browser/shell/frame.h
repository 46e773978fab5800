// The browser's frame window.
#pragma once

struct WindowContext;

// Sets the frame's caption; nothing in kiosk mode.
void Frame_SetTitle(WindowContext* window, const char* text);
// Makes the window system ask for the cursor anew (it follows the busy level).
void Frame_RefreshCursor(WindowContext* window);
