// Tests of the frame window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/err.h"
#include "browser/shell/browser_window_fixture.h"
#include "browser/shell/progress.h"
#include "browser/shell/toolbar.h"
#include "support/tables.h"

namespace {

using FrameTest = BrowserWindowTest;

// Sends messages straight to a real browser frame and checks its answers, the cursor, the focus
// and the recorded side effects. What the frame lets through depends on a busy level, which the
// tests write into a shared double instead of starting real work; level 3 shuts out input that
// level 2 accepts. The fixture's Open supplies a window context, whose frame, document window and
// toolbar are then probed. Some tests move the real mouse pointer, activate windows or change
// preferences, so their outcome depends on the desktop they run on.
void SetLevel(int level) { doubles::progress_level = level; }

TEST_F(FrameTest, HitTestAboveLevelTwoKeepsOnlyCaptionButtonsBordersAndBars) {
    // The frame is swept on a grid in screen coordinates that starts 2 pixels outside it. Rows are
    // 3 pixels apart and columns 7, so that flat parts such as the caption and the menu bar are
    // not stepped over.
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w->frame, &r);
    bool saw_client = false, saw_caption = false, saw_menu = false;
    for (int y = r.top - 2; y < r.bottom + 2; y += 3) {
        for (int x = r.left - 2; x < r.right + 2; x += 7) {
            const LPARAM at = MAKELPARAM(x, y);
            // Level 2 must answer exactly as the default procedure does, which makes this result
            // the reference for the level 3 answer at the same point.
            SetLevel(2);
            const LRESULT usable = SendMessageA(w->frame, WM_NCHITTEST, 0, at);
            EXPECT_EQ(usable, DefWindowProcA(w->frame, WM_NCHITTEST, 0, at));
            SetLevel(3);
            const LRESULT busy = SendMessageA(w->frame, WM_NCHITTEST, 0, at);
            // HTLEFT to HTBOTTOMRIGHT are the consecutive codes 10 to 17, the sizing borders and
            // corners. Codes missing from this list, such as HTCLIENT, HTMENU, HTSYSMENU and
            // HTCLOSE, must turn into HTERROR at level 3.
            const bool kept = usable == HTCAPTION || usable == HTHSCROLL || usable == HTVSCROLL ||
                              usable == HTMINBUTTON || usable == HTMAXBUTTON ||
                              (usable >= HTLEFT && usable <= HTBOTTOMRIGHT) || usable == HTNOWHERE;
            if (usable == HTNOWHERE) continue;  // outside the window
            EXPECT_EQ(busy, kept ? usable : HTERROR) << "hit " << usable << " at " << x << "," << y;
            saw_client |= usable == HTCLIENT;
            saw_caption |= usable == HTCAPTION;
            saw_menu |= usable == HTMENU;
        }
    }
    // Without these checks the sweep could pass after meeting nothing but borders. A menu hit is
    // required only if the frame has a menu.
    EXPECT_TRUE(saw_client);
    EXPECT_TRUE(saw_caption);
    EXPECT_TRUE(saw_menu || !GetMenu(w->frame));
}

