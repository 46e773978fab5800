// Tests of the document window's mouse: links, image maps, selection and the popup menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/nav.h"
#include "browser/core/pool.h"
#include "browser/core/request.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/map.h"
#include "browser/image/image.h"
#include "browser/shell/browser_window_fixture.h"
#include "browser/shell/docwin_mouse.h"
#include "browser/shell/progress.h"
#include "platform/syscalls/syscalls.h"
#include "support/shell/startup_recorder.h"
#include "support/tables.h"
#include "support/test_font.h"

namespace {

// What a thread of the test program was started on.
struct Started {
    std::string what;  // "load", "download", "image" or "other"
    WindowContext* window;
    std::string url, referrer;
    // For an image thread, reload holds the fetch mode instead, and reload_images stays 0.
    int reload, reload_images;
    // The cursor of an image thread, -1 for the other kinds.
    int32_t element;
};

// Walks the scheduler's thread list and tells what each thread will do by the callback on top of
// its stack, which also decides the type its data is cast to. Strings are copied out, so the
// result may still be read after the threads are killed. The tests that count threads kill earlier
// ones first, since a thread left over from a previous case would be listed too.
std::vector<Started> StartedThreads() {
    std::vector<Started> out;
    for (Thread* t = Thread_First(); t; t = t->next) {
        // A thread with nothing on its stack has no callback to tell it by, so it is not counted.
        if (!t->top) continue;
        Started s{"other", t->window, "", "", 0, 0, -1};
        if (t->top->callback == Nav_LoadTask) {
            const NavLoadParams* p = static_cast<const NavLoadParams*>(t->top->data);
            s.what = "load";
            if (p->dest)
                s.url = std::string(p->dest->url) +
                        (p->dest->fragment ? std::string("#") + p->dest->fragment : "");
            s.referrer = p->referrer ? p->referrer : "";
            s.reload = p->reload;
            s.reload_images = p->reload_images;
        } else if (t->top->callback == Nav_DownloadTask) {
            const DownloadParams* p = static_cast<const DownloadParams*>(t->top->data);
            s.what = "download";
            s.url = p->url ? p->url : "";
            s.referrer = p->referrer ? p->referrer : "";
        } else if (t->top->callback == Image_FetchOneTask) {
            const ImageLoadParams* p = static_cast<const ImageLoadParams*>(t->top->data);
            s.what = "image";
            s.reload = p->mode;
            s.element = p->cursor;
        }
        out.push_back(s);
    }
    return out;
}

// The map under test: the left 60 columns lead to an area, the rest to none.
std::vector<POINT> g_mapPoints;
// Notes every point it is asked about, so a test can check both the coordinates and the number of
// queries. The bound is exclusive: x 20 gives the area, x 60 or 90 gives null.
const char* FakeMapHitTest(ImageMap*, int32_t x, int32_t y) {
    g_mapPoints.push_back({x, y});
    return x < 60 ? "http://h/area.html" : nullptr;
}

struct PopupShown {
    HMENU menu;
    POINT at;
    HWND owner;
};
std::vector<PopupShown> g_popups;
// Stands in for TrackPopupMenu and returns at once. The real call would stay in its own message
// loop until somebody chose an item, and the test would hang.
BOOL WINAPI RecordPopup(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
    g_popups.push_back({menu, {x, y}, owner});
    return TRUE;
}

// A page of text, link and image elements at known places (document coordinates), measured at
// 7 pixels a character:
//   link   "Follow" -> http://h/next.html        10,10 .. 100,30
//   plain  "plain words"                         10,40 .. 150,60
//   ismap  image in a link to http://h/map       10,70 .. 134,134, border 2, 120 x 60
//   usemap image with a client-side map          200,70 .. 320,130
//   below  "second line"                         10,140 .. 150,160
class MouseTest : public BrowserWindowTest {
  protected:
    // Builds the page from scratch for each test. The elements are added in reading order, so
    // their indexes run from link_ at 0 to below_ at 4, an order the expected selections rely on.
    void SetUp() override {
        BrowserWindowTest::SetUp();
        w_ = Open();
        ASSERT_NE(w_, nullptr);
        ShowPage(w_, 400, 3000);
        doc_.url = page_url_;
        doc_.first_visible = 0;
        doc_.element_under_mouse = -1;
        // The pool has to exist before the first Add, which puts the element's text into it.
        ASSERT_EQ(Pool_Init(&doc_.pool, nullptr), 0);
        map_ = {};
        picture_ = {};
        // The picture's size is the ismap box without its border: 134 - 10 - 2 * 2 = 120 across
        // and 134 - 70 - 2 * 2 = 60 down.
        picture_.width = 120;
        picture_.height = 60;
        strcpy(picture_.url, "http://h/picture.gif");
        link_ = Add(ELE_TEXT, "Follow", 10, 10, 100, 30);
        Href(link_, "http://h/next.html");
        plain_ = Add(ELE_TEXT, "plain words", 10, 40, 150, 60);
        ismap_ = Add(ELE_IMAGE, "(Image)", 10, 70, 134, 134);
        Href(ismap_, "http://h/map");
        // Or-ed in, because Href has already set ELF_LINK and the image must stay a link.
        elements_[ismap_].flags |= ELF_ISMAP;
        elements_[ismap_].border = 2;
        elements_[ismap_].image = &picture_;
        usemap_ = Add(ELE_IMAGE, "", 200, 70, 320, 130);
        // No ELF_LINK here: whatever link this image has comes from its map alone.
        elements_[usemap_].flags = ELF_USEMAP;
        elements_[usemap_].map = &map_;
        elements_[usemap_].image = &picture_;
        below_ = Add(ELE_TEXT, "second line", 10, 140, 150, 160);
        doc_.elements = elements_;
        // Kept so that TearDown can put the real function back. The table is shared by the whole
        // test program, and Apply follows each change to it.
        saved_map_ = tables::Map().Map_HitTest;
        tables::Map().Map_HitTest = FakeMapHitTest;
        tables::Apply();
        g_mapPoints.clear();
        g_popups.clear();
        Sys.TrackPopupMenu = RecordPopup;
        SetActiveWindow(w_->frame);
        // Empties the recorded hotlist additions, which the popup test expects to count from zero.
        startuprecorder::Reset();
    }
    // Undoes SetUp and whatever the test left behind. The system hooks are restored, the threads
    // killed and the document emptied before the base class takes its windows down.
    void TearDown() override {
        // Ends a press or drag that a failed assertion may have cut short, while the window can
        // still take the message.
        SendMessageA(w_->doc_window, WM_CANCELMODE, 0, 0);
        Sys.TrackPopupMenu = Sys_Defaults().TrackPopupMenu;
        tables::Map().Map_HitTest = saved_map_;
        tables::Apply();
        doubles::progress_level = 0;
        while (Thread_First()) Thread_Kill(Thread_First());
        // Windows that clicks opened.
        for (WindowContext* c = App.window_list; c; c = c->next)
            if (std::find(windows_.begin(), windows_.end(), c) == windows_.end())
                windows_.push_back(c);
        // The elements are an array inside this fixture, not memory of the document's own, so the
        // document has to let go of them before the base class cleans up.
        doc_.elements = nullptr;
        doc_.element_count = 0;
        Pool_Free(&doc_.pool);
        BrowserWindowTest::TearDown();
    }
    // Appends an element to the page, chains it behind the previous one and returns its index.
    // There are 8 slots and SetUp fills 5, so a test can add three more at most.
    int32_t Add(int kind, const char* text, int32_t l, int32_t t, int32_t r, int32_t b) {
        const int32_t i = doc_.element_count++;
        Element& e = elements_[i];
        e = {};
        e.kind = (int8_t)kind;
        e.font_index = -1;
        e.left = l, e.top = t, e.right = r, e.bottom = b;
        // Read before the append, while the pool's length is still the place where the new text
        // will start.
        e.text_offset = Pool_Length(&doc_.pool);
        e.text_length = (uint16_t)doc_.pool.methods->append(&doc_.pool, text, 0);
        e.next = -1;
        if (i > 0) elements_[i - 1].next = i;
        return i;
    }
    // Makes an element a link. It may be called again for the same element: the new URL goes to
    // the end of the pool and the offset moves to it, while the old text just stays unused.
    void Href(int32_t i, const std::string& url) {
        elements_[i].flags |= ELF_LINK;
        elements_[i].link_offset = Pool_Length(&doc_.pool);
        elements_[i].link_length =
            (uint16_t)doc_.pool.methods->append(&doc_.pool, url.c_str(), (int32_t)url.size());
    }
    // Client points: the view is at the top of the page.
    void Send(UINT msg, int x, int y, WPARAM keys = 0) {
        SendMessageA(w_->doc_window, msg, keys, MAKELPARAM(x, y));
    }
    // Presses and releases at one point, so no drag can begin. As in real messages, MK_LBUTTON is
    // set while the button goes down and no longer when it comes up.
    void Click(int x, int y, WPARAM keys = 0) {
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON | keys);
        Send(WM_LBUTTONUP, x, y, keys);
    }
    // Writes the selection straight into the document without going through the mouse. Passing -1
    // for both elements leaves nothing selected.
    void SelectByHand(int32_t a, int32_t ao, int32_t b, int32_t bo) {
        doc_.sel_start_element = a, doc_.sel_start_offset = ao;
        doc_.sel_end_element = b, doc_.sel_end_offset = bo;
        doc_.selection_set = 1;
    }
    // Gives the selection as "element:offset..element:offset", so "1:2..4:3" runs from character 2
    // of element 1 to character 3 of element 4.
    std::string Selection() const {
        return std::to_string(doc_.sel_start_element) + ":" +
               std::to_string(doc_.sel_start_offset) + ".." + std::to_string(doc_.sel_end_element) +
               ":" + std::to_string(doc_.sel_end_offset);
    }

