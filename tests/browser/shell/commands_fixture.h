// A browser window for the command and toolbar tests: a frame with its WindowContext in window
// long 0 and a document window stand-in, both recording the messages they get.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/docwin.h"
#include "browser/shell/frame.h"
#include "browser/shell/prefs.h"
#include "browser/shell/toolbar.h"
#include "support/doubles.h"
#include "support/records_guard.h"
#include "support/shell/browser_classes.h"
#include "support/shell/close_recorder.h"
#include "support/tables.h"
#include "support/windows.h"

namespace cmdtest {

struct Received {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<Received> g_received;

// The frame: WM_COMMAND goes to the dispatch as the real frame does; everything is recorded.
inline LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND || msg == WM_CLOSE || msg == TBM_LAYOUT)
        g_received.push_back({h, msg, wp, lp});
    if (msg == WM_COMMAND) return Cmd_Dispatch(h, LOWORD(wp), lp);
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcA(h, msg, wp, lp);
}

inline LRESULT CALLBACK DocProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND || msg == WM_INITMENU) g_received.push_back({h, msg, wp, lp});
    return DefWindowProcA(h, msg, wp, lp);
}

inline void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    App.instance = GetModuleHandleA(nullptr);
    App.product_name = "Quellin";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = App.instance;
    wc.lpszClassName = "CmdTest_Frame";
    RegisterClassA(&wc);
    wc.lpfnWndProc = DocProc;
    wc.lpszClassName = "CmdTest_Doc";
    RegisterClassA(&wc);
    // The bars' classes, and real browser windows for the commands that open one.
    ASSERT_TRUE(BrowserClassesRegistered());
}

// A page load that was started: the load task's thread, not yet run.
struct Load {
    WindowContext* window;
    std::string url;
    std::string referrer;
};
inline std::vector<Load> Loads() {
    std::vector<Load> out;
    for (Thread* t = Thread_First(); t; t = t->next) {
        ThreadFrame* f = t->top;
        while (f && f->below) f = f->below;
        if (!f || f->callback != Nav_LoadTask || !f->data) continue;
        const NavLoadParams* p = static_cast<const NavLoadParams*>(f->data);
        std::string url = p->dest && p->dest->url ? p->dest->url : "";
        out.insert(out.begin(), {t->window, url, p->referrer ? p->referrer : ""});  // oldest first
    }
    return out;
}

inline void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Fixture: a window context with a frame (and a document window unless told otherwise); the
// toolbar recorders of other modules' tests are set aside, so the strip's calls are real.
class BrowserWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterOnce();
        toolbar_.emplace(tables::ToolbarEntries);
        Prefs.custom_url_menu = nullptr;
        g_received.clear();
        doubles::Reset();
        closerecorder::Reset();
        App.border = (int16_t)GetSystemMetrics(SM_CYBORDER);
        URLBar_InitMetrics();
        ButtonBar_InitMetrics();
        Thread_Init();
        window_ = Win_NewContext(1);
        ASSERT_NE(window_, nullptr);
        frame_ = CreateWindowA("CmdTest_Frame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400,
                               nullptr, nullptr, App.instance, nullptr);
        SetWindowLongPtrA(frame_, 0, (LONG_PTR)window_);
        window_->frame = frame_;
        window_->doc_window = CreateWindowA("CmdTest_Doc", "", WS_CHILD | WS_VISIBLE, 0, 100, 600,
                                            200, frame_, nullptr, App.instance, nullptr);
        App.window_list = window_;
    }
    void TearDown() override {
        // Windows that commands opened: their loads stop and they are freed.
        std::vector<WindowContext*> opened;
        for (WindowContext* w = App.window_list; w; w = w->next)
            if (w != window_) opened.push_back(w);
        while (Thread_First()) Thread_Kill(Thread_First());
        App.window_list = nullptr;
        for (WindowContext* w : opened) {
            if (w->frame && IsWindow(w->frame)) DestroyWindow(w->frame);
            FreeTestWindow(w);
        }
        if (IsWindow(frame_)) DestroyWindow(frame_);
        Pump();
        if (doc_) {
            window_->current = nullptr;
            Mem_Free(doc_);
        }
        App.window_list = nullptr;
        FreeTestWindow(window_);
        URLBar_InitMetrics();
        ButtonBar_InitMetrics();
        toolbar_.reset();
    }
    // A current Document with only its URL (enough for the bars and the menus).
    Document* GiveDocument(const char* url) {
        doc_ = static_cast<Document*>(Mem_Alloc(sizeof(Document)));
        static std::string keep;
        keep = url;
        doc_->url = &keep[0];
        window_->current = doc_;
        return doc_;
    }
    std::vector<int> DocCommands() const {
        std::vector<int> ids;
        for (const Received& r : g_received)
            if (r.window == window_->doc_window && r.msg == WM_COMMAND)
                ids.push_back(LOWORD(r.wParam));
        return ids;
    }
    std::vector<int> FrameCommands() const {
        std::vector<int> ids;
        for (const Received& r : g_received)
            if (r.window == frame_ && r.msg == WM_COMMAND) ids.push_back(LOWORD(r.wParam));
        return ids;
    }

    WindowContext* window_ = nullptr;
    HWND frame_ = nullptr;
    Document* doc_ = nullptr;
    RecordsGuard records_;                     // App and Prefs put back after the test
    std::optional<tables::SetAside> toolbar_;  // the strip itself serves its calls
};

}  // namespace cmdtest
