// The cooperative scheduler and the asynchronous lock.
#include "browser/core/thread.h"

#include <new>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/net/wsock.h"

static Thread* s_list;      // newest first
static Thread* s_cursor;    // where the next tick starts looking; null = the head
static Thread* s_running;   // the thread whose frame is being called
static Thread* s_stepping;  // the thread of the tick in progress (its step may be on the stack)
static uint16_t s_nextId;
static uint16_t s_terminating;
static uint16_t s_killRunning;

void Thread_Init() {
    s_list = s_cursor = s_running = s_stepping = nullptr;
    s_nextId = 1;
    s_terminating = s_killRunning = 0;
}

Thread* Thread_Create(ThreadProc proc, void* data, WindowContext* window) {
    Thread* t = static_cast<Thread*>(Mem_Alloc(sizeof(Thread)));
    if (!t) return nullptr;
    ThreadFrame* f = static_cast<ThreadFrame*>(Mem_Alloc(sizeof(ThreadFrame)));
    if (!f) {
        Mem_Free(t);
        return nullptr;
    }
    f->callback = proc;
    f->data = data;
    t->id = s_nextId++;
    t->window = window;
    t->top = f;
    t->next = s_list;
    s_list = t;
    return t;
}

ThreadFrame* Thread_PushCall(ThreadProc proc, void* data) {
    if (!s_running) return nullptr;
    ThreadFrame* f = static_cast<ThreadFrame*>(Mem_Alloc(sizeof(ThreadFrame)));
    if (!f) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    f->callback = proc;
    f->data = data;
    f->below = s_running->top;
    s_running->top = f;
    return f;
}

void* Thread_NewBlock(WindowContext* window, uint32_t size) {
    void* block = Mem_Alloc(size);
    if (!block) Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
    return block;
}

bool Thread_PushBlock(ThreadProc proc, void* block) {
    if (Thread_PushCall(proc, block)) return true;
    Mem_Free(block);
    return false;
}

static void Frame_Free(ThreadFrame* f) {
    if (f->data) Mem_Free(f->data);
    Mem_Free(f);
}

// Takes a finished frame out of its thread. When the step pushed children, the one directly
// above the frame inherits its below pointer, so the child returns to the frame's parent.
static void Frame_Remove(Thread* t, ThreadFrame* f) {
    if (t->top == f) {
        t->top = f->below;
    } else {
        for (ThreadFrame* above = t->top; above; above = above->below)
            if (above->below == f) {
                above->below = f->below;
                break;
            }
    }
    Frame_Free(f);
}

int Thread_RunOnce() {
    if (s_stepping) return 0;  // a modal loop inside a step must not start another step
    if (!s_cursor) s_cursor = s_list;
    if (!s_cursor) return 0;
    Thread* t = s_cursor;
    while (t->blocked) {
        t = t->next ? t->next : s_list;
        if (t == s_cursor) return 0;
    }
    s_running = s_stepping = t;
    ThreadFrame* f = t->top;
    int next;
    try {
        next = f->callback(t->window, f->state, &f->data);
    } catch (const std::bad_alloc&) {
        // Memory ran out inside the step: the frame gets its abort call, as for a block that
        // could not be allocated, and the load ends; the program goes on.
        Err_Report(t->window, ERR_NO_MEMORY, nullptr, nullptr);
        next = THREAD_ABORT;
    }
    f->state = (int16_t)next;
    if (f->state == THREAD_DONE) Frame_Remove(t, f);
    s_cursor = t->next;
    if (!t->top || s_killRunning) {
        s_killRunning = 0;
        Thread_Terminate(t);
    }
    s_running = s_stepping = nullptr;
    return 1;
}

Thread* Thread_Current() { return s_running; }

WindowContext* Thread_GetWindow(Thread* t) { return t ? t->window : nullptr; }

int Thread_Exists(Thread* t) {
    for (Thread* p = s_list; p; p = p->next)
        if (p == t) return 1;
    return 0;
}

int Thread_AnyRunning() { return s_list != nullptr; }

Thread* Thread_First() { return s_list; }

int Thread_IsTerminating() { return s_terminating; }

static void Thread_Unlink(Thread* t) {
    if (s_cursor == t) s_cursor = t->next;
    for (Thread** p = &s_list; *p; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            return;
        }
}

void Thread_Terminate(Thread* t) {
    if (!t || t->dying) return;
    t->dying = 1;
    uint16_t wasTerminating = s_terminating;
    Thread* wasRunning = s_running;
    s_terminating = 1;
    s_running = t;
    while (ThreadFrame* f = t->top) {
        if (f->state == 0) {
            f->state = (int16_t)f->callback(t->window, 0, &f->data);
            if (t->top != f) continue;  // it pushed a child: that one goes first
        }
        if (f->state != THREAD_DONE) f->callback(t->window, THREAD_ABORT, &f->data);
        t->top = f->below;
        Frame_Free(f);
    }
    Thread_Unlink(t);
    s_running = wasRunning;
    s_terminating = wasTerminating;
    Mem_Free(t);
}

