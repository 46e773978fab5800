// The edit view in its frame: the colouring's pieces where the control draws the characters and
// the paint colour the frame hands the control in both its states, the status panes, the
// primitive buttons and families, completion and help on the caret's line wherever it is
// scrolled, the timed highlights, word wrap and the About box's animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "agents/editor/aboutdlg.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/resource.h"
#include "editor_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// What the frame answers the control's colour questions: the message and the text colour.
struct ColourAnswer {
    UINT message;
    COLORREF text;
};
std::vector<ColourAnswer> g_answers;
HWND g_hView = nullptr;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK ColourRecorder(HWND h, UINT msg, WPARAM w, LPARAM l) {
    LRESULT result = ::CallWindowProcA(g_frameProc, h, msg, w, l);
    if ((msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) && (HWND)l == g_hView)
        g_answers.push_back({msg, ::GetTextColor((HDC)w)});
    return result;
}

class View : public NewScriptTest {
  protected:
    void TearDown() override {
        if (g_frameProc && frame && ::IsWindow(frame->m_hWnd))
            ::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_frameProc);
        g_frameProc = nullptr;
        app.CloseMainFrame();
    }
    void SetText(const std::string& text, int caret = -1) {
        view->SetWindowText(text.c_str());
        if (caret < 0) caret = (int)text.size();
        view->GetEditCtrl().SetSel(caret, caret);
    }
    void RecordColours() {
        g_answers.clear();
        g_hView = view->m_hWnd;
        g_frameProc =
            (WNDPROC)::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, (LONG_PTR)ColourRecorder);
    }
    POINT Pos(int index) {
        LRESULT r = view->SendMessage(EM_POSFROMCHAR, (WPARAM)index, 0);
        return {(short)LOWORD(r), (short)HIWORD(r)};
    }
    // The coloured piece of the text from index from to index to of one line.
    bool HasRun(QuillColourKind kind, int from, int to) {
        POINT a = Pos(from), b = Pos(to);
        for (const QuillColourRun& r : view->GetLastRuns())
            if (r.kind == kind && r.rect.left == a.x && r.rect.right == b.x && r.rect.top == a.y)
                return true;
        return false;
    }
    // Whether the characters from index from to index to show in the colour: some pixel there is
    // at least half the colour on the window's background (glyph edges are smoothed).
    bool Shows(int from, int to, COLORREF colour) {
        POINT a = Pos(from), b = Pos(to);
        COLORREF bg = ::GetSysColor(COLOR_WINDOW);
        int bc[3] = {GetRValue(bg), GetGValue(bg), GetBValue(bg)};
        int cc[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        int k = 0;
        for (int ch = 1; ch < 3; ++ch)
            if (std::abs(bc[ch] - cc[ch]) > std::abs(bc[k] - cc[k])) k = ch;
        HDC dc = ::GetDC(view->m_hWnd);
        bool found = false;
        for (int y = a.y; y < a.y + view->MeasureColouring().lineHeight && !found; ++y)
            for (int x = a.x; x < b.x && !found; ++x) {
                COLORREF p = ::GetPixel(dc, x, y);
                int pc[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
                double mix = (double)(bc[k] - pc[k]) / (bc[k] - cc[k]);
                bool onLine = mix >= 0.5 && mix <= 1.01;
                for (int ch = 0; ch < 3 && onLine; ++ch)
                    onLine = std::abs(pc[ch] - (bc[ch] + (cc[ch] - bc[ch]) * mix)) <= 4;
                found = onLine;
            }
        ::ReleaseDC(view->m_hWnd, dc);
        return found;
    }
    std::pair<int, int> Selection() {
        int s = 0, e = 0;
        view->GetEditCtrl().GetSel(s, e);
        return {s, e};
    }
    std::string Pane(int index) { return frame->GetStatusBar().GetPaneText(index).str(); }
};

TEST_F(View, ColouringPiecesLieOnTheCharactersTheControlDraws) {
    // Line starts: 0, 12, 22.
    SetText("<* note *>\r\n\t:(ai,1)\r\n:(fpbi,<x>)", 0);
    QuillSetRecolour();
    app.Idle();
    EXPECT_FALSE(QuillNeedsRecolour());
    EXPECT_TRUE(HasRun(kQuillComment, 0, 10));
    // After a tab: the tab width of the view's tab stops is the control's own.
    EXPECT_TRUE(HasRun(kQuillPrimitive, 15, 16));
    EXPECT_TRUE(HasRun(kQuillSuffix, 16, 17));
    EXPECT_TRUE(HasRun(kQuillPrimitive, 24, 28));
    EXPECT_TRUE(HasRun(kQuillTwiddle, 29, 32));
    // Wrapped, a call on the second row of a long line is coloured there.
    app.Command(ID_VIEW_WORD_WRAP);
    std::string words;
    while (words.size() < 300) words += "word ";
    SetText(words + ":(aa,1)", 0);
    int at = (int)words.size() + 2;
    ASSERT_GT(Pos(at).y, Pos(0).y);
    QuillSetRecolour();
    app.Idle();
    EXPECT_TRUE(HasRun(kQuillPrimitive, at, at + 2));
}

TEST_F(View, ColouringFollowsTheViewScrolledByAnyMeans) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += ":(aa," + std::to_string(i) + ")\r\n";
    SetText(text, 0);
    QuillSetRecolour();
    app.Idle();
    ASSERT_FALSE(view->GetLastRuns().empty());
    // Scrolled without a hooked event (the wheel, paging): the next idle time colours anew,
    // and the pieces are those of the lines now at the top.
    view->SendMessage(EM_LINESCROLL, 0, 50);
    app.Idle();
    int line50 = (int)view->SendMessage(EM_LINEINDEX, 50, 0);
    EXPECT_TRUE(HasRun(kQuillPrimitive, line50 + 2, line50 + 4));
    EXPECT_FALSE(QuillNeedsRecolour());
    app.Idle();
    EXPECT_FALSE(QuillNeedsRecolour());
}

