/*
 * Gives a frame window real child windows for its toolbar and status bar, and logs or ignores the
 * other services it calls. Both children share one window class and are stored in the
 * WindowContext, which is read from offset 0 of the frame's extra bytes. The frame must therefore
 * have stored that pointer before either bar is created. The logs and switches are shared by all
 * frames until Reset.
 */
#include "support/pending_windows.h"

#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"

namespace pendingwindows {
bool toolbar_fails, status_bar_fails;
int strip_height = 30;
std::vector<UINT> strip_messages;
std::vector<std::string> status_texts;
std::vector<WindowContext*> plan_closed;
int close_all;
std::vector<int> dispatched;
void Reset() {
    toolbar_fails = status_bar_fails = false;
    strip_height = 30;
    strip_messages.clear();
    status_texts.clear();
    plan_closed.clear();
    close_all = 0;
    dispatched.clear();
}
}  // namespace pendingwindows

using namespace pendingwindows;

// Serves both bars, so messages from WM_USER up that reach the status bar also land in
// strip_messages.
static LRESULT CALLBACK StripProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= WM_USER) strip_messages.push_back(msg);
    return DefWindowProcA(h, msg, wp, lp);
}

static HWND MakeChild(HWND frame, int id, int y, int height) {
    static bool registered = false;
    // The class is registered once for the whole run; a failed attempt leaves the flag false, so
    // the next child tries again.
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = StripProc;
        // Room for the context pointer that MakeChild stores at offset 0.
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = "PendingWindowsStrip";
        registered = RegisterClassA(&wc) != 0;
    }
    RECT client;
    GetClientRect(frame, &client);
    HWND h = CreateWindowA("PendingWindowsStrip", "", WS_CHILD | WS_VISIBLE, 0, y, client.right,
                           height, frame, (HMENU)(INT_PTR)id, nullptr, nullptr);
    // Set only after creation, so the slot is still zero while the child handles its creation
    // messages.
    if (h) SetWindowLongPtrA(h, 0, GetWindowLongPtrA(frame, 0));
    return h;
}

int TBar_Create(HWND frame) {
    if (toolbar_fails) return 0;
    WindowContext* w = (WindowContext*)GetWindowLongPtrA(frame, 0);
    w->toolbar = MakeChild(frame, 32627, 0, strip_height);
    return w->toolbar != nullptr;
}
void TBar_Layout(HWND frame) {
    WindowContext* w = (WindowContext*)GetWindowLongPtrA(frame, 0);
    RECT client;
    GetClientRect(frame, &client);
    // Keeps the strip at the top and fits it to the frame's current width; a frame without a
    // context or toolbar is left alone.
    if (w && w->toolbar) MoveWindow(w->toolbar, 0, 0, client.right, strip_height, TRUE);
}
int BHBar_Create(HWND frame) {
    if (status_bar_fails) return 0;
    WindowContext* w = (WindowContext*)GetWindowLongPtrA(frame, 0);
    RECT client;
    GetClientRect(frame, &client);
    // Sits on the bottom edge: a client height of 400 and a bar height of 20 put it at 380.
    w->status_bar = MakeChild(frame, 32625, client.bottom - App.status_bar_height,
                              App.status_bar_height);
    return w->status_bar != nullptr;
}
int Status_SetText(WindowContext*, const char* text) {
    status_texts.push_back(text ? text : "");
    return 1;
}
int Plan_close(WindowContext* w) {
    plan_closed.push_back(w);
    return 0;
}
int App_CloseAll() {
    ++close_all;
    return 0;
}
void CustomMenu_Build(HMENU) {}
void SPM_AddSecurityMenu(HMENU) {}
LRESULT Cmd_Dispatch(HWND, int id, LPARAM) {
    dispatched.push_back(id);
    return 0;
}
void Frame_InitMenu(HWND, HMENU) {}
void Frame_MenuSelect(HWND, HMENU, UINT, HMENU, UINT) {}
