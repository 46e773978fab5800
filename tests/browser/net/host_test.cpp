// Tests of host look-ups.
#include <string>
#include <vector>

#include "browser/core/err.h"
#include "net_support.h"

namespace {

using net::Loopback;
using net::NetTest;
using net::RunUntil;

// Runs host look-ups as tasks on the test's window and compares what they write back with what the
// user and the network would have seen. A look-up gets pointers into a Found, the test pumps the
// scheduler until the work is over, and then reads the entry, port and status. Two recordings show
// how the answer came about: the resolver's trace, which counts real resolutions, and the doubles,
// which hold progress and error calls. The name cache keeps its contents from one look-up to the
// next, so tests that need a known starting point call FillCache first.
struct Found {
    HostEntry entry = {};
    uint16_t port = 0;
    // 99 stands for "not written": the tests expect 0 or -1, so a look-up that ends without
    // reporting cannot pass for either.
    int32_t status = 99;
};

class HostTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        Load("full");  // its resolver knows a few names and never asks the network
    }
    // Runs one lookup to its end.
    Found Look(const char* host, uint16_t port = 0) {
        Found f;
        f.port = port;
        // The request points into the local f, so f must not go away while the task runs. That is
        // why Look waits below before it returns. Nothing here frees the request once the thread
        // has it.
        HostLookupRequest* r = net::NewBlock<HostLookupRequest>();
        r->result = &f.entry;
        r->port = &f.port;
        r->host = host;
        r->status = &f.status;
        Thread_Create(Host_LookupTask, r, &window_);
        // Waits for every thread, not just the one started here, because a look-up can push a
        // resolver of its own.
        EXPECT_TRUE(RunUntil([] { return !Thread_AnyRunning(); }));
        return f;
    }
    // Counts since the last VelcorReset. An answer from the cache leaves no such line in the
    // trace, so 0 means that the cache or the text itself gave the address.
    int Resolutions() { return net::Count(net::VelcorTrace(), "lookup "); }
    // Ten fresh names push everything else out of the cache.
    void FillCache() {
        // 90 to 99 stay clear of name0 to name10, which the replacement test uses. The temporary
        // string lives until the end of the statement, and Look has finished the task by then.
        for (int i = 90; i < 100; ++i) Look(("name" + std::to_string(i) + ".test").c_str());
        // Cleared last, so that the ten fill look-ups do not show up in the counts and recordings
        // of the test itself.
        net::VelcorReset();
        doubles::Reset();
    }
};

// The cases build on each other: "one.test:8080" resolves the name and the later ones find it in
// the cache, so their order matters. Valid ports run from 1 to 65535; 0 and 65536 make the whole
// look-up fail.
TEST_F(HostTest, HostTextsAndTheirPorts) {
    FillCache();
    // Ports are kept in network byte order, in the request as well as in the expected values.
    const uint16_t given = htons(80);
    struct Case {
        const char* host;
        int32_t status;
        uint32_t address;
        uint16_t port;
        int resolutions;
    } cases[] = {
        {"10.1.2.3", 0, htonl(0x0A010203), given, 0},
        {"10.1.2.3:21", 0, htonl(0x0A010203), htons(21), 0},
        {"one.test:8080", 0, Loopback(1), htons(8080), 1},
        {"one.test:", 0, Loopback(1), given, 0},      // cached by now
        {"one.test:http", 0, Loopback(1), given, 0},  // not a number: the port stays
        {"one.test:65535", 0, Loopback(1), htons(65535), 0},
        {"one.test:0", -1, 0, given, 0},
        {"one.test:65536", -1, 0, given, 0},
        {"one.test:99999999999", -1, 0, given, 0},
        {":80", -1, 0, given, 0},
        {"", -1, 0, given, 0},
        {nullptr, -1, 0, given, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host ? c.host : "(null)");
        // These calls clear the recordings but not the name cache, so each case counts its own
        // resolutions while the cached names stay.
        net::VelcorReset();
        doubles::Reset();
        Found f = Look(c.host, given);
        EXPECT_EQ(f.status, c.status);
        // Holds for the failing cases too: the caller's port is left as it was given.
        EXPECT_EQ(f.port, c.port);
        EXPECT_EQ(Resolutions(), c.resolutions);
        if (c.status == 0) {
            EXPECT_EQ(f.entry.count, 1);
            EXPECT_EQ(f.entry.addresses[0], c.address);
        }
        // A malformed text fails with status -1 but shows no message, unlike a well-formed name
        // that cannot be resolved.
        EXPECT_TRUE(doubles::errors.empty());
        if (!c.resolutions) {
            EXPECT_TRUE(doubles::progress.empty());
        }
    }
}