    char page_url_[32] = "http://h/page.html";
    // The float test uses all eight slots.
    Element elements_[8] = {};
    ImageMap map_ = {};
    ImageEntry picture_ = {};
    TestFont font_;
    WindowContext* w_ = nullptr;
    int32_t link_ = -1, plain_ = -1, ismap_ = -1, usemap_ = -1, below_ = -1;
    const char* (*saved_map_)(ImageMap*, int32_t, int32_t) = nullptr;
};

// Shift opens a new window and Control downloads, but in kiosk mode both keys are ignored and the
// link is followed in place. Every case must start exactly one thread, which carries the whole URL
// and the page as referrer.
TEST_F(MouseTest, AClickFollowsTheLinkByItsKeysWithThePageAsReferrer) {
    struct Case {
        WPARAM keys;
        int kiosk;
        const char* what;
        bool new_window;
    } cases[] = {
        {0, 0, "load", false},
        {MK_SHIFT, 0, "load", true},
        {MK_CONTROL, 0, "download", false},
        {MK_SHIFT, 1, "load", false},  // kiosk mode follows in the same window
        {MK_CONTROL, 1, "load", false},
    };
    for (const Case& c : cases) {
        while (Thread_First()) Thread_Kill(Thread_First());
        Prefs.kiosk = (int16_t)c.kiosk;
        Click(20, 20, c.keys);
        const std::vector<Started> started = StartedThreads();
        ASSERT_EQ(started.size(), 1u) << c.keys << " kiosk " << c.kiosk;
        EXPECT_EQ(started[0].what, c.what) << c.keys;
        EXPECT_EQ(started[0].url, "http://h/next.html") << c.keys;
        EXPECT_EQ(started[0].referrer, "http://h/page.html") << c.keys;
        EXPECT_EQ(started[0].window != w_, c.new_window) << c.keys;
        // The referrer travels with the started thread. The request of the page on show, if there
        // is one, must not pick it up.
        if (w_->present_request) {
            EXPECT_EQ(w_->present_request->referrer, nullptr);
        }
        // Checked only when the link stays in this window, since a new window may take the focus.
        if (!c.new_window) {
            EXPECT_EQ(GetFocus(), w_->frame);
        }
    }
    // Prefs outlives the test, so kiosk mode is switched off again for the ones that follow.
    Prefs.kiosk = 0;
    EXPECT_TRUE(doubles::errors.empty());
}