TEST_F(View, ColouringShowsThePiecesWhetherTheControlIsWritableOrReadOnly) {
    SetText(":(aa,1) <* c *> x", 0);
    RecordColours();
    QuillSetRecolour();
    app.Idle();
    const QuillColours& colours = view->GetColours();
    // The control is asked for its colours as an edit, and draws in the text colour; the
    // pieces on the screen have their own.
    ASSERT_FALSE(g_answers.empty());
    EXPECT_EQ(g_answers.back().message, (UINT)WM_CTLCOLOREDIT);
    EXPECT_EQ(g_answers.back().text, colours.text);
    EXPECT_TRUE(Shows(2, 4, colours.primitive));
    EXPECT_FALSE(Shows(2, 4, colours.text));
    EXPECT_TRUE(Shows(8, 15, colours.comment));
    EXPECT_TRUE(Shows(5, 7, colours.text));
    // During a highlight the control is read-only and asks as a static does; the pieces outside
    // the selection keep their colours.
    view->GetEditCtrl().SetSel(7, 7);
    app.Command(ID_DEBUG_MATCH_PAREN);
    ASSERT_TRUE(view->IsHighlighting());
    g_answers.clear();
    view->Invalidate();
    QuillSetRecolour();
    app.Idle();
    ASSERT_FALSE(g_answers.empty());
    EXPECT_EQ(g_answers.back().message, (UINT)WM_CTLCOLORSTATIC);
    EXPECT_EQ(g_answers.back().text, colours.text);
    // The text's background stays the window's, as in the writable control.
    HDC dc = ::GetDC(view->m_hWnd);
    EXPECT_EQ(::GetPixel(dc, Pos(7).x + 1, Pos(7).y + view->MeasureColouring().lineHeight / 2),
              ::GetSysColor(COLOR_WINDOW));
    ::ReleaseDC(view->m_hWnd, dc);
    EXPECT_TRUE(Shows(8, 15, colours.comment));
    EXPECT_FALSE(Shows(8, 15, colours.text));
    EXPECT_EQ(QuillGetPaintColour(), colours.text);
}

// The control's draws of its text: asked to print into a bitmap, or to paint itself.
int g_draws = 0;
WNDPROC g_viewProc = nullptr;

LRESULT CALLBACK DrawCounter(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_PRINTCLIENT || msg == WM_PAINT) ++g_draws;
    return ::CallWindowProcA(g_viewProc, h, msg, w, l);
}

