// Tests of the message loop.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "platform/syscalls/syscalls.h"
#include "support/doubles.h"

namespace {

// A frame whose behaviour is a lambda kept in its data block's slot.
std::vector<std::function<int(int32_t)>> g_acts;
// Holds an index instead of the function itself, because the data block is raw memory from
// Mem_Alloc, in which no constructor runs.
struct Slot {
    int index;
};
// The frame function of all test threads. It finds the lambda through the slot and passes on the
// state; the lambda's result is the next state, or THREAD_DONE to finish.
int Run(WindowContext*, int32_t state, void** data) {
    return g_acts[static_cast<Slot*>(*data)->index](state);
}
// Appends the lambda to g_acts and gives the thread a block with its index. Indexes stay valid
// because g_acts is emptied only in SetUp, after the previous test's threads were killed. Do not
// call this from inside a running act: growing the vector may move the function being executed.
Thread* Start(WindowContext* w, std::function<int(int32_t)> act) {
    g_acts.push_back(std::move(act));
    Slot* s = static_cast<Slot*>(Mem_Alloc(sizeof(Slot)));
    s->index = (int)g_acts.size() - 1;
    return Thread_Create(Run, s, w);
}

// Counts the calls of FakeWait. It is raised before g_onWait runs, so the hook sees 1 on the first
// wait.
int g_waits;
// The number of waits after which FakeWait ends the loop by itself, with exit code 99, so that a
// stuck test fails instead of hanging.
int g_waitsBeforeQuit;
std::function<void()> g_onWait;
// Takes the place of WaitMessage. It returns at once instead of sleeping, so the loop goes round
// again, and g_onWait can act at the exact moment when the loop found nothing to do.
BOOL WINAPI FakeWait() {
    ++g_waits;
    if (g_onWait) g_onWait();
    if (g_waits >= g_waitsBeforeQuit) PostQuitMessage(99);  // never hang a test
    return TRUE;
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Runs the real message loop and thread scheduler on a real hidden window, with waiting replaced
// by FakeWait and the progress and globe calls recorded by the doubles. Two bare window contexts
// own the threads, and w2_ stands before w1_ in the window list.
class LoopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        App.instance = GetModuleHandleA(nullptr);
        App.short_name = "navora";
        App.product_name = "Quellin";
        // Done once for the suite, because registering the same window class a second time in a
        // process fails.
        ASSERT_EQ(Hidden_RegisterClass(), 1);
    }
    void SetUp() override {
        ASSERT_EQ(Hidden_Create(), 1);
        // Clears the messages that creating the window left behind, so the tests start with an
        // empty queue.
        Pump();
        Thread_Init();
        AsyncLock_Init(&App.modal_lock);
        doubles::Reset();
        g_acts.clear();
        g_waits = 0;
        g_waitsBeforeQuit = 100000;
        g_onWait = nullptr;
        // The loop reaches WaitMessage through the Sys table, so this entry is enough to redirect
        // it. TearDown puts the default back.
        Sys.WaitMessage = FakeWait;
        w1_ = {};
        w2_ = {};
        w1_.type = w2_.type = 1;
        w2_.next = &w1_;
        App.window_list = &w2_;
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        // The threads are killed first, while the windows they belong to are still listed.
        App.window_list = nullptr;
        Sys.WaitMessage = Sys_Defaults().WaitMessage;
        Hidden_Destroy();
        MSG m;
        // Throws away what is left without dispatching it. This also takes out a pending WM_QUIT,
        // which would otherwise end the next test's loop at once.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Picks the progress calls of one window in the order they came, written as "op text", or just
    // "op" when the text is empty.
    std::vector<std::string> ProgressOf(WindowContext* w) {
        std::vector<std::string> out;
        for (const ProgressCall& p : doubles::progress)
            if (p.window == w) out.push_back(p.op + (p.text.empty() ? "" : " " + p.text));
        return out;
    }
    WindowContext w1_, w2_;
};

TEST_F(LoopTest, StepsWhileIdleAndWaitsOnlyWhenAllBlocked) {
    int steps = 0, stepsAtWait = -1;
    Thread* t = Start(&w1_, [&](int32_t s) {
        // Blocking does not end the step: the act still returns a next state and the thread goes
        // on existing. The loop must do all 50 steps without a wait, then wait exactly once.
        if (++steps == 50) Thread_Block(Thread_Current());
        return s + 1;
    });
    g_onWait = [&] {
        stepsAtWait = steps;
        // The code given to PostQuitMessage must come back as the result of App_MessageLoop.
        PostQuitMessage(7);
    };
    EXPECT_EQ(App_MessageLoop(), 7);
    EXPECT_EQ(stepsAtWait, 50);
    EXPECT_EQ(g_waits, 1);
    EXPECT_TRUE(Thread_Exists(t));
}

// Kept at namespace scope because a timer callback is a plain function and cannot capture the
// test's variables.
Thread* s_t;
int s_unblocks;
void CALLBACK UnblockTimer(HWND h, UINT, UINT_PTR id, DWORD) {
    // SetTimer repeats until it is killed, so this makes the timer fire once and keeps s_unblocks
    // at 1.
    KillTimer(h, id);
    ++s_unblocks;
    Thread_Unblock(s_t);
}

TEST_F(LoopTest, MessagesAreServedBetweenSteps) {
    // A timer on the hidden window unblocks the thread; until then the loop waits.
    s_unblocks = 0;
    s_t = Start(&w1_, [&](int32_t s) {
        // State 0 blocks the thread and returns 1, so state 1 can run only after UnblockTimer has
        // released it. Reaching the quit code 3 therefore proves that the timer message was
        // dispatched.
        if (s == 0) {
            Thread_Block(Thread_Current());
            return 1;
        }
        PostQuitMessage(3);
        return THREAD_DONE;
    });
    // The timer is set on the first wait, when the thread is known to be blocked. FakeWait returns
    // at once, so without the Sleep the loop could use up its waits before the timer is due.
    g_onWait = [&] {
        if (g_waits == 1) SetTimer(App.hidden_window, 1, 1, UnblockTimer);
        Sleep(1);
    };
    EXPECT_EQ(App_MessageLoop(), 3);
    EXPECT_EQ(s_unblocks, 1);
    EXPECT_FALSE(Thread_Exists(s_t));
}

TEST_F(LoopTest, IdlePumpNeverNestsASteps) {
    // nestedRan starts at -1 so that a step that was not run differs from a step that ran and
    // counted 0.
    int other = 0, nestedRan = -1;
    Start(&w2_, [&](int32_t) {
        ++other;
        return 1;
    });
    // Started last, so this thread is the one Thread_RunOnce picks. Its step calls the pump while
    // the other thread is ready, and the other thread's count must not move.
    Start(&w1_, [&](int32_t) {
        int before = other;
        App_IdlePump();  // a modal loop opened inside a step
        nestedRan = other - before;
        return THREAD_DONE;
    });
    ASSERT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(nestedRan, 0);
    // Outside a step the pump runs threads until a message waits.
    PostMessageA(App.hidden_window, WM_NULL, 0, 0);
    int before = other;
    // The message posted above is already waiting, so the pump must return without running a
    // single step.
    App_IdlePump();
    EXPECT_EQ(other, before);
    Pump();
    // Replaces the act of the first thread, which is ready at all times and would keep the pump
    // running. The count is still 0 here, so the tenth step posts the message and the pump must
    // stop at exactly 10.
    g_acts[0] = [&](int32_t) {
        if (++other == 10) PostMessageA(App.hidden_window, WM_NULL, 0, 0);
        return 1;
    };
    App_IdlePump();
    EXPECT_EQ(other, 10);
}

// All that one modal call needs. The request holds a pointer to status, so the object must stay at
// one address while the thread lives, which g_runs ensures by being global.
struct ModalRun {
    ModalCallRequest request = {};
    int32_t status = 0;
    std::vector<std::string>* log = nullptr;
    std::string name;
};
ModalRun g_runs[2];
std::vector<std::string> g_callLog;

// Runs as the modal callback, with the request's argument as index into g_runs. It logs the state
// at that moment: "one held=1 enabled=0 stepping=0" means that the lock is held, the hidden window
// is disabled and no thread step is in progress.
void RecordCall(int32_t which) {
    ModalRun& r = g_runs[which];
    r.log->push_back(r.name + " held=" + std::to_string(App.modal_lock.held) +
                     " enabled=" + std::to_string(IsWindowEnabled(App.hidden_window) != 0) +
                     " stepping=" + std::to_string(Thread_Current() != nullptr));
}

// A thread whose frame runs one modal call and quits the loop when told to.
Thread* StartModal(WindowContext* w, int which, const char* name, bool quitAfter) {
    ModalRun& r = g_runs[which];
    // Reset before the pointers are set, since the assignment overwrites the whole object,
    // including the pointer to its own status.
    r = ModalRun();
    r.name = name;
    r.log = &g_callLog;
    r.request.status = &r.status;
    r.request.callback = RecordCall;
    r.request.argument = which;
    r.request.text = name;
    return Start(w, [&r, quitAfter](int32_t s) {
        // State 0 puts App_ModalCallTask on top of this frame. State 1 is reached only when that
        // task has finished, so quitting there ends the loop after the modal call is complete.
        if (s == 0) {
            Thread_PushCall(App_ModalCallTask, &r.request);
            return 1;
        }
        if (s == 1 && quitAfter) PostQuitMessage(0);
        return THREAD_DONE;
    });
}

TEST_F(LoopTest, ModalCallRunsOnHiddenWindowWithLockHeld) {
    g_callLog.clear();
    StartModal(&w1_, 0, "one", true);
    EXPECT_EQ(App_MessageLoop(), 0);
    // The status is set to 1 when the callback has run; a task killed before that leaves -1.
    EXPECT_EQ(g_runs[0].status, 1);
    EXPECT_EQ(g_callLog, (std::vector<std::string>{"one held=1 enabled=0 stepping=0"}));
    EXPECT_EQ(App.modal_lock.held, 0);
    EXPECT_TRUE(IsWindowEnabled(App.hidden_window));
    EXPECT_EQ(ProgressOf(&w1_), (std::vector<std::string>{"push Waiting on Modal Dialog Semaphore",
                                                          "text one", "pop"}));
    // The globe is stopped around the callback and restarted as it was.
    EXPECT_EQ(doubles::globe, (std::vector<std::pair<WindowContext*, int>>{{&w1_, 0}, {&w1_, 0}}));
}

TEST_F(LoopTest, SecondModalCallWaitsForTheFirst) {
    g_callLog.clear();
    StartModal(&w1_, 0, "first", true);  // started first, runs second (newest first)
    StartModal(&w2_, 1, "second", false);
    EXPECT_EQ(App_MessageLoop(), 0);
    EXPECT_EQ(g_callLog, (std::vector<std::string>{"second held=1 enabled=0 stepping=0",
                                                   "first held=1 enabled=0 stepping=0"}));
    EXPECT_EQ(g_runs[0].status, 1);
    EXPECT_EQ(g_runs[1].status, 1);
    EXPECT_EQ(ProgressOf(&w1_), (std::vector<std::string>{"push Waiting on Modal Dialog Semaphore",
                                                          "text first", "pop"}));
    // The first window waited, with the waiting text, until the second had popped its entry.
    std::vector<std::string> order;
    for (const ProgressCall& p : doubles::progress)
        order.push_back(p.op + (p.window == &w1_ ? "1" : "2"));
    // The second window's thread runs first and gets the lock. The first one then pushes its
    // waiting text, but its own text appears only after pop2, when the lock is free again.
    EXPECT_EQ(order,
              (std::vector<std::string>{"push2", "push1", "text2", "pop2", "text1", "pop1"}));
    EXPECT_EQ(App.modal_lock.held, 0);
}

// Kills the task at each stage of the modal call. Whatever the stage, its progress entry must be
// popped, its place in the lock's queue removed and a lock it holds released, and a callback still
// in the message queue must not run later.
TEST_F(LoopTest, KilledModalCallLeavesTheLockRight) {
    struct Case {
        const char* name;
        // The first step only pushes the task. With the lock taken, step 2 leaves it waiting; with
        // the lock free, it holds the lock after 3 steps and has posted the call after 4.
        int ticks;      // steps before the kill
        bool dispatch;  // the hidden window ran the callback before the kill
        bool lockTakenByTest;
        int status;
        size_t calls;
    } cases[] = {
        {"waiting for the lock", 2, false, true, -1, 0},
        {"holding, call not posted yet", 3, false, false, -1, 0},
        {"holding, call posted", 4, false, false, -1, 0},
        {"holding, call done", 4, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doubles::Reset();
        g_callLog.clear();
        // Every case starts with a free lock and an empty queue, whatever the previous one left.
        AsyncLock_Init(&App.modal_lock);
        if (c.lockTakenByTest) {
            ASSERT_EQ(AsyncLock_TryAcquire(&App.modal_lock), 1);
        }
        StartModal(&w1_, 0, "k", false);
        // Thread_RunOnce is used instead of the loop so that no message is dispatched between the
        // steps; the posted call stays in the queue until Pump.
        for (int i = 0; i < c.ticks; ++i) ASSERT_EQ(Thread_RunOnce(), 1);
        if (c.dispatch) Pump();
        Thread_KillWindow(&w1_);
        Pump();  // a call posted by the killed task must not run now
        EXPECT_EQ(g_runs[0].status, c.status);
        EXPECT_EQ(g_callLog.size(), c.calls);
        // A killed waiter must not stay in the queue, or a later release would hand the lock to a
        // thread that no longer exists.
        EXPECT_EQ(App.modal_lock.head, nullptr);
        if (c.lockTakenByTest) {
            // The lock belongs to the test here, not to the killed task, which was only waiting.
            // The kill must leave it held until the test releases it.
            EXPECT_EQ(App.modal_lock.held, 1);
            AsyncLock_Release(&App.modal_lock);
        }
        EXPECT_EQ(App.modal_lock.held, 0);
        std::vector<std::string> p = ProgressOf(&w1_);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front(), "push Waiting on Modal Dialog Semaphore");
        EXPECT_EQ(p.back(), "pop");
        EXPECT_FALSE(Thread_AnyRunning());
    }
}

TEST_F(LoopTest, EnableAllWindowsWithSemaphore) {
    // A plain window serves as the frame of w1_. w2_ comes first in the list and has no frame, so
    // the walk over the windows has to get past it.
    HWND frame = CreateWindowA("STATIC", "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               App.instance, nullptr);
    w1_.frame = frame;
    // The first argument is 0 to disable and 1 to enable. With 1 as the second argument, disabling
    // also takes the modal lock and enabling releases it.
    EXPECT_EQ(App_EnableAllWindows(0, 1), 1);
    EXPECT_FALSE(IsWindowEnabled(frame));
    EXPECT_FALSE(IsWindowEnabled(App.hidden_window));
    EXPECT_EQ(App.modal_lock.held, 1);
    EXPECT_EQ(App_EnableAllWindows(0, 1), 0);  // held: refused with a beep
    EXPECT_EQ(App_EnableAllWindows(1, 1), 1);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(App.modal_lock.held, 0);
    DestroyWindow(frame);
    // TearDown leaves App.window_list set while it kills threads, so the context must not keep the
    // handle of a destroyed window.
    w1_.frame = nullptr;
}

}  // namespace

namespace {
int g_dialogCommands;
// Counts the commands that reach the dialog and closes on IDCANCEL, so an accelerator taken for a
// dialog command shows both in the count and in the missing window.
INT_PTR CALLBACK CountingDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND) {
        ++g_dialogCommands;
        if (LOWORD(wParam) == IDCANCEL) DestroyWindow(dlg);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}
}  // namespace

