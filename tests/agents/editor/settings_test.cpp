// The Editor record: the defaults without it, every property taken from it when it is there, the
// sixteen properties and the one broadcast written at close, and the window's place put back on
// the screen.
#include <gtest/gtest.h>

#include <map>

#include "agents/editor/placement.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/resource.h"
#include "editor_fixture.h"

namespace {

// Each test gets a fresh editor and broadcast recorder, because the test framework builds a new
// fixture object per test. A test sets up the stored record first and starts the editor
// afterwards, since the settings are checked as they stand right after the start.
class Settings : public ::testing::Test {
  protected:
    // The editor is closed before the record is removed, so nothing stored carries over into the
    // next test. Some tests have already closed the frame by then.
    void TearDown() override {
        app.CloseMainFrame();
        RemoveEditorRecord();
    }
    // Reads the bar's own style bit, so the answer does not depend on whether the parent frame is
    // shown, as IsWindowVisible would.
    BOOL Visible(CWnd& bar) { return (bar.GetStyle() & WS_VISIBLE) != 0; }
    // The structure starts zeroed, so a font that cannot be read gives an empty name.
    std::string FontFace(HFONT font) {
        LOGFONTA lf = {};
        ::GetObjectA(font, sizeof lf, &lf);
        return lf.lfFaceName;
    }
    EditorApp app;
    BroadcastRecorder recorder;
};

TEST_F(Settings, WithoutTheRecordTheDefaultsStandAndNothingIsWritten) {
    RemoveEditorRecord();
    ASSERT_TRUE(app.StartNew());
    CQuillView* view = app.View();
    EXPECT_EQ(view->m_nTabStops, 32);
    EXPECT_TRUE(view->IsColorCoding());
    EXPECT_TRUE(view->IsSyntaxOnExit());
    EXPECT_FALSE(view->IsTypeAhead());
    EXPECT_TRUE(view->IsAutoMatch());
    EXPECT_FALSE(view->IsWordWrap());
    EXPECT_FALSE(view->HasPrinterFont());
    EXPECT_TRUE(Visible(app.Frame()->GetFamilyBar()));
    EXPECT_TRUE(Visible(app.Frame()->GetPrimitiveBar()));
    // SendMessage returns only after the close has been handled, so the frame and the record can
    // be checked on the next lines.
    app.Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.Frame(), nullptr);
    EXPECT_TRUE(ReadEditorProperties().empty());
    EXPECT_TRUE(recorder.Registry().empty());
}

TEST_F(Settings, WhenTheRecordIsThereEveryPropertyComesFromIt) {
    // Without colorcode coding starts off; a switch is on only for "1"; the fonts keep face
    // and height.
    WriteEditorRecord({{"tabstops", "16"},
                       {"wordwrap", "1"},
                       {"syntaxonexit", "yes"},
                       {"typeahead", "1"},
                       {"parenthesis", "0"},
                       {"fontface", "Courier New"},
                       {"fontheight", "-13"},
                       {"pfontface", "Arial"},
                       {"pfontheight", "-50"},
                       {"posx", "40"},
                       {"posy", "30"},
                       {"poscx", "500"},
                       {"poscy", "400"},
                       {"mainbar", "0"}});
    ASSERT_TRUE(app.StartNew());
    CQuillView* view = app.View();
    EXPECT_EQ(view->m_nTabStops, 16);
    EXPECT_TRUE(view->IsWordWrap());
    // A missing property is not the same as a missing record: colorcode is absent here and coding
    // is off, while with no record at all it starts on. The missing primbar hides its bar in the
    // same way.
    EXPECT_FALSE(view->IsColorCoding());
    EXPECT_FALSE(view->IsSyntaxOnExit());
    EXPECT_TRUE(view->IsTypeAhead());
    EXPECT_FALSE(view->IsAutoMatch());
    EXPECT_EQ(FontFace(view->GetFont()), "Courier New");
    EXPECT_EQ(QuillDisplayFont().lfHeight, -13);
    EXPECT_TRUE(view->HasPrinterFont());
    EXPECT_EQ(FontFace((HFONT)view->GetPrinterFont()->m_hObject), "Arial");
    CRect rect;
    app.Frame()->GetWindowRect(&rect);
    // The record holds a corner and a size, not two corners: 40 + 500 gives the right edge 540,
    // and 30 + 400 the bottom 430.
    EXPECT_EQ(rect, CRect(40, 30, 540, 430));
    EXPECT_FALSE(Visible(app.Frame()->GetFamilyBar()));
    EXPECT_FALSE(Visible(app.Frame()->GetPrimitiveBar()));
}

