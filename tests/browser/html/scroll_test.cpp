// Tests of scrolling: positions, ranges and the scroll bars.
#include "browser/html/scroll.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/style.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/view_doubles.h"

namespace {

// A Document of a given size shown in a real, hidden document window with both scroll bars.
class ScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScrollTestView";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowA("ScrollTestView", "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                              0, 0, 500, 400, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        saved_major_ = App.windows_major;
        App.windows_major = 6;  // what Wine reports
        viewdoubles::Reset();
        docdoubles::Reset();
        sheet_ = {};
        sheet_.top_margin = 20;
        doc_ = {};
        doc_.style = &sheet_;
        doc_.v_scale = 1;
        doc_.elements = elements_;
        doc_.element_count = 8;
        for (Element& e : elements_) e = {};
        w_ = {};
        w_.doc_window = hwnd_;
        w_.current = &doc_;
    }
    void TearDown() override {
        Scroll_SetBarInterval(SCROLL_BAR_INTERVAL);
        App.windows_major = saved_major_;
        DestroyWindow(hwnd_);
    }
    void Lay(int32_t width, int32_t height, int32_t view_width, int32_t view_height) {
        doc_.width = width;
        doc_.height = height;
        doc_.layout_left = 0;
        doc_.layout_top = 0;
        doc_.layout_right = view_width;
        doc_.layout_bottom = view_height;
        Scroll_UpdateBars(&w_);
    }
    SCROLLINFO Bar(int bar) {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, bar, &si);
        return si;
    }
    // The largest position the user can scroll the bar to.
    int32_t BarLimit(int bar) {
        SCROLLINFO si = Bar(bar);
        return si.nPage ? si.nMax - (int32_t)si.nPage + 1 : si.nMax;
    }
    // A hidden window keeps no update region: the repaint tests show it (without activating).
    void Show() {
        ShowWindow(hwnd_, SW_SHOWNA);
        ValidateRect(hwnd_, nullptr);
    }
    RECT Update() {
        RECT r = {};
        GetUpdateRect(hwnd_, &r, FALSE);
        return r;
    }
    HWND hwnd_ = nullptr;
    int16_t saved_major_ = 0;
    StyleSheet sheet_;
    Element elements_[8];
    Document doc_;
    WindowContext w_;
};

TEST_F(ScrollTest, TallDocumentsAreScaledToSixteenBitBars) {
    struct {
        int32_t height, view;
        int32_t limit, scale, bar_limit;
    } cases[] = {
        {100000, 400, 99620, 4, 24905},  // range 100020: ceil(3.05) = 4
        {40000, 400, 39620, 2, 19810},
        {32747, 400, 32367, 1, 32367},  // range 32767 exactly: no scale
        {32748, 400, 32368, 2, 16184},
        {2000000, 500, 1999520, 62, 32250},
        {300, 400, 0, 1, 0},  // fits the view
        {0, 400, 0, 1, 0},    // nothing laid out: range 0, scale 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Lay(300, c.height, 480, c.view);
        EXPECT_EQ(doc_.v_limit, c.limit);
        EXPECT_EQ(doc_.v_scale, c.scale);
        EXPECT_EQ(BarLimit(SB_VERT), c.bar_limit);
        EXPECT_LE(Bar(SB_VERT).nMax, 32767);
        EXPECT_EQ(Bar(SB_VERT).nMin, 0);
        if (c.limit) {
            EXPECT_EQ(Bar(SB_VERT).nPage, (UINT)(c.view / c.scale));
        }
    }
}

TEST_F(ScrollTest, PositionsAreDividedByTheScaleAndClampedToTheLimits) {
    w_.v_pos = 50000;
    w_.h_pos = 100;
    Lay(1000, 100000, 600, 400);
    EXPECT_EQ(w_.v_pos, 50000);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 12500);
    EXPECT_EQ(doc_.h_limit, 400);
    EXPECT_EQ(BarLimit(SB_HORZ), 400);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_HORZ), 100);  // no scale across
    EXPECT_EQ(viewdoubles::positioned, 1);

    // The window grew: positions beyond the new, smaller limits are pulled back.
    w_.v_pos = 99999;
    w_.h_pos = 700;
    Lay(1000, 100000, 900, 800);
    EXPECT_EQ(doc_.v_limit, 99220);
    EXPECT_EQ(w_.v_pos, 99220);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 99220 / 4);
    EXPECT_EQ(BarLimit(SB_VERT), 99220 / 4);
    EXPECT_EQ(doc_.h_limit, 100);
    EXPECT_EQ(w_.h_pos, 100);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_HORZ), 100);

    // A narrow document does not scroll across.
    Lay(500, 100000, 900, 800);
    EXPECT_EQ(doc_.h_limit, 0);
    EXPECT_EQ(w_.h_pos, 0);
}

