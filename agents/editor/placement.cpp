// The main window's place: the Editor record's posx, posy, poscx, poscy, mainbar and primbar.
#include "agents/editor/placement.h"

#include <algorithm>

#include "agents/common/regcomponent.h"
#include "agents/editor/resource.h"

namespace {
// Turns stored numbers into a usable window rectangle and measures a live window in the same
// screen coordinates. QuillReadPlacement does not judge what it reads; QuillPlaceOnScreen picks a
// work area and lets QuillFitRect adjust the rectangle or refuse it. A bar flag is on only for the
// exact text "1".
BOOL IsOn(const CRegComponent& record, LPCSTR lpszName) {
    CString value;
    return record.GetStringProperty(lpszName, value) && value == "1";
}
}  // namespace

BOOL QuillReadPlacement(QuillPlacement& placement) {
    CRegComponent record("Editor", IDS_AGENT_ROOT, TRUE);
    if (!record.Load()) return FALSE;
    int x = 0, y = 0, cx = 0, cy = 0;
    record.GetIntProperty("posx", x);
    record.GetIntProperty("posy", y);
    record.GetIntProperty("poscx", cx);
    record.GetIntProperty("poscy", cy);
    placement.rect = {x, y, x + cx, y + cy};
    placement.familyBar = IsOn(record, "mainbar");
    placement.primitiveBar = IsOn(record, "primbar");
    return TRUE;
}

BOOL QuillFitRect(RECT& rect, const RECT& work) {
    int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // Checked before anything is changed, so a refused rectangle, such as an empty one, is left as
    // it was.
    if (cx < ::GetSystemMetrics(SM_CXMIN) || cy < ::GetSystemMetrics(SM_CYMIN)) return FALSE;
    // Shrinking comes first, because clamp needs its upper bound not to lie below its lower one.
    // In a work area 0 to 1920 wide, a window 800 wide at 3000 moves to 1120.
    cx = std::min<int>(cx, work.right - work.left);
    cy = std::min<int>(cy, work.bottom - work.top);
    int x = std::clamp<int>(rect.left, work.left, work.right - cx);
    int y = std::clamp<int>(rect.top, work.top, work.bottom - cy);
    rect = {x, y, x + cx, y + cy};
    return TRUE;
}

BOOL QuillPlaceOnScreen(RECT& rect) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
    // Without monitor data the primary screen's work area is used.
    if (!monitor || !::GetMonitorInfoA(monitor, &info))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    return QuillFitRect(rect, info.rcWork);
}

RECT QuillNormalRect(HWND hWnd) {
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    RECT rect = {};
    if (!::GetWindowPlacement(hWnd, &wp)) {
        ::GetWindowRect(hWnd, &rect);
        return rect;
    }
    rect = wp.rcNormalPosition;
    // The placement counts from the work area's corner, the record from the screen's.
    MONITORINFO info = {};
    // With a 40-pixel taskbar along the top, a normal top of 100 becomes 140. Tool windows are
    // left out, as their placement is already in screen coordinates.
    info.cbSize = sizeof info;
    HMONITOR monitor = ::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoA(monitor, &info) &&
        !(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
        ::OffsetRect(&rect, info.rcWork.left - info.rcMonitor.left,
                     info.rcWork.top - info.rcMonitor.top);
    return rect;
}
