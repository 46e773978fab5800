// The agent messages: broadcasts of record saves, forwarding, the editor lock atom.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "agents/common/agentmessages.h"
#include "agents/common/regcomponent.h"
#include "platform/mfc/mfc.h"

namespace {

// Checks the registered agent messages as real windows receive them, and the lookup of a locked
// script by its atom. Listener windows add each registry-changed message to g_received, which a
// test clears before the step it wants to observe. Where records are saved, a worker thread does
// it while RunPumping dispatches on the test's thread, because a message sent to a window is
// handled only when the window's own thread looks for messages.
struct Received {
    HWND to;
    WPARAM w;
    LPARAM l;
};
// Needs no lock: the listeners are created on the test's thread, and their window procedure runs
// there too, whichever thread sends.
std::vector<Received> g_received;

LRESULT CALLBACK Listener(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == AgentMessage(AgentMsgRegistryChanged)) {
        g_received.push_back({h, w, l});
        return 0;
    }
    return DefWindowProcA(h, msg, w, l);
}

HWND MakeListener(HWND parent = nullptr) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Listener;
        wc.lpszClassName = "AgentListener";
        RegisterClassA(&wc);
        registered = true;
    }
    // Without a parent this is a top-level window, the kind a broadcast reaches; with one it is a
    // child, which has to be reached by forwarding.
    return CreateWindowExA(0, "AgentListener", "", parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, 10, 10,
                           parent, nullptr, nullptr, nullptr);
}

CString TestRoot() {
    CString root;
    root.Format("Software\\TarvikSoftwareTest\\Messages%lu", GetCurrentProcessId());
    return root;
}

// Runs f on another thread while this one pumps its messages; false when it did not end in time.
template <typename F>
bool RunPumping(F f, DWORD timeoutMs) {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        f();
        SetEvent(done);
    });
    DWORD end = GetTickCount() + timeoutMs;
    bool finished = false;
    while (!finished) {
        DWORD now = GetTickCount();
        // The signed difference stays right when the tick count wraps: with end at 0x10 and now at
        // 0xFFFFFFF0 it is 32, so 32 ms are left.
        if ((LONG)(end - now) <= 0) break;
        // Wakes for the worker's end as well as for messages; waiting for the event alone would
        // block a worker that sends to a window of this thread.
        DWORD r = MsgWaitForMultipleObjects(1, &done, FALSE, end - now, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) finished = true;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    if (!finished) {
        worker.detach();  // the test fails; the stuck thread is left to the process's end
        return false;
    }
    worker.join();
    CloseHandle(done);
    return true;
}

TEST(AgentMessagesTest, NamesAreRegisteredOncePerSession) {
    for (int i = 0; i < AgentMsgCount; ++i)
        EXPECT_EQ(AgentMessage((AgentMessageId)i), RegisterWindowMessageA(kAgentMessageNames[i]))
            << kAgentMessageNames[i];
    EXPECT_STREQ(kAgentMessageNames[AgentMsgRegistryChanged], "KESTOR_REGISTRY_CHANGED");
    EXPECT_TRUE(IsForwardedAgentMessage(AgentMessage(AgentMsgAuditChange)));
    EXPECT_FALSE(IsForwardedAgentMessage(AgentMessage(AgentMsgPause)));
}