TEST_F(ScrollTest, OlderWindowsScaleByTheLimitAndSetThePlainRange) {
    App.windows_major = 3;
    Lay(300, 100000, 480, 400);
    EXPECT_EQ(doc_.v_scale, 4);  // ceil(99620 / 32767)
    int lo = -1, hi = -1;
    GetScrollRange(hwnd_, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 24905);
    Lay(300, 65000, 480, 400);
    EXPECT_EQ(doc_.v_scale, 2);  // 64620: the limit, not the document, sets the scale
    Lay(300, 65534 + 380, 480, 400);
    EXPECT_EQ(doc_.v_scale, 2);  // limit 65534: exactly twice the bar
}

TEST_F(ScrollTest, ScrollToElementPutsItsTopAtTheTop) {
    Lay(300, 100000, 480, 400);  // limit 99620, scale 4
    elements_[3].top = 5000;
    elements_[4].top = 99700;  // too near the end
    elements_[5].top = -30;
    struct {
        int32_t element, h_before, result, v_pos;
    } cases[] = {
        {3, 0, 1, 5000}, {4, 0, 0, 99620},  // clamped to the limit
        {5, 0, 1, 0},    {3, 50, 1, 5000},
        {0, 40, 1, 0},    // index 0 is the top, and the horizontal position resets
        {99, 0, 0, 777},  // no such Element: nothing moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        w_.v_pos = 777;
        w_.h_pos = c.h_before;
        EXPECT_EQ(Scroll_ToElement(&w_, c.element), c.result);
        EXPECT_EQ(w_.v_pos, c.v_pos);
        EXPECT_EQ(w_.h_pos, c.element == 99 ? c.h_before : 0);
        EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), c.element == 99 ? 0 : c.v_pos / 4);
    }
}

TEST_F(ScrollTest, ScrollToElementMovesControlsOnlyWhenTheViewMoves) {
    Lay(300, 100000, 480, 400);
    elements_[2].top = 800;
    viewdoubles::Reset();
    docdoubles::Reset();
    Show();
    EXPECT_EQ(Scroll_ToElement(&w_, 2), 1);
    EXPECT_EQ(viewdoubles::positioned, 1);
    EXPECT_EQ(Scroll_ToElement(&w_, 2), 1);  // already there
    EXPECT_EQ(viewdoubles::positioned, 1);
    // Every call repaints and tells the bars and the cursor.
    EXPECT_EQ(viewdoubles::doc_changed, 2);
    EXPECT_EQ(docdoubles::cursor_refreshes, 2);
    RECT r = Update();
    RECT client;
    GetClientRect(hwnd_, &client);
    EXPECT_TRUE(EqualRect(&r, &client));
}

TEST_F(ScrollTest, ShortDocumentDoesNotScrollButRepaints) {
    Lay(300, 300, 480, 400);
    elements_[2].top = 100;
    w_.v_pos = 0;
    w_.h_pos = 0;
    viewdoubles::Reset();
    Show();
    EXPECT_EQ(Scroll_ToElement(&w_, 2), 0);
    EXPECT_EQ(w_.v_pos, 0);
    EXPECT_EQ(viewdoubles::positioned, 0);
    EXPECT_EQ(viewdoubles::doc_changed, 1);
    RECT r = Update();
    EXPECT_FALSE(IsRectEmpty(&r));

    WindowContext empty = {};  // no document, no window
    EXPECT_EQ(Scroll_ToElement(&empty, 2), 0);
    EXPECT_EQ(viewdoubles::doc_changed, 2);
}

TEST_F(ScrollTest, ViewExtentAndInvalidation) {
    Rect32 view;
    Scroll_GetViewExtent(&w_, &view);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, 0);
    EXPECT_EQ(view.right, 500 - GetSystemMetrics(SM_CXHSCROLL));
    EXPECT_EQ(view.bottom, 400);
    WindowContext none = {};
    Scroll_GetViewExtent(&none, &view);
    EXPECT_EQ(view.right, 0);
    EXPECT_EQ(view.bottom, 0);

    Show();
    Rect32 part = {10, 20, 110, 70};
    Scroll_InvalidateRect(&w_, &part);
    RECT r = Update();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 70);

    viewdoubles::Reset();
    docdoubles::Reset();
    Scroll_DocChanged(&w_);
    EXPECT_EQ(viewdoubles::doc_changed, 1);
    EXPECT_EQ(docdoubles::cursor_refreshes, 1);
}

