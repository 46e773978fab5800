// Tests of the asynchronous sockets.
#include <vector>

#include "net_support.h"

namespace {

using net::Loopback;
using net::NetTest;
using net::RunUntil;

// One connect task with the starter's variables.
struct Connect {
    // The 99s mark variables the task has not written yet. A finished connect leaves result 0 or
    // -1, so a test can tell an outcome from an untouched variable, and Waiting uses the 99 in
    // socket the same way.
    int32_t socket = 99, result = 99, done = 0;
    uint32_t address = 0;
    ConnectRequest* request = nullptr;
    Thread* thread = nullptr;
};

// The fixture runs one socket task at a time or in pairs against a local peer. The tests drive the
// scheduler themselves, with RunUntil where only the outcome matters and with Thread_RunOnce where
// the exact step does.
class SockTest : public NetTest {
  protected:
    // The task reports through pointers into c, so both c and entry must stay in place until it
    // has ended or been killed. The request is also kept in c so that a test can read its timeout
    // and timer while the connect is waiting.
    void StartConnect(Connect& c, HostEntry* entry, u_short port) {
        c.request = net::NewBlock<ConnectRequest>();
        c.request->socket_out = &c.socket;
        c.request->host = entry;
        c.request->port = port;
        c.request->result_out = &c.result;
        c.request->address_out = &c.address;
        c.thread = net::StartTask(Sock_ConnectTask, c.request, &c.done, &window_);
    }
    // Connects to one address and returns the socket (0 on failure).
    int32_t Connected(u_short port) {
        // The entry holds the number of addresses, the index of the one to try first, and the
        // addresses themselves. Here that is one address at index 0.
        HostEntry entry = {1, 0, {Loopback(1)}};
        Connect c;
        StartConnect(c, &entry, port);
        EXPECT_TRUE(RunUntil([&] { return c.done == 1; }));
        EXPECT_EQ(c.result, 0);
        return c.result == 0 ? c.socket : 0;
    }
    // Runs one receive to its end and gives its result: the byte count, 0 when the peer has
    // closed, or -1 on an error. If it does not end within ms the expectation fails here, in the
    // helper, and not in the caller.
    int32_t Recv(int32_t s, char* buffer, int32_t length, DWORD ms = 8000) {
        int32_t result = 99, done;
        RecvRequest* r = net::NewBlock<RecvRequest>();
        r->socket = s;
        r->buffer = buffer;
        r->length = length;
        r->result_out = &result;
        net::StartTask(Sock_RecvTask, r, &done, &window_);
        EXPECT_TRUE(RunUntil([&] { return done == 1; }, ms));
        return result;
    }
    // A listener whose backlog is full, so that a connect to it neither completes nor fails.
    void FillBacklog(net::Peer& peer) {
        // The sockets stay in fillers_ because they must remain open for as long as the test runs;
        // closing them would give their places in the backlog back.
        for (SOCKET& f : fillers_) {
            f = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            u_long nonBlocking = 1;
            ::ioctlsocket(f, FIONBIO, &nonBlocking);
            sockaddr_in a = {};
            a.sin_family = AF_INET;
            // The peer's port is already in network byte order, so it goes in without htons.
            a.sin_port = peer.port();
            a.sin_addr.s_addr = Loopback(1);
            ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
            // The connect call returns at once on a non-blocking socket, so the pause lets each
            // attempt reach the listener before the next one starts.
            Sleep(50);
        }
    }
    void TearDown() override {
        // A zero entry is one that was never filled, which is the case for all three in tests that
        // do not call FillBacklog.
        for (SOCKET f : fillers_)
            if (f) ::closesocket(f);
        NetTest::TearDown();
    }
    SOCKET fillers_[3] = {};
};

// The connect is under way: its thread sleeps on the socket.
bool Waiting(const Connect& c) {
    // Thread_Exists comes before the read of blocked, because a thread that has ended must not be
    // looked into. The test against 99 makes sure that the task has stored its socket, which some
    // callers then use.
    return c.done == 0 && Thread_Exists(c.thread) && c.thread->blocked && c.socket != 99;
}

// Nothing listens on the first two addresses, so the connect has to move on twice. The trace also
// fixes the order: each failed socket is closed before the next one is opened.
TEST_F(SockTest, ConnectFallsThroughToTheAddressThatListens) {
    Load("full");
    net::Peer peer;  // connections complete in its backlog; nobody needs to accept
    HostEntry entry = {3, 0, {Loopback(2), Loopback(3), Loopback(1)}};
    Connect c;
    StartConnect(c, &entry, peer.port());
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }));
    EXPECT_EQ(c.result, 0);
    EXPECT_NE(c.socket, 0);
    EXPECT_EQ(c.address, Loopback(1));
    EXPECT_EQ(entry.preferred, 2) << "the address that answered is tried first next time";
    EXPECT_EQ(net::VelcorTrace(),
              "socket\nconnect 127.0.0.2\nclose\n"
              "socket\nconnect 127.0.0.3\nclose\n"
              "socket\nconnect 127.0.0.1\n");
    // The one socket left is the connected one, which now belongs to the starter and is closed
    // below.
    EXPECT_EQ(net::VelcorOpenSockets(), 1);
    Sock_Close(c.socket);
}

