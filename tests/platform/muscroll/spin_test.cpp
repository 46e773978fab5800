// Tests of the spin control: its model's range and arrows, and the window's steps and repeats.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/muscroll/muscroll.h"
#include "platform/muscroll/spinmodel.h"

namespace {

// The position starts at 0, so the free step down gives -1. Setting the range 100 to 32767 lifts
// the position 50 to 100 at once, without waiting for the next step.
TEST(SpinModel, ARangeBoundsThePositionAndPacksIntoOneValue) {
    SpinModel m;
    EXPECT_EQ(m.Range(), 0u);
    EXPECT_EQ(m.Step(SPIN_DOWN), -1) << "no range: the position is free";
    m.SetPosition(50);
    m.SetRange(100, 32767);
    EXPECT_EQ(m.Position(), 100) << "a new range takes the position in";
    // The maximum goes into the high word and the minimum into the low word. A minimum of -5 is
    // therefore stored as 0xFFFB.
    EXPECT_EQ(m.Range(), (32767u << 16) | 100u);
    EXPECT_EQ(m.Step(SPIN_DOWN), 100) << "no step below the minimum";
    EXPECT_EQ(m.Step(SPIN_UP), 101);
    // 40000 does not fit a signed 16-bit value; it has to be bounded, not cut off, which would
    // turn it negative.
    m.SetPosition(40000);
    EXPECT_EQ(m.Position(), 32767);
    EXPECT_EQ(m.Step(SPIN_UP), 32767);
    m.SetRange(-5, 10);
    EXPECT_EQ(m.Range(), (10u << 16) | 0xFFFBu) << "a negative minimum in 16 bits";
    EXPECT_EQ(m.Position(), 10);
    // Equal ends count as no range, so -40000 is held only by the 16-bit limit and not pulled to
    // 7.
    m.SetRange(7, 7);
    m.SetPosition(-40000);
    EXPECT_EQ(m.Position(), -32768) << "an empty range bounds nothing but the 16 bits";
}

// The halves divide at h / 2 in whole numbers: for height 21 that is 10, so y 0 to 9 is up and 10
// to 20 is down. At height 1 the division gives 0 and the single row is the down arrow. The right
// and bottom edges lie outside, so x 12 of width 12 hits nothing.
TEST(SpinModel, TheUpperHalfIsTheUpArrow) {
    const struct {
        int w, h, x, y;
        SpinPart part;
    } cases[] = {
        {12, 21, 5, 0, SPIN_UP},    {12, 21, 5, 9, SPIN_UP},    {12, 21, 5, 10, SPIN_DOWN},
        {12, 21, 0, 20, SPIN_DOWN}, {12, 21, 12, 5, SPIN_NONE}, {12, 21, 5, 21, SPIN_NONE},
        {12, 21, -1, 5, SPIN_NONE}, {12, 1, 0, 0, SPIN_DOWN},   {12, 0, 0, 0, SPIN_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpinModel::HitPart(c.w, c.h, c.x, c.y), c.part)
            << c.w << "x" << c.h << " at " << c.x << "," << c.y;
}

// One WM_VSCROLL as it arrived: the window that got it, the scroll code and position from wParam,
// and the sender from lParam.
struct Scroll {
    HWND to;
    WORD code;
    short position;
    HWND from;
};
// Global because the window procedure and the captureless conditions given to PumpUntil have no
// access to the fixture.
std::vector<Scroll> g_scrolls;

LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VSCROLL) {
        // The cast to short gives the position its sign back, as HIWORD alone returns it unsigned.
        g_scrolls.push_back(
            {hwnd, LOWORD(wParam), (short)HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class SpinControl : public ::testing::Test {
  protected:
    // Loaded once for the whole suite. The control's window class exists only while the library is
    // loaded, so it has to cover every window made in SetUp.
    static HMODULE dll;
    HWND parent = nullptr, buddy = nullptr, spin = nullptr;
    static void SetUpTestSuite() { dll = LoadLibraryA(MUSCROLL_DLL); }
    static void TearDownTestSuite() { FreeLibrary(dll); }
    void SetUp() override {
        ASSERT_TRUE(dll) << "muscroll.dll loads by name";
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordProc;
        wc.hInstance = inst;
        wc.lpszClassName = "SpinTestRecorder";
        // From the second test on, the class is already registered and this call fails without
        // effect; the windows use the first registration.
        RegisterClassA(&wc);
        parent = CreateWindowA("SpinTestRecorder", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               200, nullptr, nullptr, inst, nullptr);
        // Buddy and parent are of the same recording class, so the log tells which of the two was
        // notified.
        buddy = CreateWindowA("SpinTestRecorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent,
                              nullptr, inst, nullptr);
        spin = CreateWindowA(MUSCROLL_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 40, 0, 12, 20,
                             parent, (HMENU)1095, inst, nullptr);
        ASSERT_TRUE(spin) << "a window of the class the DLL registered";
        // Cleared last, so nothing sent while the windows were being made counts as a step.
        g_scrolls.clear();
    }
    // The buddy and the spin are children of this window and go with it.
    void TearDown() override { DestroyWindow(parent); }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(spin, msg, w, l); }
    // The pointer goes there too: a held arrow repeats only while the pointer stays on it.
    void Press(int y) {
        // The spin is 12 wide and 20 high, so x 5 is inside and the arrows meet at y 10. The tests
        // use 2 for the upper one and 15 or 18 for the lower.
        POINT p = {5, y};
        ClientToScreen(spin, &p);
        SetCursorPos(p.x, p.y);
        // The move queues a WM_MOUSEMOVE; taken after the press, one from an earlier place would
        // read as the pointer leaving the arrow.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
    }
    void Up(int y) { Send(WM_LBUTTONUP, 0, MAKELPARAM(5, y)); }
    // A drag to there with the button held; the pointer goes along, or the move that Wine makes
    // up when another program's window changes would bring the old place back.
    void Drag(int y) {
        POINT p = {5, y};
        ClientToScreen(spin, &p);
        SetCursorPos(p.x, p.y);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, y));
    }
    // Dispatches messages until the condition holds or the time is up; the condition's value.
    bool PumpUntil(DWORD ms, bool (*done)()) {
        // The signed difference keeps working when the tick count wraps: with end at 0x10 and the
        // clock at 0xFFFFFFF0, it still gives 32 ms left.
        DWORD end = GetTickCount() + ms;
        while (!done() && (int)(end - GetTickCount()) > 0) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(10);
        }
        return done();
    }
};
HMODULE SpinControl::dll = nullptr;