TEST_F(View, AColouringPassDrawsTheControlsTextOnceForAllItsPieces) {
    frame->MoveWindow(0, 0, 800, 600);
    std::string text;
    for (int i = 0; i < 400; ++i) {
        const char* lines[] = {":(s,name,<value>)", "\t:(ai,:(r,name),1) <* add one *>",
                               "<* a note that runs on", "   and ends here *> :(o,:(fpbi,2))"};
        text += std::string(lines[i % 4]) + "\r\n";
    }
    SetText(text, 0);
    view->SendMessage(EM_LINESCROLL, 0, 200);
    app.Idle();
    g_draws = 0;
    g_viewProc = (WNDPROC)::SetWindowLongPtrA(view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)DrawCounter);
    QuillSetRecolour();
    view->PaintColorCoding();
    ::SetWindowLongPtrA(view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_viewProc);
    // A screen of pieces of every kind, and one draw of the text for all of them.
    const std::vector<QuillColourRun>& runs = view->GetLastRuns();
    EXPECT_GT(runs.size(), 40u);
    for (QuillColourKind kind : {kQuillComment, kQuillTwiddle, kQuillPrimitive, kQuillSuffix})
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const QuillColourRun& r) {
            return r.kind == kind;
        })) << kind;
    EXPECT_EQ(g_draws, 1);
    EXPECT_EQ(view->GetLastPaints(), 1);
}

TEST_F(View, ColouringOffPaintsNothingAndATipAsksForColours) {
    app.Command(ID_VIEW_COLOR_CODING);
    EXPECT_FALSE(view->IsColorCoding());
    SetText(":(aa,1)");
    QuillSetRecolour();
    app.Idle();
    EXPECT_FALSE(QuillNeedsRecolour());
    EXPECT_FALSE(Shows(2, 4, view->GetColours().primitive));
    EXPECT_TRUE(Shows(2, 4, view->GetColours().text));
    frame->SendMessage(QuillTooltipActivatedMessage());
    EXPECT_TRUE(QuillNeedsRecolour());
}

TEST_F(View, ColumnPanesShowTheCaretsLineAndColumn) {
    EXPECT_EQ(Pane(5), "1");
    EXPECT_EQ(Pane(6), "1");
    struct Case {
        const char* text;
        int caret;
        int tabStops;
        const char* line;
        const char* column;
    } cases[] = {
        {"ab\r\n\tx", 7, 32, "2", "10"},
        {"ab\r\n\tx", 7, 16, "2", "6"},
        {"abcd\tx", 5, 32, "1", "9"},
        {"a\r\nb\r\n\r\n", 8, 32, "4", "1"},
    };
    for (const Case& c : cases) {
        view->SetTabStops(c.tabStops);
        SetText(c.text, c.caret);
        view->SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
        EXPECT_EQ(Pane(5), c.line) << c.text;
        EXPECT_EQ(Pane(6), c.column) << c.text << " " << c.tabStops;
    }
}

TEST_F(View, CataloguePrimitiveButtonsInsertTheirTemplatesAndFamiliesChangeTheBar) {
    SetText("");
    app.Command(5001);  // Delete
    EXPECT_EQ(view->GetText().str(), ":(d, , )");
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    CString caption;
    frame->GetPrimitiveBar().GetCaption().GetWindowText(caption);
    EXPECT_EQ(caption.str(), ":(d, <address>, <...>)");
    EXPECT_EQ(Pane(0), ":(d, <address>, <...>)");
    EXPECT_EQ(frame->GetCurrentPrimitive(), 5001u);
    app.Command(5003);  // Goodbye: no comma, the caret after it
    EXPECT_EQ(view->GetText().str(), ":(d,:(g) , )");
    EXPECT_EQ(Selection(), std::make_pair(8, 8));
    // A primitive without a button does nothing.
    app.Command(5128);
    EXPECT_EQ(view->GetText().str(), ":(d,:(g) , )");

    CPrimitiveBar& bar = frame->GetPrimitiveBar();
    EXPECT_EQ(bar.GetCount(), 10);
    app.Command(6003);
    EXPECT_EQ(frame->GetCurrentFamily(), 6003u);
    EXPECT_EQ(frame->GetCurrentPrimitive(), 0u);
    EXPECT_EQ(Pane(0), "Select File Toolbar");
    frame->GetPrimitiveBar().GetCaption().GetWindowText(caption);
    EXPECT_EQ(caption.str(), "");
    ASSERT_EQ(bar.GetCount(), 15);
    EXPECT_EQ(bar.GetItemID(0), 5021u);
    EXPECT_EQ(bar.GetItemID(11), 5032u);
    // The last entry holds the caption field, which lies on it.
    EXPECT_EQ(bar.GetItemID(14), (UINT)IDC_PRIMITIVE_CAPTION);
    CRect item, field;
    bar.GetItemRect(14, &item);
    bar.GetCaption().GetWindowRect(&field);
    bar.ScreenToClient(&field);
    EXPECT_EQ(field.left, item.left);
    EXPECT_EQ(field.right, item.right - 2);
    // The field starts above the bar; its text lies whole within the bar's height.
    CRect barClient;
    bar.GetClientRect(&barClient);
    RECT format = {};
    bar.GetCaption().SendMessage(EM_GETRECT, 0, (LPARAM)&format);
    POINT origin = {0, 0};
    ::MapWindowPoints(bar.GetCaption().m_hWnd, bar.m_hWnd, &origin, 1);
    EXPECT_LT(field.top, 0);
    EXPECT_GE(origin.y + format.top, 0);
    EXPECT_LE(origin.y + format.top + 8, barClient.Height());
    // The current family's and primitive's buttons are checked at idle time.
    app.Command(5027);
    app.Idle();
    EXPECT_TRUE(bar.GetButtonStyle(bar.CommandToIndex(5027)) & TBBS_CHECKED);
    EXPECT_FALSE(bar.GetButtonStyle(bar.CommandToIndex(5021)) & TBBS_CHECKED);
    CFamilyBar& families = frame->GetFamilyBar();
    EXPECT_TRUE(families.GetButtonStyle(families.CommandToIndex(6003)) & TBBS_CHECKED);
    EXPECT_FALSE(families.GetButtonStyle(families.CommandToIndex(6001)) & TBBS_CHECKED);
}

