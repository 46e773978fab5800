// A real browser window (frame, toolbar strip, stand-in status bar, document window) for the
// shell's window tests, with a hand-made Document whose size the scroll code turns into limits.
#pragma once
#include <gtest/gtest.h>

#include "browser/core/buffer.h"
#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/scroll.h"
#include "browser/shell/app.h"
#include "browser/shell/docwin.h"
#include "browser/shell/frame.h"
#include "browser/shell/prefs.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/records_guard.h"
#include "support/shell/browser_classes.h"
#include "support/shell/close_recorder.h"
#include "support/shell/window_recorder.h"
#include "support/windows.h"

class BrowserWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        App.status_bar_height = 20;
        App.windows_major = 6;
        App.product_name = "Quellin";
        App.window_list = nullptr;
        Prefs.kiosk = 0;
        Thread_Init();
        doubles::Reset();
        docdoubles::Reset();
        closerecorder::Reset();
        windowrecorder::Reset();
        ASSERT_TRUE(BrowserClassesRegistered());
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        for (WindowContext* w : windows_) {
            if (w->frame && IsWindow(w->frame)) DestroyWindow(w->frame);
            if (w->current == &doc_) w->current = nullptr;
            FreeTestWindow(w);
        }
        if (doc_.source) ByteBuf_Free(doc_.source);
        App.window_list = nullptr;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // A new context with its windows, shown.
    WindowContext* Open() {
        WindowContext* w = Win_NewContext(1);
        if (!w) return nullptr;
        windows_.push_back(w);
        return GDOC_CreateBrowserWindow(w) ? w : nullptr;
    }
    // Makes the hand-made Document current: `height` by `width` pixels of content in the
    // document window's view.
    void ShowPage(WindowContext* w, int32_t width, int32_t height) {
        doc_.sel_start_element = doc_.sel_end_element = -1;
        doc_.selection_set = 1;
        doc_.v_scale = 1;
        doc_.width = width;
        doc_.height = height;
        Rect32 view;
        Scroll_GetViewExtent(w, &view);
        doc_.layout_left = view.left;
        doc_.layout_top = view.top;
        doc_.layout_right = view.right;
        doc_.layout_bottom = view.bottom;
        w->current = &doc_;
        Scroll_UpdateBars(w);
    }
    Document doc_ = {};
    std::vector<WindowContext*> windows_;
    RecordsGuard records_;  // App and Prefs put back after the test
};
