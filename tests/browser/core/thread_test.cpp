// Tests of the cooperative threads and the modal-dialog lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/net/wsock.h"
#include "browser/services.h"
#include "support/doubles.h"

namespace {

// Every frame's data block names the behaviour that its state function runs.
struct Named {
    char name[16];
};

std::vector<std::string> g_log;
std::map<std::string, std::function<int(int32_t)>> g_act;

int Scripted(WindowContext*, int32_t state, void** data) {
    std::string name = static_cast<Named*>(*data)->name;
    g_log.push_back(name + std::to_string(state));
    auto it = g_act.find(name);
    if (it == g_act.end()) return THREAD_DONE;
    return it->second(state);
}

void* Block(const char* name) {
    Named* n = static_cast<Named*>(Mem_Alloc(sizeof(Named)));
    if (!n) return nullptr;
    strncpy(n->name, name, sizeof n->name - 1);
    return n;
}

Thread* Start(const char* name, WindowContext* w = nullptr) {
    return Thread_Create(Scripted, Block(name), w);
}

WindowContext* const W1 = reinterpret_cast<WindowContext*>(0x1000);
WindowContext* const W2 = reinterpret_cast<WindowContext*>(0x2000);

class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Thread_Init();
        g_log.clear();
        g_act.clear();
        doubles::Reset();
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    // Runs ticks until none runs (bounded).
    int Drain(int most = 100) {
        int n = 0;
        while (n < most && Thread_RunOnce()) ++n;
        return n;
    }
    int32_t live_ = 0;
};

using Log = std::vector<std::string>;