TEST_F(SockTest, ConnectTriesEveryAddressOnceFromThePreferredOne) {
    Load("full");
    HostEntry entry = {3, 2, {Loopback(2), Loopback(3), Loopback(1)}};
    Connect c;
    StartConnect(c, &entry, net::ClosedPort());
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }));
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.socket, 0);
    // Only an address that answers changes preferred; a search that fails everywhere leaves it as
    // it was.
    EXPECT_EQ(entry.preferred, 2);
    EXPECT_EQ(net::VelcorTrace(),
              "socket\nconnect 127.0.0.1\nclose\n"
              "socket\nconnect 127.0.0.2\nclose\n"
              "socket\nconnect 127.0.0.3\nclose\n");
    EXPECT_EQ(net::VelcorOpenSockets(), 0) << "no socket of the three is left open";
}

TEST_F(SockTest, ConnectToARefusedPortFails) {
    Load();
    HostEntry entry = {1, 0, {Loopback(1)}};
    Connect c;
    StartConnect(c, &entry, net::ClosedPort());
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }));
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.socket, 0);
}

// An entry with a count of 0 gives the same result as a failed search, but without opening a
// socket, as the empty trace shows.
TEST_F(SockTest, ConnectWithoutAddressesFailsAtOnce) {
    Load("full");
    HostEntry entry = {};
    Connect c;
    StartConnect(c, &entry, net::ClosedPort());
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }));
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.socket, 0);
    EXPECT_EQ(net::VelcorTrace(), "");
}

TEST_F(SockTest, ConnectTimesOutWhenTheBacklogIsFull) {
    Load();
    Prefs.socket_connect_timeout = 1;  // raised to the 15-second floor
    net::Peer peer(0);
    FillBacklog(peer);
    HostEntry entry = {1, 0, {Loopback(1)}};
    Connect c;
    DWORD start = GetTickCount();
    StartConnect(c, &entry, peer.port());
    // The limit has to be well over the 15-second floor, or the wait would end before the
    // connect's own time-out does.
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }, 40000));
    DWORD took = GetTickCount() - start;
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.socket, 0);
    // The bound lies half a second below the floor, which leaves room for the coarse steps of
    // GetTickCount. A refusal would come far earlier.
    EXPECT_GE(took, 14500u) << "ended by the time-out, not by a refusal";
}

TEST_F(SockTest, TimeOutIsSharedAmongTheAddressesWithAFloor) {
    Load("full");
    net::Peer peer(0);
    FillBacklog(peer);
    // Each address gets the set seconds divided by the number of addresses, but at least 15 s. So
    // 60 s over 2 addresses gives 30000 ms, while 30 s over 3 would give 10 s and is raised to
    // 15000 ms. Zero and negative settings end at the same floor.
    struct Case {
        int16_t count, seconds;
        int32_t timeout;
    } cases[] = {{1, 120, 120000}, {3, 30, 15000}, {2, 60, 30000}, {4, 0, 15000}, {1, -5, 15000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.count) + " addresses, " + std::to_string(k.seconds) + " s");
        Prefs.socket_connect_timeout = k.seconds;
        // Four addresses are always filled in, but only the first k.count of them belong to the
        // entry. All name the full listener, so the first attempt stays waiting whatever the
        // count.
        HostEntry entry = {k.count, 0, {Loopback(1), Loopback(1), Loopback(1), Loopback(1)}};
        Connect c;
        StartConnect(c, &entry, peer.port());
        // The time-out is read only once the connect waits, since by then the task has worked it
        // out.
        ASSERT_TRUE(RunUntil([&] { return Waiting(c); }));
        EXPECT_EQ(c.request->timeout, k.timeout);
        // Killing the waiting connect closes its socket and leaves the starter none.
        Thread_Kill(c.thread);
        EXPECT_EQ(c.result, -1);
        EXPECT_EQ(c.socket, 0);
        EXPECT_EQ(net::VelcorOpenSockets(), 0);
    }
}

