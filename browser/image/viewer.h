// The built-in image viewer window. Served by the viewer's module once it registers; without it
// no image is viewed (no stream) and there are no viewer windows.
#pragma once
#include <windows.h>

#include "browser/core/servicetable.h"
#include "browser/core/stream.h"

#define VIEWER_SERVICES(X)                                                                      \
    /* Converter for image/gif and image/jpeg to "www/present"; no stream for other types.   */ \
    X(Stream*, Viewer_Present,                                                                  \
      (WindowContext * window, Request * request, void* extra, Atom type, Atom format,          \
       Stream* sink),                                                                           \
      (window, request, extra, type, format, sink))                                             \
    /* 1 when an image-viewer window already shows the URL (brought to the front), else 0.   */ \
    X(int, Viewer_Activate, (const char* url), (url))                                           \
    /* The viewer windows one by one: restart begins again at the first; null past the end.  */ \
    X(HWND, Viewer_EnumWindows, (int restart), (restart))                                       \
    /* At exit: destroys every viewer window and frees the viewer table.                     */ \
    X(void, Viewer_DestroyAll, (), ())

SERVICE_DECLARE_TABLE(ViewerServices, VIEWER_SERVICES, Viewer_SetServices)

// Registers the viewer's table.
void Viewer_Register();
