// Shared pieces of the network tests: the hidden window and scheduler set up per test, the
// choice of WinSock library, a pump that steps threads between messages, and peers that listen
// on the loopback.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "browser/core/filetype.h"
#include "browser/core/host.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/font.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/shell/app.h"
#include "peer_support.h"
#include "support/doubles.h"

namespace net {

inline std::string ExeDirectory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/"));
}

// The test fixture's velcor.dll: "full" has all 28 entry points, "partial" lacks one.
inline void ChooseVelcor(const char* variant) {
    SetDllDirectoryA((ExeDirectory() + "\\velcor_" + variant).c_str());
}

// An export of the loaded velcor.dll fixture, or null.
template <typename F>
F* VelcorProc(const char* name) {
    HMODULE h = GetModuleHandleA("velcor.dll");
    return h ? reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}
// What the fixture logged since the last reset, one call a line.
inline std::string VelcorTrace() {
    auto f = VelcorProc<const char*()>("VelcorTrace");
    return f ? f() : "";
}
inline void VelcorReset() {
    if (auto f = VelcorProc<void()>("VelcorReset")) f();
}
inline int VelcorOpenSockets() {
    auto f = VelcorProc<int()>("VelcorOpenSockets");
    return f ? f() : -1;
}
inline int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

inline uint32_t Loopback(int last) { return htonl(0x7F000000u | (uint32_t)last); }

inline void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Serves messages and steps threads until `done` holds or `ms` have passed: whether it held.
inline bool RunUntil(const std::function<bool()>& done, DWORD ms = 10000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        Pump();
        if (done()) break;
        if (!Thread_RunOnce()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

// A frame that runs one task as its child and records what the child left.
struct Runner {
    ThreadProc task;
    void* request;
    int32_t* done;  // 1 once the child has ended
};
inline int RunnerTask(WindowContext*, int32_t state, void** data) {
    Runner* r = static_cast<Runner*>(*data);
    if (state == 0) {
        if (!Thread_PushCall(r->task, r->request)) return THREAD_DONE;
        return 1;
    }
    if (state == 1) *r->done = 1;
    return THREAD_DONE;
}
// Starts a thread whose frame pushes `task` with `request` (a Mem_Alloc block the task owns).
inline Thread* StartTask(ThreadProc task, void* request, int32_t* done, WindowContext* w) {
    Runner* r = static_cast<Runner*>(Mem_Alloc(sizeof(Runner)));
    r->task = task;
    r->request = request;
    r->done = done;
    *done = 0;
    return Thread_Create(RunnerTask, r, w);
}

template <typename T>
T* NewBlock() {
    return static_cast<T*>(Mem_Alloc(sizeof(T)));
}

// A listener on 127.0.0.1 at a free port, using WinSock directly. Its one client is served by
// `serve` on a thread of its own; everything is bounded in time.
class Peer {
  public:
    explicit Peer(int backlog = 4) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, backlog);
        int n = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = a.sin_port;
    }
    ~Peer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::closesocket(listener_);
    }
    u_short port() const { return port_; }  // network order
    SOCKET listener() const { return listener_; }

    void Serve(std::function<void(SOCKET)> serve) {
        thread_ = std::thread([this, serve] {
            SOCKET c = Accept(8000);
            if (c == INVALID_SOCKET) return;
            serve(c);
            ::closesocket(c);
        });
    }
    // Waits (bounded) until the test says go, or the peer is being torn down.
    void WaitFor(const std::atomic<bool>& flag, DWORD ms = 8000) {
        DWORD start = GetTickCount();
        while (!flag && !stop_ && GetTickCount() - start < ms) Sleep(5);
    }
    const std::atomic<bool>& stopping() const { return stop_; }

  private:
    SOCKET Accept(DWORD ms) {
        DWORD start = GetTickCount();
        while (!stop_ && GetTickCount() - start < ms) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener_, &set);
            timeval tv = {0, 20000};
            if (::select(0, &set, nullptr, nullptr, &tv) > 0)
                return ::accept(listener_, nullptr, nullptr);
        }
        return INVALID_SOCKET;
    }
    SOCKET listener_;
    u_short port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// A port on 127.0.0.1 where nothing listens, in network order.
inline u_short ClosedPort() { return htons(peers::FreePort()); }

// Frees what showing pages filled for the whole program: the image cache, the style sheet,
// the fonts, the file types and the protocols.
inline void FreePageModules() {
    Image_CacheFlush();
    Style_FreeSheet();
    Font_FreeAll();
    FileType_FreeAll();
    Proto_FreeRegistry();
}

// The hidden window, scheduler and wait table afresh for every test; WinSock unloaded after.
class NetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WSADATA data;
        WSAStartup(0x0101, &data);  // for the peers' own calls
        App.instance = GetModuleHandleA(nullptr);
        App.short_name = "navora";
        App.product_name = "Quellin";
        static bool registered = Hidden_RegisterClass() != 0;
        ASSERT_TRUE(registered);
    }
    static void TearDownTestSuite() { WSACleanup(); }
    void SetUp() override {
        ASSERT_EQ(Hidden_Create(), 1);
        Pump();
        Thread_Init();
        Sock_Init();
        doubles::Reset();
        Prefs = Preferences();
        SetDllDirectoryA(nullptr);
        SetEnvironmentVariableA("VELCOR_FAIL_STARTUP", nullptr);
        window_ = {};
        window_.type = 1;
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        WSock_CloseAll();
        WSock_Unload();
        SetDllDirectoryA(nullptr);
        App.window_list = nullptr;
        Hidden_Destroy();
        Pump();
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    // Loads WinSock: wsock32.dll, or the fixture's velcor.dll of the given variant.
    void Load(const char* velcor = nullptr) {
        Prefs.use_velcor = velcor ? 1 : 0;
        if (velcor) ChooseVelcor(velcor);
        ASSERT_EQ(WSock_Load(1), 0);
        if (velcor) VelcorReset();
    }
    WindowContext window_;
    int32_t live_ = 0;
};

}  // namespace net