TEST_F(HostTest, ResolutionShowsProgressAndIsCachedInAnyCase) {
    FillCache();
    Found first = Look("one.test");
    EXPECT_EQ(first.status, 0);
    ASSERT_EQ(doubles::progress.size(), 2u);
    EXPECT_EQ(doubles::progress[0].op, "push");
    EXPECT_EQ(doubles::progress[0].level, -1);
    EXPECT_EQ(doubles::progress[0].text, "Finding the address for the system 'one.test'");
    EXPECT_EQ(doubles::progress[0].window, &window_);
    EXPECT_EQ(doubles::progress[1].op, "pop");

    Found again = Look("ONE.Test");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.entry.count, 1);
    EXPECT_EQ(again.entry.addresses[0], Loopback(1));
    // The trace was not reset between the two look-ups, so one line for both proves that the
    // second spelling found the first one's entry.
    EXPECT_EQ(Resolutions(), 1);
    EXPECT_EQ(doubles::progress.size(), 2u) << "a cache hit shows nothing";
}

TEST_F(HostTest, TheLeastRecentlyUsedNameMakesRoom) {
    struct Case {
        const char* name;
        bool reuseFirst;      // name0 looked up again before the eleventh name
        const char* dropped;  // the name that must be resolved again
        const char* kept;
    } cases[] = {
        {"in order", false, "name0.test", "name1.test"},
        {"first used again", true, "name1.test", "name0.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillCache();
        // Ten names fill the cache and name10 needs a slot. In order, name0 is the oldest and
        // goes. When name0 is looked up again after name5, name1 has become the oldest and goes
        // instead.
        for (int i = 0; i < 10; ++i) {
            Look(("name" + std::to_string(i) + ".test").c_str());
            if (i == 5 && c.reuseFirst) Look("name0.test");
        }
        Look("name10.test");
        net::VelcorReset();
        // The kept name must come first: looking up the dropped one stores it again, which pushes
        // out the next oldest. In the first case that would be name1, the very name expected to be
        // kept.
        Look(c.kept);
        EXPECT_EQ(Resolutions(), 0) << c.kept;
        Found f = Look(c.dropped);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(Resolutions(), 1) << c.dropped;
    }
}

TEST_F(HostTest, FailingNameIsReportedEveryTimeAndNeverCached) {
    for (int round = 0; round < 2; ++round) {
        doubles::Reset();
        Found f = Look("nowhere.test");
        EXPECT_EQ(f.status, -1);
        ASSERT_EQ(doubles::errors.size(), 1u);
        EXPECT_EQ(doubles::errors[0].message, IDS_ADDRESS_NOT_FOUND);
        EXPECT_EQ(doubles::errors[0].window, &window_);
        EXPECT_EQ(doubles::errors[0].text,
                  "The program could not find the address for 'nowhere.test'.");
        ASSERT_EQ(doubles::progress.size(), 2u);
        EXPECT_EQ(doubles::progress[1].op, "pop");
    }
    // Only the doubles were reset in each round, so the trace covers both: the failure was not
    // remembered and the resolver was asked twice.
    EXPECT_EQ(Resolutions(), 2);
}

TEST_F(HostTest, BlockingResolutionFillsTheCacheToo) {
    FillCache();
    Prefs.use_async_dns = 0;
    Found f = Look("twelve.test");
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.entry.count, 8);
    // Compares the whole trace, so the blocking way must have left this one entry and nothing
    // else.
    EXPECT_EQ(net::VelcorTrace(), "lookup twelve.test\n");
    Look("twelve.test");
    EXPECT_EQ(Resolutions(), 1);
}