// KillTimer does not take back a WM_TIMER that is already in the queue, so the time-out procedure
// can be called for an attempt that has gone. It has to match the timer's id with a waiting
// connect and ignore one that it does not find.
TEST_F(SockTest, StaleTimeOutDoesNotEndALaterAttempt) {
    Load();
    net::Peer peer(0);
    FillBacklog(peer);
    HostEntry entry = {1, 0, {Loopback(1)}};
    Connect first;
    StartConnect(first, &entry, peer.port());
    ASSERT_TRUE(RunUntil([&] { return Waiting(first); }));
    // The id is copied while the first connect still waits, because it is needed after that task
    // has been killed.
    UINT_PTR oldTimer = first.request->timer;
    ASSERT_NE(oldTimer, 0u);
    Thread_Kill(first.thread);

    Connect second;
    StartConnect(second, &entry, peer.port());
    ASSERT_TRUE(RunUntil([&] { return Waiting(second); }));
    // The direct call stands for the late message of the first attempt.
    Sock_ConnectTimeout(App.hidden_window, WM_TIMER, oldTimer, 0);
    EXPECT_TRUE(second.thread->blocked) << "the old attempt's timer must not wake the new one";
    // A result of 0 means that no thread was ready to run, so the second connect really sleeps on.
    EXPECT_EQ(Thread_RunOnce(), 0);

    // The same call with the current id ends the attempt at once, which saves the test the 15
    // seconds.
    Sock_ConnectTimeout(App.hidden_window, WM_TIMER, second.request->timer, 0);
    ASSERT_TRUE(RunUntil([&] { return second.done == 1; }));
    EXPECT_EQ(second.result, -1);
    EXPECT_EQ(second.socket, 0);
}

// Some errors make the connect go on to the next address, and others end it. The second address is
// there to show that WSAEACCES belongs to the second kind.
TEST_F(SockTest, ConnectErrorOutsideTheRetryListEndsAtOnce) {
    Load("full");
    net::Peer peer(0);
    FillBacklog(peer);
    HostEntry entry = {2, 0, {Loopback(1), Loopback(2)}};
    Connect c;
    StartConnect(c, &entry, peer.port());
    ASSERT_TRUE(RunUntil([&] { return Waiting(c); }));
    // The number is kept from the waiting state so that it can be compared with what the starter
    // is left with.
    int32_t s = c.socket;
    // The word is laid out as WinSock's own notification: the event in the low half and the error
    // code in the high half.
    Sock_OnSocketEvent(s, FD_CONNECT | (WSAEACCES << 16));
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }));
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.socket, s) << "left to the starter to close";
    EXPECT_EQ(net::Count(net::VelcorTrace(), "connect"), 1) << "no other address is tried";
    EXPECT_EQ(net::VelcorOpenSockets(), 1);
    Sock_Close(s);
}

// The test counts single scheduler steps in place of RunUntil, which would serve the queued
// refusal and hide whether the task had checked the socket for itself.
TEST_F(SockTest, ConnectEventIsCheckedAgainstTheSocketsOwnError) {
    Load("full");
    // A "connected" word for an attempt that the peer has refused is not believed.
    HostEntry entry = {1, 0, {Loopback(1)}};
    Connect c;
    StartConnect(c, &entry, net::ClosedPort());
    ASSERT_EQ(Thread_RunOnce(), 1);  // the runner pushes the task
    ASSERT_EQ(Thread_RunOnce(), 1);  // the connect is under way
    ASSERT_TRUE(c.thread->blocked);
    // Sleep serves no messages, so the refusal's notification stays in the queue and cannot reach
    // the task first.
    Sleep(200);  // the refusal has arrived, its notification waits in the queue
    // The high half is 0 here, which reads as a connect without error.
    Sock_OnSocketEvent(c.socket, FD_CONNECT);
    ASSERT_EQ(Thread_RunOnce(), 1);  // no message served: the task sees only that word
    EXPECT_EQ(c.result, -1);
    // The result is there after the step above, but the done flag may need a further step of the
    // runner that pushed the task.
    ASSERT_TRUE(RunUntil([&] { return c.done == 1; }));
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.socket, 0);
    EXPECT_EQ(net::VelcorOpenSockets(), 0);
}

