// The Find Text and Replace Text dialogs with their histories, the modeless Find Next and
// Replace windows, and Go to Line, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/editor/dialogres.h"
#include "agents/editor/findnextdlg.h"
#include "agents/editor/findtextdlg.h"
#include "agents/editor/gotolinedlg.h"
#include "dialog_script.h"
#include "platform/mfc/ceditview.h"

namespace {

// Drives the search dialogs through their real windows and checks what they leave in their
// members. For a modal dialog, a DialogScript is set up before DoModal and plays the user on the
// window it is handed; the assertions follow once DoModal has returned. The modeless windows are
// opened through QuillSearchWindows on a view that logs the requests it gets, so their buttons are
// checked by the calls they cause. Histories are compared as whole lists, since the order of the
// entries is part of the result.
void Fill(CStringList& list, std::initializer_list<const char*> entries) {
    list.RemoveAll();
    for (const char* e : entries) list.AddTail(e);
}

using Entries = std::vector<std::string>;

// Moving the focus to the check box is what commits the text. "ab" matches the start of "Abc"
// regardless of case and takes its place, so {"Abc", "x"} becomes {"ab", "x"}. Cancel comes
// afterwards and does not undo this.
TEST(History, FindTextPutsTheTypedTextInPlaceOfItsPrefixMatchAndCancelKeepsIt) {
    DialogsApp app;
    CFindTextDlg dlg;
    Fill(dlg.m_findHistory, {"Abc", "x"});
    std::string shown;
    DialogScript script([&](HWND h) {
        shown = TextOf(h, IDC_FIND_TEXT);
        FocusOn(h, IDC_FIND_TEXT);
        TypeInto(h, IDC_FIND_TEXT, "ab");
        FocusOn(h, IDC_MATCH_CASE);  // leaving the box
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "Abc") << "an empty text selects the first entry";
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_FALSE(dlg.m_bFindNext);
    EXPECT_EQ(Strings(dlg.m_findHistory), (Entries{"ab", "x"}));
    EXPECT_EQ(dlg.m_strFind, "ab");
}

// Covers the path on which the box is not left before the dialog ends: the typed text must still
// reach both the history and m_strFind. Match case is set beforehand to show that the check box
// starts from the member.
TEST(History, EnterInTheFindBoxKeepsTheTypedTextThoughTheFocusNeverLeft) {
    DialogsApp app;
    CFindTextDlg dlg;
    dlg.m_bMatchCase = TRUE;
    bool checked = false;
    DialogScript script([&](HWND h) {
        checked = ::IsDlgButtonChecked(h, IDC_MATCH_CASE) == BST_CHECKED;
        TypeInto(h, IDC_FIND_TEXT, "needle");
        PressEnterIn(h, IDC_FIND_TEXT);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dlg.m_bFindNext) << "Enter is the default button, Find Next";
    EXPECT_FALSE(dlg.m_bCancelled);
    EXPECT_EQ(Strings(dlg.m_findHistory), (Entries{"needle"}));
    EXPECT_EQ(dlg.m_strFind, "needle");
    EXPECT_TRUE(dlg.m_bMatchCase);
}

// Nothing is typed here. The existing text "one" is shown although it is second in the list, and
// OK moves it to the front: {"two", "one"} becomes {"one", "two"}.
TEST(History, FindTextDirectionAndMatchCaseAreReadBackOnOK) {
    DialogsApp app;
    CFindTextDlg dlg;
    Fill(dlg.m_findHistory, {"two", "one"});
    dlg.m_strFind = "one";
    std::string shown;
    DialogScript script([&](HWND h) {
        shown = TextOf(h, IDC_FIND_TEXT);
        Click(h, IDC_DIRECTION_UP);
        Click(h, IDC_MATCH_CASE);
        Click(h, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "one") << "the entry that begins with the text is selected";
    EXPECT_FALSE(dlg.m_bDirectionDown);
    EXPECT_TRUE(dlg.m_bMatchCase);
    // OK accepts the settings without asking for a search; Find Next would set this flag as well.
    EXPECT_FALSE(dlg.m_bFindNext);
    EXPECT_FALSE(dlg.m_bCancelled);
    EXPECT_EQ(dlg.m_strFind, "one");
    EXPECT_EQ(Strings(dlg.m_findHistory), (Entries{"one", "two"}));
}

// The member starts as FALSE, yet the dialog opens with Down checked and reads that back, so a
// direction left over from an earlier search does not carry into a replace.
TEST(History, ReplaceTextKeepsBothHistoriesAndSearchesDownWithoutTheRadios) {
    DialogsApp app;
    CReplaceTextDlg dlg;
    dlg.m_bDirectionDown = FALSE;  // as the view last left it
    Fill(dlg.m_findHistory, {"one", "two"});
    Fill(dlg.m_replaceHistory, {"uno"});
    dlg.m_strFind = "two";
    dlg.m_strReplace = "uno";
    std::string shownFind, shownReplace;
    bool downChecked = false;
    DialogScript script([&](HWND h) {
        shownFind = TextOf(h, IDC_FIND_WHAT);
        shownReplace = TextOf(h, IDC_REPLACE_WITH);
        downChecked = ::IsDlgButtonChecked(h, IDC_DIRECTION_DOWN) == BST_CHECKED;
        FocusOn(h, IDC_REPLACE_WITH);
        TypeInto(h, IDC_REPLACE_WITH, "dos");
        // Find Next ends the dialog with IDOK too, so m_bFindNext is what tells the caller which
        // button was used.
        Click(h, IDC_FIND_NEXT_BUTTON);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownFind, "two");
    EXPECT_EQ(shownReplace, "uno");
    EXPECT_TRUE(downChecked);
    EXPECT_TRUE(dlg.m_bDirectionDown) << "what the radios show is what is searched";
    EXPECT_TRUE(dlg.m_bFindNext);
    EXPECT_FALSE(dlg.m_bReplaceAll);
    EXPECT_FALSE(dlg.m_bCancelled);
    // "two" was already in the list and moves to the front. In the other history "dos" matches no
    // entry, so it is added in front and "uno" stays.
    EXPECT_EQ(Strings(dlg.m_findHistory), (Entries{"two", "one"}));
    EXPECT_EQ(dlg.m_strFind, "two");
    EXPECT_EQ(Strings(dlg.m_replaceHistory), (Entries{"dos", "uno"}));
    EXPECT_EQ(dlg.m_strReplace, "dos");
}

// Runs the same input through both ways out. The button's command is posted instead of clicked, so
// the focus does not move to the button, and the replacement must be picked up while its box still
// has the focus.
TEST(History, ReplaceAllAndCancelFromTheReplaceBox) {
    struct Case {
        int button;
        INT_PTR result;
        // The replaceAll column also serves as the expected match-case value: the box is ticked in
        // both runs, but only the run ending in IDOK copies it to the member.
        bool replaceAll, cancelled;
    } cases[] = {{IDC_REPLACE_ALL_BUTTON, IDOK, true, false}, {IDCANCEL, IDCANCEL, false, true}};
    for (const Case& c : cases) {
        DialogsApp app;
        CReplaceTextDlg dlg;
        DialogScript script([&](HWND h) {
            TypeInto(h, IDC_FIND_WHAT, "a");
            FocusOn(h, IDC_REPLACE_WITH);
            TypeInto(h, IDC_REPLACE_WITH, "aa");
            Click(h, IDC_MATCH_CASE);
            // The focus is back in the replace box as the dialog ends.
            FocusOn(h, IDC_REPLACE_WITH);
            ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                           (LPARAM)::GetDlgItem(h, c.button));
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.button;
        EXPECT_EQ(dlg.m_bReplaceAll != FALSE, c.replaceAll) << c.button;
        EXPECT_EQ(dlg.m_bCancelled != FALSE, c.cancelled) << c.button;
        EXPECT_EQ(dlg.m_bMatchCase != FALSE, c.replaceAll) << "read on the way out with OK only";
        // Both texts enter their histories even on Cancel, unlike the check box.
        EXPECT_EQ(Strings(dlg.m_findHistory), (Entries{"a"})) << c.button;
        EXPECT_EQ(Strings(dlg.m_replaceHistory), (Entries{"aa"})) << c.button;
        EXPECT_EQ(dlg.m_strReplace, "aa") << c.button;
    }
}

// An edit view that records what the search windows ask of it.
class SearchedView : public CEditView {
  public:
    // The overrides log the request and search nothing. The flags are printed as numbers, so "find
    // abc 1 0" means the text abc, bNext TRUE and bCase FALSE.
    void OnFindNext(LPCSTR lpszFind, BOOL bNext, BOOL bCase) override {
        calls.push_back("find " + std::string(lpszFind) + " " + std::to_string(bNext) + " " +
                        std::to_string(bCase));
    }
    void OnReplaceSel(LPCSTR lpszFind, BOOL bNext, BOOL bCase, LPCSTR lpszReplace) override {
        calls.push_back("replace " + std::string(lpszFind) + " " + std::to_string(bNext) + " " +
                        std::to_string(bCase) + " " + lpszReplace);
    }
    // The order follows the parameters: the replacement comes before the case flag, and there is
    // no direction.
    void OnReplaceAll(LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bCase) override {
        calls.push_back("all " + std::string(lpszFind) + " " + lpszReplace + " " +
                        std::to_string(bCase));
    }
    std::vector<std::string> calls;
};

class SearchWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        // Placed 200 pixels down the screen, so a search window positioned relative to the frame
        // would not pass the check for the screen's top edge.
        frame.CreateEx(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 200, 400, 300,
                       nullptr, nullptr);
        view = new SearchedView;  // deletes itself with its window
        // A child of the frame, so destroying the frame destroys the view's window and with it the
        // view object.
        view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1);
    }
    // The search windows close first, while the view they refer to and the frame that owns them
    // still exist.
    void TearDown() override {
        windows.Close();
        frame.DestroyWindow();
    }
    // Declared first and therefore destroyed last, after the windows that run under it.
    DialogsApp app;
    CWnd frame;
    SearchedView* view = nullptr;
    QuillSearchWindows windows;
};

TEST_F(SearchWindows, OpenAtTheScreensTopEdgeAndSearchTheView) {
    CFindNextDlg* find = windows.OpenFindNext(view, "abc", TRUE, FALSE);
    ASSERT_NE(find, nullptr);
    CReplaceNextDlg* replace = windows.OpenReplace(view, "a", "aa", FALSE, TRUE);
    ASSERT_NE(replace, nullptr);
    // The casts give both pointers the common type that the initializer list needs.
    for (CWnd* w : {(CWnd*)find, (CWnd*)replace}) {
        CRect rect;
        w->GetWindowRect(&rect);
        EXPECT_EQ(rect.top, 0);
        EXPECT_GT(rect.Height(), 0);
        EXPECT_EQ(::GetWindow(w->m_hWnd, GW_OWNER), frame.m_hWnd) << "owned by the view's frame";
        EXPECT_TRUE(w->IsWindowVisible());
    }
    // Each click should pass on the text and flags given at opening. The find window was opened
    // with TRUE, FALSE and logs "1 0"; the replace window with FALSE, TRUE logs "0 1".
    Click(find->m_hWnd, IDC_NEXT_FIND);
    Click(replace->m_hWnd, IDC_NEXT_FIND_TOO);
    Click(replace->m_hWnd, IDC_NEXT_REPLACE);
    Click(replace->m_hWnd, IDC_NEXT_REPLACE_ALL);
    EXPECT_EQ(view->calls,
              (Entries{"find abc 1 0", "find a 0 1", "replace a 0 1 aa", "all a aa 1"}));
}

TEST_F(SearchWindows, OneOfEachCancelClosesAndTheyCloseWithTheirHolder) {
    CFindNextDlg* first = windows.OpenFindNext(view, "abc", TRUE, FALSE);
    // The handle is saved because the first window's object must not be relied on after the second
    // open; IsWindow can still be asked about the bare handle.
    HWND firstWnd = first->m_hWnd;
    CFindNextDlg* second = windows.OpenFindNext(view, "def", TRUE, FALSE);
    EXPECT_FALSE(::IsWindow(firstWnd)) << "a new window replaces the old";
    EXPECT_EQ(windows.FindNext(), second);

    // An empty text finds nothing.
    CFindNextDlg* empty = windows.OpenFindNext(view, "", TRUE, FALSE);
    Click(empty->m_hWnd, IDC_NEXT_FIND);
    // The list has been empty since the test began, so this also shows that opening and replacing
    // windows sends no request to the view.
    EXPECT_TRUE(view->calls.empty());

    CReplaceNextDlg* replace = windows.OpenReplace(view, "a", "b", TRUE, TRUE);
    HWND replaceWnd = replace->m_hWnd;
    Click(replaceWnd, IDCANCEL);
    EXPECT_FALSE(::IsWindow(replaceWnd));
    EXPECT_EQ(windows.Replace(), nullptr);

    // Cancelling the replace window left the find window open, so its handle can still be read
    // here. Both are then open when Close is called, which must destroy them and clear both
    // pointers.
    HWND findWnd = windows.FindNext()->m_hWnd;
    windows.OpenReplace(view, "a", "b", TRUE, TRUE);
    HWND replaceAgain = windows.Replace()->m_hWnd;
    windows.Close();
    EXPECT_FALSE(::IsWindow(findWnd));
    EXPECT_FALSE(::IsWindow(replaceAgain));
    EXPECT_EQ(windows.FindNext(), nullptr);
    EXPECT_EQ(windows.Replace(), nullptr);
}

TEST(GotoLine, TheTypedTextGoesToALineOfTheScript) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {{"5", 5},   {"0", 1},   {"-3", 1},           {"", 1},  {"abc", 1},
                 {"12", 12}, {"13", 12}, {"99999999999", 12}, {" 7", 7}};
    for (const Case& c : cases) EXPECT_EQ(QuillGotoLineNumber(c.text, 12), c.line) << c.text;

    DialogsApp app;
    CGotoLineDlg dlg;
    dlg.m_strLine = "3";
    std::string shown;
    DialogScript script([&](HWND h) {
        shown = TextOf(h, IDC_GOTO_NUMBER);
        TypeInto(h, IDC_GOTO_NUMBER, "40");
        Click(h, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "3");
    // The dialog hands back the text as typed, with no limit applied. Turning it into a valid line
    // is left to QuillGotoLineNumber, which knows the line count.
    EXPECT_EQ(dlg.m_strLine, "40");
}

}  // namespace