TEST_F(ThreadTest, TickWithNothingToRun) {
    EXPECT_EQ(Thread_RunOnce(), 0);
    Thread* a = Start("a");
    Thread* b = Start("b");
    Thread_Block(a);
    Thread_Block(b);
    EXPECT_EQ(Thread_RunOnce(), 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(Thread_AnyRunning(), 1);
}

TEST_F(ThreadTest, RoundRobinNewestFirst) {
    for (const char* n : {"t1", "t2", "t3"}) g_act[n] = [](int32_t s) { return s + 1; };
    Start("t1");
    Start("t2");
    Start("t3");
    for (int i = 0; i < 6; ++i) ASSERT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(g_log, (Log{"t30", "t20", "t10", "t31", "t21", "t11"}));
}

TEST_F(ThreadTest, IdsCountFromOne) {
    Thread* a = Start("a");
    Thread* b = Start("b");
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(Thread_GetWindow(nullptr), nullptr);
}

TEST_F(ThreadTest, BlockingByKeyAndWindow) {
    Thread* a = Start("a", W1);
    Thread* b = Start("b", W1);
    Thread* c = Start("c", W2);
    Thread_BlockWithKey(a, 7);
    EXPECT_EQ(Thread_Unblock(a), 0);
    Thread_UnblockWindow(W1);
    EXPECT_EQ(a->blocked, 1);
    EXPECT_EQ(Thread_UnblockWithKey(a, 8), 0);
    EXPECT_EQ(a->blocked, 1);
    EXPECT_EQ(Thread_UnblockWithKey(a, 7), 1);
    EXPECT_EQ(a->blocked, 0);
    EXPECT_EQ(a->key, 0);

    // A window block clears every key of the window, so the window unblock wakes them all.
    Thread_BlockWithKey(a, 9);
    Thread_BlockWindow(W1);
    EXPECT_EQ(a->key, 0);
    EXPECT_EQ(b->blocked, 1);
    EXPECT_EQ(c->blocked, 0);
    Thread_UnblockWindow(W1);
    EXPECT_EQ(a->blocked, 0);
    EXPECT_EQ(b->blocked, 0);
}

TEST_F(ThreadTest, KillingNeverRunFrame) {
    struct Case {
        int first_result;
        Log expected;
    } cases[] = {
        {5, {"a0", "a-1"}}, {THREAD_DONE, {"a0"}},  // its first call ended it: no abort call
    };
    for (const Case& c : cases) {
        g_log.clear();
        int r = c.first_result;
        g_act["a"] = [r](int32_t s) { return s == 0 ? r : THREAD_DONE; };
        Thread* t = Start("a");
        Thread_Kill(t);
        EXPECT_EQ(g_log, c.expected);
        EXPECT_EQ(Thread_Exists(t), 0);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
}

TEST_F(ThreadTest, KillOwnThreadInStep) {
    Thread* self = nullptr;
    g_act["low"] = [](int32_t s) {
        if (s == 0) {
            Thread_PushCall(Scripted, Block("top"));
            return 6;
        }
        return THREAD_DONE;
    };
    g_act["top"] = [&](int32_t s) {
        if (s == 0) {
            Thread_Kill(self);
            EXPECT_TRUE(Thread_Exists(self));  // only after the step
            return 4;
        }
        return THREAD_DONE;
    };
    self = Start("low");
    ASSERT_EQ(Thread_RunOnce(), 1);
    ASSERT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(Thread_Exists(self), 0);
    EXPECT_EQ(g_log, (Log{"low0", "top0", "top-1", "low-1"}));
}

TEST_F(ThreadTest, PushOutsideAStepDoesNothing) {
    void* b = Block("x");
    EXPECT_EQ(Thread_PushCall(Scripted, b), nullptr);
    Mem_Free(b);
}

TEST_F(ThreadTest, HandOverByPushAndEnd) {
    g_act["bottom"] = [](int32_t s) {
        if (s == 0) {
            Thread_PushCall(Scripted, Block("middle"));
            return 5;
        }
        return THREAD_DONE;
    };
    g_act["middle"] = [](int32_t) {
        Thread_PushCall(Scripted, Block("child"));
        return THREAD_DONE;  // hands over to the child
    };
    g_act["child"] = [](int32_t s) { return s == 0 ? 1 : THREAD_DONE; };
    Thread* t = Start("bottom");
    ASSERT_EQ(Thread_RunOnce(), 1);
    ASSERT_EQ(Thread_RunOnce(), 1);
    // The middle frame is gone at once: the child sits on the bottom frame.
    ASSERT_NE(t->top, nullptr);
    EXPECT_STREQ(static_cast<Named*>(t->top->data)->name, "child");
    EXPECT_STREQ(static_cast<Named*>(t->top->below->data)->name, "bottom");
    Drain();
    EXPECT_EQ(g_log, (Log{"bottom0", "middle0", "child0", "child1", "bottom5"}));
    EXPECT_EQ(Thread_Exists(t), 0);
}

TEST_F(ThreadTest, LastFrameEndingRemovesThreadWithoutAbort) {
    Thread* t = Start("a");
    ASSERT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(Thread_Exists(t), 0);
    EXPECT_EQ(g_log, (Log{"a0"}));
    EXPECT_EQ(Thread_AnyRunning(), 0);
}

TEST_F(ThreadTest, MinusOneAsNextStateIsTheAbortCall) {
    g_act["a"] = [](int32_t s) { return s == 0 ? -1 : THREAD_DONE; };
    Start("a");
    Drain();
    EXPECT_EQ(g_log, (Log{"a0", "a-1"}));
}

// A step whose memory runs out inside a library container ends its load, not the program: the
// frame gets its abort call (which reports the failure to the frame below), and other threads
// run on.
TEST_F(ThreadTest, AFailedAllocationInAStepEndsItsThreadOnly) {
    g_act["load"] = [](int32_t s) {
        if (s == 0) {
            Thread_PushCall(Scripted, Block("reader"));
            return 1;
        }
        return THREAD_DONE;
    };
    g_act["reader"] = [](int32_t s) -> int {
        if (s == 0) throw std::bad_alloc();
        return THREAD_DONE;
    };
    g_act["other"] = [](int32_t s) { return s < 2 ? s + 1 : THREAD_DONE; };
    Thread* load = Start("load", W1);
    Thread* other = Start("other");
    Drain();
    EXPECT_FALSE(Thread_Exists(load));
    EXPECT_FALSE(Thread_Exists(other));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "reader-1"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "load1"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "other2"), 1);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20055);
    EXPECT_EQ(doubles::errors[0].window, W1);
}

