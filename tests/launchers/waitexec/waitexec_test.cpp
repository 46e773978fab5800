// waitexec under Wine: the message comes after the program ended, or at once when it could
// not start; nothing is posted without a window, and it ends when its window is gone.
#include <gtest/gtest.h>

#include <thread>

#include "launchers/launcher_support.h"

namespace {

// Each test launches waitexec as a child process and watches it from outside: by the message
// posted to a window of its own, the log of the tiny program, the exit of the process or its
// standard error. Start builds the command line and keeps the process handle, WaitForPost empties
// the queue until the message or the deadline comes, and Ended waits on the handle. The window is
// created and its queue read on the test's own thread, because only the thread that owns a window
// can retrieve its messages.
const UINT kDoneMsg = WM_APP + 7;

class WaitexecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A message-only window is never shown but still receives posted messages.
        window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        log = std::string(dir) + "waitexec_test.log";
        // A log left by an earlier run could otherwise pass for the output of this one.
        DeleteFileA(log.c_str());
    }
    void TearDown() override {
        // A test may already have destroyed the window itself.
        if (IsWindow(window)) DestroyWindow(window);
        DeleteFileA(log.c_str());
        if (process) CloseHandle(process);
    }
    // Starts waitexec with the arguments after the window and message numbers.
    void Start(const std::string& rest, bool withNumbers = true) {
        std::string cmd = "\"" + WinePath(WAITEXEC_EXE) + "\" ";
        // The window handle travels as a decimal number, followed by the message number.
        if (withNumbers)
            cmd += std::to_string((UINT_PTR)window) + " " + std::to_string(kDoneMsg) + " ";
        cmd += rest;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &si, &pi));
        CloseHandle(pi.hThread);
        process = pi.hProcess;
    }
    // The posted message's wParam, or -1 when none came within the time.
    int WaitForPost(DWORD timeoutMs = 20000) {
        DWORD end = GetTickCount() + timeoutMs;
        MSG msg;
        for (;;) {
            while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
                if (msg.message == kDoneMsg) return (int)msg.wParam;
            // The unsigned difference read as signed survives the tick counter's wrap: end 0x10
            // and now 0xFFFFFFF0 leave 32 ms.
            LONG left = (LONG)(end - GetTickCount());
            if (left <= 0) return -1;
            // Waking proves only that something was posted, so the loop looks again and waits just
            // for the time left.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)left, QS_POSTMESSAGE);
        }
    }
    bool Ended(DWORD timeoutMs = 20000) {
        return WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    }
    std::string Tiny(const char* event, const char* args) {
        return "\"" + WinePath(TINY_PROGRAM_EXE) + "\" " + log + " " + event + " " + args;
    }
    HWND window = nullptr;
    HANDLE process = nullptr;
    std::string log;
};

TEST_F(WaitexecTest, PostsZeroAfterTheProgramEndedAndCutsTheCommandAtTheTilde) {
    // "-" makes the tiny program skip its event wait, and the part from the tilde on must not
    // reach it, so its arguments are "one" and "two".
    Start(Tiny("-", "one two~three four"));
    EXPECT_EQ(WaitForPost(), 0);
    EXPECT_EQ(ReadText(log), "one\ntwo\n") << "the log is written before the program ends";
    EXPECT_TRUE(Ended());
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(code, 0u);
}

TEST_F(WaitexecTest, WaitsHoweverLongTheProgramRuns) {
    // The event must exist before the start: the tiny program only opens it, and would end at once
    // if it were not found.
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "WaitexecTestRelease");
    Start(Tiny("WaitexecTestRelease", "late"));
    EXPECT_EQ(WaitForPost(500), -1) << "posted while the program still ran";
    SetEvent(release);
    EXPECT_EQ(WaitForPost(), 0);
    EXPECT_EQ(ReadText(log), "late\n");
    CloseHandle(release);
}

TEST_F(WaitexecTest, PostsOneWhenTheProgramCannotStart) {
    Start("Z:\\no\\such\\program.exe arg");
    EXPECT_EQ(WaitForPost(), 1);
    EXPECT_TRUE(Ended());
}

TEST_F(WaitexecTest, ACommandLineWithoutNumbersPostsNothingAndEnds) {
    Start("not numbers at all", false);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(WaitForPost(200), -1);
    Start("", true);  // numbers but no command: nothing could be started
    EXPECT_EQ(WaitForPost(), 1);
}

TEST_F(WaitexecTest, EndsWhenItsWindowIsGone) {
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "WaitexecTestGone");
    Start(Tiny("WaitexecTestGone", "x"));
    // The window goes while the program is still held by the event, so waitexec finds it missing
    // when the program ends.
    DestroyWindow(window);
    SetEvent(release);
    EXPECT_TRUE(Ended()) << "it kept posting to a window that no longer exists";
    CloseHandle(release);
}

TEST_F(WaitexecTest, SaysOnItsStandardErrorWhyNothingRan) {
    struct Case {
        const char* rest;
        bool numbers;
        const char* said;
    } cases[] = {
        {"not numbers at all", false, "waitexec: usage: waitexec WINDOW MESSAGE COMMAND-LINE"},
        {"Z:\\no\\such\\program.exe arg", true,
         "waitexec: \"Z:\\no\\such\\program.exe arg\" could not be started (error "},
        {"", true, "waitexec: no command line after the window and the message"},
    };
    for (const Case& c : cases) {
        std::string cmd = "\"" + WinePath(WAITEXEC_EXE) + "\" ";
        if (c.numbers)
            cmd += std::to_string((UINT_PTR)window) + " " + std::to_string(kDoneMsg) + " ";
        std::string errors;
        // The exit code is 0 even when nothing ran; the failure shows in the posted 1 and the
        // error text.
        EXPECT_EQ(RunAndWait(cmd + c.rest, nullptr, &errors), 0) << c.rest;
        // A substring is searched, so the system's error number after "(error " is left open.
        EXPECT_NE(errors.find(c.said), std::string::npos)
            << c.rest << ": the standard error reads \"" << errors << "\"";
        EXPECT_EQ(WaitForPost(c.numbers ? 20000 : 200), c.numbers ? 1 : -1) << c.rest;
    }
}

}  // namespace
