// Tests of forms: their controls, values and submission.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "browser/core/err.h"
#include "browser/core/hash.h"
#include "browser/core/nav.h"
#include "browser/core/thread.h"
#include "browser/html/forms.h"
#include "page_fixture.h"
#include "support/docwin_doubles.h"
#include "support/test_font.h"

namespace {

// Controls are real windows under the hidden document window; sizes come through the test
// font: 7 pixels a character, 12 high.
class FormsTest : public PageFixture {
  public:
    // Controls are created as children of window_->doc_window, so every test in this class needs a
    // real document window behind the page.
    bool WantsDocWindow() const override { return true; }
    void SetUp() override {
        PageFixture::SetUp();
        // The doubles' records sit at namespace scope and outlast a test. The control map test
        // reads docwindoubles::subclassed from index 0, so entries left by an earlier test would
        // shift each pair it compares.
        docwindoubles::Reset();
    }

    // A null method submits as GET: tests that leave it out expect the pairs in the URL.
    void FORM(const char* action, const char* method = nullptr) { Form_Begin(s_, action, method); }
    void ENDFORM() { Form_End(s_); }
    // An INPUT; its element.
    int32_t Input(const char* type, const char* name, const char* value = nullptr, int checked = 0,
                  const char* size = nullptr, const char* maxlength = nullptr,
                  const char* align = nullptr, const char* src = nullptr) {
        // Form_AddInput takes its strings in a different order from this helper. They are all
        // const char*, so a swapped pair would still compile and show up only as odd test results.
        Form_AddInput(s_, checked, 0, nullptr, nullptr, name, size, type, value, maxlength, align,
                      src);
        return Last();
    }
    // A SELECT with its options: "text", "=value text" for a VALUE, "*" in front for SELECTED.
    int32_t Select(const char* name, std::vector<std::string> options, int multiple = 0,
                   const char* size = nullptr) {
        Form_BeginSelect(s_, name, multiple, size);
        // The index is taken before the options are fed in, so it names the SELECT whatever is
        // added afterwards.
        int32_t select = Last();
        for (std::string o : options) {
            // The marks are peeled off in order, "*" first and then "=". "*=2 Two" becomes
            // selected, then "=2 Two" with its blank at index 2, so the value is the one character
            // "2" and the text is "Two". An "=" option must contain a blank, since the first one
            // separates value from text.
            bool selected = !o.empty() && o[0] == '*';
            if (selected) o.erase(0, 1);
            std::string value;
            bool has_value = !o.empty() && o[0] == '=';
            if (has_value) {
                size_t blank = o.find(' ');
                value = o.substr(1, blank - 1);
                o = o.substr(blank + 1);
            }
            // Null means that the option has no VALUE, which is not the same as an empty one; its
            // text then serves as the key.
            Form_BeginOption(s_, selected, has_value ? value.c_str() : nullptr);
            // Option text goes in through the same call as ordinary page text. While an option is
            // open it collects the characters, and no call here closes one: the next
            // Form_BeginOption or the final Form_EndSelect does.
            for (char c : o) Fmt_AddChar(s_, c);
        }
        Form_EndSelect(s_);
        return select;
    }
    int32_t TextArea(const char* name, const char* content, const char* cols = nullptr,
                     const char* rows = nullptr) {
        Form_BeginTextArea(s_, cols, name, rows);
        int32_t e = Last();
        // Newlines are fed in as bare "\n"; the tests expect the control and the element's text to
        // hold "\r\n" instead.
        for (const char* p = content; *p; ++p) Fmt_AddChar(s_, *p);
        Form_EndTextArea(s_);
        return e;
    }