// A bare "#part" names no page, and the new window has none loaded that it could refer to. The
// page's own URL therefore has to be put in front of it.
TEST_F(MouseTest, ShiftClickOnAFragmentOpensThePageWithItInANewWindow) {
    const int32_t local = Add(ELE_TEXT, "Down", 10, 170, 60, 190);
    Href(local, "#part");
    Click(20, 180, MK_SHIFT);
    const std::vector<Started> started = StartedThreads();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].window, w_);
    EXPECT_EQ(started[0].url, "http://h/page.html#part");
}

TEST_F(MouseTest, AClickOffLinksClearsTheSelection) {
    // A selection from "plain words" to "second line"; the click then lands inside its first
    // element, which is no link.
    SelectByHand(plain_, 1, below_, 3);
    Click(20, 50);
    EXPECT_EQ(doc_.sel_start_element, -1);
    EXPECT_EQ(doc_.sel_end_element, -1);
    EXPECT_TRUE(StartedThreads().empty());
}

// An ISMAP image sends the point to the server as "?x,y" after its link, while a client-side map
// is asked for the area's URL. Both count from the picture's first pixel and not from the page or
// the border.
TEST_F(MouseTest, ImageMapsAddThePointOrTakeTheAreasLink) {
    // 10 right of and 4 below the first pixel inside the border of 2.
    Click(10 + 2 + 10, 70 + 2 + 4);
    std::vector<Started> started = StartedThreads();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].url, "http://h/map?10,4");

    while (Thread_First()) Thread_Kill(Thread_First());
    Click(200 + 20, 70 + 5);  // the map's left part
    started = StartedThreads();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].url, "http://h/area.html");
    // A single query in all: the ISMAP click before it never asked the client-side map. This image
    // has no border, so 220 - 200 = 20 and 75 - 70 = 5.
    ASSERT_EQ(g_mapPoints.size(), 1u);
    EXPECT_EQ(g_mapPoints[0].x, 20);
    EXPECT_EQ(g_mapPoints[0].y, 5);

    while (Thread_First()) Thread_Kill(Thread_First());
    Click(200 + 90, 70 + 5);  // no area there: nothing
    EXPECT_TRUE(StartedThreads().empty());
    EXPECT_TRUE(doubles::errors.empty());

    // Without the picture a map cannot be read: reported, nothing loaded.
    for (uint16_t flags : {IMG_NOT_LOADED, IMG_FAILED}) {
        // Both images share this one entry, so changing its flags takes the picture away from
        // both, and the two clicks below must give two errors.
        picture_.flags = flags;
        doubles::errors.clear();
        Click(10 + 12, 76);
        Click(220, 75);
        EXPECT_TRUE(StartedThreads().empty());
        ASSERT_EQ(doubles::errors.size(), 2u) << flags;
        EXPECT_EQ(doubles::errors[0].message, IDS_LOAD_MAP_IMAGE);
        EXPECT_EQ(doubles::errors[1].message, IDS_LOAD_MAP_IMAGE);
    }
}

