// Drawing an About box's animation frame into its icon control.
#include "agents/common/aboutframe.h"

// Builds the frame in a memory bitmap, grey first and the icon over it, then copies it to the
// control in one blit. Nothing is drawn when either handle is null.
void DrawAboutFrame(HWND hControl, HICON hIcon) {
    if (!hControl || !hIcon) return;
    RECT rc;
    ::GetClientRect(hControl, &rc);
    HDC dc = ::GetDC(hControl);
    HDC mem = ::CreateCompatibleDC(dc);
    // Made from the control's DC, because a new memory DC holds a monochrome bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192));
    ::FillRect(mem, &rc, grey);
    ::DeleteObject(grey);
    ::DrawIcon(mem, 0, 0, hIcon);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::ReleaseDC(hControl, dc);
}
