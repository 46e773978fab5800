// Tests of the status bar.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/progress.h"
#include "support/doubles.h"
#include "support/tables.h"

namespace {

// Checks the status text on a bare WindowContext without a window, then creates, lays out and
// paints the bar in a real frame. The context ties the fixture together: the frame keeps its
// address, the progress stack and Status_SetText change it, and the resulting pixels are read back
// from the bar. SetUp makes the font and registers the class before any bar is created, and sets
// the progress recorder aside so that pushes reach the real stack.
TEST(StatusSetText, RepeatsAreNotRedrawnLongTextsAreCut) {
    WindowContext w = {};
    std::string longer(300, 'x');
    struct Case {
        const char* text;
        int result;
        std::string shown;
    } cases[] = {
        {"File menu", 1, "File menu"},
        {"File menu", 0, "File menu"},  // the same text changes nothing
        {"file menu", 1, "file menu"},  // compared case-sensitively
        {"", 1, ""},
        {"http://a/", 1, "http://a/"},
        {nullptr, 1, ""},
        {longer.c_str(), 1, std::string(255, 'x')},
        {longer.c_str(), 0, std::string(255, 'x')},  // the same long text again
    };
    // One context serves all the rows, so their order matters: the second "File menu" gives 0 only
    // because the first is already stored.
    for (const Case& c : cases) {
        EXPECT_EQ(Status_SetText(&w, c.text), c.result) << (c.text ? c.text : "(null)");
        // The 300 characters are stored as 255, so the repeat can give 0 only when the comparison
        // allows for the cut.
        EXPECT_EQ(w.status_text, c.shown);
    }
}

// WM_NCCREATE arrives while CreateWindowA is still running and carries that call's last argument,
// here the context, so the pointer is in place before a bar is created in the frame.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrA(hwnd, 0,
                          (LONG_PTR) reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A frame-like parent holding its context in window long 0, as the browser's frames do.
class StatusBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        App.short_name = "StatusTest";
        // The pixel figures in the layout test are written for this border.
        App.border = 1;
        doubles::Reset();
        real_stack_.emplace(tables::ProgressEntries);
        // The former hook is kept so that TearDown can put it back for other tests.
        savedCreate_ = BHBar_SetCreateHook(nullptr);
        ASSERT_EQ(BHBar_CreateFont(), 1);
        ASSERT_EQ(BHBar_RegisterClass(), 1);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = FrameProc;
        // Room for the pointer that FrameProc stores at offset 0; without these bytes
        // SetWindowLongPtrA would fail.
        wc.cbWndExtra = sizeof(void*);
        wc.hInstance = App.instance;
        wc.lpszClassName = "StatusTestFrame";
        RegisterClassA(&wc);
        frame_ = CreateWindowA("StatusTestFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300,
                               nullptr, nullptr, App.instance, &w_);
        ASSERT_NE(frame_, nullptr);
    }
    // The stack is emptied first, while the bar still exists and the pops still reach the real
    // stack; only then do the window and the replaced stack entries go.
    void TearDown() override {
        while (w_.progress) Progress_Pop(&w_);
        DestroyWindow(frame_);
        EXPECT_EQ(w_.status_bar, nullptr) << "a destroyed bar is not drawn on";
        real_stack_.reset();
        BHBar_SetCreateHook(savedCreate_);
        App.border = 0;
    }
    // The colour at a point of the bar, read back through its device context.
    COLORREF Pixel(int x, int y) {
        HDC dc = GetDC(w_.status_bar);
        COLORREF c = GetPixel(dc, x, y);
        // Released on every call, since inked() reads many points and held contexts would pile up.
        ReleaseDC(w_.status_bar, dc);
        return c;
    }

    std::optional<tables::SetAside> real_stack_;  // the stack itself, not its recorder
    BHBar_CreateHook savedCreate_ = nullptr;
    WindowContext w_ = {};
    HWND frame_ = nullptr;
};

