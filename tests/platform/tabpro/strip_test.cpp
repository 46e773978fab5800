// Tests of the tab strip window: its calls, its tabs' identifiers, and the parent's say over a
// change of tab.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/tabpro/tabdraw.h"
#include "platform/tabpro/tabpro.h"

namespace {

struct Note {
    UINT code;
    int id;
    int index, previous;
};
// The window procedure is a plain function and cannot reach the fixture, so it shares these three
// variables with the tests. SetUp resets them for each test.
std::vector<Note> g_notes;
LRESULT g_answer = 0;                  // what the parent answers to TABN_CHANGING
std::function<void(HWND)> g_on_asked;  // what the parent does meanwhile

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == TABN_CHANGING || msg == TABN_CHANGED) {
        // The note is taken before the callback runs, so the question is on record even if the
        // parent then destroys the strip. The cast to short turns a high word of 0xFFFF into -1,
        // the index that stands for no tab.
        g_notes.push_back({msg, (int)wParam, LOWORD(lParam), (short)HIWORD(lParam)});
        if (msg == TABN_CHANGING) {
            // The message carries the strip's control identifier, from which GetDlgItem finds its
            // window. The callback runs while the strip is still waiting for the answer.
            if (g_on_asked) g_on_asked(GetDlgItem(hwnd, (int)wParam));
            return g_answer;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class TabStrip : public ::testing::Test {
  protected:
    HWND parent = nullptr, strip = nullptr;
    void SetUp() override {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        ASSERT_TRUE(TabPro_Register(inst));
        ASSERT_TRUE(TabPro_Register(inst)) << "a second registration is harmless";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = inst;
        wc.lpszClassName = "TabProTestParent";
        // From the second test on this call fails because the class already exists in the process.
        // The result is not checked, since the first registration still serves.
        RegisterClassA(&wc);
        parent = CreateWindowA("TabProTestParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                               400, nullptr, nullptr, inst, nullptr);
        // As the manager makes its strips.
        strip = CreateWindowA(TABPRO_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent,
                              (HMENU)1000, inst, nullptr);
        ASSERT_TRUE(strip);
        g_notes.clear();
        g_answer = 0;
        g_on_asked = nullptr;
    }
    // Destroying the parent takes the strip with it. A test that has destroyed the strip itself
    // still leaves the parent to be removed here.
    void TearDown() override { DestroyWindow(parent); }

    // Captions and identifiers go to the addressed tab, so TABSETTAB comes first in each round.
    // The notes are cleared last, so that a test counts just what it causes itself. An ASSERT that
    // fails in here ends this helper, not the calling test.
    void Tabs(std::initializer_list<const char*> captions, int per_row) {
        ASSERT_TRUE(TABSETTABCOUNT(strip, (int)captions.size()));
        ASSERT_TRUE(TABSETTABSPERROW(strip, per_row));
        int i = 0;
        for (const char* c : captions) {
            ASSERT_TRUE(TABSETTAB(strip, i));
            ASSERT_TRUE(TABSETTABCAPTION(strip, c));
            ASSERT_TRUE(TABSETTABID(strip, 0x1000 + i));
            ++i;
        }
        g_notes.clear();
    }
    // The middle of a tab as the strip lays it out now: the same model, measured alike.
    POINT Middle(int index, int count, int per_row, int active,
                 std::function<void(TabModel&)> more = nullptr) {
        // This model is separate from the strip's own, so the arguments must match the strip's
        // present state, including the active tab. It gets no captions, so it suits rows along the
        // top and turned captions, where the caption width does not set the thickness.
        TabModel m;
        m.SetCount(count);
        m.SetTabsPerRow(per_row);
        m.SetActive(active);
        if (more) more(m);
        HDC dc = GetDC(strip);
        TabMetrics metrics =
            TabDraw_Measure(dc, m, reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        ReleaseDC(strip, dc);
        RECT r;
        GetClientRect(strip, &r);
        TabBox b = m.TabRect(index, metrics, r.right, r.bottom);
        return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    // SendMessage returns after the strip has handled the click, parent's answer included, so a
    // test can check notes and active tab straight away.
    void Click(POINT p) { SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    RECT Client() {
        return RECT{TABGETCLIENTLEFT(strip), TABGETCLIENTTOP(strip),
                    TABGETCLIENTLEFT(strip) + TABGETCLIENTWIDTH(strip),
                    TABGETCLIENTTOP(strip) + TABGETCLIENTHEIGHT(strip)};
    }
};

TEST_F(TabStrip, CallsRefuseWindowsThatAreNoStripAndTabsThatDoNotExist) {
    EXPECT_FALSE(TABSETTAB(parent, 0));
    EXPECT_FALSE(TABSETTABCOUNT(nullptr, 2));
    // A refused query for the active tab gives -1, because 0 would be a real index. The other
    // queries here give 0.
    EXPECT_EQ(TABGETACTIVETAB(parent), -1);
    EXPECT_EQ(TABGETTABID(parent), 0);
    EXPECT_EQ(TABGETCLIENTWIDTH(parent), 0);
    EXPECT_FALSE(TABSETTABCAPTION(strip, "x")) << "no tabs yet";
    EXPECT_EQ(TABGETACTIVETAB(strip), -1);
    Tabs({"Log", "Agents"}, 2);
    EXPECT_FALSE(TABSETTAB(strip, 2));
    EXPECT_FALSE(TABSETACTIVETAB(strip, -1));
    EXPECT_FALSE(TABSETAPPLYTO(strip, 1));
    EXPECT_TRUE(TABSETAPPLYTO(strip, 0));
    EXPECT_FALSE(TABSETAUTOSIZE(strip, 3));
    EXPECT_FALSE(TABSETROTATETEXT90(strip, 2));
    EXPECT_TRUE(g_notes.empty()) << "refused calls notify nobody";
}

TEST_F(TabStrip, EachTabKeepsItsIdentifierAndTheAddressedTabChangesAlone) {
    Tabs({"Log", "Agents", "Access", "Preferences"}, 4);
    // The identifiers are read out of order, so a strip that kept a single identifier or just
    // counted up would be caught.
    for (int i : {2, 0, 3, 1}) {
        ASSERT_TRUE(TABSETTAB(strip, i));
        EXPECT_EQ(TABGETTABID(strip), 0x1000 + i);
    }
    ASSERT_TRUE(TABSETTAB(strip, 2));
    ASSERT_TRUE(TABSETTABID(strip, (LONG_PTR)0xFEDCBA98u));
    EXPECT_EQ((DWORD)TABGETTABID(strip), 0xFEDCBA98u);
    TABSETTAB(strip, 1);
    EXPECT_EQ(TABGETTABID(strip), 0x1001);
    EXPECT_EQ(TABGETACTIVETAB(strip), 0);
}

TEST_F(TabStrip, AClickAsksTheParentThenTellsItTheNewTab) {
    Tabs({"Log", "Agents", "Access", "Preferences"}, 4);
    Click(Middle(2, 4, 4, 0));
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0].code, (UINT)TABN_CHANGING);
    EXPECT_EQ(g_notes[0].id, 1000);
    EXPECT_EQ(g_notes[0].index, 2);
    EXPECT_EQ(g_notes[0].previous, 0);
    EXPECT_EQ(g_notes[1].code, (UINT)TABN_CHANGED);
    EXPECT_EQ(g_notes[1].index, 2) << "the new tab in the low word";
    EXPECT_EQ(TABGETACTIVETAB(strip), 2);
    g_notes.clear();
    // The middle is worked out again with tab 2 active, because the layout depends on the active
    // tab.
    Click(Middle(2, 4, 4, 2));
    EXPECT_TRUE(g_notes.empty()) << "the active tab does not change again";
    Click(POINT{Client().left + 10, Client().top + 10});
    EXPECT_TRUE(g_notes.empty()) << "a click on the page";
}

TEST_F(TabStrip, VetoKeepsTheTabAndLeavesRedrawOn) {
    Tabs({"Log", "Agents", "Access", "Preferences"}, 4);
    g_answer = -1;
    Click(Middle(3, 4, 4, 0));
    ASSERT_EQ(g_notes.size(), 1u) << "asked, and nothing after the refusal";
    EXPECT_EQ(g_notes[0].code, (UINT)TABN_CHANGING);
    EXPECT_EQ(TABGETACTIVETAB(strip), 0);
    // WM_SETREDRAW with FALSE takes WS_VISIBLE out of the window's style, so this bit tells
    // whether drawing was left switched off after the refusal.
    EXPECT_TRUE(GetWindowLongA(strip, GWL_STYLE) & WS_VISIBLE) << "no redraw left off";
    // Any other answer lets the change go on.
    g_answer = 1;
    g_notes.clear();
    Click(Middle(3, 4, 4, 0));
    EXPECT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(TABGETACTIVETAB(strip), 3);
}

TEST_F(TabStrip, AParentThatRemovesTheAskedTabMeanwhileGetsNoChange) {
    Tabs({"a", "b", "c"}, 3);
    // The parent's answer is 0, which permits the change, but tab 2 is gone by the time the strip
    // gets it. The strip has to look at its count again after asking, or it would activate an
    // index past its single tab.
    g_on_asked = [](HWND s) { TABSETTABCOUNT(s, 1); };
    Click(Middle(2, 3, 3, 0));
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(TABGETACTIVETAB(strip), 0);
    // A parent that destroys the strip while it decides.
    Tabs({"a", "b", "c"}, 3);
    // Here the window goes away in the middle of its own click handling. The one note expected
    // below is the question, recorded before this callback ran.
    g_on_asked = [](HWND s) { DestroyWindow(s); };
    Click(Middle(1, 3, 3, 0));
    EXPECT_FALSE(IsWindow(strip));
    EXPECT_EQ(g_notes.size(), 1u);
}

TEST_F(TabStrip, SettingTheActiveTabTellsTheParentWithoutAskingEvenForTheSameTab) {
    Tabs({"Global", "Log", "Agents", "Access"}, 4);
    // The second 1 sets a tab that is already active and must still send one TABN_CHANGED, unlike
    // a click on the active tab, which sends nothing. Clearing the notes in each round keeps the
    // counts apart.
    for (int i : {1, 1, 3}) {
        g_notes.clear();
        ASSERT_TRUE(TABSETACTIVETAB(strip, i));
        ASSERT_EQ(g_notes.size(), 1u) << i;
        EXPECT_EQ(g_notes[0].code, (UINT)TABN_CHANGED);
        EXPECT_EQ(g_notes[0].index, i);
    }
    EXPECT_EQ(g_notes[0].previous, 1);
}

TEST_F(TabStrip, AClickOnABackRowBringsThatRowToThePage) {
    Tabs({"a", "b", "c", "d", "e", "f", "g"}, 3);
    // Rows from the far edge: d-f, g, then a-c next to the page (a active).
    POINT far_d = Middle(3, 7, 3, 0);
    Click(far_d);
    ASSERT_EQ(TABGETACTIVETAB(strip), 3);
    EXPECT_GT(Middle(3, 7, 3, 3).y, far_d.y) << "its row moved down next to the page";
    g_notes.clear();
    // The click on d turned the ring of rows: from the far edge they are now g, a-c, d-f. The same
    // point therefore lies in g's row and hits tab 6, though it hit tab 3 a moment ago.
    Click(far_d);  // the far row is g's now
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[1].index, 6);
}

TEST_F(TabStrip, AutoSizeFillsTheParentAndFollowsIt) {
    Tabs({"Log", "Agents", "Access", "Preferences"}, 4);
    ASSERT_TRUE(TABSETAUTOSIZE(strip, TABPRO_AUTOSIZE_FILL));
    ASSERT_TRUE(TABSETAUTOSIZEOFFSETLEFT(strip, 5));
    ASSERT_TRUE(TABSETAUTOSIZEOFFSETTOP(strip, 6));
    ASSERT_TRUE(TABSETAUTOSIZEOFFSETRIGHT(strip, 7));
    ASSERT_TRUE(TABSETAUTOSIZEOFFSETBOTTOM(strip, 8));
    auto placed = [&] {
        RECT pc, sr;
        GetClientRect(parent, &pc);
        GetWindowRect(strip, &sr);
        // MapWindowPoints takes the RECT as two points, its top left and bottom right corners, and
        // turns screen coordinates into the parent's client coordinates, in which the margins are
        // measured.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&sr), 2);
        EXPECT_EQ(sr.left, 5);
        EXPECT_EQ(sr.top, 6);
        EXPECT_EQ(pc.right - sr.right, 7);
        EXPECT_EQ(pc.bottom - sr.bottom, 8);
        return sr;
    };
    RECT before = placed();
    RECT page = Client();
    // ParentProc passes WM_SIZE on to DefWindowProc and tells the strip nothing, so the strip has
    // to notice the parent's new size by itself.
    SetWindowPos(parent, nullptr, 0, 0, 640, 520, SWP_NOZORDER | SWP_NOMOVE);
    RECT after = placed();
    EXPECT_GT(after.right, before.right);
    RECT grown = Client();
    EXPECT_EQ(grown.top, page.top) << "the tabs keep their height";
    EXPECT_EQ(grown.right - page.right, after.right - before.right);
    EXPECT_EQ(grown.bottom - page.bottom, after.bottom - before.bottom);
    // Switched off, the strip keeps its size.
    ASSERT_TRUE(TABSETAUTOSIZE(strip, TABPRO_AUTOSIZE_NONE));
    SetWindowPos(parent, nullptr, 0, 0, 300, 300, SWP_NOZORDER | SWP_NOMOVE);
    RECT sr;
    GetWindowRect(strip, &sr);
    EXPECT_EQ(sr.right - sr.left, after.right - after.left);
}

TEST_F(TabStrip, ThePageAreaLiesBelowOrBesideTheRowsAndShrinksWithEachRow) {
    MoveWindow(strip, 0, 0, 400, 300, FALSE);
    Tabs({"Log", "Agents", "Access", "Preferences"}, 4);
    RECT one = Client();
    EXPECT_GT(one.top, 10);
    EXPECT_GT(one.left, 0);
    EXPECT_LT(one.right, 400);
    EXPECT_LT(one.bottom, 300);
    TABSETTABSPERROW(strip, 2);
    RECT two = Client();
    EXPECT_GT(two.top, one.top) << "two rows of tabs";
    EXPECT_EQ(two.bottom, one.bottom);
    // Down the side with turned captions: the page lies right of the tabs.
    TABSETTABSPERROW(strip, 4);
    TABSETORIENTATION(strip, 1);
    TABSETROTATETEXT90(strip, 1);
    // Four tabs of 60 take 240 of the strip's 300, so they keep the height asked for. With the
    // tabs at the side, the page starts higher than it did below a row.
    TABSETTABHEIGHT(strip, 60);
    RECT side = Client();
    EXPECT_GT(side.left, 10);
    EXPECT_LT(side.top, one.top);
    EXPECT_EQ(side.right, one.right);
    g_notes.clear();
    // The mirror model needs the same three settings as the strip, or the computed point would
    // belong to a layout along the top.
    Click(Middle(3, 4, 4, 0, [](TabModel& m) {
        m.SetOrientation(1);
        m.rotate_text = true;
        m.SetTabHeight(60);
    }));
    EXPECT_EQ(TABGETACTIVETAB(strip), 3);
}

TEST(TabStripFont, TurnedCaptionsUseATrueTypeFace) {
    HDC dc = GetDC(nullptr);
    // A bitmap face cannot turn; the strip's turned copy of it is an outline face.
    HFONT raster = CreateFontA(16, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_RASTER_PRECIS, 0, 0,
                               0, "MS Sans Serif");
    for (TabTurn turn : {TAB_TURN_UP, TAB_TURN_DOWN}) {
        HFONT turned = TabDraw_TurnedFont(dc, raster, turn);
        ASSERT_TRUE(turned);
        LOGFONTA lf;
        GetObjectA(turned, sizeof lf, &lf);
        // Escapement counts tenths of a degree anticlockwise: 900 makes the text run upwards, 2700
        // downwards.
        EXPECT_EQ(lf.lfEscapement, turn == TAB_TURN_UP ? 900 : 2700);
        HGDIOBJ old = SelectObject(dc, turned);
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        // The old font goes back in before the turned one is deleted, since GDI objects must not
        // be deleted while selected into a device context.
        SelectObject(dc, old);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        EXPECT_GT(tm.tmHeight, 10);
        DeleteObject(turned);
    }
    DeleteObject(raster);
    ReleaseDC(nullptr, dc);
}

}  // namespace
