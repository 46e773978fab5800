// The help text of the button under the mouse, shared by the globe and the push buttons.
#include "browser/shell/btnstatus.h"

#include "browser/core/window.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/progress.h"

// Keeps one button's help text in the status bar and takes it away again when the mouse leaves.
// Buttons call BtnStatus_Show on mouse moves, which records the owner and starts a single timer;
// its ticks go to BtnStatus_HoverTick, which compares the cursor with the owner. Owner and timer
// host are separate because the mouse can move to another button while the first one's timer keeps
// running for both.
static HWND s_owner;      // the button whose help text shows, or null
static HWND s_timerHost;  // the window the hover timer runs on, or null

void BtnStatus_Reset() {
    s_owner = nullptr;
    s_timerHost = nullptr;
}

void BtnStatus_Show(HWND button, WindowContext* window, int id) {
    // Mouse moves arrive in streams; the text is written only when the owner changes.
    if (s_owner != button) {
        s_owner = button;
        Status_SetText(window, App_LoadString(id));
    }
    // The host is recorded only if SetTimer succeeds, so the next mouse move tries again.
    if (!s_timerHost && SetTimer(button, HOVER_TIMER_ID, HOVER_TIMER_MS, nullptr))
        s_timerHost = button;
}

void BtnStatus_Clear(WindowContext* window) {
    s_owner = nullptr;
    Status_SetText(window, "");
}

void BtnStatus_HoverTick(HWND button, WindowContext* window) {
    // Without an owner the timer is left running, and a later BtnStatus_Show reuses it.
    if (!s_owner) return;
    // An owner whose window is gone counts as left.
    if (IsWindow(s_owner)) {
        POINT at;
        RECT client;
        GetCursorPos(&at);
        ScreenToClient(s_owner, &at);
        GetClientRect(s_owner, &client);
        if (PtInRect(&client, at)) return;
    }
    KillTimer(s_timerHost ? s_timerHost : button, HOVER_TIMER_ID);
    s_timerHost = nullptr;
    BtnStatus_Clear(window);
}

bool BtnStatus_FrameActive(WindowContext* window) {
    return window && window->frame && GetActiveWindow() == window->frame;
}

void BtnStatus_Forget(HWND button) {
    if (s_owner == button) s_owner = nullptr;
    if (s_timerHost == button) s_timerHost = nullptr;
}

void BtnStatus_Blit(HDC dc, int x, int y, int width, int height, HBITMAP picture,
                    WindowContext* window) {
    static bool s_reported;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = memory ? SelectObject(memory, picture) : nullptr;
    BOOL done = memory && BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    if (memory) {
        // The picture must be out of the memory DC before the DC is deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (!done && !s_reported) {
        s_reported = true;
        App_ReportError(window, IDS_CANNOT_BITBLT, nullptr, nullptr);
    }
}