// From 150 the clicks give 151 and 150, then the Down and Up keys give 149 and 150. Each message
// carries the position after its step.
TEST_F(SpinControl, ArrowsSendLineScrollsToTheBuddyWithThePosition) {
    Send(MSM_SETBUDDY, (WPARAM)buddy);
    Send(MSM_SETRANGE, 0, MAKELPARAM(100, 32767));
    EXPECT_EQ((DWORD)Send(MSM_GETRANGE), MAKELONG(100, 32767));
    Send(MSM_SETPOS, 150);
    Press(2);
    Up(2);
    Press(18);
    Up(18);
    Send(WM_KEYDOWN, VK_DOWN);
    Send(WM_KEYDOWN, VK_UP);
    const struct {
        WORD code;
        short position;
    } expected[] = {{SB_LINEUP, 151}, {SB_LINEDOWN, 150}, {SB_LINEDOWN, 149}, {SB_LINEUP, 150}};
    // Stops the test on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(g_scrolls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g_scrolls[i].to, buddy);
        EXPECT_EQ(g_scrolls[i].from, spin) << "the control in lParam";
        EXPECT_EQ(g_scrolls[i].code, expected[i].code) << i;
        EXPECT_EQ(g_scrolls[i].position, expected[i].position) << i;
    }
    EXPECT_EQ(GetFocus(), spin) << "a click focuses a tab stop";
    EXPECT_EQ(Send(WM_GETDLGCODE) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

// The position cannot go past 100, yet the message is sent with 100 again. A control that skipped
// it would leave the buddy unaware of the attempt.
TEST_F(SpinControl, AtTheEndOfItsRangeItStillSendsSoTheBuddyCanRefuse) {
    Send(MSM_SETBUDDY, (WPARAM)buddy);
    Send(MSM_SETRANGE, 0, MAKELPARAM(1, 100));
    Send(MSM_SETPOS, 100);
    Press(2);
    Up(2);
    ASSERT_EQ(g_scrolls.size(), 1u);
    EXPECT_EQ(g_scrolls[0].code, SB_LINEUP);
    EXPECT_EQ(g_scrolls[0].position, 100);
}

// The first click comes before any buddy is set, the second after the buddy's window was
// destroyed. Both must fall back to the parent, so the spin cannot go on using the stored handle
// unchecked.
TEST_F(SpinControl, WithoutABuddyTheParentHearsIt) {
    Press(15);
    Up(15);
    Send(MSM_SETBUDDY, (WPARAM)buddy);
    DestroyWindow(buddy);
    Press(15);
    Up(15);
    ASSERT_EQ(g_scrolls.size(), 2u);
    EXPECT_EQ(g_scrolls[0].to, parent);
    EXPECT_EQ(g_scrolls[1].to, parent) << "a destroyed buddy is no target";
}

TEST_F(SpinControl, HoldingAnArrowRepeatsWhileThePointerStaysOnIt) {
    Send(MSM_SETBUDDY, (WPARAM)buddy);
    Press(2);
    // With the capture held, moves and the release reach the spin even when the pointer is off it.
    EXPECT_EQ(GetCapture(), spin);
    EXPECT_TRUE(PumpUntil(5000, [] { return g_scrolls.size() >= 3; })) << "repeated steps";
    // Off the arrow (onto the other one) the steps stop, and start again back on it.
    Drag(18);
    size_t off = g_scrolls.size();
    // A condition that is never true turns PumpUntil into a plain wait of 300 ms that still
    // dispatches timer messages.
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(g_scrolls.size(), off);
    Drag(2);
    EXPECT_TRUE(PumpUntil(5000, [] { return g_scrolls.size() >= 5; }));
    Up(2);
    EXPECT_NE(GetCapture(), spin);
    size_t steps = g_scrolls.size();
    PumpUntil(300, [] { return false; });
    EXPECT_EQ(g_scrolls.size(), steps) << "no step after the release";
    // The pointer was over the lower arrow for a while, so a single SB_LINEDOWN here would mean
    // that the held press had changed arrows.
    for (const Scroll& s : g_scrolls) EXPECT_EQ(s.code, SB_LINEUP);
}

TEST(SpinDll, TheClassLivesAsLongAsTheLibraryIsLoaded) {
    WNDCLASSA wc;
    // Looking up with the program's own instance finds the DLL's class only when it is registered
    // for the whole process, which is what lets a program create the control by name.
    HINSTANCE exe = GetModuleHandleA(nullptr);
    HMODULE first = LoadLibraryA(MUSCROLL_DLL);
    ASSERT_TRUE(first);
    HMODULE second = LoadLibraryA(MUSCROLL_DLL);
    EXPECT_TRUE(GetClassInfoA(exe, MUSCROLL_CLASS, &wc));
    FreeLibrary(second);
    EXPECT_TRUE(GetClassInfoA(exe, MUSCROLL_CLASS, &wc)) << "still loaded once";
    FreeLibrary(first);
    // Must hold before the class is checked: a library reference still held elsewhere, such as by
    // the suite above, would keep the class alive and make the next line meaningless.
    ASSERT_FALSE(GetModuleHandleA(MUSCROLL_DLL));
    EXPECT_FALSE(GetClassInfoA(exe, MUSCROLL_CLASS, &wc)) << "freed: the class is gone";
    HMODULE again = LoadLibraryA(MUSCROLL_DLL);
    EXPECT_TRUE(GetClassInfoA(exe, MUSCROLL_CLASS, &wc)) << "loaded again: registered again";
    FreeLibrary(again);
}

}  // namespace
