// The message loop: thread steps run whenever the queue is empty.
#include "browser/shell/app.h"

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/winlist.h"
#include "platform/syscalls/syscalls.h"

// Whether the window is a browser frame or lies inside one: only there do the accelerators apply
// (elsewhere, in a dialog, their commands 1 and 2 would be IDOK and IDCANCEL). The image viewers
// take them too, for the keys their menus show.
static bool App_InBrowserFrame(HWND hwnd) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (WinList_IsAppWindow(root)) return true;
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->frame && w->frame == root) return true;
    return false;
}

int App_MessageLoop() {
    MSG msg;
    for (;;) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!Thread_RunOnce()) Sys.WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) return (int)msg.wParam;
        if (App.active_dialog && IsWindow(App.active_dialog) &&
            IsDialogMessageA(App.active_dialog, &msg)) {
            continue;  // no accelerators in a dialog: Ctrl+N would cancel it
        }
        if (App.accelerators && msg.hwnd && App_InBrowserFrame(msg.hwnd) &&
            TranslateAcceleratorA(msg.hwnd, App.accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void App_IdlePump() {
    // Thread_RunOnce refuses to start a step inside another one, so a modal loop opened from a
    // step cannot re-enter the scheduler.
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && Thread_RunOnce()) {
    }
}

int AppLoop_AddCleanup(void (*callback)()) {
    CleanupNode* n = static_cast<CleanupNode*>(Mem_Alloc(sizeof(CleanupNode)));
    if (!n) return 0;
    n->callback = callback;
    n->next = App.cleanup;
    App.cleanup = n;
    return 1;
}

void App_RunCleanupList() {
    while (CleanupNode* n = App.cleanup) {
        App.cleanup = n->next;
        n->callback();
        Mem_Free(n);
    }
}
