// Activation helpers over the browser's top-level windows.
#include "browser/shell/winlist.h"

int WinList_ActivateWindow(HWND window) {
    if (!window || !IsWindow(window)) return 0;
    SetActiveWindow(window);
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
        return 1;
    }
    return 0;
}

// The first enabled window owned by `owner`, from the top of the Z order; disabled owned windows
// are searched in turn (depth bounded, ownership cannot cycle but a broken chain must not hang).
static HWND WinList_FindEnabledOwned(HWND owner, int depth) {
    if (depth > 16) return nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindow(w, GW_OWNER) != owner) continue;
        if (IsWindowEnabled(w)) return w;
        if (HWND inner = WinList_FindEnabledOwned(w, depth + 1)) return inner;
    }
    return nullptr;
}

int WinList_ActivateNextEnabled(HWND window) {
    HWND found = WinList_FindEnabledOwned(window, 0);
    if (!found) return 0;
    SetActiveWindow(found);
    return 1;
}