TEST_F(HostTest, ConnectOnAnotherAddressRefreshesTheCache) {
    FillCache();
    net::Peer peer;
    Found f = Look("three.test");  // 127.0.0.2 and .3 refuse, 127.0.0.1 listens
    ASSERT_EQ(f.status, 0);
    ASSERT_EQ(f.entry.count, 3);

    // Connects with the caller's own copy of the entry and waits for the end, since the request
    // points at locals of this lambda. The socket is closed again so that the next connect starts
    // afresh.
    auto connect = [&](HostEntry* entry) {
        int32_t socket = 0, result = 99, done;
        ConnectRequest* c = net::NewBlock<ConnectRequest>();
        c->socket_out = &socket;
        c->host = entry;
        c->port = peer.port();
        c->result_out = &result;
        net::StartTask(Sock_ConnectTask, c, &done, &window_);
        EXPECT_TRUE(RunUntil([&] { return done == 1; }));
        EXPECT_EQ(result, 0);
        Sock_Close(socket);
    };
    connect(&f.entry);
    Found next = Look("three.test");
    EXPECT_EQ(next.entry.preferred, 2) << "the cache tries the address that worked first";
    EXPECT_EQ(Resolutions(), 1);

    // A connect on the preferred address leaves the cache alone: the change below would
    // otherwise show in the next lookup.
    next.entry.addresses[1] = Loopback(9);
    connect(&next.entry);
    EXPECT_EQ(Look("three.test").entry.addresses[1], Loopback(3));

    HostEntry unknown = {1, 0, {Loopback(99)}};
    EXPECT_EQ(Host_CacheAdd(&unknown), 0u) << "no slot holds its address";
}

TEST_F(HostTest, HasAddressLooksOnlyAtTheValidAddresses) {
    // The first number is the count of valid addresses. With 2, the third array element is beyond
    // the end and must not be found although it is there.
    HostEntry e = {2, 0, {Loopback(1), Loopback(2), Loopback(3)}};  // the third is stale
    EXPECT_EQ(Host_HasAddress(Loopback(1), &e), 1);
    EXPECT_EQ(Host_HasAddress(Loopback(2), &e), 1);
    EXPECT_EQ(Host_HasAddress(Loopback(3), &e), 0);
    EXPECT_EQ(Host_HasAddress(Loopback(1), nullptr), 0);
    EXPECT_STREQ(Host_LocalName(), "localhost");
}

TEST_F(HostTest, SocketErrorIsMinusTheWinSockError) {
    int32_t s = Sock_Create(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    char b[4];
    EXPECT_EQ(WSock_Recv((SOCKET)s, b, sizeof b, 0), -1);  // not connected
    EXPECT_EQ(Host_SocketError("recv"), -WSock_GetLastError());
    // A receive on an unconnected socket gives WSAENOTCONN, 10057, so the result is -10057.
    EXPECT_LT(Host_SocketError("recv"), -10000);
    Sock_Close(s);

    WSock_Unload();  // with the stubs the last error is -1, which must not read as "loaded"
    EXPECT_EQ(Host_SocketError("connect"), -WSAENETDOWN);
}

TEST_F(HostTest, NoMemoryForTheResolverRequest) {
    FillCache();
    Found f;
    // Built by hand instead of through Look, because the test has to step the scheduler and switch
    // the allocator between the steps.
    HostLookupRequest* r = net::NewBlock<HostLookupRequest>();
    r->result = &f.entry;
    r->port = &f.port;
    r->host = "one.test";
    r->status = &f.status;
    Thread_Create(Host_LookupTask, r, &window_);
    // Set after Thread_Create, so that the thread gets its memory and the next allocation, made
    // inside the task, is the one that fails.
    Mem_FailAfter(1);
    EXPECT_EQ(Thread_RunOnce(), 1);
    Mem_FailAfter(0);
    EXPECT_EQ(Thread_RunOnce(), 1);  // the abort call that the failure asked for
    EXPECT_FALSE(Thread_AnyRunning());
    EXPECT_EQ(f.status, -1);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    EXPECT_TRUE(doubles::progress.empty()) << "nothing pushed, nothing popped";
    EXPECT_EQ(Resolutions(), 0);
}

TEST_F(HostTest, KilledLookupPopsItsProgress) {
    FillCache();
    Found f;
    HostLookupRequest* r = net::NewBlock<HostLookupRequest>();
    r->result = &f.entry;
    r->port = &f.port;
    r->host = "one.test";
    r->status = &f.status;
    Thread* t = Thread_Create(Host_LookupTask, r, &window_);
    ASSERT_EQ(Thread_RunOnce(), 1);  // the lookup pushed the resolver
    ASSERT_EQ(Thread_RunOnce(), 1);  // which waits for WinSock
    // Kills the look-up while the resolver it pushed is still waiting. The status must be written
    // and the progress popped on this way out as well.
    Thread_Kill(t);
    EXPECT_EQ(f.status, -1);
    ASSERT_EQ(doubles::progress.size(), 2u);
    EXPECT_EQ(doubles::progress[1].op, "pop");
    RunUntil([&] { return Mem_LiveCount() == live_; }, 3000);  // the late answer frees its buffer
}

}  // namespace