TEST_F(ThreadTest, KillWindowWithNoThreadsClosesSockets) {
    ASSERT_EQ(WSock_Load(1), 0);
    ASSERT_EQ(WSock_IsLoaded(), 1);
    auto isOpen = [](SOCKET s) {
        u_long nonBlocking = 1;
        return WSock_IoctlSocket(s, FIONBIO, &nonBlocking) == 0;
    };
    SOCKET a = WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(a, INVALID_SOCKET);
    // A window keeps a connection on the socket: it must not name the number once closed.
    WindowContext window = {};
    window.kept = {KEPT_HTTP, 0x0100007f, (int32_t)a, nullptr, 0};
    App.window_list = &window;

    // While a thread exists, the sockets may belong to a load and stay open.
    Start("a", W2);
    Thread_KillWindow(W1);
    EXPECT_TRUE(isOpen(a));
    EXPECT_EQ(Thread_AnyRunning(), 1);
    Thread_KillWindow(W2);

    Thread_KillWindow(W1);  // no thread at all: every open socket is closed
    EXPECT_FALSE(isOpen(a));
    EXPECT_EQ(window.kept.kind, 0);
    EXPECT_EQ(window.kept.socket, -1);
    App.window_list = nullptr;
    WSock_Unload();
}

TEST_F(ThreadTest, KillWindowSurvivesAbortsThatEndOtherThreads) {
    // The abort call of one thread kills the next one in the list: the walk must not follow
    // a pointer into the freed thread.
    Thread *a = nullptr, *b = nullptr, *c = nullptr, *other = nullptr;
    for (const char* n : {"a", "b", "c", "other"})
        g_act[n] = [](int32_t s) { return s == 0 ? 1 : 2; };
    g_act["c"] = [&](int32_t s) {
        if (s == -1) Thread_Kill(b);
        return s == 0 ? 1 : THREAD_DONE;
    };
    a = Start("a", W1);
    b = Start("b", W1);
    other = Start("other", W2);
    c = Start("c", W1);
    Drain(4);
    g_log.clear();
    Thread_KillWindow(W1);
    EXPECT_FALSE(Thread_Exists(a));
    EXPECT_FALSE(Thread_Exists(b));
    EXPECT_FALSE(Thread_Exists(c));
    EXPECT_TRUE(Thread_Exists(other));
    EXPECT_EQ(g_log, (Log{"c-1", "b-1", "a-1"}));
}

TEST_F(ThreadTest, KillWindowFromOwnStep) {
    Thread* peer = nullptr;
    g_act["peer"] = [](int32_t) { return 1; };
    g_act["killer"] = [](int32_t s) {
        if (s == 1) {
            Thread_KillWindow(W1);
            return 2;
        }
        return s == 0 ? 1 : THREAD_DONE;
    };
    Thread* killer = Start("killer", W1);
    peer = Start("peer", W1);
    Drain(2);
    Thread_Block(peer);
    g_log.clear();
    ASSERT_EQ(Thread_RunOnce(), 1);  // killer1: the peer ends at once, the killer after its step
    EXPECT_FALSE(Thread_Exists(peer));
    EXPECT_FALSE(Thread_Exists(killer));
    EXPECT_EQ(g_log, (Log{"killer1", "peer-1", "killer-1"}));
}

TEST_F(ThreadTest, OutOfMemory) {
    Mem_FailAfter(1);
    void* block = Block("x");  // the first allocation fails
    EXPECT_EQ(block, nullptr);
    void* b = Block("a");
    Mem_FailAfter(2);  // the Thread succeeds, its frame does not
    EXPECT_EQ(Thread_Create(Scripted, b, nullptr), nullptr);
    EXPECT_EQ(Mem_LiveCount(), live_ + 1);
    Mem_Free(b);

    // A push without memory reports 20055; the parent is called again in the state it returned.
    void* child = nullptr;
    g_act["p"] = [&](int32_t s) {
        if (s == 0) {
            child = Block("child");
            Mem_FailAfter(1);
            EXPECT_EQ(Thread_PushCall(Scripted, child), nullptr);
            return 3;
        }
        return THREAD_DONE;
    };
    Start("p");
    Drain();
    Mem_Free(child);
    EXPECT_EQ(g_log, (Log{"p0", "p3"}));
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20055);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
}