TEST_F(FrameTest, CursorFollowsTheBusyLevel) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    // Loading a shared cursor again gives the same handle, so the handles loaded here can be
    // compared with what GetCursor returns after the frame has made its choice.
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR busy = LoadCursorA(App.instance, MAKEINTRESOURCEA(326));
    const HCURSOR link = LoadCursorA(App.instance, MAKEINTRESOURCEA(325));
    const HCURSOR sentinel = LoadCursor(nullptr, IDC_HELP);
    // HTMENU gives the wait cursor at level 3 but the busy one at level 4, and HTCLIENT at level 2
    // gives the busy cursor until the link flag is 1. The -1 results are not compared, because
    // rows without a cursor skip that check.
    struct Case {
        int level;
        int hit;
        int link_flag;
        LRESULT result;
        HCURSOR cursor;  // null: the default procedure's choice (not one of ours)
    } cases[] = {
        {3, HTCAPTION, 0, 1, arrow},        {3, HTMINBUTTON, 0, 1, arrow},
        {3, HTSYSMENU, 0, 1, wait},         {3, HTMENU, 0, 1, wait},
        {3, HTGROWBOX, 0, 1, wait},         {3, HTCLIENT, 0, 1, wait},
        {3, HTVSCROLL, 0, -1, nullptr},     {3, HTLEFT, 0, -1, nullptr},
        {2, HTCLIENT, 0, 1, busy},          {2, HTCAPTION, 0, 1, busy},
        {2, HTCLIENT, 1, 1, link},          {4, HTMENU, 0, 1, busy},
        {2, HTBOTTOMRIGHT, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SetLevel(c.level);
        w->mouse_flag = (int16_t)c.link_flag;
        // Set before each message, so that a frame that leaves the cursor alone can't pass on the
        // handle left by the previous row.
        SetCursor(sentinel);
        const LRESULT got =
            SendMessageA(w->frame, WM_SETCURSOR, (WPARAM)w->frame, MAKELPARAM(c.hit, WM_MOUSEMOVE));
        const HCURSOR now = GetCursor();
        if (c.cursor) {
            EXPECT_EQ(got, c.result) << "level " << c.level << " hit " << c.hit;
            EXPECT_EQ(now, c.cursor) << "level " << c.level << " hit " << c.hit;
        } else {
            // The arrow is left out of this comparison because the default procedure may choose it
            // itself, for example over a scroll bar.
            EXPECT_TRUE(now != wait && now != busy && now != link)
                << "level " << c.level << " hit " << c.hit;
        }
    }
}