TEST_F(LoopTest, AcceleratorsDoNotReachTheActiveModelessDialog) {
    // Ctrl+N is command 2 of the accelerators, IDCANCEL in a dialog.
    App.accelerators = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(32513));
    ASSERT_NE(App.accelerators, nullptr);
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1344), nullptr,
                                  CountingDialog, 0);
    ASSERT_NE(dlg, nullptr);
    App.active_dialog = dlg;
    g_dialogCommands = 0;
    // Accelerators look up Ctrl in the thread's key state, which posted messages do not change.
    // The state is therefore set by hand, with 0x80 as the bit for a key held down.
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // The keys are posted to a control inside the dialog, as if it had the focus, so the loop has
    // to decide between the accelerator table and the dialog.
    HWND edit = GetDlgItem(dlg, 1345);
    PostMessageA(edit, WM_KEYDOWN, 'N', 0x00310001);
    PostMessageA(edit, WM_KEYUP, 'N', (LPARAM)0xC0310001);
    // Ends the loop as soon as it has nothing more to do, which is after both key messages were
    // handled. The hook stays in place for the second run below.
    g_onWait = [] { PostQuitMessage(0); };
    App_MessageLoop();
    // Ctrl is put back before the checks, so the held key does not carry over into later tests.
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(g_dialogCommands, 0);
    // Nor to a dialog that is not the active one.
    App.active_dialog = nullptr;
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(edit, WM_KEYDOWN, 'N', 0x00310001);
    App_MessageLoop();
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(g_dialogCommands, 0);
    App.accelerators = nullptr;
    // If a check above failed, the dialog may already have closed itself.
    if (IsWindow(dlg)) DestroyWindow(dlg);
}
