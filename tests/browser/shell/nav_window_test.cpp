// Navigation into real browser windows.
#include "browser/core/nav_fixture.h"
#include "support/shell/browser_classes.h"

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