// Frames that wait on a socket number and record what woke them.
std::vector<uint32_t> g_words;
// Holds what Sock_WaitSocket returned to each waiter, with -1 for one that has not run yet. In
// g_words, 0 stands for a waiter that has taken no notification.
std::vector<int> g_waited;
// The index picks the waiter's places in g_words and g_waited, so both must be sized before the
// waiter first runs.
struct Waiter {
    int index;
    int32_t socket;
};
// State 0 registers the wait. If it is accepted, the frame goes on to state 1, which runs when
// something wakes the thread; if it is refused, the frame ends there and then.
int WaitingFrame(WindowContext*, int32_t state, void** data) {
    Waiter* w = static_cast<Waiter*>(*data);
    if (state == 0) {
        g_waited[w->index] = Sock_WaitSocket(w->socket);
        return g_waited[w->index] ? 1 : THREAD_DONE;
    }
    uint32_t word = 0;
    // A wake alone proves nothing, so the word is recorded only if a notification was really
    // stored for this socket.
    if (state == 1 && Sock_TakeSocketResult(w->socket, &word)) g_words[w->index] = word;
    return THREAD_DONE;
}
// The waiter does not register here but in its first scheduler step, so a test has to call
// Thread_RunOnce before the wait exists.
Thread* StartWaiter(int index, int32_t socket, WindowContext* window) {
    Waiter* w = net::NewBlock<Waiter>();
    w->index = index;
    w->socket = socket;
    return Thread_Create(WaitingFrame, w, window);
}