// Checks the limit from both sides. A URL of NAV_URL_MAX characters is followed and one more is
// refused with an error, and for an ISMAP link the point counts towards the length.
TEST_F(MouseTest, ALinkTooLongForItsUrlIsRefusedNotCut) {
    struct Case {
        int32_t element;
        size_t length;
        bool followed;
    } cases[] = {
        {link_, NAV_URL_MAX, true},
        {link_, NAV_URL_MAX + 1, false},
        {ismap_, NAV_URL_MAX - 5, true},   // "?10,4" just fits
        {ismap_, NAV_URL_MAX - 4, false},  // the point would not
    };
    for (const Case& c : cases) {
        while (Thread_First()) Thread_Kill(Thread_First());
        doubles::errors.clear();
        Href(c.element, "http://h/" + std::string(c.length - 9, 'x'));
        if (c.element == link_)
            Click(20, 20);
        else
            Click(22, 76);
        const std::vector<Started> started = StartedThreads();
        EXPECT_EQ(started.size(), c.followed ? 1u : 0u) << c.length;
        if (c.followed) {
            // The ISMAP URL grows by the 5 characters of "?10,4". Checking the full length shows
            // that nothing was cut off on the way.
            EXPECT_EQ(started[0].url.size(), c.element == link_ ? c.length : c.length + 5);
        } else {
            ASSERT_EQ(doubles::errors.size(), 1u) << c.length;
            EXPECT_EQ(doubles::errors[0].message, IDS_LINK_TOO_LONG);
        }
    }
}

// Follows the status text, mouse_flag and element_under_mouse through a run of moves. The text
// "kept" is planted in the status bar to show whether a move wrote to it.
TEST_F(MouseTest, HoverShowsTheLinkOnceAndClearsItOffTheLink) {
    Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_STREQ(w_->status_text, "Link: http://h/next.html");
    EXPECT_EQ(w_->mouse_flag, 1);
    EXPECT_EQ(doc_.element_under_mouse, link_);
    // Across the same link the status bar is not written again.
    strcpy(w_->status_text, "kept");
    Send(WM_MOUSEMOVE, 40, 22);
    EXPECT_STREQ(w_->status_text, "kept");
    Send(WM_MOUSEMOVE, 20, 50);  // plain text
    EXPECT_STREQ(w_->status_text, "");
    EXPECT_EQ(w_->mouse_flag, 0);
    EXPECT_EQ(doc_.element_under_mouse, -1);

    struct Case {
        uint16_t flags;
        int x;
        const char* text;
        int link_flag;
    } maps[] = {
        {0, 220, "Link: http://h/area.html", 1},
        {0, 290, "(No Link)", 0},
        {IMG_NOT_LOADED, 220, "Link: (Image map)", 0},
    };
    // The first two points lie in the same image and still need different texts, so being over the
    // same element is not enough to skip the update for a map.
    for (const Case& c : maps) {
        picture_.flags = c.flags;
        // Cleared so that a 1 can only come from the move that follows.
        w_->mouse_flag = 0;
        Send(WM_MOUSEMOVE, c.x, 80);
        EXPECT_STREQ(w_->status_text, c.text) << c.x;
        EXPECT_EQ(w_->mouse_flag, c.link_flag) << c.x;
    }

    // Busy: no hover at all.
    doubles::progress_level = 3;
    strcpy(w_->status_text, "kept");
    Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_STREQ(w_->status_text, "kept");
}