void Thread_Kill(Thread* t) {
    if (!t || t->dying || !Thread_Exists(t)) return;
    if (t == s_stepping) {
        s_killRunning = 1;  // its step is still on the stack: end it after the step
        return;
    }
    if (s_cursor == t) s_cursor = t->next;
    Thread_Terminate(t);
}

void Thread_KillWindow(WindowContext* window) {
    if (!s_list) {
        WSock_CloseAll();
        return;
    }
    // An abort call may end other threads, so the walk starts again after every kill.
    for (bool again = true; again;) {
        again = false;
        for (Thread* t = s_list; t; t = t->next) {
            if (t->window != window || t->dying) continue;
            if (t == s_stepping && s_killRunning) continue;
            Thread_Kill(t);
            again = true;
            break;
        }
    }
}

void Thread_Block(Thread* t) {
    if (!t) return;
    t->blocked = 1;
    t->key = 0;
}

int Thread_Unblock(Thread* t) {
    if (!t || t->key) return 0;
    t->blocked = 0;
    return 1;
}

void Thread_BlockWithKey(Thread* t, uint16_t key) {
    if (!t) return;
    t->blocked = 1;
    t->key = key;
}

int Thread_UnblockWithKey(Thread* t, uint16_t key) {
    if (!t || t->key != key) return 0;
    t->blocked = 0;
    t->key = 0;
    return 1;
}

void Thread_BlockWindow(WindowContext* window) {
    for (Thread* t = s_list; t; t = t->next)
        if (t->window == window) Thread_Block(t);
}

void Thread_UnblockWindow(WindowContext* window) {
    for (Thread* t = s_list; t; t = t->next)
        if (t->window == window) Thread_Unblock(t);
}

void AsyncLock_Init(AsyncLock* lock) {
    if (!lock) return;
    lock->held = 0;
    lock->head = lock->tail = nullptr;
}

int AsyncLock_TryAcquire(AsyncLock* lock) {
    if (!lock || lock->held) return 0;
    lock->held = 1;
    return 1;
}

void AsyncLock_Release(AsyncLock* lock) {
    if (!lock || !lock->held) return;
    AsyncLockWaiter* w = lock->head;
    if (!w) {
        lock->held = 0;
        return;
    }
    // Ownership passes to the first waiter; the lock stays held.
    lock->head = w->next;
    if (!lock->head) lock->tail = nullptr;
    if (w->wait) {
        w->wait->granted = 1;
        w->wait->waiter = nullptr;
    }
    WindowContext* window = w->window;
    Mem_Free(w);
    Thread_UnblockWindow(window);
}

static void AsyncLock_Dequeue(AsyncLock* lock, AsyncLockWaiter* w) {
    AsyncLockWaiter* prev = nullptr;
    for (AsyncLockWaiter* p = lock->head; p; prev = p, p = p->next) {
        if (p != w) continue;
        if (prev)
            prev->next = p->next;
        else
            lock->head = p->next;
        if (lock->tail == p) lock->tail = prev;
        Mem_Free(p);
        return;
    }
}

int AsyncLock_WaitTask(WindowContext* window, int32_t state, void** data) {
    AsyncLockWait* b = static_cast<AsyncLockWait*>(*data);
    switch (state) {
        case 0: {
            if (AsyncLock_TryAcquire(b->lock)) {
                *b->result = 1;
                return THREAD_DONE;
            }
            AsyncLockWaiter* w = static_cast<AsyncLockWaiter*>(Mem_Alloc(sizeof(AsyncLockWaiter)));
            if (!w) {
                *b->result = 0;
                return THREAD_DONE;
            }
            w->window = window;
            w->wait = b;
            b->waiter = w;
            if (b->lock->tail)
                b->lock->tail->next = w;
            else
                b->lock->head = w;
            b->lock->tail = w;
            Thread_BlockWindow(window);
            return 1;
        }
        case 1:
            if (!b->granted) {
                // Woken by something other than the hand-over: keep waiting.
                Thread_Block(Thread_Current());
                return 1;
            }
            *b->result = 1;
            return THREAD_DONE;
        case THREAD_ABORT:
            if (b->waiter) {
                // Leave the queue, so the lock never passes to a window nobody will release it in.
                AsyncLock_Dequeue(b->lock, b->waiter);
                b->waiter = nullptr;
                Thread_UnblockWindow(window);
            } else if (b->granted) {
                b->granted = 0;
                AsyncLock_Release(b->lock);  // handed over but never taken up: pass it on
            }
            *b->result = 0;
            return THREAD_DONE;
        default:
            return THREAD_DONE;
    }
}