TEST_F(FrameTest, LinkCursorStaysOverTheDocumentAndIsDroppedElsewhere) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, 100, 100);
    SetLevel(1);
    // Sets the state of a pointer resting on a link. The two messages below share it: the first
    // must leave it whole, or the second would have nothing to clear.
    doc_.element_under_mouse = 5;
    w->mouse_flag = 1;
    Status_SetText(w, "http://link/");
    // The message goes to the frame with the document window as wParam, the form in which a
    // child's default procedure passes WM_SETCURSOR up to its parent.
    EXPECT_EQ(SendMessageA(w->frame, WM_SETCURSOR, (WPARAM)w->doc_window,
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(w->mouse_flag, 1);
    EXPECT_EQ(doc_.element_under_mouse, 5);
    EXPECT_STREQ(w->status_text, "http://link/");

    // On the document's scroll bar the link is left.
    EXPECT_EQ(SendMessageA(w->frame, WM_SETCURSOR, (WPARAM)w->doc_window,
                           MAKELPARAM(HTVSCROLL, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(w->mouse_flag, 0);
    EXPECT_EQ(doc_.element_under_mouse, -1);
    EXPECT_STREQ(w->status_text, "") << "the link's text is cleared";
}

TEST_F(FrameTest, ClickOnADisabledFrameActivatesTheWindowItOwns) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    HWND owned = CreateWindowExA(0, "STATIC", "errors", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                 w->frame, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    // Creating the visible popup can activate it, so the frame is made active again first;
    // otherwise the final check could hold without the message doing anything.
    SetActiveWindow(w->frame);
    EnableWindow(w->frame, FALSE);
    // For a click on a disabled window Windows sends WM_SETCURSOR with HTERROR and the button
    // message, so this is how the frame learns of the click.
    EXPECT_EQ(
        SendMessageA(w->frame, WM_SETCURSOR, (WPARAM)w->frame, MAKELPARAM(HTERROR, WM_LBUTTONDOWN)),
        1);
    EXPECT_EQ(GetActiveWindow(), owned);
    // Enabled before the popup goes, since a disabled owner can't take the activation back.
    EnableWindow(w->frame, TRUE);
    DestroyWindow(owned);
}

TEST_F(FrameTest, MouseActivationByBusyLevel) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    SetActiveWindow(w->frame);
    ASSERT_EQ(GetActiveWindow(), w->frame);
    SetLevel(2);
    EXPECT_EQ(SendMessageA(w->frame, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_ACTIVATE);

    // At level 3 only the Stop button, the globe with Globe_StopHome and the bars take clicks.
    RECT area;
    Frame_GetDocArea(w->frame, &area);
    // One button plays the Stop button and later the globe. It covers x 10 to 30 and starts at
    // area.top + 10, so the client point 20, area.top + 20 is its centre.
    HWND stop = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 10, area.top + 10, 20, 20,
                                w->frame, nullptr, nullptr, nullptr);
    ASSERT_NE(stop, nullptr);
    w->stop_button = stop;
    SetLevel(3);
    POINT on = {20, area.top + 20};
    ClientToScreen(w->frame, &on);
    SetWindowPos(stop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Above the windows of the test programs that run beside this one: the frame finds the
    // control under the pointer on the screen.
    SetWindowPos(w->frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(SetCursorPos(on.x, on.y));
    // Confirms that the button really is the window under the pointer; otherwise the answers below
    // would say nothing about the control.
    ASSERT_EQ(WindowFromPoint(on), stop);
    EXPECT_EQ(SendMessageA(w->frame, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_ACTIVATE);
    // The pointer stays put and only the role of the control changes. As the globe it is refused
    // while globe_stophome is 0, where MA_NOACTIVATEANDEAT also discards the click, and accepted
    // once it is 1.
    w->stop_button = nullptr;
    w->globe = stop;
    Prefs.globe_stophome = 0;
    EXPECT_EQ(SendMessageA(w->frame, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATEANDEAT);
    Prefs.globe_stophome = 1;
    EXPECT_EQ(SendMessageA(w->frame, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_ACTIVATE);
    // With neither role assigned, the button under the pointer counts for nothing and the hit code
    // decides: HTVSCROLL is let through and HTCLIENT is eaten. Clearing the field also keeps the
    // context from holding a destroyed handle.
    w->globe = nullptr;
    EXPECT_EQ(SendMessageA(w->frame, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTVSCROLL, WM_LBUTTONDOWN)),
              MA_ACTIVATE);
    EXPECT_EQ(SendMessageA(w->frame, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATEANDEAT);
    DestroyWindow(stop);
}

// The document window's own scroll bar, as a click on it travels: the hit test of the document
// window, the mouse activation that its default procedure hands to the frame, then the scroll.
TEST_F(FrameTest, DocumentScrollBarTakesClicksWhileBusy) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, 300, 5000);
    // The page must have a scroll range, or the position could not move and the check on v_pos
    // below would fail for the wrong reason.
    ASSERT_GT(doc_.v_limit, 0);
    SetActiveWindow(w->frame);
    RECT client;
    GetClientRect(w->doc_window, &client);
    // The client area ends where the scroll bar starts, so half a bar width past client.right hits
    // the middle of the bar: with a client width of 400 and a bar of 16 that is x 408.
    POINT bar = {client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom / 2};
    POINT inside = {client.right / 2, client.bottom / 2};
    ClientToScreen(w->doc_window, &bar);
    ClientToScreen(w->doc_window, &inside);
    SetWindowPos(w->frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        SetLevel(level);
        // Back to the top for each level, so that the scrolling done at level 0 can't satisfy the
        // check at level 3.
        w->v_pos = 0;
        EXPECT_EQ(SendMessageA(w->doc_window, WM_NCHITTEST, 0, MAKELPARAM(bar.x, bar.y)),
                  HTVSCROLL);
        ASSERT_TRUE(SetCursorPos(bar.x, bar.y));
        EXPECT_EQ(SendMessageA(w->doc_window, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                               MAKELPARAM(HTVSCROLL, WM_LBUTTONDOWN)),
                  MA_ACTIVATE);
        SendMessageA(w->doc_window, WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_GT(w->v_pos, 0);
    }
    // The page itself stays shut at level 3.
    ASSERT_TRUE(SetCursorPos(inside.x, inside.y));
    EXPECT_EQ(SendMessageA(w->doc_window, WM_MOUSEACTIVATE, (WPARAM)w->frame,
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATEANDEAT);
}

// Records the private scroll messages that reach the document window.
std::vector<std::pair<UINT, WPARAM>> g_docMessages;
WNDPROC g_docProc;
// Notes the two scroll messages on their way in and still forwards everything to the procedure it
// replaced, so the document window reacts as usual.
LRESULT CALLBACK RecordDoc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == GDOC_HSCROLL || msg == GDOC_VSCROLL) g_docMessages.push_back({msg, wp});
    return CallWindowProcA(g_docProc, h, msg, wp, lp);
}

TEST_F(FrameTest, KeysBecomeScrollCodesAndOnlyEscPassesWhileBusy) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    g_docMessages.clear();
    g_docProc = (WNDPROC)SetWindowLongPtrA(w->doc_window, GWLP_WNDPROC, (LONG_PTR)RecordDoc);
    // Table order is also the order of sending, so entry i is compared with recorded message i.
    // The letter A sent afterwards has no scroll code, which is why nine keys give eight messages.
    const struct {
        WPARAM key;
        UINT msg;
        WPARAM code;
    } keys[] = {{VK_UP, GDOC_VSCROLL, SB_LINEUP},     {VK_DOWN, GDOC_VSCROLL, SB_LINEDOWN},
                {VK_PRIOR, GDOC_VSCROLL, SB_PAGEUP},  {VK_NEXT, GDOC_VSCROLL, SB_PAGEDOWN},
                {VK_HOME, GDOC_VSCROLL, SB_TOP},      {VK_END, GDOC_VSCROLL, SB_BOTTOM},
                {VK_LEFT, GDOC_HSCROLL, SB_LINELEFT}, {VK_RIGHT, GDOC_HSCROLL, SB_LINERIGHT}};
    SetLevel(2);
    for (const auto& k : keys) SendMessageA(w->frame, WM_KEYDOWN, k.key, 0);
    SendMessageA(w->frame, WM_KEYDOWN, 'A', 0);
    ASSERT_EQ(g_docMessages.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(g_docMessages[i].first, keys[i].msg) << i;
        EXPECT_EQ(g_docMessages[i].second, keys[i].code) << i;
    }

    g_docMessages.clear();
    SetLevel(3);
    for (const auto& k : keys) SendMessageA(w->frame, WM_KEYDOWN, k.key, 0);
    SendMessageA(w->frame, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(g_docMessages.empty());

    // Esc kills the window's threads at any level.
    Thread* mine = Thread_Create([](WindowContext*, int32_t, void**) { return 0; }, nullptr, w);
    // A second context with a thread of its own shows how far Esc reaches: with the level still at
    // 3, the thread of the window that got the key goes and the other one stays.
    WindowContext* other = Win_NewContext(1);
    ASSERT_NE(other, nullptr);
    windows_.push_back(other);
    Thread* theirs =
        Thread_Create([](WindowContext*, int32_t, void**) { return 0; }, nullptr, other);
    ASSERT_TRUE(mine && theirs);
    SendMessageA(w->frame, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(Thread_Exists(mine));
    EXPECT_TRUE(Thread_Exists(theirs));
    SetWindowLongPtrA(w->doc_window, GWLP_WNDPROC, (LONG_PTR)g_docProc);
}

TEST_F(FrameTest, TabPutsTheFocusOnTheToolbarStrip) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    SetActiveWindow(w->frame);
    // The focus starts on the frame itself, so finding it inside the strip afterwards is the work
    // of Tab. IsChild accepts deeper descendants too, so the edit field may be nested in another
    // control.
    SetFocus(w->frame);
    SetLevel(0);
    SendMessageA(w->frame, WM_KEYDOWN, VK_TAB, 0);
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(IsChild(w->toolbar, focus));
    char cls[16] = "";
    GetClassNameA(focus, cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, "Edit");
}

TEST_F(FrameTest, FirstFrameOpensAtTheSavedPlaceAndTheNextWhereWindowsPutsIt) {
    Prefs.window_x = 37;
    Prefs.window_y = 41;
    Prefs.window_width = 420;
    Prefs.window_height = 310;
    WindowContext* first = Open();
    ASSERT_NE(first, nullptr);
    RECT r;
    GetWindowRect(first->frame, &r);
    EXPECT_EQ(r.left, 37);
    EXPECT_EQ(r.top, 41);
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 310);
    // The first frame uses up the saved place: x becomes CW_USEDEFAULT, which lets Windows choose
    // the position of the next one. The size stays saved, so the second frame is 420 wide as well.
    EXPECT_EQ(Prefs.window_x, CW_USEDEFAULT);
    EXPECT_EQ(Prefs.window_y, 0);

    WindowContext* second = Open();
    ASSERT_NE(second, nullptr);
    GetWindowRect(second->frame, &r);
    EXPECT_FALSE(r.left == 37 && r.top == 41);
    EXPECT_EQ(r.right - r.left, 420);

    // The children fill the client area: strip on top, status bar at the bottom, the document
    // between them.
    RECT client, doc;
    GetClientRect(second->frame, &client);
    GetWindowRect(second->doc_window, &doc);
    // Passing two points converts the whole rectangle from screen to frame client coordinates. The
    // strip's rectangle stays in screen coordinates, so just its height is used below.
    MapWindowPoints(nullptr, second->frame, (POINT*)&doc, 2);
    RECT strip;
    GetWindowRect(second->toolbar, &strip);
    EXPECT_EQ(doc.top, strip.bottom - strip.top);
    EXPECT_EQ(doc.bottom, client.bottom - App.status_bar_height);
    EXPECT_EQ(doc.right - doc.left, client.right);

    char caption[128];
    GetWindowTextA(second->frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quellin - [No Document]");
}

TEST_F(FrameTest, KioskFrameCoversTheScreenWithoutCaptionMenuOrStatusBar) {
    Prefs.kiosk = 1;
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    const LONG style = GetWindowLongA(w->frame, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_MAXIMIZE);
    EXPECT_FALSE(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX));
    EXPECT_EQ(GetMenu(w->frame), nullptr);
    EXPECT_EQ(w->status_bar, nullptr);
    RECT r;
    GetWindowRect(w->frame, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    // Filled beforehand, so that an empty string must come from the call.
    char caption[64] = "x";
    GetWindowTextA(w->frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "");

    // The caption is never changed, and the document reaches the bottom.
    std::optional<tables::SetAside> real(std::in_place, tables::FrameEntries);
    EXPECT_EQ(Frame_SetTitle(w, "Quellin - [Page]"), 0);
    // Window and text are the same and only the preference differs, giving 0 in kiosk mode and 1
    // outside it. The refusal thus follows the current preference, not the way the window was
    // created.
    Prefs.kiosk = 0;
    EXPECT_EQ(Frame_SetTitle(w, "Quellin - [Page]"), 1);
    Prefs.kiosk = 1;
    // The optional lets its object be destroyed here, before the caption is read, rather than at
    // the end of the test.
    real.reset();
    GetWindowTextA(w->frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quellin - [Page]");
    RECT area, client;
    Frame_GetDocArea(w->frame, &area);
    GetClientRect(w->frame, &client);
    EXPECT_EQ(area.bottom, client.bottom);
}

TEST_F(FrameTest, CreationFailsWhenTheStatusBarCannotBeMade) {
    windowrecorder::status_bar_fails = true;
    WindowContext* w = Win_NewContext(1);
    ASSERT_NE(w, nullptr);
    windows_.push_back(w);
    EXPECT_EQ(GDOC_CreateBrowserWindow(w), 0);
    ASSERT_FALSE(doubles::errors.empty());
    EXPECT_EQ(doubles::errors.back().message, ERR_TEXT);
    // The class name is matched by its start and its ending, leaving the middle open. The report
    // names the frame's class although the status bar was what failed, so the failure has
    // travelled up to the creation of the frame.
    EXPECT_NE(doubles::errors.back().text.find("Cannot create a window of class '"),
              std::string::npos);
    EXPECT_NE(doubles::errors.back().text.find("_Frame'."), std::string::npos);
}

TEST_F(FrameTest, CloseTakesOneWindowOrTheWholeProgram) {
    WindowContext* first = Open();
    WindowContext* second = Open();
    ASSERT_TRUE(first && second);
    SendMessageA(second->frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(windowrecorder::plan_closed.size(), 1u);
    EXPECT_EQ(windowrecorder::plan_closed[0], second);
    EXPECT_EQ(closerecorder::close_all, 0);

    // The last one, with no thread running, ends the program without asking.
    App.window_list = first;
    // Cuts the list down to one window, which turns the same message into a program exit:
    // close_all rises to 1 while plan_closed keeps its single entry.
    first->next = nullptr;
    SendMessageA(first->frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(closerecorder::close_all, 1);
    EXPECT_EQ(windowrecorder::plan_closed.size(), 1u);
    App.window_list = second;
    // Links both contexts again, second before first, after the list was cut above.
    second->next = first;
}

TEST_F(FrameTest, ActivationRemembersTheFrameAndSecondInstanceRestoresIt) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    // Cleared because opening the frame may already have set it.
    App.last_active_frame = nullptr;
    SendMessageA(w->frame, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(App.last_active_frame, w->frame);
    ShowWindow(w->frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(w->frame));
    EXPECT_EQ(SendMessageA(w->frame, WM_USER, 0, 0), 1);
    EXPECT_FALSE(IsIconic(w->frame));
}

}  // namespace
