// Tests of the WinSock binding.
#include <vector>

#include "browser/core/netbuf.h"
#include "net_support.h"

namespace {

using net::NetTest;

class WSockTest : public NetTest {};

bool IsOpen(SOCKET s) {
    u_long nonBlocking = 1;
    return ::ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
}

TEST_F(WSockTest, LocalBindsEveryEntryPointToItsStub) {
    EXPECT_EQ(WSock_Load(0), 0);
    EXPECT_EQ(WSock_IsLoaded(), 0);
    EXPECT_TRUE(doubles::errors.empty()) << "-local shows no message";

    char buffer[16] = {};
    sockaddr_in a = {};
    int n = sizeof a;
    u_long arg = 1;
    struct Case {
        const char* name;
        long long got, stub;
    } cases[] = {
        {"accept", (long long)(int)WSock_Accept(5, nullptr, nullptr), -1},
        {"bind", WSock_Bind(5, reinterpret_cast<sockaddr*>(&a), n), -1},
        {"closesocket", WSock_CloseSocket(5), -1},
        {"connect", WSock_Connect(5, reinterpret_cast<sockaddr*>(&a), n), -1},
        {"getsockname", WSock_GetSockName(5, reinterpret_cast<sockaddr*>(&a), &n), -1},
        {"htons", WSock_Htons(80), 0},
        {"htonl", (long long)WSock_Htonl(80), 0},
        {"inet_addr", (long long)WSock_InetAddr("one.test"), 0},
        {"listen", WSock_Listen(5, 1), -1},
        {"ntohs", WSock_Ntohs(80), 0},
        {"recv", WSock_Recv(5, buffer, sizeof buffer, 0), -1},
        {"send", WSock_Send(5, buffer, sizeof buffer, 0), -1},
        {"socket", (long long)(int)WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), -1},
        {"gethostbyaddr", (long long)(intptr_t)WSock_GetHostByAddr(buffer, 4, AF_INET), 0},
        {"gethostbyname", (long long)(intptr_t)WSock_GetHostByName("localhost"), 0},
        {"gethostname", WSock_GetHostName(buffer, sizeof buffer), -1},
        {"WSAStartup", WSock_Startup(0x0101, nullptr), -1},
        {"WSACleanup", WSock_Cleanup(), -1},
        {"WSAGetLastError", WSock_GetLastError(), -1},
        {"WSAIsBlocking", WSock_IsBlocking(), 0},
        {"WSACancelBlockingCall", WSock_CancelBlockingCall(), -1},
        {"WSAUnhookBlockingHook", WSock_UnhookBlockingHook(), -1},
        {"WSASetBlockingHook", (long long)(intptr_t)WSock_SetBlockingHook(nullptr), 0},
        {"setsockopt", WSock_SetSockOpt(5, SOL_SOCKET, SO_LINGER, buffer, 4), -1},
        {"ioctlsocket", WSock_IoctlSocket(5, FIONBIO, &arg), -1},
        {"WSACancelAsyncRequest", WSock_CancelAsyncRequest(reinterpret_cast<HANDLE>(1)), -1},
        {"WSAAsyncSelect", WSock_AsyncSelect(5, App.hidden_window, WM_SOCKET_EVENT, FD_READ), -1},
        {"WSAAsyncGetHostByName",
         (long long)(intptr_t)WSock_AsyncGetHostByName(App.hidden_window, WM_SOCKET_LOOKUP,
                                                       "localhost", buffer, sizeof buffer),
         0},
    };
    EXPECT_EQ(sizeof cases / sizeof cases[0], 28u);
    for (const Case& c : cases) EXPECT_EQ(c.got, c.stub) << c.name;

    EXPECT_EQ(WSock_GetWSAData(nullptr), nullptr);
    EXPECT_EQ(WSock_Unload(), 0);
}