    // Null has two causes: the element has no FormControl, or it has one without a window, as
    // hidden and image inputs do. Tests that must tell them apart check El(e).control as well.
    HWND Win(int32_t e) { return El(e).control ? El(e).control->window : nullptr; }
    SIZE WindowSize(int32_t e) {
        // The rectangle covers the whole window, borders included, and starts zeroed so that a
        // control without a window measures 0 by 0.
        RECT r = {};
        GetWindowRect(Win(e), &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    std::string WindowText(int32_t e) {
        char text[512] = "";
        GetWindowTextA(Win(e), text, sizeof text);
        return text;
    }
    // Whether the control's window was asked for the size.
    bool Asked(int32_t e, int width, int height) {
        // This looks at the sizes requested rather than the size the window ended up with, because
        // a combo box adjusts its own height after the request.
        for (SIZE s : docwindoubles::RequestedSizes(Win(e)))
            if (s.cx == width && s.cy == height) return true;
        return false;
    }
    // Replaces the whole text of the control rather than adding to it.
    void Type(int32_t e, const char* text) { SetWindowTextA(Win(e), text); }
    // Sets the state directly, without a click, so no click notification is sent and other radio
    // buttons of a group keep their marks.
    void Check(int32_t e, bool on) {
        SendMessageA(Win(e), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    bool Checked(int32_t e) { return SendMessageA(Win(e), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // The page load a submission started: the window's one thread, which is then ended.
    struct Load {
        std::string url;
        int record, is_post, reload;
        std::string post, referrer;
    };
    Load Loaded() {
        // ASSERT macros cannot be used in a function that returns a value, so a missing thread is
        // reported with EXPECT and these placeholders are returned. They match no expected load,
        // so the caller's comparisons fail instead of dereferencing null.
        Load l = {"(none)", -1, -1, -1, "", ""};
        Thread* t = Thread_First();
        EXPECT_NE(t, nullptr);
        if (!t) return l;
        // A submission must start exactly one thread. A load left running by an earlier step would
        // also show up here, so each one has to be collected with Loaded() before the next
        // submission.
        EXPECT_EQ(t->next, nullptr);
        const NavLoadParams* p = static_cast<const NavLoadParams*>(t->top->data);
        // Everything is copied into strings before the thread is killed, so the result holds no
        // pointer into the thread's data. Null post data and a null referrer both read as "".
        l = {p->dest->working_url,
             p->record,
             p->is_post,
             p->reload,
             p->post_data ? p->post_data : "",
             p->referrer ? p->referrer : ""};
        // Ending the thread empties the list, so that the next Loaded() or NothingLoaded() sees
        // only what happened after this call.
        Thread_Kill(t);
        return l;
    }
    bool NothingLoaded() { return Thread_First() == nullptr; }
    // An absent name has offset -1 and reads as "" here, just like an empty one. Tests that care
    // about the difference look at the offset itself.
    std::string Name(int32_t e) { return PoolText(El(e).name_offset, El(e).name_length); }
    std::string Value(int32_t e) { return PoolText(El(e).text_offset, El(e).text_length); }

    TestFont font_;
};

TEST_F(FormsTest, ControlsAreHiddenChildWindowsFoundThroughTheControlMap) {
    FORM("http://host/cgi");
    int32_t form = Last();
    // Members of a braced initializer are evaluated from left to right, so the controls are
    // created in table order. The loop below relies on this when it counts identifiers and
    // subclassed windows alongside the rows.
    struct Control {
        int32_t element;
        const char* window_class;  // null: no window
        const char* procedure;
        DWORD style;
    } controls[] = {
        {Input("text", "t"), "Edit", "text", ES_AUTOHSCROLL},
        {Input("PASSWORD", "p"), "Edit", "text", ES_PASSWORD},
        {Input("checkbox", "c"), "Button", "button", BS_AUTOCHECKBOX},
        {Input("radio", "r"), "Button", "button", BS_RADIOBUTTON},
        {Input("submit", "s"), "Button", "button", BS_PUSHBUTTON},
        {Input("reset", nullptr), "Button", "button", BS_PUSHBUTTON},
        {Input("hidden", "h", "v"), nullptr, nullptr, 0},
        {Input("image", "i", nullptr, 0, nullptr, nullptr, nullptr, "http://host/b.gif"), nullptr,
         nullptr, 0},
        {Input("unknown-type", "u"), "Edit", "text", ES_AUTOHSCROLL},
        {Select("d", {"a"}), "ComboBox", "combo", CBS_DROPDOWNLIST},
        {Select("l", {"a"}, 0, "3"), "ListBox", "list", 0},
        {Select("m", {"a"}, 1), "ListBox", "list", LBS_EXTENDEDSEL},
        {TextArea("ta", ""), "Edit", "text", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
    };
    // Both counters advance only for rows that have a window. The hidden and image inputs take no
    // identifier, so "reset" gets FORM_FIRST_ID + 5 and "unknown-type", three rows further down,
    // gets FORM_FIRST_ID + 6.
    int32_t id = FORM_FIRST_ID;
    size_t procedures = 0;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.element);
        ASSERT_NE(El(c.element).control, nullptr);
        EXPECT_EQ(El(c.element).control->form, form);
        HWND h = Win(c.element);
        if (!c.window_class) {
            EXPECT_EQ(h, nullptr);
            continue;
        }
        ASSERT_TRUE(IsWindow(h));
        char name[32] = "";
        GetClassNameA(h, name, sizeof name);
        EXPECT_STRCASEEQ(name, c.window_class);
        EXPECT_EQ(GetParent(h), window_->doc_window);
        LONG style = GetWindowLongA(h, GWL_STYLE);
        EXPECT_EQ(style & WS_VISIBLE, 0);
        // Only the listed bits are required and others may be set too. BS_PUSHBUTTON is 0, so the
        // button rows with it ask for no particular bit.
        EXPECT_EQ(style & (LONG)c.style, (LONG)c.style);
        EXPECT_EQ(GetDlgCtrlID(h), id);
        EXPECT_EQ(Form_ElementForId(Doc(), id), c.element);
        ASSERT_LT(procedures, docwindoubles::subclassed.size());
        EXPECT_EQ(docwindoubles::subclassed[procedures].first, c.procedure);
        EXPECT_EQ(docwindoubles::subclassed[procedures].second, h);
        ++procedures, ++id;
    }
    // After the loop id is the first identifier not handed out. It, the one below the range and
    // the one just past the end of the map must all give -1.
    EXPECT_EQ(Doc()->next_control_id, id);
    EXPECT_EQ(Form_ElementForId(Doc(), id), -1);
    EXPECT_EQ(Form_ElementForId(Doc(), FORM_FIRST_ID - 1), -1);
    EXPECT_EQ(Form_ElementForId(Doc(), FORM_FIRST_ID + FORM_MAX_CONTROLS), -1);

    // Each Document keeps its own map, counting from the first identifier again.
    Start("http://host/other.html");
    FORM("http://host/cgi");
    int32_t other = Input("text", "t");
    EXPECT_EQ(GetDlgCtrlID(Win(other)), FORM_FIRST_ID);
    EXPECT_EQ(Form_ElementForId(Doc(), FORM_FIRST_ID), other);
}

TEST_F(FormsTest, SizesComeFromTheControlFont) {
    FORM("http://host/cgi");
    // A field is two characters wider than its SIZE and 10 pixels taller than its rows: "40,3"
    // gives 42 * 7 = 294 by 3 * 12 + 10 = 46. A button takes its label plus 10 by 19, so "Go" is
    // 24 wide and the default labels "Submit" and "Reset" are 52 and 45. A TEXTAREA adds no
    // columns, only 26 pixels of height.
    struct Case {
        const char* name;
        int32_t element;
        int width, height;
        int16_t multi_line;
    } cases[] = {
        {"text: 20 columns", Input("text", "a"), 22 * 7, 12 + 10, 0},
        {"text SIZE=10", Input("text", "a", nullptr, 0, " 10"), 12 * 7, 22, 0},
        {"text SIZE=40,3: multi-line", Input("text", "a", nullptr, 0, "40,3"), 42 * 7, 3 * 12 + 10,
         1},
        {"password SIZE=40,3: one row", Input("password", "a", nullptr, 0, "40,3"), 42 * 7, 22, 0},
        {"SIZE=0 keeps the default", Input("text", "a", nullptr, 0, "0"), 22 * 7, 22, 0},
        {"SIZE=-4 keeps the default", Input("text", "a", nullptr, 0, "-4,9"), 22 * 7, 22, 0},
        {"a huge SIZE stays within the window system's limit",
         Input("text", "a", nullptr, 0, "99999999"), 32767, 22, 0},
        {"check box", Input("checkbox", "a"), 13, 13, 0},
        {"radio button", Input("radio", "a"), 20, 14, 0},
        {"submit with a label", Input("submit", "a", "Go"), 2 * 7 + 10, 12 + 7, 0},
        {"submit without one", Input("submit", "a"), 6 * 7 + 10, 19, 0},
        {"reset", Input("reset", "a"), 5 * 7 + 10, 19, 0},
        {"TEXTAREA: 40 by 4", TextArea("t", ""), 40 * 7, 4 * 12 + 26, 1},
        {"TEXTAREA COLS=10 ROWS=2", TextArea("t", "", "10", "2"), 70, 2 * 12 + 26, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SIZE size = WindowSize(c.element);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
        EXPECT_EQ(El(c.element).control->multi_line, c.multi_line);
    }
    // MAXLENGTH ends up as the edit control's own text limit, which is read back here.
    int32_t limited = Input("text", "a", nullptr, 0, nullptr, "5");
    EXPECT_EQ(SendMessageA(Win(limited), EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(FormsTest, SelectsAreDropDownsOrListsSizedToTheirOptions) {
    FORM("http://host/cgi");
    std::vector<std::string> thirty;
    // Thirty options exceed the 16 that a drop-down opens to, so the requested height shows the
    // cap at work: (16 + 2) * 12 = 216 pixels, where the full count would give 32 * 12 = 384.
    for (int i = 1; i <= 30; ++i) thirty.push_back("Option " + std::to_string(i));
    int32_t drop = Select("d", thirty);
    int32_t list = Select("l", {"a", "bb"}, 0, "3");
    int32_t multi = Select("m", {"=long-value x"}, 1);
    int32_t none = Select("n", {});
    int32_t one = Select("o", {"a"}, 0, "1");
    // SIZE=1 makes a drop-down just as no SIZE does, SIZE=3 makes a list, and MULTIPLE makes a
    // list even without a SIZE.
    EXPECT_EQ(El(drop).kind, ELE_SELECT_DROPDOWN);
    EXPECT_EQ(El(list).kind, ELE_SELECT_LIST);
    EXPECT_EQ(El(multi).kind, ELE_SELECT_MULTIPLE);
    EXPECT_EQ(El(one).kind, ELE_SELECT_DROPDOWN);
    // Width: the longest option or key, at least 10, plus 5, in characters.
    EXPECT_EQ(WindowSize(drop).cx, 7 * (10 + 5));
    // The widths agree because no option or key is longer than the minimum: "Option 30" has 9
    // characters, "bb" has 2 and the key "long-value" has exactly 10. Each comes to 15 * 7 = 105
    // pixels. For the third list it is the key that counts, as its text is only "x".
    EXPECT_EQ(WindowSize(list).cx, 7 * (10 + 5));
    EXPECT_EQ(WindowSize(multi).cx, 7 * (10 + 5));
    EXPECT_EQ(WindowSize(none).cx, 0);  // no options: never sized
    // A drop-down opens 16 options and 2 more tall; the control then fits that to whole items
    // and its field. Lists show SIZE whole rows inside their border (MULTIPLE alone: 4).
    EXPECT_TRUE(Asked(drop, 7 * 15, 18 * 12));
    for (auto [e, rows] : {std::pair<int32_t, int>{list, 3}, {multi, 4}}) {
        SCOPED_TRACE(rows);
        // The row height is asked of the list itself instead of assuming the font's 12 pixels. The
        // call returns a negative value on error, so it must be positive before anything is
        // multiplied by it.
        LRESULT item = SendMessageA(Win(e), LB_GETITEMHEIGHT, 0, 0);
        ASSERT_GT(item, 0);
        RECT client;
        GetClientRect(Win(e), &client);
        EXPECT_EQ(client.bottom - client.top, rows * item);
        EXPECT_EQ(WindowSize(e).cy, rows * item + 2);  // and its one-pixel border
    }
    EXPECT_EQ(SendMessageA(Win(drop), CB_GETCOUNT, 0, 0), 30);
    // With nothing marked SELECTED the first option is current.
    EXPECT_EQ(SendMessageA(Win(drop), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(Win(list), LB_GETCURSEL, 0, 0), 0);
    // A multiple-selection list is asked about the item itself, because LB_GETCURSEL reports the
    // focused item there and not whether it is selected.
    EXPECT_EQ(SendMessageA(Win(multi), LB_GETSEL, 0, 0), 1);
    // The first option's table entry holds 1 although the page did not mark it. Starting from -1
    // makes a lookup that writes nothing fail the check.
    int32_t data = -1;
    Hash_GetByIndex(El(list).control->options, 0, nullptr, nullptr, &data);
    EXPECT_EQ(data, 1);
    // The option table: VALUE as the key, else the text with trailing blanks cut.
    const char* key = nullptr;
    Hash_GetByIndex(El(multi).control->options, 0, &key, nullptr, nullptr);
    EXPECT_STREQ(key, "long-value");
    Hash_GetByIndex(El(drop).control->options, 29, &key, nullptr, nullptr);
    EXPECT_STREQ(key, "Option 30");
}

TEST_F(FormsTest, ElementTextsFollowTheKind) {
    FORM("http://host/cgi");
    // What an element's text holds depends on its kind: a check box falls back to "on", a submit
    // button to its default label, and a reset button keeps no text even when given a VALUE. With
    // two options marked SELECTED in a drop-down the later one wins, here "c", while a multiple
    // list stores no text at all.
    struct Case {
        int32_t element;
        const char* name;
        const char* text;
    } cases[] = {
        {Input("text", "q", "start"), "q", "start"},
        {Input("checkbox", "c"), "c", "on"},
        {Input("checkbox", "c", "yes"), "c", "yes"},
        {Input("radio", "r"), "r", ""},
        {Input("submit", nullptr), "", "Submit"},
        {Input("submit", "s", "Send it"), "s", "Send it"},
        {Input("reset", "x", "Clear"), "x", ""},
        {Input("hidden", "h"), "h", ""},
        {Input("image", "i"), "i", "Submit form"},
        {Select("d", {"a", "*b", "*c", "d"}), "d", "c"},
        {Select("m", {"*a"}, 1), "m", ""},
        {TextArea("ta", "one\ntwo"), "ta", "one\r\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(Name(c.element), c.name);
        EXPECT_EQ(Value(c.element), c.text);
    }
    // Rows are picked by their index from here on, so a new case belongs at the end of the table.
    // Offset -1 tells a missing value or name from an empty one, which the loop above cannot do.
    EXPECT_EQ(El(cases[3].element).text_offset, -1);
    EXPECT_EQ(El(cases[4].element).name_offset, -1);
    EXPECT_EQ(WindowText(cases[0].element), "start");
    EXPECT_EQ(WindowText(cases[5].element), "Send it");
    EXPECT_EQ(WindowText(cases[11].element), "one\r\ntwo");
    int32_t image =
        Input("image", "pic", nullptr, 0, nullptr, nullptr, "Middle", "http://host/p.gif");
    // Comparing against the whole mask makes the check fail if either flag is missing.
    EXPECT_EQ(El(image).flags & (ELF_LINK | ELF_ISMAP), (uint32_t)(ELF_LINK | ELF_ISMAP));
    // ALIGN is matched whatever its letter case, and an image input without one is aligned to the
    // bottom.
    EXPECT_EQ(El(image).align, ALIGN_MIDDLE);
    EXPECT_EQ(El(cases[8].element).align, ALIGN_BOTTOM);
    ASSERT_NE(El(image).image, nullptr);
    EXPECT_STREQ(El(image).image->url, "http://host/p.gif");
    EXPECT_EQ(El(image).image->users, 1);
    EXPECT_EQ(El(cases[1].element).control->default_checked, 0);
}

TEST_F(FormsTest, GetSendsTheExactUrlEncodedQuery) {
    FORM("http://host/cgi?x=1", "get");
    // The value covers two encoding rules at once: the blank becomes "+" and the "&" becomes
    // "%26", so it cannot be taken for a separator. The TEXTAREA below adds a third, its line
    // break going out as "%0D%0A".
    int32_t q = Input("text", "q", "two words&more");
    Input("password", "pw", "s3");
    Input("checkbox", "c1", nullptr, 1);
    Input("checkbox", "c2", "no");
    Input("radio", "r", "a");
    Input("radio", "r", "b", 1);
    Select("s", {"One", "*=2 Two", "Three"});
    Select("l", {"x", "y"}, 0, "3");
    Select("m", {"*p", "q", "*=r R"}, 1);
    TextArea("t", "line1\nline2");
    Input("hidden", "h");
    Input("text", nullptr, "anon");
    Input("text", "empty");
    int32_t go = Input("submit", "go");
    Input("submit", "other", "Other");
    // Pairs go out in page order. The unchecked "c2" and the first radio button send nothing, the
    // list sends "x" because its first option is current by default, and the multiple list sends
    // one pair for each selected option. An unnamed field still sends "=anon" and an empty one
    // "empty=". Of the two buttons only the one submitted with, "go", adds its pair.
    Form_Submit(window_, go, nullptr);
    Load l = Loaded();
    // A second '?' after the ACTION's own query.
    EXPECT_EQ(l.url,
              "http://host/cgi?x=1?q=two+words%26more&pw=s3&c1=on&r=b&s=2&l=x&m=p&m=r"
              "&t=line1%0D%0Aline2&h=&=anon&empty=&go=Submit");
    EXPECT_EQ(l.is_post, 0);
    EXPECT_EQ(l.record, 1);
    EXPECT_EQ(l.reload, 1);
    EXPECT_EQ(l.post, "");
    EXPECT_EQ(l.referrer, "http://host/dir/page.html");

    // What the user changed is what goes; Enter in a field sends no button's pair.
    Type(q, "");
    Form_Submit(window_, q, nullptr);
    // The first 27 characters end inside "pw=s3". They are enough to show that the emptied field
    // is still sent, as "q=", ahead of the next pair.
    EXPECT_EQ(Loaded().url.substr(0, 27), "http://host/cgi?x=1?q=&pw=s");
}

TEST_F(FormsTest, PostSendsThePairsAsData) {
    FORM("http://host/post", "POST");
    Input("text", "a", "1");
    int32_t b = Input("text", "b", "x y");
    // The form is submitted from a text field, so no button's pair is added, and the URL stays the
    // bare ACTION because the pairs travel as post data.
    Form_Submit(window_, b, nullptr);
    Load l = Loaded();
    EXPECT_EQ(l.url, "http://host/post");
    EXPECT_EQ(l.is_post, 1);
    EXPECT_EQ(l.post, "a=1&b=x+y");
    EXPECT_EQ(l.reload, 1);
    EXPECT_EQ(l.referrer, "http://host/dir/page.html");

    // Without an ACTION the page itself; any other METHOD is GET.
    Start("http://host/self.html");
    FORM(nullptr, "put");
    int32_t c = Input("text", "c", "3");
    Form_Submit(window_, c, nullptr);
    EXPECT_EQ(Loaded().url, "http://host/self.html?c=3");
}

TEST_F(FormsTest, ImageInputsSendTheClickInsideTheirBorder) {
    // Without a name the coordinates lose the dot as well, becoming "x" and "y". The rows with a
    // pair before them check that "&" is put in only when something precedes the coordinates.
    struct Case {
        const char* name;
        bool pair_before;
        const char* query;
    } cases[] = {
        {"map", false, "map.x=10&map.y=5"},
        {"map", true, "k=v&map.x=10&map.y=5"},
        {nullptr, false, "x=10&y=5"},
        {nullptr, true, "k=v&x=10&y=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(no name)") +
                     (c.pair_before ? " after k" : ""));
        // Each case gets a new page, so controls of the previous case cannot appear in the query.
        Start("http://host/page.html");
        FORM("http://host/cgi");
        if (c.pair_before) Input("hidden", "k", "v");
        int32_t image = Input("image", c.name);
        // The position is written straight into the element, so the click's coordinates can be
        // worked out from known numbers.
        El(image).left = 100;
        El(image).top = 50;
        POINT click = {112, 57};  // 10 right of and 5 below the inside corner of a 2-pixel border
        // The point is turned into image coordinates by taking off the position and the border:
        // 112 - 100 - 2 = 10 and 57 - 50 - 2 = 5.
        Form_Submit(window_, image, &click);
        EXPECT_EQ(Loaded().url, std::string("http://host/cgi?") + c.query);
    }
    // Without a point (Enter on it) there is no x and y.
    Form_Submit(window_, Last(), nullptr);
    // The page of the last case is still in place, with its hidden "k" and its unnamed image. The
    // image adds nothing at all without a point, not even an empty pair.
    EXPECT_EQ(Loaded().url, "http://host/cgi?k=v");
}

TEST_F(FormsTest, IsIndexSendsTheWordsAfterTheAddressUpToItsQuery) {
    Start("http://host/find?old=1");
    // The literal is only lent to the request for this one submission; it is taken out again
    // before the next page starts.
    window_->present_request->referrer = "http://from/";
    Fmt_IsIndex(s_, nullptr, nullptr);
    int32_t field = All(ELE_TEXT_INPUT)[0];
    Type(field, "two words");
    // The address is cut at its "?", so "old=1" is dropped, and the encoded words follow a new "?"
    // with no field name and no "=".
    Form_SubmitIsIndex(window_, field);
    Load l = Loaded();
    EXPECT_EQ(l.url, "http://host/find?two+words");
    EXPECT_EQ(l.is_post, 0);
    EXPECT_EQ(l.reload, 1);
    EXPECT_EQ(l.referrer, "http://from/");
    window_->present_request->referrer = nullptr;

    // The form's ACTION when it has one, also cut at its '?'; the method does not matter.
    Start("http://host/page.html");
    FORM("http://host/search?kind=all", "post");
    // An ordinary INPUT serves as the search field here. Its name does not appear in the result,
    // and the words go into the URL although the form says "post".
    field = Input("text", "isindex");
    Type(field, "a&b");
    Form_SubmitIsIndex(window_, field);
    EXPECT_EQ(Loaded().url, "http://host/search?a%26b");
}

TEST_F(FormsTest, ResetRestoresTheDefaultsUpToTheFormEnd) {
    FORM("http://host/cgi");
    int32_t text = Input("text", "t", "first");
    int32_t area = TextArea("ta", "body");
    int32_t on = Input("checkbox", "c", nullptr, 1);
    int32_t off = Input("radio", "r", "x");
    int32_t drop = Select("d", {"a", "*b", "c"});
    int32_t list = Select("l", {"a", "b"}, 0, "2");
    int32_t multi = Select("m", {"*a", "b", "*c"}, 1);
    int32_t reset = Input("reset", nullptr);
    // The end of the form limits a reset but not a submission: the field after it keeps its typed
    // text here, while the next test shows such a field being sent with the form before it.
    ENDFORM();
    int32_t after = Input("text", "after", "kept");

    // Every control is first moved away from its default, so that each check after the reset can
    // pass only if the reset restored it.
    Type(text, "changed");
    Type(area, "");
    Check(on, false);
    Check(off, true);
    SendMessageA(Win(drop), CB_SETCURSEL, 2, 0);
    SendMessageA(Win(list), LB_SETCURSEL, 1, 0);
    // Index -1 applies to all items, so this clears the whole list. Selecting item 1 then leaves
    // the exact opposite of the default, which is items 0 and 2.
    SendMessageA(Win(multi), LB_SETSEL, FALSE, -1);
    SendMessageA(Win(multi), LB_SETSEL, TRUE, 1);
    Type(after, "typed");
    Form_Reset(window_, reset);
    EXPECT_EQ(WindowText(text), "first");
    EXPECT_EQ(WindowText(area), "body");
    EXPECT_TRUE(Checked(on));
    EXPECT_FALSE(Checked(off));
    EXPECT_EQ(SendMessageA(Win(drop), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(Win(list), LB_GETCURSEL, 0, 0), 0);  // no SELECTED: the first
    EXPECT_EQ(SendMessageA(Win(multi), LB_GETSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(Win(multi), LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessageA(Win(multi), LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(WindowText(after), "typed");  // after the FORM end: not reset
    EXPECT_TRUE(NothingLoaded());
}

TEST_F(FormsTest, ControlsAfterAFormEndGoWithThatFormUntilTheNextOne) {
    FORM("http://host/a");
    Input("text", "a", "1");
    ENDFORM();
    int32_t stray = Input("text", "b", "2");
    FORM("http://host/c");
    int32_t c = Input("text", "c", "3");
    ENDFORM();
    // The stray field itself starts the submission, which shows that it leads back to the first
    // form and that it is among the controls sent. The second form's field stays out.
    Form_Submit(window_, stray, nullptr);
    EXPECT_EQ(Loaded().url, "http://host/a?a=1&b=2");
    Form_Submit(window_, c, nullptr);
    EXPECT_EQ(Loaded().url, "http://host/c?c=3");
}

TEST_F(FormsTest, AControlOutsideAnyFormBelongsToNone) {
    int32_t text = Input("text", "isindex-x", "v");
    int32_t submit = Input("submit", "s");
    int32_t reset = Input("reset", nullptr);
    // 0 stands for no form; inside one, this field holds the index of the FORM element.
    EXPECT_EQ(El(text).control->form, 0);
    ASSERT_NE(Win(text), nullptr);
    Type(text, "typed");
    // Each entry point is tried from a control that has no form. The typed text must also survive,
    // since a reset without a form has nothing to restore.
    Form_Submit(window_, submit, nullptr);
    Form_Submit(window_, text, nullptr);
    Form_SubmitIsIndex(window_, text);
    Form_Reset(window_, reset);
    EXPECT_TRUE(NothingLoaded());
    EXPECT_EQ(WindowText(text), "typed");
    // Nor does anything happen for an element that is not a control, or no element at all.
    FORM("http://host/cgi");
    // Last() is the FORM element itself, which has no control. The calls after it use an index
    // below the valid range, one far above it, and a null window.
    Form_Submit(window_, Last(), nullptr);
    Form_Submit(window_, -1, nullptr);
    Form_Reset(window_, 99999);
    Form_Submit(nullptr, text, nullptr);
    EXPECT_TRUE(NothingLoaded());
}

TEST_F(FormsTest, OptionsSharingAKeyKeepTheirOwnPlaceAndMark) {
    FORM("http://host/cgi");
    int32_t s = Select("s", {"=a First", "*=a Second", "=b Third"});
    // From here table positions and item positions differ: the list shows three items but the
    // table has two entries. Item 2, "Third", is entry 1, so a lookup by item number alone would
    // miss it.
    EXPECT_EQ(Hash_Count(El(s).control->options), 2);  // the second "a" is not entered
    EXPECT_EQ(SendMessageA(Win(s), CB_GETCOUNT, 0, 0), 3);
    // The mark on the second "a" still selects item 1, although that option added no entry of its
    // own to the table.
    EXPECT_EQ(SendMessageA(Win(s), CB_GETCURSEL, 0, 0), 1);
    SendMessageA(Win(s), CB_SETCURSEL, 2, 0);
    Form_Submit(window_, s, nullptr);
    EXPECT_EQ(Loaded().url, "http://host/cgi?s=b");  // the third item's own key
    Form_Reset(window_, s);
    EXPECT_EQ(SendMessageA(Win(s), CB_GETCURSEL, 0, 0), 1);  // its SELECTED option
    Form_Submit(window_, s, nullptr);
    EXPECT_EQ(Loaded().url, "http://host/cgi?s=a");
}

TEST_F(FormsTest, AFormInsideASelectEndsItsPendingOption) {
    FORM("http://host/a");
    Form_BeginSelect(s_, "s", 0, nullptr);
    Form_BeginOption(s_, 0, nullptr);
    Text("taken");
    EXPECT_TRUE(All(ELE_TEXT).empty());  // option text is the option's
    // The second FORM arrives while the SELECT and its option are still open. If the option went
    // on collecting characters, "shown" would never become a text element of the page.
    FORM("http://host/b");
    Text("shown");
    ASSERT_EQ(All(ELE_TEXT).size(), 1u);
    EXPECT_EQ(Value(All(ELE_TEXT)[0]), "shown");
    Form_EndSelect(s_);  // no longer inside it: nothing happens
    EXPECT_EQ(s_->current_select, -1);
}

TEST_F(FormsTest, ShowControlsShowsAndHidesEveryControlWindow) {
    FORM("http://host/cgi");
    int32_t a = Input("text", "a");
    int32_t b = Input("checkbox", "b");
    Input("hidden", "h");
    // The style bit is read instead of calling IsWindowVisible, which would also require the
    // parent to be visible, and the document window here is hidden. The hidden input has no
    // window, so it must simply be passed over.
    Form_ShowControls(Doc(), SW_SHOW);
    EXPECT_NE(GetWindowLongA(Win(a), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_NE(GetWindowLongA(Win(b), GWL_STYLE) & WS_VISIBLE, 0);
    Form_ShowControls(Doc(), SW_HIDE);
    EXPECT_EQ(GetWindowLongA(Win(a), GWL_STYLE) & WS_VISIBLE, 0);
    // A null Document is accepted and nothing is done.
    Form_ShowControls(nullptr, SW_SHOW);
}

TEST_F(FormsTest, WithoutMemoryOrAWindowAControlIsLeftOut) {
    FORM("http://host/cgi");
    Input("hidden", "kept", "1");
    Mem_FailAfter(1);  // the FormControl
    // The element is still added to the page and only its control is missing, so Last() gives a
    // valid index. A hidden input is used because it needs no window.
    int32_t lost = Input("hidden", "lost", "2");
    Mem_FailAfter(0);
    EXPECT_EQ(El(lost).control, nullptr);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
    // No document window to put a field in: it has no window and is not sent.
    HWND doc_window = window_->doc_window;
    // The window is taken away only while the two inputs are added, and put back before the
    // submission.
    window_->doc_window = nullptr;
    int32_t blind = Input("text", "blind", "3");
    int32_t hidden = Input("hidden", "h", "4");
    window_->doc_window = doc_window;
    EXPECT_NE(El(blind).control, nullptr);
    EXPECT_EQ(Win(blind), nullptr);
    Form_Submit(window_, hidden, nullptr);
    // "lost" is absent because it has no control and "blind" because it has no window. "h" never
    // needed a window, so it is sent as usual.
    EXPECT_EQ(Loaded().url, "http://host/cgi?kept=1&h=4");
}

TEST_F(FormsTest, TheControlMapHoldsAThousandControls) {
    FORM("http://host/cgi");
    int32_t last = -1;
    // This fills the map to its last place. The next check box still gets its FormControl but
    // neither a window nor an identifier, and next_control_id stays at the end of the range
    // instead of moving past it.
    for (int i = 0; i < FORM_MAX_CONTROLS; ++i) last = Input("checkbox", "c");
    int32_t beyond = Input("checkbox", "c");
    EXPECT_EQ(Form_ElementForId(Doc(), FORM_FIRST_ID + FORM_MAX_CONTROLS - 1), last);
    EXPECT_NE(El(beyond).control, nullptr);
    EXPECT_EQ(Win(beyond), nullptr);
    EXPECT_EQ(Doc()->next_control_id, FORM_FIRST_ID + FORM_MAX_CONTROLS);
}

}  // namespace