// On a laid-out page the hover scan ends at the first line below the point; a float placed
// under its own line and reaching down past later lines is still found.
TEST_F(MouseTest, HoverOnALaidOutPageStopsBelowThePointButFindsFloats) {
    // These three additions become elements 5, 6 and 7 and fill the fixture's array.
    const int32_t float_link = Add(ELE_IMAGE, "", 300, 160, 380, 400);
    Href(float_link, "http://h/float.html");
    elements_[float_link].align = ALIGN_RIGHT;  // a float
    const int32_t late = Add(ELE_TEXT, "late", 10, 420, 60, 440);
    Href(late, "http://h/late.html");
    // A box the next pass has not set yet: no line above it reaches it.
    const int32_t stale = Add(ELE_TEXT, "stale", 160, 10, 260, 30);
    Href(stale, "http://h/stale.html");
    doc_.elements = elements_;
    // Each record gives a line's first and last element, then its top and bottom. The float
    // belongs to the line from 140 to 160 although it reaches down to 400, and the stale box at 10
    // to 30 belongs to a line at 450.
    LineRecord lines[] = {{link_, link_, 10, 30, 0},     {plain_, plain_, 40, 60, 0},
                          {ismap_, usemap_, 70, 134, 0}, {below_, float_link, 140, 160, 0},
                          {late, late, 420, 440, 0},     {stale, stale, 450, 470, 0}};
    doc_.lines = lines;
    doc_.line_count = doc_.line_capacity = 6;
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {
        {20, 20, "Link: http://h/next.html"},
        {320, 300, "Link: http://h/float.html"},  // in the float, below later lines' tops
        {20, 430, "Link: http://h/late.html"},
        {200, 20, ""},  // the stale box lies in a line below the point: not reached
    };
    for (const Case& c : cases) {
        // Forgets the element of the previous case, so that each point is looked up afresh. The
        // emptied status text is also what the last case expects to find.
        doc_.element_under_mouse = -1;
        strcpy(w_->status_text, "");
        Send(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_STREQ(w_->status_text, c.text) << c.x << "," << c.y;
    }
    // The records are local to this test, so the document must drop them before they go out of
    // scope.
    doc_.lines = nullptr;
    doc_.line_count = doc_.line_capacity = 0;
}

// The distance is measured in a straight line: 3,4 is exactly 5 and still a click, while 4,4 is
// about 5.7 and starts a selection. Adding the two offsets would make 7 of the first, and taking
// the larger would make 4 of the second.
TEST_F(MouseTest, AMoveOfFiveOrLessKeepsAClickAndMoreStartsASelection) {
    // Pressed on "plain words" after "pl": 10 + 2 * 7 + 3.
    const int x = 27, y = 50;
    struct Case {
        int dx, dy;
        bool selects;
    } cases[] = {{3, 4, false}, {4, 4, true}, {-5, 0, false}, {0, 6, true}};
    for (const Case& c : cases) {
        // Clears what the previous case selected, since the check below only asks whether there is
        // a start element.
        SelectByHand(-1, 0, -1, 0);
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        EXPECT_EQ(GetCapture(), w_->doc_window);
        EXPECT_EQ(w_->mouse_selection, 1);
        Send(WM_MOUSEMOVE, x + c.dx, y + c.dy, MK_LBUTTON);
        EXPECT_EQ(doc_.sel_start_element >= 0, c.selects) << c.dx << "," << c.dy;
        if (c.selects) {
            // After the move to the right the pointer is at x 31, which is character 3, yet both
            // ends are at 2. The move that starts the selection sets the anchor and does not
            // extend it.
            EXPECT_EQ(Selection(), "1:2..1:2") << "anchored at the press";
        }
        Send(WM_LBUTTONUP, x + c.dx, y + c.dy);
        EXPECT_EQ(w_->mouse_selection, 0);
        EXPECT_NE(GetCapture(), w_->doc_window);
    }
}

// The anchor stays at character 2 of "plain words" while the other end moves. The stored start
// must come before the stored end in the page, so the two change places when the pointer passes
// above the anchor.
TEST_F(MouseTest, DraggingSelectsForwardAndBackwardFromTheAnchorAndEndsWithoutAClick) {
    // From "plain words" after "pl" down into "second line" after "sec".
    Send(WM_LBUTTONDOWN, 27, 50, MK_LBUTTON);
    // This move is 10 pixels long and only turns the press into a drag; the next one extends the
    // selection.
    Send(WM_MOUSEMOVE, 27, 60, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 10 + 21 + 2, 150, MK_LBUTTON);
    EXPECT_EQ(Selection(), std::to_string(plain_) + ":2.." + std::to_string(below_) + ":3");
    EXPECT_EQ(doc_.selection_set, 1);
    // Back up above the anchor's line, over the link: the selection runs from there to the
    // anchor, which is now its end.
    Send(WM_MOUSEMOVE, 10 + 14 + 3, 20, MK_LBUTTON);
    EXPECT_EQ(Selection(), std::to_string(link_) + ":2.." + std::to_string(plain_) + ":2");
    // selection_set was 1 while the moving end was the stored end. It is 0 now that the moving end
    // is the start.
    EXPECT_EQ(doc_.selection_set, 0);
    // On the anchor's line left of the press: before it.
    Send(WM_MOUSEMOVE, 10 + 7 + 1, 50, MK_LBUTTON);
    EXPECT_EQ(Selection(), std::to_string(plain_) + ":1.." + std::to_string(plain_) + ":2");
    // Released over the link: the selection stays and nothing is followed.
    Send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(Selection(), std::to_string(plain_) + ":1.." + std::to_string(plain_) + ":2");
    EXPECT_TRUE(StartedThreads().empty());
}

// Leaving the window with the button down scrolls one step at once, and each timer tick adds
// another. The ticks are sent by hand, so the result does not depend on real time.
TEST_F(MouseTest, HoldingTheButtonBelowTheWindowScrollsAnEighthEveryTick) {
    RECT client;
    GetClientRect(w_->doc_window, &client);
    const int32_t step = (client.bottom - client.top) / 8;
    ASSERT_GT(step, 0);
    Send(WM_LBUTTONDOWN, 27, 50, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 27, 60, MK_LBUTTON);  // the drag starts
    Send(WM_MOUSEMOVE, 27, client.bottom + 40, MK_LBUTTON);
    EXPECT_EQ(w_->v_pos, step);
    SendMessageA(w_->doc_window, WM_TIMER, GDOC_AUTOSCROLL_TIMER, 0);
    SendMessageA(w_->doc_window, WM_TIMER, GDOC_AUTOSCROLL_TIMER, 0);
    // One step from the move and two from the ticks.
    EXPECT_EQ(w_->v_pos, 3 * step);
    EXPECT_EQ(doc_.sel_start_element, plain_);
    EXPECT_EQ(doc_.sel_end_element, below_);  // the last text under the view's bottom
    // Inside the window the timer does nothing; after the release it only stops itself.
    Send(WM_MOUSEMOVE, 27, 20, MK_LBUTTON);
    // Noted after the pointer is back inside, so that later ticks can be compared with it.
    const int32_t at = w_->v_pos;
    SendMessageA(w_->doc_window, WM_TIMER, GDOC_AUTOSCROLL_TIMER, 0);
    EXPECT_EQ(w_->v_pos, at);
    Send(WM_LBUTTONUP, 27, 20);
    // The same point that scrolled before, but with the button up: neither the move nor the tick
    // may scroll now.
    Send(WM_MOUSEMOVE, 27, client.bottom + 40);
    SendMessageA(w_->doc_window, WM_TIMER, GDOC_AUTOSCROLL_TIMER, 0);
    EXPECT_EQ(w_->v_pos, at);
}

// Level 3 refuses even a press, so the mouse is not captured and nothing loads. At level 2 the
// popup is refused while an ordinary click still follows the link.
TEST_F(MouseTest, BusyLevelsRefusePressesAndThePopup) {
    doubles::progress_level = 3;
    Click(20, 20);
    EXPECT_NE(GetCapture(), w_->doc_window);
    EXPECT_TRUE(StartedThreads().empty());
    doubles::progress_level = 2;
    Send(WM_RBUTTONUP, 20, 20);
    EXPECT_TRUE(g_popups.empty());
    Click(20, 20);  // level 2 still takes clicks
    EXPECT_EQ(StartedThreads().size(), 1u);
}

struct Item {
    int id;
    std::string text;
    bool enabled;
};

// Reads the menu by position, because separators have no command of their own to look them up by.
// They come out as "-", and an item counts as enabled only if it is neither greyed nor disabled.
std::vector<Item> Items(HMENU menu) {
    std::vector<Item> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        out.push_back({(int)GetMenuItemID(menu, i), state & MF_SEPARATOR ? "-" : text,
                       !(state & (MF_GRAYED | MF_DISABLED))});
    }
    return out;
}