TEST_F(View, ProvideSyntaxAndHelpTakeTheCaretsLineFromTheControl) {
    // Type-ahead far into a long line.
    app.Command(ID_VIEW_TYPE_AHEAD);
    std::string line(2000, 'y');
    SetText(line + " :(fo");
    view->SendMessage(WM_CHAR, ',', 0);
    EXPECT_EQ(view->GetText().str(), line + " :(fo, , )");
    EXPECT_EQ(Selection().second, 2000 + 6);
    EXPECT_EQ(frame->GetCurrentPrimitive(), 5022u);
    // F2 on a line below many others, with the caret scrolled out of view.
    std::string text;
    for (int i = 0; i < 300; ++i) text += "text\r\n";
    int at = (int)text.size();
    text += ":(ic,\r\n:(agent.get_last_tatp_error)\r\n";
    for (int i = 0; i < 300; ++i) text += "more\r\n";
    SetText(text, at + 5);
    view->SendMessage(EM_LINESCROLL, 0, 500);
    app.Command(ID_TOOLS_PROVIDE_SYNTAX);
    EXPECT_EQ(view->GetText().str().substr((size_t)at, 8), ":(ic, )\r");
    // F1 there: the primitive under the caret; on plain text: the index.
    view->GetEditCtrl().SetSel(at + 20, at + 20, TRUE);
    view->SendMessage(EM_LINESCROLL, 0, -1000);
    app.Command(ID_HELP);
    view->GetEditCtrl().SetSel(3, 3, TRUE);
    app.Command(ID_HELP);
    // While a dialog of a command is open, its topic, from F1 and from the dialog's WM_HELP.
    view->SetDialogHelp(0x10000 + ID_VIEW_GOTO_LINE);
    app.Command(ID_HELP);
    frame->SendMessage(WM_HELP, 0, 0);
    view->SetDialogHelp(0);
    ASSERT_EQ(app.help.size(), 4u);
    EXPECT_EQ(app.help[0].data, 0x10000u + 5209);
    EXPECT_EQ(app.help[0].command, (UINT)HELP_CONTEXT);
    EXPECT_EQ(app.help[1].command, (UINT)HELP_INDEX);
    EXPECT_EQ(app.help[2].data, 0x10000u + ID_VIEW_GOTO_LINE);
    EXPECT_EQ(app.help[3].data, 0x10000u + ID_VIEW_GOTO_LINE);
    // The help hit test names the primitive too.
    view->GetEditCtrl().SetSel(at + 20, at + 20, TRUE);
    EXPECT_EQ(frame->SendMessage(WM_HELPHITTEST, 0, 0), 0x10000 + 5209);
}