TEST(AgentMessagesTest, SavesBroadcastTheirFlagsEvenWithAHungWindow) {
    CString root = TestRoot();
    HWND listener = MakeListener();
    // A window whose thread stops answering messages.
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Set once the hung window exists, so that the saves cannot start before there is a window to
    // hold them up.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND hung = nullptr;
    std::thread hanger([&] {
        hung = CreateWindowExA(0, "STATIC", "hung", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
        SetEvent(ready);
        WaitForSingleObject(release, 30000);
        // Done here because a window can be destroyed only by the thread that created it.
        DestroyWindow(hung);
    });
    WaitForSingleObject(ready, 10000);
    g_received.clear();
    bool ended = RunPumping(
        [&] {
            CRegComponent mgr("AgentMgr", root, TRUE);
            mgr.SetName("Manager");
            mgr.SetPath("C:\\ZEL");
            mgr.SetComponent("zelmgr.exe");
            mgr.Save();
            CRegComponent agent("Travel", root + "\\Agents", TRUE);
            agent.SetPath("C:\\AG");
            agent.SetComponent("travel.stp");
            agent.Save();
            // Built with FALSE, so its write must not broadcast; a third entry in the list below
            // would show that it did.
            CRegComponent quiet("AgentMgr", root, FALSE);
            quiet.SetProperty("x", "1");
        },
        20000);
    // Must come before the join, which would otherwise last until the hanger's 30 seconds are
    // over.
    SetEvent(release);
    hanger.join();
    EXPECT_TRUE(ended) << "the hung window held the broadcast";
    std::vector<std::pair<WPARAM, LPARAM>> mine;
    // Picks out the entries of this test's own window.
    for (const Received& r : g_received)
        if (r.to == listener) mine.emplace_back(r.w, r.l);
    // wParam is 0 for the record directly below the root and 1 for the one below Agents. lParam is
    // the key's change flag: 4 for AgentMgr, 0 for Travel, which has none.
    EXPECT_EQ(mine, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 4}, {1, 0}}));
    DestroyWindow(listener);
    CloseHandle(release);
    CloseHandle(ready);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, root);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, root);
}

TEST(AgentMessagesTest, FlagTableMatchesKeysExactly) {
    CRegComponent rec("x", "Software", FALSE);
    struct Case {
        const char* key;
        DWORD bit;
    } cases[] = {{"ZelEng", 1},      {"Editor", 2},        {"AgentMgr", 4}, {"Agents", 8},
                 {"Audit", 16},      {"Content-Type", 32}, {"Access", 64},  {"Listener", 4096},
                 {"Launcher", 8192}, {"agentmgr", 0},      {"Travel", 0},   {"text/html", 0}};
    // Each known key has a bit of its own. The match is exact, so agentmgr in lower case gives 0
    // just as an unknown name does.
    for (const Case& c : cases) EXPECT_EQ(rec.GetChangeFlag(c.key), c.bit) << c.key;
}

TEST(AgentMessagesTest, ForwardingReachesEveryDescendantWithTheSameParameters) {
    UINT msg = AgentMessage(AgentMsgRegistryChanged);
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    HWND child = MakeListener(main.m_hWnd);
    HWND grandchild = MakeListener(child);
    g_received.clear();
    // The value has all 32 low bits set, so a change of the parameter on its way down would show.
    // The child must hear it before the grandchild.
    EXPECT_EQ(ForwardAgentMessage(&main, msg, 0, (LPARAM)0xFFFFFFFF), 0);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].to, child);
    EXPECT_EQ(g_received[1].to, grandchild);
    EXPECT_EQ(g_received[1].l, (LPARAM)0xFFFFFFFF);
    main.DestroyWindow();
}

TEST(EditorLockTest, TheAtomNamesAScriptOnlyWhenTheFileIsThere) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    CString script = CString(dir) + "lock_test.scr";
    // CREATE_ALWAYS leaves an empty file, which is enough: the lookup asks whether the file is
    // there, not what it holds.
    HANDLE f = CreateFileA(script, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    ATOM present = GlobalAddAtomA(script);
    ATOM missing = GlobalAddAtomA(CString(dir) + "no_such_script.scr");
    // A path that exists but names a directory, which must not pass for a script.
    ATOM directory = GlobalAddAtomA(dir);
    EXPECT_EQ(GetLockedScriptPath(present).CompareNoCase(script), 0);
    EXPECT_TRUE(GetLockedScriptPath(missing).IsEmpty());
    EXPECT_TRUE(GetLockedScriptPath(directory).IsEmpty());
    EXPECT_TRUE(GetLockedScriptPath(0).IsEmpty());
    // Global atoms are counted and outlive the process, so each one added is deleted again.
    GlobalDeleteAtom(present);
    GlobalDeleteAtom(missing);
    GlobalDeleteAtom(directory);
    DeleteFileA(script);
}

}  // namespace
