// Modal work for threads: the modal-dialog semaphore, the modal-call task and disabling every
// window of the program.
#include <algorithm>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/image/viewer.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"
#include "browser/shell/progress.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolbar.h"
#include "browser/shell/toolwin.h"
#include "platform/syscalls/syscalls.h"

// Modal calls posted to the hidden window, with whether their callback has run. A task that is
// killed in between takes its request out, so the hidden window never touches a freed block.
struct PostedCall {
    // Compared by address only, to match list entries; the list does not own it.
    ModalCallRequest* request;
    // Set just before the callback starts, so it is also true while the callback is still running.
    bool ran;
};
// State 1 of AppModalCallTask adds an entry; state 2, a failed post or THREAD_ABORT removes it.
static std::vector<PostedCall> s_posted;

// The pointer leads into the vector, so it goes stale as soon as an entry is added or removed.
static PostedCall* Modal_Find(ModalCallRequest* r) {
    for (PostedCall& p : s_posted)
        if (p.request == r) return &p;
    return nullptr;
}

// Does nothing for a request without an entry, so the failure and abort paths can call it
// unconditionally.
static void Modal_Forget(ModalCallRequest* r) {
    s_posted.erase(std::remove_if(s_posted.begin(), s_posted.end(),
                                  [r](const PostedCall& p) { return p.request == r; }),
                   s_posted.end());
}

// With use_semaphore, disabling first takes modal_lock; if that is taken it beeps and returns 0
// with every window left as it was. Enabling gives the lock back last, when the windows already
// accept input again. Pass 0 when the lock is held by other means or not wanted. Calls are not
// counted: one enabling call undoes any number of disabling ones.
static int AppEnableAllWindows(int enable, int use_semaphore) {
    if (!enable && use_semaphore && !AsyncLock_TryAcquire(&App.modal_lock)) {
        MessageBeep(MB_ICONHAND);
        return 0;
    }
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->frame) EnableWindow(w->frame, enable);
    for (HWND v = Viewer_EnumWindows(1); v; v = Viewer_EnumWindows(0)) EnableWindow(v, enable);
    HistWin_EnableBoth(enable);
    if (App.hidden_window) EnableWindow(App.hidden_window, enable);
    if (enable && use_semaphore) AsyncLock_Release(&App.modal_lock);
    return 1;
}

int App_ConfirmExit() {
    // No owner: the box sends no WM_ENTERIDLE, so threads stand still while it is up.
    App_EnableAllWindows(0, 0);
    int answer =
        Sys.MessageBoxA(nullptr, App_LoadString(IDS_CONFIRM_EXIT),
                        App.product_name ? App.product_name : "", MB_YESNO | MB_ICONQUESTION);
    App_EnableAllWindows(1, 0);
    return answer == IDYES;
}

// A thread task whose return value is the next state: 0 queues the wait for modal_lock, 1 posts
// the request to the hidden window, 2 cleans up after the callback. The caller reads the outcome
// from *r->status, 1 when the callback ran and -1 when it did not. Each path that pushed a
// progress entry pops it before ending.
static int AppModalCallTask(WindowContext* window, int32_t state, void** data) {
    ModalCallRequest* r = static_cast<ModalCallRequest*>(*data);
    switch (state) {
        case 0: {
            AsyncLockWait* wait = static_cast<AsyncLockWait*>(Mem_Alloc(sizeof(AsyncLockWait)));
            if (!wait) {
                *r->status = -1;
                *data = nullptr;  // the request stays its caller's
                return THREAD_DONE;
            }
            // The wait reports through the request itself, and state 1 reads it there, so the
            // request has to outlive the wait.
            wait->result = &r->lock_held;
            wait->lock = &App.modal_lock;
            Progress_Push(window, -1, App_LoadString(IDS_WAITING_MODAL));
            if (!Thread_PushCall(AsyncLock_WaitTask, wait)) {
                // The wait task was not queued, so its block is still ours to free.
                Mem_Free(wait);
                Progress_Pop(window);
                *r->status = -1;
                *data = nullptr;
                return THREAD_DONE;
            }
            return 1;
        }
        case 1: {
            if (r->lock_held != 1) {
                *r->status = -1;
                Progress_Pop(window);
                *data = nullptr;
                return THREAD_DONE;
            }
            Progress_SetText(window, -1, r->text);
            // Holds the window's thread until App_RunModalCall unblocks it; this is what keeps
            // state 2 from running before the callback has finished.
            Thread_BlockWindow(window);
            r->window = window;
            bool posted = false;
            try {
                // Listed before posting, since App_RunModalCall ignores a request it cannot find.
                // If push_back throws, posted stays false and the failure path below undoes the
                // rest.
                s_posted.push_back({r, false});
                posted = PostMessageA(App.hidden_window, WM_APP_MODALCALL, 0, (LPARAM)r) != 0;
            } catch (...) {
            }
            if (!posted) {
                Modal_Forget(r);
                Thread_UnblockWindow(window);
                Progress_Pop(window);
                AsyncLock_Release(&App.modal_lock);
                // Cleared with each release so that the lock is not released a second time for
                // this request.
                r->lock_held = 0;
                *r->status = -1;
                *data = nullptr;
                return THREAD_DONE;
            }
            return 2;
        }
        case 2:
            Modal_Forget(r);
            Progress_Pop(window);
            AsyncLock_Release(&App.modal_lock);
            r->lock_held = 0;
            *r->status = 1;
            *data = nullptr;
            return THREAD_DONE;
        case THREAD_ABORT: {
            // Killed while waiting for the lock, or holding it: the entry goes, the lock is handed
            // on and a call that has not run yet never will.
            PostedCall* p = Modal_Find(r);
            bool ran = p && p->ran;
            // Once the callback has started, App_RunModalCall does the unblocking itself. Without
            // an entry the task was still waiting for the lock and had blocked nothing.
            if (p && !ran) Thread_UnblockWindow(window);
            Modal_Forget(r);
            Progress_Pop(window);
            if (r->lock_held == 1) {
                AsyncLock_Release(&App.modal_lock);
                r->lock_held = 0;
                *r->status = ran ? 1 : -1;
            } else {
                *r->status = -1;
            }
            *data = nullptr;
            return THREAD_DONE;
        }
        default:
            return state;
    }
}

void App_RunModalCall(ModalCallRequest* r) {
    PostedCall* p = Modal_Find(r);
    if (!p || p->ran) return;
    // Set before the callback, whose own message loop could deliver further messages; p is not
    // used after this because the list may change meanwhile.
    p->ran = true;
    // Kept in a local because the task may be killed while the callback runs, and the request may
    // then be gone.
    WindowContext* window = r->window;
    int globe = TBar_AnimateGlobe(window, 0);
    App_EnableAllWindows(0, 0);
    r->callback(r->argument);
    App_EnableAllWindows(1, 0);
    // Hands back the value the first call returned, so the globe resumes what it was doing.
    TBar_AnimateGlobe(window, globe);
    // Comes last: from here the task may go on to state 2 and release the lock.
    Thread_UnblockWindow(window);
}

void AppModal_AddServices(ShellServices* services) {
    services->App_ModalCallTask = AppModalCallTask;
    services->App_EnableAllWindows = AppEnableAllWindows;
}