// Fills the table exactly, tries one wait more, then frees a place and uses it again. The socket
// numbers are made up, since the table only compares them.
TEST_F(SockTest, WaitTableHoldsThirtyTwoWaits) {
    g_words.assign(34, 0);
    g_waited.assign(34, -1);
    std::vector<Thread*> threads(33);
    // Created last to first: the scheduler steps the newest thread first.
    for (int i = 32; i >= 0; --i) threads[i] = StartWaiter(i, 1000 + i, &window_);
    // One step for each waiter. The newest runs first, so index 0 registers first and index 32
    // finds the table full.
    for (int i = 0; i < 33; ++i) ASSERT_EQ(Thread_RunOnce(), 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(g_waited[i], 1) << i;
    EXPECT_EQ(g_waited[32], 0) << "the 33rd wait is refused";
    EXPECT_FALSE(Thread_Exists(threads[32])) << "and its frame did not go to sleep";
    // The 32 accepted waiters are all asleep, so there is nothing to run.
    EXPECT_EQ(Thread_RunOnce(), 0);

    Sock_OnSocketEvent(999, FD_READ);  // nobody waits on it
    EXPECT_EQ(Thread_RunOnce(), 0);
    // Socket 1005 belongs to waiter 5, and it is the only one that wakes.
    Sock_OnSocketEvent(1005, FD_READ);
    EXPECT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(g_words[5], (uint32_t)FD_READ);
    EXPECT_FALSE(Thread_Exists(threads[5]));

    // The freed slot serves a new wait.
    StartWaiter(33, 2000, &window_);
    EXPECT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(g_waited[33], 1);
    // The error code 7 in the high half shows that the whole word reaches the waiter, not just the
    // event.
    Sock_OnSocketEvent(2000, FD_WRITE | (7u << 16));
    EXPECT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(g_words[33], (uint32_t)(FD_WRITE | (7u << 16)));
}

// WinSock reuses socket numbers, so a notification left in the queue by a closed socket could wake
// a new wait on the same number. Closing a socket has to drop its own queued notifications and no
// others.
TEST_F(SockTest, QueuedNotificationOfAClosedSocketReachesNoLaterWait) {
    Load();
    SOCKET old = WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    g_words.assign(2, 0);
    g_waited.assign(2, -1);
    Thread* other = StartWaiter(1, 5555, &window_);
    ASSERT_EQ(Thread_RunOnce(), 1);
    // Both messages must be in the queue before the close below, because it is the close that
    // sorts them.
    PostMessageA(App.hidden_window, WM_SOCKET_EVENT, old, FD_CLOSE);
    PostMessageA(App.hidden_window, WM_SOCKET_EVENT, 5555, FD_READ);
    WSock_CloseSocket(old);
    // A new wait on the same number, as when WinSock hands it to the next socket.
    Thread* later = StartWaiter(0, (int32_t)old, &window_);
    ASSERT_EQ(Thread_RunOnce(), 1);
    // Serves what is left in the queue. If the FD_CLOSE were still there, it would now wake the
    // new wait.
    net::Pump();
    EXPECT_TRUE(later->blocked);
    EXPECT_EQ(g_words[0], 0u);
    // Other sockets' notifications are kept.
    EXPECT_FALSE(other->blocked);
    EXPECT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(g_words[1], (uint32_t)FD_READ);
}

// No further notification comes for a closed socket, so a receive that was not woken by the close
// would sleep for good.
TEST_F(SockTest, ClosingASocketWakesItsWaiter) {
    Load();
    net::Peer peer;
    int32_t s = Connected(peer.port());
    ASSERT_NE(s, 0);
    int32_t result = 99, done;
    char buffer[16];
    RecvRequest* r = net::NewBlock<RecvRequest>();
    *r = {s, buffer, (int32_t)sizeof buffer, &result, 0, 0};
    Thread* t = net::StartTask(Sock_RecvTask, r, &done, &window_);
    ASSERT_TRUE(RunUntil([&] { return t->blocked != 0; }));
    WSock_CloseSocket(s);
    // Checked before any message is served or any thread runs, so the wake must come from within
    // WSock_CloseSocket itself.
    EXPECT_FALSE(t->blocked);
    ASSERT_TRUE(RunUntil([&] { return done == 1; }));
    EXPECT_EQ(result, -1);
}

// A receive with a time-out ends with its own result when nothing comes in time, however many
// notifications without data wake it meanwhile; one that gets data in time is a plain read.
TEST_F(SockTest, AReceiveWithATimeOutEndsWhenNothingComes) {
    Load();
    net::Peer peer;
    // The byte comes after 1500 ms, long past the receive's 300 ms but within the 5 seconds
    // allowed to the second read.
    peer.Serve([&](SOCKET c) {
        Sleep(1500);
        ::send(c, "y", 1, 0);
        // The peer closes the connection when this function returns, so the pause keeps it open a
        // little after the byte.
        Sleep(200);
    });
    int32_t s = Connected(peer.port());
    ASSERT_NE(s, 0);
    int32_t result = 99, done;
    char buffer[16];
    RecvRequest* r = net::NewBlock<RecvRequest>();
    *r = {s, buffer, (int32_t)sizeof buffer, &result, 300, 0};
    Thread* t = net::StartTask(Sock_RecvTask, r, &done, &window_);
    ASSERT_TRUE(RunUntil([&] { return t->blocked != 0; }));
    // Wakes the receive with no data for it. The step that follows puts it back to sleep, and the
    // time-out must still end it.
    Thread_UnblockWindow(&window_);
    EXPECT_EQ(Thread_RunOnce(), 1);
    ASSERT_TRUE(RunUntil([&] { return done == 1; }, 5000));
    EXPECT_EQ(result, SOCK_TIMED_OUT);
    // The same socket read again without a time-out gets the late byte.
    r = net::NewBlock<RecvRequest>();
    *r = {s, buffer, (int32_t)sizeof buffer, &result, 0, 0};
    net::StartTask(Sock_RecvTask, r, &done, &window_);
    ASSERT_TRUE(RunUntil([&] { return done == 1; }, 5000));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer[0], 'y');
    // The time-out did not close the socket or spoil it for reading, so closing is left to the
    // test.
    Sock_Close(s);
}

