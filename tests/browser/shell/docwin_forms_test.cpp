// Tests of form controls in the document window.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/nav.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/forms.h"
#include "browser/html/html.h"
#include "browser/html/layout.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/shell/commands.h"
#include "browser/shell/docwin.h"
#include "browser/shell/docwin_forms.h"
#include "browser_window_fixture.h"
#include "support/tables.h"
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
        {ELE_TEXT_INPUT, "EDIT"},
        {ELE_PASSWORD, "EDIT"},
        {ELE_CHECKBOX, "BUTTON"},
        {ELE_RADIO, "BUTTON"},
        {ELE_SUBMIT, "BUTTON"},
        {ELE_RESET, "BUTTON"},
        {ELE_SELECT_DROPDOWN, "COMBOBOX"},
        {ELE_SELECT_LIST, "LISTBOX"},
        {ELE_TEXTAREA, "EDIT"},
        {ELE_SELECT_MULTIPLE, "LISTBOX"},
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

// ---- A form page in a real browser window, its controls subclassed by the shell

// The page the tests type into: two forms, then a field outside any form.
const char kPage[] =
    "<form action=\"http://host/cgi\">"
    "<input name=q value=\"first\"><input type=password name=pw>"
    "<input type=checkbox name=c checked><input type=radio name=r value=a checked>"
    "<input type=radio name=r value=b><input type=radio name=o value=o checked>"
    "<select name=s><option>one<option selected>two</select>"
    "<select name=l size=3><option>x<option>y</select>"
    "<textarea name=t>body</textarea>"
    "<select name=m multiple><option selected>p<option>q</select>"
    "<input type=submit name=go><input type=reset></form>"
    "<form action=\"http://host/find?kind=all\"><input type=radio name=r value=z>"
    "<input name=isindexword><input name=isind></form>";

class FormPageTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        Style_CreateSheet();
        w_ = Open();
        ASSERT_NE(w_, nullptr);
        Show(kPage);
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        BrowserWindowTest::TearDown();
        Image_CacheFlush();
        Style_FreeSheet();
        Font_FreeAll();
    }
    // Formats the page into the window as a fetched one is, its controls shown.
    void Show(const std::string& html) {
        char url[] = "http://host/form.html";
        Destination dest = {};
        dest.url = dest.working_url = url;
        Request r = {};
        r.dest = &dest;
        Stream* s =
            HTML_Present(w_, &r, nullptr, Atom_Get("text/html"), Atom_Get("www/present"), nullptr);
        ASSERT_NE(s, nullptr);
        s->isa->put_block(s, html.data(), (int32_t)html.size());
        s->isa->free(s);
        ASSERT_NE(w_->current, nullptr);
        Form_ShowControls(w_->current, SW_SHOW);
    }
    // The window of the n-th control of the page (0 the first), in creation order.
    HWND Control(int n) {
        int32_t e = Form_ElementForId(w_->current, FORM_FIRST_ID + n);
        return e >= 0 ? w_->current->elements[e].control->window : nullptr;
    }
    int32_t ElementOf(int n) { return Form_ElementForId(w_->current, FORM_FIRST_ID + n); }
    static void Key(HWND to, UINT msg, WPARAM key) { SendMessageA(to, msg, key, 0); }
    // A key pressed and released while `to` has the focus, as the message loop hands them on.
    static void Press(HWND to, WPARAM key, bool shift = false) {
        if (shift) Key(to, WM_KEYDOWN, VK_SHIFT);
        Key(to, WM_KEYDOWN, key);
        HWND now = GetFocus();
        if (key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE) Key(now, WM_CHAR, key);
        Key(now, WM_KEYUP, key);
        if (shift) Key(now, WM_KEYUP, VK_SHIFT);
    }
    static std::string Text(HWND h) {
        char text[256] = "";
        GetWindowTextA(h, text, sizeof text);
        return text;
    }
    static bool Checked(HWND h) { return SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // The URL of the load a submission started, and its post data; the load is ended.
    std::string Loaded() {
        Thread* t = Thread_First();
        if (!t) return "(none)";
        const NavLoadParams* p = static_cast<const NavLoadParams*>(t->top->data);
        std::string url = p->dest && p->dest->working_url ? p->dest->working_url : "";
        Thread_Kill(t);
        return url;
    }

    // The shell's own procedures in place of the recorders.
    tables::SetAside own_{[](ShellServices& s) {
        s.GDOC_SubclassTextField = nullptr;
        s.GDOC_SubclassButton = nullptr;
        s.GDOC_SubclassList = nullptr;
        s.GDOC_SubclassCombo = nullptr;
    }};
    WindowContext* w_ = nullptr;
};