// The child gets a zeroed block filled by the caller; without memory for the block nothing is
// filled, and without memory for the frame the block is freed, each reported once.
TEST_F(ThreadTest, PushNewOwnsItsBlockOnEveryPath) {
    int fills = 0;
    auto fill = [&](Named& n) {
        ++fills;
        EXPECT_EQ(n.name[sizeof n.name - 1], 0);
        strcpy(n.name, "child");
    };
    std::vector<Named*> pushed;
    g_act["p"] = [&](int32_t s) {
        if (s != 0) return THREAD_DONE;
        pushed.push_back(Thread_PushNew<Named>(W1, Scripted, fill));
        Mem_FailAfter(1);  // the block
        pushed.push_back(Thread_PushNew<Named>(W1, Scripted, fill));
        Mem_FailAfter(2);  // the frame
        pushed.push_back(Thread_PushNew<Named>(W1, Scripted, fill));
        return 1;
    };
    Start("p", W1);
    Drain();
    ASSERT_EQ(pushed.size(), 3u);
    EXPECT_NE(pushed[0], nullptr);
    EXPECT_EQ(pushed[1], nullptr);
    EXPECT_EQ(pushed[2], nullptr);
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(g_log, (Log{"p0", "child0", "p1"}));
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].message, 20055);
    EXPECT_EQ(doubles::errors[0].window, W1);
    EXPECT_EQ(doubles::errors[1].message, 20055);
}

TEST_F(ThreadTest, IsTerminatingOnlyDuringAbortCalls) {
    std::vector<int> seen;
    g_act["a"] = [&](int32_t s) {
        seen.push_back(Thread_IsTerminating());
        EXPECT_EQ(Thread_GetWindow(Thread_Current()), W1);
        return s == 0 ? 1 : THREAD_DONE;
    };
    Thread* t = Start("a", W1);
    Thread_RunOnce();
    Thread_Kill(t);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(Thread_IsTerminating(), 0);
    EXPECT_EQ(Thread_Current(), nullptr);
}

// --- The asynchronous lock ---

struct Waiter {
    Named named;
    AsyncLockWait* wait = nullptr;
    int32_t result = -7;
};

class LockTest : public ThreadTest {
  protected:
    void SetUp() override {
        ThreadTest::SetUp();
        AsyncLock_Init(&lock_);
    }
    // A thread whose bottom frame waits for the lock and then logs the result.
    Thread* Wait(const char* name, WindowContext* w, int32_t* result) {
        g_act[name] = [this, result](int32_t s) {
            if (s == 0) {
                AsyncLockWait* b = static_cast<AsyncLockWait*>(Mem_Alloc(sizeof(AsyncLockWait)));
                b->result = result;
                b->lock = &lock_;
                Thread_PushCall(AsyncLock_WaitTask, b);
                return 1;
            }
            if (s == 1) {
                Thread_Block(Thread_Current());  // holds the lock (or not) until the test ends
                return 2;
            }
            return THREAD_DONE;
        };
        return Start(name, w);
    }
    AsyncLock lock_;
};

TEST_F(LockTest, TryAcquireAndRelease) {
    EXPECT_EQ(AsyncLock_TryAcquire(nullptr), 0);
    EXPECT_EQ(AsyncLock_TryAcquire(&lock_), 1);
    EXPECT_EQ(AsyncLock_TryAcquire(&lock_), 0);
    AsyncLock_Release(&lock_);
    EXPECT_EQ(lock_.held, 0);
    AsyncLock_Release(&lock_);  // not held: nothing
    AsyncLock_Release(nullptr);
    EXPECT_EQ(lock_.held, 0);
}

