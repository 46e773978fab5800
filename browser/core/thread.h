// Cooperative threads: every long operation is a stack of state functions that the message loop
// steps one call at a time.
#pragma once
#include <cstdint>

struct WindowContext;

// (window, state, address of the frame's data-block pointer) -> next state.
// State 0 is the first call, -1 the abort call; THREAD_DONE ends the frame.
typedef int (*ThreadProc)(WindowContext* window, int32_t state, void** data);

constexpr int THREAD_DONE = 0x7fff;
constexpr int THREAD_ABORT = -1;

struct ThreadFrame {
    ThreadFrame* below;
    ThreadProc callback;
    int16_t state;
    void* data;  // Mem_Alloc block owned by the frame; freed when the frame ends
};

struct Thread {
    uint16_t id;
    WindowContext* window;
    ThreadFrame* top;
    Thread* next;
    uint16_t blocked;
    uint16_t key;
    uint16_t dying;  // set while Thread_Terminate runs its abort calls
};

void Thread_Init();
// A new thread with one frame at state 0; null (nothing reported) when memory runs out, in which
// case the data block is still the caller's.
Thread* Thread_Create(ThreadProc proc, void* data, WindowContext* window);
// Pushes a child frame on the running thread. Null (message 20055 reported) when memory runs out;
// the data block then stays the caller's.
ThreadFrame* Thread_PushCall(ThreadProc proc, void* data);
// Most children get a fresh zeroed block of their own; these carry the out-of-memory handling
// that goes with it, so a caller says only what goes into the block.
// A zeroed block for a child frame; null, with message 20055 reported for the window, when
// memory runs out.
void* Thread_NewBlock(WindowContext* window, uint32_t size);
// Pushes proc with the block, which the frame then owns. False (reported) when the frame cannot
// be had; the block is freed then.
bool Thread_PushBlock(ThreadProc proc, void* block);
// A zeroed T, set up by fill(T&) and pushed with proc: the block, or null when either
// allocation failed (reported; nothing is left to free).
template <class T, class Fill>
T* Thread_PushNew(WindowContext* window, ThreadProc proc, Fill fill) {
    T* block = static_cast<T*>(Thread_NewBlock(window, sizeof(T)));
    if (!block) return nullptr;
    fill(*block);
    return Thread_PushBlock(proc, block) ? block : nullptr;
}
int Thread_RunOnce();
Thread* Thread_Current();
WindowContext* Thread_GetWindow(Thread* t);
int Thread_Exists(Thread* t);
int Thread_AnyRunning();
// The head of the thread list (newest first), for walks by other modules.
Thread* Thread_First();
void Thread_Kill(Thread* t);
void Thread_KillWindow(WindowContext* window);
void Thread_Block(Thread* t);
int Thread_Unblock(Thread* t);
void Thread_BlockWithKey(Thread* t, uint16_t key);
int Thread_UnblockWithKey(Thread* t, uint16_t key);
void Thread_BlockWindow(WindowContext* window);
void Thread_UnblockWindow(WindowContext* window);
int Thread_IsTerminating();
void Thread_Terminate(Thread* t);

// A lock whose waiters are windows' threads; the modal-dialog lock is its one global instance.
struct AsyncLockWait;
struct AsyncLockWaiter {
    WindowContext* window;
    AsyncLockWaiter* next;
    AsyncLockWait* wait;  // the wait task's block, told when the lock is handed over
};

struct AsyncLock {
    uint16_t held;
    AsyncLockWaiter* head;
    AsyncLockWaiter* tail;
};

// Data block of AsyncLock_WaitTask. Callers fill result and lock; the rest is the task's.
struct AsyncLockWait {
    int32_t* result;
    AsyncLock* lock;
    AsyncLockWaiter* waiter;  // queued waiter, or null
    int32_t granted;          // 1 once a release handed the lock to this wait
};

void AsyncLock_Init(AsyncLock* lock);
int AsyncLock_TryAcquire(AsyncLock* lock);
void AsyncLock_Release(AsyncLock* lock);
int AsyncLock_WaitTask(WindowContext* window, int32_t state, void** data);