// Controls in creation order.
enum { Q, PW, C, R_A, R_B, OTHER, S, L, T, M, GO, RESET, R_Z, ISINDEX, ISIND, CONTROLS };

TEST_F(FormPageTest, TabGoesOnThroughThePageAndShiftTabStaysInTheForm) {
    for (int n = 0; n < CONTROLS; ++n) ASSERT_NE(Control(n), nullptr) << n;
    // Forward, from the first field through every control into the next form, and from the
    // page's last control round to the first of that same form.
    SetFocus(Control(Q));
    const int forward[] = {PW, C, R_A, R_B, OTHER, S, L, T, M, GO, RESET, R_Z, ISINDEX, ISIND, R_Z};
    for (int expected : forward) {
        Press(GetFocus(), VK_TAB);
        ASSERT_EQ(GetFocus(), Control(expected)) << "expected control " << expected;
    }
    // Backward: to the control before, and from a form's first control to its last.
    struct {
        int from, to;
    } back[] = {{C, PW}, {PW, Q}, {Q, RESET}, {R_Z, ISIND}, {ISIND, ISINDEX}, {T, L}};
    for (const auto& b : back) {
        SetFocus(Control(b.from));
        Press(Control(b.from), VK_TAB, true);
        EXPECT_EQ(GetFocus(), Control(b.to)) << "from " << b.from;
    }
    // A control that is subclassed again still reaches its class procedure.
    GDOC_SubclassTextField(Control(Q));
    SetFocus(Control(Q));
    Key(Control(Q), WM_CHAR, 'x');
    EXPECT_EQ(Text(Control(Q)), "xfirst");
}

TEST_F(FormPageTest, EnterSubmitsIndexesOrBreaksTheLineByTheField) {
    SetFocus(Control(Q));
    Press(Control(Q), VK_RETURN);
    EXPECT_EQ(GetFocus(), w_->frame);
    EXPECT_EQ(Loaded(), "http://host/cgi?q=first&pw=&c=on&r=a&o=o&s=two&l=x&t=body&m=p");

    // A NAME that begins with "isindex" sends the words as an index query, cut at the '?'.
    SetWindowTextA(Control(ISINDEX), "two words");
    SetFocus(Control(ISINDEX));
    Press(Control(ISINDEX), VK_RETURN);
    EXPECT_EQ(Loaded(), "http://host/find?two+words");
    // A shorter one is an ordinary field.
    SetFocus(Control(ISIND));
    Press(Control(ISIND), VK_RETURN);
    EXPECT_EQ(Loaded(), "http://host/find?kind=all?isindexword=two+words&isind=");

    // A TEXTAREA takes its line break and sends nothing; Enter with Shift down does nothing.
    SetFocus(Control(T));
    SendMessageA(Control(T), EM_SETSEL, 4, 4);
    Press(Control(T), VK_RETURN);
    EXPECT_EQ(Text(Control(T)), "body\r\n");
    SetFocus(Control(Q));
    Press(Control(Q), VK_RETURN, true);
    EXPECT_EQ(GetFocus(), Control(Q));
    EXPECT_EQ(Loaded(), "(none)");

    // Enter on any button submits its form, a reset button too; a click on reset resets.
    SetWindowTextA(Control(Q), "changed");
    SetFocus(Control(RESET));
    Press(Control(RESET), VK_RETURN);
    EXPECT_EQ(Loaded().substr(0, 28), "http://host/cgi?q=changed&pw");
    SendMessageA(Control(RESET), BM_CLICK, 0, 0);
    EXPECT_EQ(Text(Control(Q)), "first");
    EXPECT_EQ(Loaded(), "(none)");
}

