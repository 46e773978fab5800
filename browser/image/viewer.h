// The built-in image viewer window.
#pragma once
#include <windows.h>

#include "browser/core/stream.h"

// Converter for image/gif and image/jpeg to "www/present"; no stream for other types.
Stream* Viewer_Present(WindowContext* window, Request* request, void* extra, Atom type,
                       Atom format, Stream* sink);
// 1 when an image-viewer window already shows the URL (it is brought to the front), else 0.
int Viewer_Activate(const char* url);
// The viewer windows one by one: restart begins again at the first; null past the end.
HWND Viewer_EnumWindows(int restart);
// At exit: destroys every viewer window and frees the viewer table.
void Viewer_DestroyAll();