// Thread_UnblockWindow wakes the threads of a window whatever they wait for. The receive must look
// for a notification of its own and go back to sleep when there is none.
TEST_F(SockTest, WholeWindowUnblockIsNotANotification) {
    Load();
    // Holds the peer's byte back until the test has seen the receive go back to sleep; an early
    // byte would end it for the wrong reason.
    std::atomic<bool> go{false};
    net::Peer peer;
    peer.Serve([&](SOCKET c) {
        peer.WaitFor(go);
        ::send(c, "x", 1, 0);
        Sleep(100);
    });
    int32_t s = Connected(peer.port());
    ASSERT_NE(s, 0);
    int32_t result = 99, done;
    char buffer[16];
    RecvRequest* r = net::NewBlock<RecvRequest>();
    *r = {s, buffer, (int32_t)sizeof buffer, &result, 0, 0};
    Thread* t = net::StartTask(Sock_RecvTask, r, &done, &window_);
    ASSERT_TRUE(RunUntil([&] { return t->blocked != 0; }));
    Thread_UnblockWindow(&window_);  // as the modal call does
    EXPECT_EQ(Thread_RunOnce(), 1);
    EXPECT_TRUE(t->blocked) << "woken with nothing for it, the receive waits on";
    EXPECT_EQ(done, 0);
    go = true;
    ASSERT_TRUE(RunUntil([&] { return done == 1; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer[0], 'x');
    Sock_Close(s);
}

TEST_F(SockTest, PeerClosingDuringASendFailsIt) {
    Load();
    net::Peer peer;
    peer.Serve([](SOCKET) {
        Sleep(300);  // the send is waiting for room by now
        // Closing with data unread resets the connection.
    });
    int32_t s = Connected(peer.port());
    ASSERT_NE(s, 0);
    // 16 << 20 is 16,777,216 bytes, more than the connection takes in while the peer reads
    // nothing, so the send has to stop and wait.
    std::vector<char> data(16 << 20, 'a');
    int32_t result = 99, done;
    SendRequest* r = net::NewBlock<SendRequest>();
    r->socket = s;
    r->data = data.data();
    r->length = (int32_t)data.size();
    r->result_out = &result;
    net::StartTask(Sock_SendTask, r, &done, &window_);
    ASSERT_TRUE(RunUntil([&] { return done == 1; }));
    // The bytes already handed to the connection do not count as a partial success; the result is
    // plainly -1.
    EXPECT_EQ(result, -1);
    Sock_Close(s);
}

TEST_F(SockTest, SendDeliversTheWholeBuffer) {
    Load();
    std::vector<char> data(3 << 20);
    // The values go through all 256 bytes before they repeat, since 7 is odd. A piece that is
    // lost, doubled or out of order therefore shows, unless the shift is a multiple of 256.
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)(i * 7);
    std::vector<char> got;
    // The peer's thread fills got, and the test reads it only after this flag is set. The send can
    // end before the peer has read everything, so its own done flag is not enough.
    std::atomic<bool> finished{false};
    net::Peer peer;
    peer.Serve([&](SOCKET c) {
        char b[65536];
        DWORD start = GetTickCount();
        while (got.size() < data.size() && GetTickCount() - start < 8000) {
            int n = ::recv(c, b, sizeof b, 0);
            if (n <= 0) break;
            got.insert(got.end(), b, b + n);
        }
        finished = true;
    });
    int32_t s = Connected(peer.port());
    ASSERT_NE(s, 0);
    int32_t result = 99, done;
    SendRequest* r = net::NewBlock<SendRequest>();
    r->socket = s;
    r->data = data.data();
    r->length = (int32_t)data.size();
    r->result_out = &result;
    net::StartTask(Sock_SendTask, r, &done, &window_);
    ASSERT_TRUE(RunUntil([&] { return done == 1; }));
    // The result is the length of the whole buffer, 3,145,728, though it goes out in several
    // pieces.
    EXPECT_EQ(result, (int32_t)data.size());
    ASSERT_TRUE(RunUntil([&] { return finished.load(); }));
    EXPECT_TRUE(got == data);
    Sock_Close(s);
}

TEST_F(SockTest, ReceiveAfterThePeerCloses) {
    Load();
    struct Case {
        const char* name;
        const char* sent;  // what the peer sends before it closes
        // What each receive in turn must return. For "hello" that is 5 and then 0, where 0 means
        // that the peer has closed.
        std::vector<int32_t> reads;
    } cases[] = {
        {"data then close", "hello", {5, 0}},
        {"close alone", "", {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        net::Peer peer;
        peer.Serve([&](SOCKET c) {
            Sleep(300);  // the first receive is waiting by now
            // With nothing to send, the peer only closes, and the waiting receive has to end on
            // that alone.
            if (k.sent[0]) ::send(c, k.sent, (int)strlen(k.sent), 0);
        });
        int32_t s = Connected(peer.port());
        ASSERT_NE(s, 0);
        std::string text;
        for (int32_t expected : k.reads) {
            char buffer[4096];
            int32_t n = Recv(s, buffer, sizeof buffer);
            EXPECT_EQ(n, expected);
            if (n > 0) text.append(buffer, n);
        }
        EXPECT_EQ(text, k.sent);
        Sock_Close(s);
    }
}

// Sock_Drain throws away what has arrived and gives 0 while the connection is open, or -1 once the
// peer has closed it.
TEST_F(SockTest, DrainTellsAnIdleConnectionFromAClosedOne) {
    Load();
    std::atomic<bool> close{false};
    net::Peer peer;
    peer.Serve([&](SOCKET c) {
        ::send(c, "leftover", 8, 0);
        peer.WaitFor(close);
    });
    int32_t s = Connected(peer.port());
    ASSERT_NE(s, 0);
    // Gives the eight bytes time to arrive, so that the drain has something to remove.
    Sleep(200);
    EXPECT_EQ(Sock_Drain(s), 0);
    char b[16];
    // The direct call goes past the socket layer. The socket is non-blocking, so an empty one
    // answers with WSAEWOULDBLOCK instead of waiting.
    EXPECT_EQ(::recv((SOCKET)s, b, sizeof b, 0), SOCKET_ERROR) << "what had arrived is gone";
    EXPECT_EQ(::WSAGetLastError(), WSAEWOULDBLOCK);
    close = true;
    // The close takes a moment to arrive, and until then the drain still gives 0, so it is asked
    // again and again.
    EXPECT_TRUE(RunUntil([&] { return Sock_Drain(s) == -1; }, 5000));
    Sock_Close(s);
}

// Host-name lookups through the socket layer's task.
struct Lookup {
    HostEntry entry = {};
    int32_t result = 99, done = 0;
    Thread* thread = nullptr;
};
// The task writes into l, so l must stay in place until the lookup has ended or been killed.
void StartLookup(Lookup& l, const char* name, WindowContext* w) {
    LookupRequest* r = net::NewBlock<LookupRequest>();
    r->name = name;
    r->host = &l.entry;
    r->result_out = &l.result;
    l.thread = net::StartTask(Sock_LookupTask, r, &l.done, w);
}

TEST_F(SockTest, LookupOfLocalhostBothWays) {
    Load();
    for (int16_t async : {1, 0}) {
        SCOPED_TRACE(async ? "asynchronous" : "blocking");
        Prefs.use_async_dns = async;
        Lookup l;
        StartLookup(l, "localhost", &window_);
        ASSERT_TRUE(RunUntil([&] { return l.done == 1; }));
        EXPECT_EQ(l.result, 0);
        EXPECT_GE(l.entry.count, 1);
        EXPECT_EQ(l.entry.addresses[0], Loopback(1));
        EXPECT_EQ(l.entry.preferred, 0);
    }
}

TEST_F(SockTest, LookupKeepsEightAddressesAndFailsUnknownNames) {
    Load("full");
    for (int16_t async : {1, 0}) {
        SCOPED_TRACE(async ? "asynchronous" : "blocking");
        Prefs.use_async_dns = async;
        Lookup twelve;
        // A leftover index from an earlier use of the entry. A successful lookup sets it back to
        // 0, as it would otherwise point into the new list by chance.
        twelve.entry.preferred = 5;
        StartLookup(twelve, "twelve.test", &window_);
        ASSERT_TRUE(RunUntil([&] { return twelve.done == 1; }));
        EXPECT_EQ(twelve.result, 0);
        EXPECT_EQ(twelve.entry.count, 8);
        EXPECT_EQ(twelve.entry.preferred, 0);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(twelve.entry.addresses[i], Loopback(i + 1)) << i;

        Lookup unknown;
        StartLookup(unknown, "nowhere.test", &window_);
        ASSERT_TRUE(RunUntil([&] { return unknown.done == 1; }));
        EXPECT_EQ(unknown.result, -1);
    }
}

// An asynchronous lookup writes its answer into a buffer that WinSock holds until the end. Killing
// the thread must therefore leave the buffer alone, and the arriving answer frees it.
TEST_F(SockTest, AbortedLookupFreesItsBufferOnlyWhenTheAnswerComes) {
    for (const char* library : {"full", (const char*)nullptr}) {
        SCOPED_TRACE(library ? "velcor.dll" : "wsock32.dll");
        Load(library);
        Lookup l;
        StartLookup(l, library ? "one.test" : "localhost", &window_);
        // The first step lets the runner push the lookup, and the second starts it and puts it to
        // sleep.
        ASSERT_EQ(Thread_RunOnce(), 1);
        ASSERT_EQ(Thread_RunOnce(), 1);
        ASSERT_TRUE(l.thread->blocked);
        Thread_Kill(l.thread);  // the answer may already be on its way
        EXPECT_EQ(l.result, -1);
        if (library) {
            EXPECT_NE(net::VelcorTrace().find("cancel"), std::string::npos);
            // The one block over the count at the start of the test is that buffer.
            EXPECT_EQ(Mem_LiveCount(), live_ + 1) << "the buffer outlives the frame";
        }
        // When the answer arrives the buffer goes.
        EXPECT_TRUE(RunUntil([&] { return Mem_LiveCount() == live_; }, 3000));
        // Unloaded so that the next pass of the loop can load the other library.
        WSock_Unload();
    }
}

TEST_F(SockTest, LookupWithoutMemoryFails) {
    Load("full");
    Lookup l;
    StartLookup(l, "one.test", &window_);
    // The runner's step is taken before memory is made to fail, so that the failure falls within
    // the lookup itself.
    ASSERT_EQ(Thread_RunOnce(), 1);
    Mem_FailAfter(1);
    ASSERT_TRUE(RunUntil([&] { return l.done == 1; }));
    Mem_FailAfter(0);
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(net::VelcorTrace(), "") << "WinSock was not asked";
}

// The real message loop and hidden window carry a whole exchange.
struct Exchange {
    int32_t socket, status;
    HostEntry entry;
    u_short port;
    char reply[64];
    int32_t replied;
};
// Runs connect, send and receive in turn. Each state pushes one call and returns the number of the
// next state, which runs when that call has ended and first checks its status. A failure leaves
// the switch early, so each way out still ends the message loop.
int ExchangeFrame(WindowContext*, int32_t state, void** data) {
    Exchange* x = *reinterpret_cast<Exchange**>(data);
    switch (state) {
        case 0: {
            ConnectRequest* c = net::NewBlock<ConnectRequest>();
            c->socket_out = &x->socket;
            c->host = &x->entry;
            c->port = x->port;
            c->result_out = &x->status;
            Thread_PushCall(Sock_ConnectTask, c);
            return 1;
        }
        case 1: {
            if (x->status != 0) break;
            SendRequest* s = net::NewBlock<SendRequest>();
            *s = {x->socket, "ping", 4, &x->status, 0};
            Thread_PushCall(Sock_SendTask, s);
            return 2;
        }
        case 2: {
            // 4 is the length of "ping"; anything else means that the send did not deliver it
            // whole.
            if (x->status != 4) break;
            // The receive gets one byte less than the reply buffer holds, so the zero that ends
            // the text stays in place.
            RecvRequest* r = net::NewBlock<RecvRequest>();
            *r = {x->socket, x->reply, (int32_t)sizeof x->reply - 1, &x->replied, 0, 0};
            Thread_PushCall(Sock_RecvTask, r);
            return 3;
        }
        default:
            break;
    }
    *reinterpret_cast<Exchange**>(data) = nullptr;  // the test's own block
    PostQuitMessage(0);
    return THREAD_DONE;
}

// Ends the loop with code 1, where the exchange ends it with 0, so the test can tell a hang from a
// finished run.
void CALLBACK GiveUp(HWND h, UINT, UINT_PTR id, DWORD) {
    KillTimer(h, id);
    PostQuitMessage(1);
}

TEST_F(SockTest, MessageLoopCarriesConnectSendAndReceive) {
    Load();
    net::Peer peer;
    peer.Serve([](SOCKET c) {
        char b[16];
        int n = ::recv(c, b, sizeof b, 0);
        if (n > 0) ::send(c, "pong", 4, 0);
        Sleep(100);
    });
    Exchange x = {};
    x.entry = {1, 0, {Loopback(1)}};
    x.port = peer.port();
    // Stays 99 if the exchange stops before its receive, which the check for 4 then catches.
    x.replied = 99;
    Exchange* block = &x;
    Thread_Create(ExchangeFrame, block, &window_);
    SetTimer(App.hidden_window, 1, 10000, GiveUp);  // never hang the test
    EXPECT_EQ(App_MessageLoop(), 0);
    // When the exchange ends in time, the timer is still running and has to be stopped here.
    KillTimer(App.hidden_window, 1);
    EXPECT_EQ(x.replied, 4);
    EXPECT_STREQ(x.reply, "pong");
    Sock_Close(x.socket);
}

}  // namespace