TEST_F(FormPageTest, ClicksCheckRadioGroupsByNameAndSubmitOrReset) {
    // The clicked button is checked and every other of its NAME cleared, also in another form;
    // a button of another NAME keeps its state.
    SendMessageA(Control(R_Z), BM_CLICK, 0, 0);
    EXPECT_TRUE(Checked(Control(R_Z)));
    EXPECT_FALSE(Checked(Control(R_A)));
    EXPECT_FALSE(Checked(Control(R_B)));
    EXPECT_TRUE(Checked(Control(OTHER)));
    SendMessageA(Control(R_B), BM_CLICK, 0, 0);
    EXPECT_TRUE(Checked(Control(R_B)));
    EXPECT_FALSE(Checked(Control(R_Z)));

    // Reset puts back what the page said, in its own form only.
    SendMessageA(Control(C), BM_CLICK, 0, 0);
    EXPECT_FALSE(Checked(Control(C)));
    SetWindowTextA(Control(Q), "typed");
    SendMessageA(Control(S), CB_SETCURSEL, 0, 0);
    SendMessageA(Control(M), LB_SETSEL, TRUE, 1);
    SendMessageA(Control(RESET), BM_CLICK, 0, 0);
    EXPECT_EQ(Text(Control(Q)), "first");
    EXPECT_TRUE(Checked(Control(C)));
    EXPECT_TRUE(Checked(Control(R_A)));
    EXPECT_FALSE(Checked(Control(R_B)));
    EXPECT_FALSE(Checked(Control(R_Z)));
    EXPECT_EQ(SendMessageA(Control(S), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(Control(M), LB_GETSEL, 1, 0), 0);

    // Submit sends the form with the button's own pair and hands the keys back to the page.
    SetFocus(Control(Q));
    SendMessageA(Control(GO), BM_CLICK, 0, 0);
    EXPECT_EQ(GetFocus(), w_->frame);
    EXPECT_EQ(Loaded(), "http://host/cgi?q=first&pw=&c=on&r=a&o=o&s=two&l=x&t=body&m=p&go=Submit");
    // Other notifications, and a window that is no control of the page, do nothing.
    EXPECT_EQ(GDOC_OnFormNotify(w_, Control(GO), BN_SETFOCUS), 0);
    EXPECT_EQ(GDOC_OnFormNotify(w_, w_->frame, BN_CLICKED), 0);
    EXPECT_EQ(Loaded(), "(none)");
}

TEST_F(FormPageTest, EscReturnsToThePageAndCommandsReachTheFieldOrTheFrame) {
    SetFocus(Control(L));
    Press(Control(L), VK_ESCAPE, true);  // with Shift down it stays
    EXPECT_EQ(GetFocus(), Control(L));
    Press(Control(L), VK_ESCAPE);
    EXPECT_EQ(GetFocus(), w_->frame);

    // The edit accelerators act on the field; any other one is the frame's.
    SetFocus(Control(Q));
    SendMessageA(Control(Q), WM_COMMAND, MAKEWPARAM(CMD_SELECT_ALL, 1), 0);
    DWORD from = 9, to = 9;
    SendMessageA(Control(Q), EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 5u);
    SendMessageA(Control(Q), WM_COMMAND, MAKEWPARAM(CMD_CUT, 1), 0);
    EXPECT_EQ(Text(Control(Q)), "");
    SendMessageA(Control(Q), WM_COMMAND, MAKEWPARAM(CMD_UNDO, 1), 0);
    EXPECT_EQ(Text(Control(Q)), "first");
    for (int n : {Q, C, L, S}) {
        closerecorder::Reset();
        SendMessageA(Control(n), WM_COMMAND, MAKEWPARAM(CMD_EXIT, 1), 0);
        EXPECT_EQ(closerecorder::close_all, 1) << n;
    }
}

TEST_F(FormPageTest, AShiftReleasedOutsideTheControlsDoesNotStayDown) {
    SetFocus(Control(Q));
    Key(Control(Q), WM_KEYDOWN, VK_SHIFT);
    // The key comes up while the page has the focus; a click then puts it into a field.
    SetFocus(w_->frame);
    SetFocus(Control(PW));
    Press(Control(PW), VK_RETURN);
    EXPECT_EQ(Loaded().substr(0, 24), "http://host/cgi?q=first&");
}

TEST_F(FormPageTest, ControlsStayOverTheirElementsThroughScrollingAndRelayout) {
    std::string page = "<form action=\"http://host/cgi\">";
    for (int i = 0; i < 60; ++i) page += "<p>Line " + std::to_string(i) + " of words.";
    page += "<input name=low></form>";
    Show(page);
    HWND low = Control(0);
    ASSERT_NE(low, nullptr);
    const Element& e = w_->current->elements[ElementOf(0)];
    auto at = [&] {
        RECT r;
        GetWindowRect(low, &r);
        MapWindowPoints(nullptr, w_->doc_window, (POINT*)&r, 2);
        return std::to_string(r.left) + "," + std::to_string(r.top);
    };
    auto expected = [&] {
        return std::to_string(e.left - w_->h_pos) + "," + std::to_string(e.top - w_->v_pos);
    };
    ASSERT_GT(w_->current->v_limit, 0);
    EXPECT_EQ(at(), expected());
    for (int code : {SB_PAGEDOWN, SB_LINEDOWN, SB_BOTTOM, SB_LINEUP}) {
        SendMessageA(w_->doc_window, WM_VSCROLL, code, 0);
        EXPECT_EQ(at(), expected()) << "scroll code " << code;
    }
    // TAB from the top of the page brings the field into view.
    SendMessageA(w_->doc_window, WM_VSCROLL, SB_TOP, 0);
    RECT client;
    GetClientRect(w_->doc_window, &client);
    ASSERT_GT(e.bottom - w_->v_pos, client.bottom);
    SetFocus(low);
    Press(low, VK_TAB);
    EXPECT_EQ(GetFocus(), low);
    EXPECT_LE(e.bottom - w_->v_pos, client.bottom);
    EXPECT_EQ(at(), expected());
    // A narrower window lays the page out anew, and the field goes with its element.
    RECT frame;
    GetWindowRect(w_->frame, &frame);
    MoveWindow(w_->frame, frame.left, frame.top, (frame.right - frame.left) / 2,
               frame.bottom - frame.top, TRUE);
    Layout_ForceReformat(w_);
    EXPECT_EQ(at(), expected());
}

TEST_F(FormPageTest, AControlOutsideEveryBrowserWindowDoesNothingButStillTakesItsKeys) {
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    // Its id is that of a control of the page shown.
    HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent,
                                 (HMENU)(INT_PTR)FORM_FIRST_ID, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    GDOC_SubclassTextField(field);
    SetFocus(field);
    for (WPARAM key : {(WPARAM)VK_TAB, (WPARAM)VK_RETURN}) {
        Press(field, key);
        EXPECT_EQ(GetFocus(), field);
    }
    Key(field, WM_CHAR, 'a');
    EXPECT_EQ(Text(field), "a");
    EXPECT_EQ(Loaded(), "(none)");
    DestroyWindow(parent);
}

}  // namespace