TEST_F(LockTest, HandOverToTwoWaitingWindowsInTurn) {
    ASSERT_EQ(AsyncLock_TryAcquire(&lock_), 1);
    int32_t r1 = -7, r2 = -7;
    Thread* t1 = Wait("w1", W1, &r1);
    Drain();
    Thread* t2 = Wait("w2", W2, &r2);
    Drain();
    EXPECT_EQ(t1->blocked, 1);
    EXPECT_EQ(t2->blocked, 1);

    AsyncLock_Release(&lock_);  // to W1
    EXPECT_EQ(lock_.held, 1);
    Drain();
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, -7);
    EXPECT_EQ(t2->blocked, 1);

    AsyncLock_Release(&lock_);  // W1 done: to W2
    EXPECT_EQ(lock_.held, 1);
    Drain();
    EXPECT_EQ(r2, 1);
    AsyncLock_Release(&lock_);  // nobody waits: free
    EXPECT_EQ(lock_.held, 0);
    EXPECT_EQ(lock_.head, nullptr);
    EXPECT_EQ(lock_.tail, nullptr);
}

TEST_F(LockTest, KilledWaiterLeavesTheQueue) {
    ASSERT_EQ(AsyncLock_TryAcquire(&lock_), 1);
    int32_t r1 = -7, r2 = -7;
    Thread* t1 = Wait("w1", W1, &r1);
    Drain();
    Thread* t2 = Wait("w2", W2, &r2);
    Drain();
    Thread_KillWindow(W1);
    EXPECT_FALSE(Thread_Exists(t1));
    EXPECT_EQ(r1, 0);
    AsyncLock_Release(&lock_);  // goes straight to W2
    Drain();
    EXPECT_EQ(r2, 1);
    EXPECT_TRUE(Thread_Exists(t2));
    AsyncLock_Release(&lock_);
    EXPECT_EQ(lock_.held, 0);
}

TEST_F(LockTest, WaiterKilledAfterHandOverPassesTheLockOn) {
    ASSERT_EQ(AsyncLock_TryAcquire(&lock_), 1);
    int32_t r1 = -7, r2 = -7;
    Wait("w1", W1, &r1);
    Drain();
    Wait("w2", W2, &r2);
    Drain();
    AsyncLock_Release(&lock_);  // handed to W1, which is killed before it runs
    Thread_KillWindow(W1);
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(lock_.held, 1);  // now W2's
    Drain();
    EXPECT_EQ(r2, 1);
    AsyncLock_Release(&lock_);
    EXPECT_EQ(lock_.held, 0);
}

TEST_F(LockTest, SpuriousWakeKeepsWaiting) {
    ASSERT_EQ(AsyncLock_TryAcquire(&lock_), 1);
    int32_t r1 = -7;
    Thread* t = Wait("w1", W1, &r1);
    Drain();
    Thread_UnblockWindow(W1);  // not a hand-over
    Drain();
    EXPECT_EQ(r1, -7);
    EXPECT_EQ(t->blocked, 1);
    AsyncLock_Release(&lock_);
    Drain();
    EXPECT_EQ(r1, 1);
    AsyncLock_Release(&lock_);
}

TEST_F(LockTest, NoMemoryForWaiter) {
    ASSERT_EQ(AsyncLock_TryAcquire(&lock_), 1);
    int32_t r = -7;
    g_act["w"] = [&](int32_t s) {
        if (s == 0) {
            AsyncLockWait* b = static_cast<AsyncLockWait*>(Mem_Alloc(sizeof(AsyncLockWait)));
            b->result = &r;
            b->lock = &lock_;
            Thread_PushCall(AsyncLock_WaitTask, b);
            Mem_FailAfter(1);  // the waiter record
            return 1;
        }
        return THREAD_DONE;
    };
    Start("w", W1);
    Drain();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(lock_.head, nullptr);
    AsyncLock_Release(&lock_);
}

}  // namespace