TEST_F(View, CheckSyntaxHighlightsForAMomentAndComesBack) {
    // A ")" typed with auto-match on: the group is selected, read-only, for 200 ms.
    SetText(":(s,(a,b)");
    view->SendMessage(WM_CHAR, ')', 0);
    EXPECT_EQ(view->GetText().str(), ":(s,(a,b))");
    EXPECT_EQ(Selection(), std::make_pair(1, 10));
    EXPECT_TRUE(view->IsHighlighting());
    EXPECT_EQ(TestQuillView::s_period, 200u);
    EXPECT_TRUE(view->GetStyle() & ES_READONLY);
    view->SendMessage(WM_TIMER, 1, 0);
    EXPECT_FALSE(view->IsHighlighting());
    EXPECT_FALSE(view->GetStyle() & ES_READONLY);
    EXPECT_EQ(Selection(), std::make_pair(10, 10));
    EXPECT_TRUE(QuillNeedsRecolour());
    // Find Matching Parenthesis before a "(": both parentheses, 300 ms.
    view->GetEditCtrl().SetSel(4, 4);
    app.Command(ID_DEBUG_MATCH_PAREN);
    EXPECT_EQ(Selection(), std::make_pair(4, 9));
    EXPECT_EQ(TestQuillView::s_period, 300u);
    view->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(Selection(), std::make_pair(9, 9));
    // Without a timer: message 141, the caret where the highlight would have left it.
    TestQuillView::s_noTimer = TRUE;
    view->GetEditCtrl().SetSel(4, 4);
    app.Command(ID_DEBUG_MATCH_PAREN);
    EXPECT_EQ(app.boxes, Lines{StringOf(IDS_NO_TIMERS)});
    EXPECT_FALSE(view->IsHighlighting());
    EXPECT_EQ(Selection(), std::make_pair(9, 9));
    // A ")" with no "(" before it: message 142, the caret stays.
    app.boxes.clear();
    SetText("ab", 2);
    view->SendMessage(WM_CHAR, ')', 0);
    EXPECT_EQ(app.boxes, Lines{StringOf(IDS_UNBALANCED_PAREN)});
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
    // Two "<" before a ">": message 139 from the angle-bracket command.
    app.boxes.clear();
    SetText("<a<b>>", 0);
    app.Command(ID_DEBUG_MATCH_ANGLE);
    EXPECT_EQ(app.boxes, Lines{StringOf(IDS_NESTED_ANGLE)});
}

TEST_F(View, WordWrapMakesTheControlAnewKeepingTextFontSelectionAndFocus) {
    LOGFONTA lf = {};
    lf.lfHeight = -15;
    ::lstrcpyA(lf.lfFaceName, "Courier New");
    HFONT font = ::CreateFontIndirectA(&lf);
    view->SetFont(font);
    SetText("a long line of text\r\nand another", 5);
    view->SetFocus();
    HWND before = view->m_hWnd;
    app.Command(ID_VIEW_WORD_WRAP);
    EXPECT_TRUE(view->IsWordWrap());
    EXPECT_NE(view->m_hWnd, before);
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(view->GetText().str(), "a long line of text\r\nand another");
    EXPECT_EQ(view->GetFont(), font);
    EXPECT_EQ(Selection(), std::make_pair(5, 5));
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    EXPECT_EQ(frame->GetQuillView(), view);
    // The view still hears the control's messages.
    view->SendMessage(WM_CHAR, 'z', 0);
    EXPECT_EQ(view->GetText().str(), "a lonzg line of text\r\nand another");
    EXPECT_TRUE(app.Doc()->IsModified());
    app.Command(ID_VIEW_WORD_WRAP);
    EXPECT_FALSE(view->IsWordWrap());
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    app.CloseMainFrame();
    ::DeleteObject(font);
}

TEST_F(View, MirrorDisplayFontDropsThePrinterFont) {
    app.Command(ID_VIEW_MIRROR_FONT);
    EXPECT_FALSE(view->HasPrinterFont());
    EXPECT_TRUE(QuillNeedsRecolour());
}

TEST(About, TheSecondAnimationComesNowAndThenAndNeverTwiceRunning) {
    static std::vector<int> draws;
    static int nextRandom;
    draws.clear();
    auto random = [] { return nextRandom; };
    QuillAboutAnimation a;
    // A pass of twelve frames of the first animation, then a pause of r / 10 ms.
    nextRandom = 26001;
    for (int i = 0; i < 12; ++i) draws.push_back(a.Tick(random));
    EXPECT_EQ(draws.front(), 166);
    EXPECT_EQ(draws.back(), 177);
    EXPECT_EQ(a.pause, 2600);
    EXPECT_EQ(a.sequence, 1);
    int paused = 0;
    while (a.Tick(random) == 0) ++paused;
    EXPECT_EQ(paused, 26);  // the tick after the pause draws the next frame already
    // The second animation once, then the first whatever r is.
    for (int i = 0; i < 11; ++i) a.Tick(random);
    EXPECT_EQ(a.sequence, 0);
    while (a.pause) a.Tick(random);
    EXPECT_EQ(a.Tick(random), 166);
    // Below 26001 the first animation again.
    nextRandom = 26000;
    for (int i = 0; i < 11; ++i) a.Tick(random);
    EXPECT_EQ(a.sequence, 0);
}

}  // namespace