// Lists the enabled commands in menu order, each followed by a space, so the expected strings end
// in one too. Separators are left out even though their state reads as enabled.
std::string Enabled(HMENU menu) {
    std::string out;
    for (const Item& item : Items(menu))
        if (item.text != "-" && item.enabled) out += std::to_string(item.id) + " ";
    return out;
}

// The items and their order are the same for every element and only the greying changes. Whoever
// builds a menu here also destroys it.
TEST_F(MouseTest, ThePopupMenuListsEveryItemGreyedForTheElement) {
    HMENU menu = GDOC_BuildPopupMenu(w_, ismap_);
    const std::vector<Item> items = Items(menu);
    const char* texts[] = {"Clone Window",
                           "Set Home Page",
                           "-",
                           "Copy Image (120x60)",
                           "Load Missing Image",
                           "Open Image in New Window",
                           "Download Image to Disk",
                           "Set Image As Wallpaper",
                           "-",
                           "Open Link",
                           "Open Link in New Window",
                           "Download Link to Disk",
                           "Add Link to Hotlist"};
    ASSERT_EQ(items.size(), sizeof texts / sizeof *texts);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].text, texts[i]) << i;
    DestroyMenu(menu);

    // The numbers follow the menu from top to bottom, not their own order. A loaded image enables
    // 34, 33, 36 and 35, and a missing or partial one only 32, the item that loads it. Over a link
    // 42, the home page item, is greyed.
    struct Case {
        const char* what;
        int32_t element;
        uint16_t image_flags;
        const char* enabled;
    } cases[] = {
        // An image in an ISMAP link is not a link here; a loaded one offers its commands.
        {"loaded image", ismap_, 0, "41 42 34 33 36 35 "},
        {"unloaded image", ismap_, IMG_NOT_LOADED, "41 42 32 "},
        {"partial image", ismap_, IMG_PARTIAL, "41 42 32 "},
        {"link", link_, 0, "41 37 38 39 40 "},
        {"plain text", plain_, 0, "41 42 "},
        {"nothing", -1, 0, "41 42 "},
    };
    for (const Case& c : cases) {
        picture_.flags = c.image_flags;
        menu = GDOC_BuildPopupMenu(w_, c.element);
        EXPECT_EQ(Enabled(menu), c.enabled) << c.what;
        DestroyMenu(menu);
    }
    // Without an entry the copy item has no size.
    elements_[ismap_].image = nullptr;
    menu = GDOC_BuildPopupMenu(w_, ismap_);
    EXPECT_EQ(Items(menu)[3].text, "Copy Image");
    DestroyMenu(menu);
}

