// A page being formatted, as the HTML object drives it: a browser window, its formatter and
// Document with the program's fourteen styles; a hidden document window when asked for.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/format.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/fmt_doubles.h"
#include "support/windows.h"

class PageFixture : public ::testing::Test {
  public:
    void SetUp() override {
        Thread_Init();
        doubles::Reset();
        docdoubles::Reset();
        fmtdoubles::Reset();
        Prefs.kiosk = 0;
        Prefs.document_cache_number = 4;
        Prefs.reformat_handling = 1;
        App.window_list = nullptr;
        for (int i = 0; i < STYLE_COUNT; ++i) {
            // Every style wraps and collapses blanks; only the fixed-pitch ones differ.
            styles_[i] = ElementStyle{1, 1, 0, 0, 0, 3, 0};
            sheet_.styles[i] = &styles_[i];
        }
        sheet_.resolution = 72;
        sheet_.line_unit = 12;
        sheet_.indent_unit = 20;
        window_ = Win_NewContext(1);
        ASSERT_NE(window_, nullptr);
        if (WantsDocWindow()) {
            window_->doc_window =
                CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(window_->doc_window, nullptr);
        }
        Start("http://host/dir/page.html");
    }
    void TearDown() override {
        Mem_FailAfter(0);
        while (Thread_First()) Thread_Kill(Thread_First());
        if (s_) Fmt_Free(s_);
        HWND doc_window = window_->doc_window;
        FreeTestWindow(window_);  // destroys the control windows while their parent exists
        if (doc_window) DestroyWindow(doc_window);
        App.window_list = nullptr;
        Image_CacheFlush();
    }
    virtual bool WantsDocWindow() const { return false; }

    // A new page in the window; the one before is left unfinished.
    void Start(const char* url) {
        if (s_) Fmt_Free(s_);
        url_ = url;
        dest_ = Destination{};
        dest_.working_url = const_cast<char*>(url_.c_str());
        request_ = Request{};
        request_.dest = &dest_;
        s_ = Fmt_Create(window_, &request_, nullptr, nullptr);
        ASSERT_NE(s_, nullptr);
        s_->document->style = &sheet_;
        Fmt_SetStyle(s_, STYLE_NORMAL);
        fmtdoubles::calls.clear();
    }
    Document* Doc() { return s_->document; }
    Element& El(int32_t i) { return s_->document->elements[i]; }
    int32_t Last() { return s_->document->last_element; }
    void Text(const char* text) { Fmt_AddString(s_, text); }
    std::string PoolText(int32_t offset, int32_t length) {
        if (offset < 0 || length <= 0) return "";
        return std::string(Pool_Pointer(&Doc()->pool, offset), (size_t)length);
    }
    // The indexes of the elements of one kind, in pool order.
    std::vector<int32_t> All(int kind) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < Doc()->element_count; ++i)
            if (El(i).kind == kind) out.push_back(i);
        return out;
    }

    ElementStyle styles_[STYLE_COUNT];
    StyleSheet sheet_ = {};
    std::string url_;
    Destination dest_ = {};
    Request request_ = {};
    WindowContext* window_ = nullptr;
    FormatterState* s_ = nullptr;
};