TEST_F(StatusBarTest, CreatedAlongTheBottomAndLaidOut) {
    EXPECT_GT(BHBar_TextHeight(), 0);
    EXPECT_GT(BHBar_AverageWidth(), 0);
    EXPECT_EQ(App.status_bar_height, 9 + BHBar_TextHeight());
    ASSERT_EQ(BHBar_Create(frame_), 1);
    ASSERT_NE(w_.status_bar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(w_.status_bar), ID_STATUSBAR);
    EXPECT_TRUE(IsWindowVisible(w_.status_bar));
    RECT r;
    GetWindowRect(w_.status_bar, &r);
    // Turns screen coordinates into the frame's; the rectangle is passed as its two corner points,
    // hence the 2.
    MapWindowPoints(nullptr, frame_, reinterpret_cast<POINT*>(&r), 2);
    RECT client;
    GetClientRect(frame_, &client);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(r.bottom - r.top, App.status_bar_height);

    const int h = App.status_bar_height;
    // These are references, so after the MoveWindow below they show the new layout without being
    // read again.
    const RECT& g = w_.status_gauge_rect;
    const RECT& t = w_.status_text_rect;
    // In a client area 500 wide the gauge runs from 395 to 495 and the text field from 5 to 389.
    EXPECT_EQ(g.right, client.right - 5);
    EXPECT_EQ(g.right - g.left, 100);
    EXPECT_EQ(t.right, g.left - 6);
    EXPECT_EQ(t.left, 5);
    EXPECT_EQ(g.top, 5);
    EXPECT_EQ(t.bottom, h - 4);

    // Too narrow for the text field: it keeps 40 borders and reaches out to the left.
    MoveWindow(w_.status_bar, 0, 0, 120, h, TRUE);
    // By the same distances a bar of 120 has its gauge from 15 to 115 and the text's right edge at
    // 9, so a width of 40 puts the left edge at -31.
    EXPECT_EQ(t.right - t.left, 40);
    EXPECT_LT(t.left, 0);
}

TEST_F(StatusBarTest, PaintsTheGaugeAndTheText) {
    ASSERT_EQ(BHBar_Create(frame_), 1);
    UpdateWindow(w_.status_bar);
    const RECT g = w_.status_gauge_rect;
    const int y = (g.top + g.bottom) / 2;
    const COLORREF bar = GetSysColor(COLOR_WINDOWTEXT), face = GetSysColor(COLOR_BTNFACE);
    if (Pixel(g.left + 1, y) == CLR_INVALID) GTEST_SKIP() << "the display reads no pixels back";
    EXPECT_EQ(Pixel(g.left + 1, y), face) << "no bar while nothing runs";

    Progress_Push(&w_, 3, "Loading");
    Progress_SetRange(&w_, 0, 100, 4);
    Progress_Update(&w_, 3);  // 75%
    // No repaint is requested before this, so the progress calls must have drawn the bar
    // themselves.
    EXPECT_EQ(Pixel(g.left + 1, y), bar);
    // The gauge is 100 pixels wide, so 75% ends near offset 75: 70 lies inside the bar and 80
    // beyond it.
    EXPECT_EQ(Pixel(g.left + 70, y), bar);
    EXPECT_EQ(Pixel(g.left + 80, y), face);

    // A repaint draws the remembered percentage; the pop clears the bar.
    InvalidateRect(w_.status_bar, nullptr, TRUE);
    UpdateWindow(w_.status_bar);
    EXPECT_EQ(Pixel(g.left + 70, y), bar);
    EXPECT_EQ(Pixel(0, 0), bar) << "the dark line along the top";
    Progress_Pop(&w_);
    EXPECT_EQ(Pixel(g.left + 1, y), face);
    EXPECT_EQ(Pixel(g.left + 70, y), face);

    // Some text pixels differ from the face once a text is shown.
    auto inked = [&] {
        const RECT& t = w_.status_text_rect;
        for (int x = t.left; x < t.left + 60; ++x)
            for (int yy = t.top; yy < t.bottom; ++yy)
                if (Pixel(x, yy) != face) return true;
        return false;
    };
    EXPECT_FALSE(inked());
    Status_SetText(&w_, "Hello");
    EXPECT_TRUE(inked());
    Status_SetText(&w_, nullptr);
    EXPECT_FALSE(inked());
}

TEST_F(StatusBarTest, CreationFailureIsReported) {
    EXPECT_EQ(BHBar_Create(nullptr), 0);  // a child window needs its frame
    ASSERT_EQ(doubles::errors.size(), 1u);
    // The class name starts with the short_name that SetUp gave.
    EXPECT_EQ(doubles::errors[0].text,
              "ERROR 0x00000000 - Cannot create a window of class 'StatusTest_BHBar'.");
}

}  // namespace