// The element under the click is stored in popup_element, because the command arrives later in a
// message that says nothing about the place.
TEST_F(MouseTest, TheRightButtonShowsThePopupForTheFrameAtTheClick) {
    w_->mouse_flag = 1;
    Send(WM_RBUTTONUP, 20, 20);
    ASSERT_EQ(g_popups.size(), 1u);
    EXPECT_EQ(w_->popup_element, link_);
    EXPECT_EQ(w_->mouse_flag, 0);
    EXPECT_EQ(g_popups[0].owner, w_->frame);
    // A popup menu is placed in screen coordinates, while the click came in those of the document
    // window.
    POINT screen = {20, 20};
    ClientToScreen(w_->doc_window, &screen);
    EXPECT_EQ(g_popups[0].at.x, screen.x);
    EXPECT_EQ(g_popups[0].at.y, screen.y);
}

TEST_F(MouseTest, PopupCommandsActOnThePopupElement) {
    // Runs one popup command as the menu would send it and returns the threads it started. Earlier
    // threads are killed first, so the list belongs to this command alone.
    auto command = [&](int32_t element, int id) {
        while (Thread_First()) Thread_Kill(Thread_First());
        w_->popup_element = element;
        SendMessageA(w_->doc_window, WM_COMMAND, id, 0);
        return StartedThreads();
    };
    std::vector<Started> s = command(link_, CMD_POPUP_OPEN_LINK);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].window, w_);
    EXPECT_EQ(s[0].url, "http://h/next.html");
    EXPECT_EQ(s[0].referrer, "http://h/page.html");
    EXPECT_EQ(s[0].reload, 1);
    EXPECT_EQ(s[0].reload_images, 1);

    s = command(link_, CMD_POPUP_OPEN_LINK_NEW);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].window, w_);
    EXPECT_EQ(s[0].url, "http://h/next.html");
    EXPECT_EQ(s[0].reload, 1);

    s = command(link_, CMD_POPUP_DOWNLOAD_LINK);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].what, "download");
    EXPECT_EQ(s[0].referrer, "http://h/page.html");

    // The hotlist takes the link's own text as its title.
    command(link_, CMD_POPUP_ADD_LINK);
    ASSERT_EQ(startuprecorder::hotadd.size(), 1u);
    EXPECT_EQ(startuprecorder::hotadd[0].title, "Follow");
    EXPECT_EQ(startuprecorder::hotadd[0].url, "http://h/next.html");

    s = command(ismap_, CMD_POPUP_LOAD_IMAGE);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].what, "image");
    EXPECT_EQ(s[0].reload, 1);  // the mode
    EXPECT_EQ(s[0].element, ismap_);

    s = command(ismap_, CMD_POPUP_VIEW_IMAGE);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].url, "http://h/picture.gif");
    // Opening the image sends no referrer, while saving it below sends the page.
    EXPECT_EQ(s[0].referrer, "");

    s = command(ismap_, CMD_POPUP_SAVE_IMAGE);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].what, "download");
    EXPECT_EQ(s[0].url, "http://h/picture.gif");
    EXPECT_EQ(s[0].referrer, "http://h/page.html");

    // The page's own commands need no element, so -1 is enough for cloning here and for setting
    // the home page below.
    s = command(-1, CMD_CLONE_WINDOW);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].window, w_);
    EXPECT_EQ(s[0].url, "http://h/page.html");
    EXPECT_EQ(s[0].referrer, "");

    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // The process id keeps test programs running at the same time from sharing one settings file.
    snprintf(App.ini_path, sizeof App.ini_path, "%snavora-mouse-%lu.ini", dir,
             GetCurrentProcessId());
    // Removes a file left by an earlier run, whose stored value could otherwise pass for the one
    // written now.
    DeleteFileA(App.ini_path);
    command(-1, CMD_MAKE_HOME);
    EXPECT_STREQ(Prefs.home_page, "http://h/page.html");
    char stored[64] = "";
    GetPrivateProfileStringA("Main", "Home Page", "", stored, sizeof stored, App.ini_path);
    EXPECT_STREQ(stored, "http://h/page.html");
    DeleteFileA(App.ini_path);

    // A popup element the page no longer has does nothing.
    EXPECT_TRUE(command(99, CMD_POPUP_OPEN_LINK).empty());
    if (w_->present_request) {
        EXPECT_EQ(w_->present_request->referrer, nullptr);
    }
    EXPECT_TRUE(doubles::errors.empty());
}