// An arriving page's layout passes come faster than bars can be drawn: the limits and the
// window's positions follow every pass, the bars wait until they are flushed.
TEST_F(ScrollTest, ArrivingPassesSetLimitsAtOnceAndDrawTheBarsWhenFlushed) {
    Lay(300, 2000, 480, 400);  // drawn: limit 1620
    const SCROLLINFO drawn = Bar(SB_VERT);
    Scroll_SetBarInterval(0x7fffffff);
    viewdoubles::Reset();
    w_.v_pos = 1500;
    const int32_t heights[] = {5000, 100000, 600};
    for (int32_t height : heights) {
        doc_.height = height;
        Scroll_UpdateBarsThrottled(&w_);
        EXPECT_EQ(doc_.v_limit, height - 400 + 20 > 0 ? height - 400 + 20 : 0);
        EXPECT_EQ(doc_.v_scale, height == 100000 ? 4 : 1);
        SCROLLINFO now = Bar(SB_VERT);
        EXPECT_EQ(now.nMax, drawn.nMax) << height;
        EXPECT_EQ(now.nPos, drawn.nPos) << height;
    }
    EXPECT_EQ(w_.v_pos, 220);               // clamped by the last pass at once
    EXPECT_EQ(viewdoubles::positioned, 3);  // the controls follow every pass
    EXPECT_EQ(w_.bars_pending, 1);

    Scroll_FlushBars(&w_);
    EXPECT_EQ(w_.bars_pending, 0);
    const SCROLLINFO flushed = Bar(SB_VERT);
    EXPECT_EQ(BarLimit(SB_VERT), 220);
    EXPECT_EQ(flushed.nPos, 220);
    // What an unthrottled update of the same layout draws.
    Scroll_UpdateBars(&w_);
    const SCROLLINFO direct = Bar(SB_VERT);
    EXPECT_EQ(direct.nMax, flushed.nMax);
    EXPECT_EQ(direct.nPage, flushed.nPage);
    EXPECT_EQ(direct.nPos, flushed.nPos);

    // A bar interval of 0 draws every pass.
    Scroll_SetBarInterval(0);
    doc_.height = 3000;
    Scroll_UpdateBarsThrottled(&w_);
    EXPECT_EQ(w_.bars_pending, 0);
    EXPECT_EQ(BarLimit(SB_VERT), 2620);
}

TEST_F(ScrollTest, BarsThatWaitAreDrawnWhenTheIntervalIsOver) {
    Lay(300, 2000, 480, 400);
    Scroll_SetBarInterval(50);
    WindowContext* saved = App.window_list;
    App.window_list = &w_;  // the timer finds the window's context in the window list
    doc_.height = 9000;
    Scroll_UpdateBarsThrottled(&w_);
    ASSERT_EQ(w_.bars_pending, 1);
    const DWORD start = GetTickCount();
    while (w_.bars_pending && GetTickCount() - start < 10000) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(5);
    }
    App.window_list = saved;
    EXPECT_EQ(w_.bars_pending, 0);
    EXPECT_EQ(BarLimit(SB_VERT), 8620);
}

// A jump to an Element puts its position on a bar that has the current range.
TEST_F(ScrollTest, ScrollToElementDrawsWaitingBarsFirst) {
    Lay(300, 2000, 480, 400);
    Scroll_SetBarInterval(0x7fffffff);
    doc_.height = 100000;
    Scroll_UpdateBarsThrottled(&w_);
    elements_[3].top = 60000;
    EXPECT_EQ(Scroll_ToElement(&w_, 3), 1);
    EXPECT_EQ(w_.bars_pending, 0);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 15000);
    EXPECT_EQ(BarLimit(SB_VERT), 24905);
}

TEST_F(ScrollTest, PaletteRelativeColours) {
    EXPECT_EQ(Color_PaletteRGB(255, 128, 0), 0x020080FFu);
    EXPECT_EQ(Color_PaletteRGB(0, 0, 0), 0x02000000u);
    EXPECT_EQ(Color_PaletteRGB(0x1FF, -1, 0x100), 0x0200FFFFu);  // each taken as 8 bits
}

}  // namespace
