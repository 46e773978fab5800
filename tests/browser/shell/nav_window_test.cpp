// Navigation into real browser windows.
#include "browser/core/nav_fixture.h"
#include "support/shell/browser_classes.h"
#include "support/tables.h"

#include "browser/core/filetype.h"
#include "browser/html/element.h"

namespace {

// The source opens in a real browser window, so the classes are registered first (once, before
// the fixture counts blocks: registering adds a clean-up entry).
class NavWindowTest : public NavTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(BrowserClassesRegistered());
        NavTest::SetUp();
    }
};

TEST_F(NavWindowTest, ViewSourceShowsThePageTextInANewWindow) {
    FileType_InitDefaults();
    ASSERT_EQ(Go("fake://host/b"), 0);
    Document* page = w_->current;
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->source, nullptr);
    Nav_ViewSource(w_);
    Drain();
    WindowContext* view = App.window_list;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, w_);
    Document* src = view->current;
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->flags & DOCF_SOURCE);
    std::string text;
    for (int32_t i = 0; i >= 0 && i < src->element_count; i = src->elements[i].next) {
        const Element& e = src->elements[i];
        if (e.kind != ELE_TEXT) continue;
        std::string run(e.text_length, '\0');
        src->pool.methods->copy_run(&src->pool, &run[0], e.text_offset, e.text_length);
        text += run.c_str();
    }
    EXPECT_NE(text.find("<title>Page B</title>b"), std::string::npos) << text;
    EXPECT_TRUE(IsWindow(view->frame));
    EXPECT_TRUE(IsWindow(view->doc_window));
    App.window_list = w_;
    DestroyWindow(view->frame);
    FreeWindow(view);
    FileType_FreeAll();
}

}  // namespace

namespace {

// The toolbar's Stop ends a chain of moves at once, not only Esc: the real progress stack
// enables the button while the load runs, and a click on it kills the load between two moves.
TEST_F(NavWindowTest, StopButtonEndsAChainOfMovesAtOnce) {
    tables::SetAside stack(tables::ProgressEntries);
    tables::SetAside strip(tables::ToolbarEntries);
    g_pages["fake://host/self"] = "=> fake://host/self";
    App.window_list = w_;
    Prefs.show_toolbar = 1;
    ASSERT_TRUE(GDOC_CreateBrowserWindow(w_));
    ASSERT_NE(w_->stop_button, nullptr);
    Go("fake://host/b");
    g_served.clear();
    doubles::errors.clear();
    Nav_LoadURL(w_, "fake://host/self", 1, 0, 0, 0, nullptr, nullptr);
    for (int n = 0; n < 1000 && g_served.size() < 3; ++n) Thread_RunOnce();
    ASSERT_EQ(g_served.size(), 3u);
    ASSERT_NE(w_->progress, nullptr);

    SendMessageA(w_->stop_button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(w_->stop_button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(Thread_First(), nullptr);
    Drain();
    EXPECT_EQ(g_served.size(), 3u);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CurrentUrl(), "fake://host/b");
    EXPECT_EQ(w_->progress, nullptr);

    App.window_list = nullptr;
    DestroyWindow(w_->frame);
}

}  // namespace
