#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "browser/core/document.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/shell/docwin.h"
#include "support/view_doubles.h"

namespace {

// A document window with real child controls, and a Document whose Elements own them.
class FormControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        viewdoubles::Reset();
        parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        doc_.elements = elements_;
        doc_.element_count = 0;
        doc_.last_element = -1;
        window_.current = &doc_;
        window_.doc_window = parent_;
    }
    void TearDown() override { DestroyWindow(parent_); }

    // An Element of the kind with its box's corner at (left, top), appended to the chain; with a
    // class, it owns a new child window made at (1, 1).
    int32_t Add(int kind, int32_t left, int32_t top, const char* window_class) {
        int32_t i = doc_.element_count++;
        Element& e = elements_[i];
        e = Element{};
        e.kind = (int8_t)kind;
        e.left = left;
        e.top = top;
        e.right = left + 50;
        e.bottom = top + 20;
        e.next = -1;
        e.previous = doc_.last_element;
        if (doc_.last_element >= 0) elements_[doc_.last_element].next = i;
        doc_.last_element = i;
        if (window_class) {
            controls_[i].window = CreateWindowExA(0, window_class, "", WS_CHILD, 1, 1, 50, 20,
                                                  parent_, nullptr, nullptr, nullptr);
            EXPECT_NE(controls_[i].window, nullptr);
            e.control = &controls_[i];
            // As the forms code does for every control it makes.
            map_[i] = i;
            doc_.control_map = map_;
        }
        return i;
    }
    // The control's rectangle in its parent's client area.
    RECT Place(int32_t i) {
        RECT r;
        GetWindowRect(controls_[i].window, &r);
        MapWindowPoints(nullptr, parent_, (POINT*)&r, 2);
        return r;
    }

    HWND parent_ = nullptr;
    Element elements_[16] = {};
    FormControl controls_[16] = {};
    int32_t map_[16] = {};
    Document doc_ = {};
    WindowContext window_ = {};
};

TEST_F(FormControlsTest, EveryControlGoesToItsBoxLessTheScrollPositions) {
    struct Case {
        int kind;
        const char* window_class;
    } cases[] = {
        {ELE_TEXT_INPUT, "EDIT"},    {ELE_PASSWORD, "EDIT"},   {ELE_CHECKBOX, "BUTTON"},
        {ELE_RADIO, "BUTTON"},       {ELE_SUBMIT, "BUTTON"},   {ELE_RESET, "BUTTON"},
        {ELE_SELECT_DROPDOWN, "COMBOBOX"}, {ELE_SELECT_LIST, "LISTBOX"},
        {ELE_TEXTAREA, "EDIT"},      {ELE_SELECT_MULTIPLE, "LISTBOX"},
    };
    std::vector<int32_t> added;
    int32_t y = 30;
    for (const Case& c : cases) {
        added.push_back(Add(c.kind, 40 + 3 * (int32_t)added.size(), y, c.window_class));
        y += 25;
    }
    std::vector<RECT> before;
    for (int32_t i : added) before.push_back(Place(i));
    window_.h_pos = 10;
    window_.v_pos = 100;
    GDOC_PositionFormControls(&window_);
    for (size_t n = 0; n < added.size(); ++n) {
        int32_t i = added[n];
        SCOPED_TRACE(elements_[i].kind);
        RECT r = Place(i);
        EXPECT_EQ(r.left, elements_[i].left - 10);
        EXPECT_EQ(r.top, elements_[i].top - 100);
        // The size stays the window's own (a list box keeps whole items, not the box's height).
        EXPECT_EQ(r.right - r.left, before[n].right - before[n].left);
        EXPECT_EQ(r.bottom - r.top, before[n].bottom - before[n].top);
    }
    EXPECT_EQ(viewdoubles::positioned, 1);

    // Scrolling back moves them again.
    window_.h_pos = window_.v_pos = 0;
    GDOC_PositionFormControls(&window_);
    for (int32_t i : added) {
        RECT r = Place(i);
        EXPECT_EQ(r.left, elements_[i].left);
        EXPECT_EQ(r.top, elements_[i].top);
    }
}

TEST_F(FormControlsTest, OnlyControlElementsOfTheChainWithAWindowMove) {
    // A window owned by an Element of another kind, and one by an Element left out of the chain.
    int32_t text = Add(ELE_TEXT, 200, 200, "EDIT");
    int32_t field = Add(ELE_TEXT_INPUT, 80, 90, "EDIT");
    int32_t unlinked = Add(ELE_TEXT_INPUT, 300, 300, "EDIT");
    elements_[field].next = -1;
    doc_.last_element = field;
    // A control without a window, and one whose window is gone, are passed over.
    int32_t windowless = Add(ELE_CHECKBOX, 5, 5, nullptr);
    elements_[field].next = windowless;
    elements_[windowless].control = &controls_[windowless];
    int32_t gone = Add(ELE_SUBMIT, 6, 6, "BUTTON");
    DestroyWindow(controls_[gone].window);

    GDOC_PositionFormControls(&window_);
    EXPECT_EQ(Place(field).left, 80);
    EXPECT_EQ(Place(field).top, 90);
    EXPECT_EQ(Place(text).left, 1);
    EXPECT_EQ(Place(unlinked).left, 1);

    // A chain that runs in a circle still ends.
    elements_[gone].next = text;
    GDOC_PositionFormControls(&window_);
    EXPECT_EQ(Place(field).top, 90);

    // Nothing without a Document or its Elements.
    window_.current = nullptr;
    GDOC_PositionFormControls(&window_);
    GDOC_PositionFormControls(nullptr);
    EXPECT_EQ(viewdoubles::positioned, 4);
}

}  // namespace