TEST_F(WSockTest, WithoutNetworkEveryLoadFailsAtTheConnect) {
    WSock_Load(0);
    EXPECT_EQ(Sock_Create(AF_INET, SOCK_STREAM, IPPROTO_TCP), -1);

    // The name is taken for the address 0.0.0.0 ...
    HostEntry entry = {};
    uint16_t port = 0;
    int32_t status = 99;
    HostLookupRequest* lookup = net::NewBlock<HostLookupRequest>();
    lookup->result = &entry;
    lookup->port = &port;
    lookup->host = "one.test";
    lookup->status = &status;
    Thread_Create(Host_LookupTask, lookup, &window_);
    ASSERT_TRUE(net::RunUntil([] { return !Thread_AnyRunning(); }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(entry.count, 1);
    EXPECT_EQ(entry.addresses[0], 0u);

    // ... and the connect ends at once, with no socket.
    int32_t socket = 77, result = 99, done;
    ConnectRequest* c = net::NewBlock<ConnectRequest>();
    c->socket_out = &socket;
    c->host = &entry;
    c->result_out = &result;
    net::StartTask(Sock_ConnectTask, c, &done, &window_);
    ASSERT_TRUE(net::RunUntil([&] { return done == 1; }));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(socket, 0);
}

TEST_F(WSockTest, LoadsWsock32AndStartsVersion11) {
    Load();
    EXPECT_EQ(WSock_IsLoaded(), 1);
    WSADATA data = {};
    EXPECT_EQ(WSock_GetWSAData(&data), &data);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(GetModuleHandleA("velcor.dll"), nullptr);
    EXPECT_EQ(WSock_Unload(), 0);
    EXPECT_EQ(WSock_IsLoaded(), 0);
    EXPECT_EQ(WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET) << "stubs again";
}

TEST_F(WSockTest, UseVelcorLoadsTheOtherLibrary) {
    Load("full");
    EXPECT_EQ(WSock_IsLoaded(), 1);
    EXPECT_NE(GetModuleHandleA("velcor.dll"), nullptr);
    SOCKET s = WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(net::VelcorTrace(), "socket\n");
    WSock_CloseSocket(s);
    WSock_Unload();
    EXPECT_EQ(GetModuleHandleA("velcor.dll"), nullptr) << "freed at unload";
}

TEST_F(WSockTest, LibraryMissingAnEntryPointIsNotUsed) {
    Prefs.use_velcor = 1;
    net::ChooseVelcor("partial");
    EXPECT_EQ(WSock_Load(1), 0);
    EXPECT_EQ(WSock_IsLoaded(), 0);
    EXPECT_EQ(GetModuleHandleA("velcor.dll"), nullptr);
    EXPECT_EQ(WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
    EXPECT_EQ(WSock_InetAddr("127.0.0.1"), 0u) << "not even the present names are used";
    // The start-up, not the binding, reports this case.
    EXPECT_TRUE(doubles::errors.empty());

    Prefs.use_velcor = 1;
    net::ChooseVelcor("none");  // no such directory: the library does not load at all
    EXPECT_EQ(WSock_Load(1), 0);
    EXPECT_EQ(WSock_IsLoaded(), 0);
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(WSockTest, FailedStartupIsReportedOnceAndStaysBound) {
    net::ChooseVelcor("full");
    HMODULE keep = LoadLibraryA("velcor.dll");  // to read its counters after the unload
    ASSERT_NE(keep, nullptr);
    auto cleanups = net::VelcorProc<int()>("VelcorCleanups");
    ASSERT_NE(cleanups, nullptr);
    int before = cleanups();
    SetEnvironmentVariableA("VELCOR_FAIL_STARTUP", "1");
    Prefs.use_velcor = 1;
    EXPECT_EQ(WSock_Load(1), -1);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_NETWORK);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
    EXPECT_EQ(doubles::errors[0].text,
              "The program could not initialize the network.  Make sure your network connection "
              "is configured correctly.  You can still view local files.");
    EXPECT_EQ(WSock_IsLoaded(), 1);
    WSock_Unload();
    EXPECT_EQ(cleanups(), before + 1) << "WSACleanup is still called";
    EXPECT_EQ(doubles::errors.size(), 1u);
    FreeLibrary(keep);
}

TEST_F(WSockTest, OpenSocketsTableKeepsTheLatestIn201stPlace) {
    Load();
    std::vector<SOCKET> made;
    for (int i = 0; i < 201; ++i) {
        SOCKET s = WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_NE(s, INVALID_SOCKET);
        made.push_back(s);
    }
    // The 201st replaced the 200th in the last entry, which the close-all then misses.
    WSock_CloseAll();
    for (int i = 0; i < 201; ++i) EXPECT_EQ(IsOpen(made[i]), i == 199) << i;
    ::closesocket(made[199]);
}

TEST_F(WSockTest, CloseAllForgetsKeptConnectionsOnTheClosedSockets) {
    Load();
    SOCKET a = WSock_Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    WindowContext w1 = {}, w2 = {};
    NetBuffer* chain = NetBuf_New((int16_t)a);  // freed whole: the fixture counts blocks
    chain->next = NetBuf_New((int16_t)a);
    w1.kept = {KEPT_HTTP, net::Loopback(1), (int32_t)a, chain, 0, {}, 0};
    w2.kept = {KEPT_FTP, net::Loopback(2), 0x7ffffff0, nullptr, 0, {}, 0};  // not one of ours
    w1.next = &w2;
    App.window_list = &w1;
    WSock_CloseAll();
    EXPECT_FALSE(IsOpen(a));
    EXPECT_EQ(w1.kept.kind, 0);
    EXPECT_EQ(w1.kept.socket, -1);
    EXPECT_EQ(w1.kept.server_address, 0u);
    EXPECT_EQ(w1.kept.received, nullptr);
    EXPECT_EQ(w2.kept.kind, KEPT_FTP);
    EXPECT_EQ(w2.kept.socket, 0x7ffffff0);
}

TEST_F(WSockTest, FailedCloseKeepsTheSocketButEndsItsWait) {
    Load("full");
    const int32_t bogus = 0x7ffffff0;  // never a socket: its close fails
    WSock_AddSocket(bogus);
    bool woken = false;
    Thread* t = Thread_Create(
        [](WindowContext*, int32_t state, void**) -> int {
            if (state == 0) return Sock_WaitSocket(0x7ffffff0) ? 1 : THREAD_DONE;
            uint32_t word = 0;
            return Sock_TakeSocketResult(0x7ffffff0, &word) ? 1 : THREAD_DONE;
        },
        nullptr, &window_);
    ASSERT_EQ(Thread_RunOnce(), 1);
    EXPECT_EQ(t->blocked, 1);
    EXPECT_EQ(WSock_CloseSocket(bogus), -1);
    woken = t->blocked == 0;
    EXPECT_TRUE(woken);
    ASSERT_EQ(Thread_RunOnce(), 1);
    EXPECT_FALSE(Thread_Exists(t)) << "its wait was gone";
    // Still in the table: the close-all tries it again.
    net::VelcorReset();
    WSock_CloseAll();
    EXPECT_EQ(net::Count(net::VelcorTrace(), "close"), 1);
    WSock_CloseAll();
    EXPECT_EQ(net::Count(net::VelcorTrace(), "close"), 1);
}

}  // namespace