// A 1-bit image of 40 by 3: its rows are 8 bytes (5 of pixels, padded), its table 2 colours.
struct OneBitImage {
    // The two colours directly follow the header, as a BITMAPINFO requires. That type declares
    // room for one colour only, hence this struct and the cast below.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    // Three rows of 8 bytes: 40 pixels take 5 bytes, and each row is filled up to a multiple of 4.
    uint8_t bits[24];
    ImageEntry entry = {};
    OneBitImage() {
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = 40;
        info.header.biHeight = 3;
        info.header.biPlanes = 1;
        info.header.biBitCount = 1;
        info.header.biClrUsed = 2;
        info.colours[1] = {0xFF, 0xFF, 0xFF, 0};
        // Every byte differs, so a row that was shifted, shortened or left out would show in a
        // comparison.
        for (int i = 0; i < 24; ++i) bits[i] = (uint8_t)(i * 7);
        entry.width = 40;
        entry.height = 3;
        entry.display_info = reinterpret_cast<BITMAPINFO*>(&info);
        entry.bits = bits;
    }
};

// On a 24-bit display the copy is one block holding header, colour table and rows, 40 + 8 + 24 =
// 72 bytes. Row lengths must be worked out in bits and then padded, since a pixel here is less
// than a byte.
TEST_F(MouseTest, CopyImagePutsAPackedDibWithWholeRowsBelowEightBits) {
    OneBitImage image;
    uint32_t row = 0, table = 0;
    EXPECT_EQ(GDOC_PackedDibSize(image.entry.display_info, &row, &table), 40u + 8u + 24u);
    EXPECT_EQ(row, 8u);
    EXPECT_EQ(table, 8u);

    App.display_depth = 24;
    ASSERT_EQ(GDOC_CopyImage(w_, &image.entry), 1);
    // This works only if the copy closed the clipboard again.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_DIB);
    ASSERT_NE(data, nullptr);
    // The system may round a block up, so its size can be more than what was asked for, but not
    // less.
    EXPECT_EQ(GlobalSize(data) >= 72u, true);
    const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(data));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memcmp(p, &image.info, 48), 0);
    EXPECT_EQ(memcmp(p + 48, image.bits, 24), 0);
    // The block belongs to the clipboard, so it is unlocked and not freed.
    GlobalUnlock(data);
    CloseClipboard();

    // An 8-bit display gets a device bitmap.
    App.display_depth = 8;
    ASSERT_EQ(GDOC_CopyImage(w_, &image.entry), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    App.display_depth = 24;
}

// The size has to be checked for overflow and not just multiplied. At 65536 by 65536 with 24 bits
// a row is 196608 bytes and the product is three times 2^32, which would wrap to 0 in 32 bits.
// 2^20 by 511 with 32 bits stays just below 2^31 and fits, and a width of 0 is refused.
TEST_F(MouseTest, DibSizesThatOverflowAreRefused) {
    OneBitImage image;
    struct Case {
        int32_t width, height;
        WORD bits;
        bool fits;
    } cases[] = {
        {40, 3, 1, true},         {0x7FFFFFFF, 1, 32, false}, {65536, 65536, 24, false},
        {1 << 20, 511, 32, true}, {0, 3, 8, false},
    };
    for (const Case& c : cases) {
        image.info.header.biWidth = c.width;
        image.info.header.biHeight = c.height;
        image.info.header.biBitCount = c.bits;
        // Zero is the format's way of asking for the full table of the bit depth.
        image.info.header.biClrUsed = 0;
        EXPECT_EQ(GDOC_PackedDibSize(image.entry.display_info, nullptr, nullptr) != 0, c.fits)
            << c.width << "x" << c.height << "x" << c.bits;
    }
    // The pixel array still has only 24 bytes, so both calls below must refuse on the header
    // alone, before they read any pixels.
    image.info.header.biWidth = 65536;
    image.info.header.biHeight = 65536;
    image.info.header.biBitCount = 24;
    App.display_depth = 24;
    EXPECT_EQ(GDOC_CopyImage(w_, &image.entry), 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    EXPECT_EQ(GDOC_SetWallpaper(&image.entry), 0);
}

// Checks the name and the contents of the written file through the path that the call hands back.
TEST_F(MouseTest, WallpaperIsAKvtwallBmpInTheTemporaryDirectory) {
    OneBitImage image;
    App.display_depth = 24;
    char path[MAX_PATH] = "";
    ASSERT_EQ(GDOC_SetWallpaper(&image.entry, path, sizeof path), 1);
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string name(path);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // path begins with the directory.
    EXPECT_EQ(name.rfind(dir, 0), 0u) << name;
    EXPECT_EQ(name.substr(strlen(dir), 7), "kvtwall") << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".bmp") << name;
    FILE* f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    char magic[2] = {};
    EXPECT_EQ(fread(magic, 1, 2, f), 2u);
    fseek(f, 0, SEEK_END);
    // File header, bitmap header, two colours and three rows of 8 bytes: 86 bytes in all.
    EXPECT_EQ(ftell(f), 14 + 40 + 8 + 24);
    fclose(f);
    EXPECT_EQ(std::string(magic, 2), "BM");
    // The file is real and would otherwise stay in the temporary directory after the run.
    remove(path);
}

}  // namespace