TEST_F(Settings, ATabStopBelowOneCharacterCountsAsOne) {
    for (const char* stored : {"0", "2", "x"}) {
        WriteEditorRecord({{"tabstops", stored}});
        ASSERT_TRUE(app.StartNew());
        // Tab stops are in dialog units, four to an average character, so 4 is one character and
        // the default 32 is eight.
        EXPECT_EQ(app.View()->m_nTabStops, 4) << stored;
        // The next round needs a new editor, one started after its own value was written.
        app.CloseMainFrame();
    }
}

TEST_F(Settings, ClosingWritesTheSixteenPropertiesAndTellsEveryProgramOnce) {
    WriteEditorRecord({{"tabstops", "32"},
                       {"colorcode", "1"},
                       {"syntaxonexit", "1"},
                       {"parenthesis", "1"},
                       {"mainbar", "1"},
                       {"primbar", "1"},
                       {"posx", "60"},
                       {"posy", "50"},
                       {"poscx", "520"},
                       {"poscy", "410"}});
    ASSERT_TRUE(app.StartNew());
    // Type-ahead is missing from the record, so it starts off and one command turns it on. The
    // family bar is switched once and ends hidden; the primitive bar is switched twice and ends
    // shown, as the values expected below say.
    app.Command(ID_VIEW_TYPE_AHEAD);
    app.Command(ID_VIEW_FAMILY_BAR);
    app.Command(ID_VIEW_PRIMITIVE_BAR);
    app.Command(ID_VIEW_PRIMITIVE_BAR);
    // Closed maximised, the restored place is kept.
    app.Frame()->ShowWindow(SW_MAXIMIZE);
    // Drops whatever was broadcast up to here, so that only the close is counted.
    recorder.Clear();
    app.Frame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(app.Frame(), nullptr);
    std::map<std::string, std::string> written;
    for (const auto& p : ReadEditorProperties()) written[p.first] = p.second;
    // With no font chosen, the face is written empty and the height as 0. The place is the one
    // from the record, not the maximised one.
    std::map<std::string, std::string> expected = {
        {"tabstops", "32"}, {"wordwrap", "0"},    {"colorcode", "1"}, {"syntaxonexit", "1"},
        {"typeahead", "1"}, {"parenthesis", "1"}, {"fontface", ""},   {"fontheight", "0"},
        {"pfontface", ""},  {"pfontheight", "0"}, {"posx", "60"},     {"posy", "50"},
        {"poscx", "520"},   {"poscy", "410"},     {"mainbar", "0"},   {"primbar", "1"}};
    EXPECT_EQ(written, expected);
    int editorChanges = 0;
    // Other registry broadcasts may arrive too; only this pair of parameters counts.
    for (const auto& m : recorder.Registry())
        if (m.wParam == 0 && m.lParam == 2) ++editorChanges;
    EXPECT_EQ(editorChanges, 1);
}

TEST_F(Settings, ASavedPlaceComesBackOnTheScreen) {
    // A fixed work area keeps the expected places independent of the real screen. For the
    // partly-off case, the 500 by 400 window passes the right edge by 376 and the bottom by 260,
    // so 900, 600 becomes 524, 340.
    const RECT work = {0, 0, 1024, 740};
    struct Case {
        RECT saved;
        bool placed;
        RECT expected;
    } cases[] = {
        {{100, 80, 600, 480}, true, {100, 80, 600, 480}},        // on the screen: as it was
        {{-5000, -4000, -4500, -3600}, true, {0, 0, 500, 400}},  // far off: into the corner
        {{900, 600, 1400, 1000}, true, {524, 340, 1024, 740}},   // partly off: moved in
        {{-10, 0, 2990, 2000}, true, {0, 0, 1024, 740}},         // too large: the work area
        {{100, 100, 100, 100}, false, {100, 100, 100, 100}},     // no size (missing values)
    };
    for (const Case& c : cases) {
        // The rectangle is adjusted in place, so each case works on a copy.
        RECT r = c.saved;
        EXPECT_EQ(QuillFitRect(r, work) != FALSE, c.placed) << c.saved.left;
        EXPECT_EQ(CRect(r), CRect(c.expected)) << c.saved.left;
    }
    // The frame applies it.
    WriteEditorRecord({{"posx", "-6000"}, {"posy", "-6000"}, {"poscx", "400"}, {"poscy", "300"}});
    ASSERT_TRUE(app.StartNew());
    CRect rect, screen;
    app.Frame()->GetWindowRect(&rect);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    CRect inside;
    // The intersection equals the window's rectangle only when the whole window lies within the
    // work area.
    EXPECT_TRUE(inside.IntersectRect(&rect, &screen) && inside == rect)
        << rect.left << "," << rect.top;
    // The window was moved, not narrowed.
    EXPECT_EQ(rect.Width(), 400);
}

}  // namespace
