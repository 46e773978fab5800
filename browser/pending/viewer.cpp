// No image viewer: a GIF or JPEG page is reported as not viewable, and there are no viewer
// windows to enumerate or close.
#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/request.h"
#include "browser/image/viewer.h"

enum { IDS_VIEWER_NOT_AVAILABLE = 25016 };

Stream* Viewer_Present(WindowContext* window, Request* request, void*, Atom type, Atom,
                       Stream*) {
    const char* url = request && request->dest && request->dest->working_url
                          ? request->dest->working_url
                          : "";
    (void)type;
    Err_Report(window, IDS_VIEWER_NOT_AVAILABLE, url, nullptr);
    return nullptr;
}
int Viewer_Activate(const char*) { return 0; }
HWND Viewer_EnumWindows(int) { return nullptr; }
void Viewer_DestroyAll() {}
