// The edit view: raw text files, modification, find and replace, and its edit commands.
#include <gtest/gtest.h>

#include "editview_fixture.h"
#include "support/files.h"

namespace {

// Runs a whole single-document program in the test process and checks the edit view's text,
// selection and command states after each action. SetUp has to register the template before
// OnFileNew, since the document, frame and view are created from it, and the pointers kept here
// are then taken from the main window. The tests work through those pointers and read the control
// afresh after each change, so nothing is cached between steps.
class EditViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.AddTestTemplate(RUNTIME_CLASS(EditDoc), RUNTIME_CLASS(TestFrame),
                            RUNTIME_CLASS(EditTestView));
        app.OnFileNew();
        frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<EditTestView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        doc = frame->GetActiveDocument();
    }
    CString Text() {
        CString s;
        view->GetWindowText(s);
        return s;
    }
    std::pair<int, int> Sel() {
        int s = 0, e = 0;
        view->GetEditCtrl().GetSel(s, e);
        return {s, e};
    }
    DocApp app;
    CFrameWnd* frame = nullptr;
    EditTestView* view = nullptr;
    CDocument* doc = nullptr;
};

TEST_F(EditViewTest, EditViewFileBytesAreTheTextAndATooLargeFileIsRefused) {
    std::string path = ScratchPath("script.txt");
    const std::string bytes = "line 1\r\nline 2\r\n\tand a tab";
    WriteFileBytes(path, bytes);
    // Opening has to give back the same document object, since doc and view are used again after
    // each file.
    ASSERT_EQ(app.OpenDocumentFile(path.c_str()), doc);
    EXPECT_EQ(Text(), bytes.c_str());
    EXPECT_FALSE(doc->IsModified());
    // An empty selection at 0 makes ReplaceSel insert in front of the text and overwrite nothing.
    view->GetEditCtrl().SetSel(0, 0);
    view->GetEditCtrl().ReplaceSel("new ");
    EXPECT_TRUE(doc->IsModified()) << "the edit control's change notice marks the document";
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(ReadFileBytes(path), "new " + bytes);
    // More than Win32's default limit of 30,000 characters comes in whole.
    std::string big(40000, 'x');
    std::string bigPath = ScratchPath("big.txt");
    WriteFileBytes(bigPath, big);
    ASSERT_EQ(app.OpenDocumentFile(bigPath.c_str()), doc);
    EXPECT_EQ(view->GetWindowTextLength(), 40000);
    view->SendMessage(WM_CHAR, 'y', 1);
    EXPECT_EQ(view->GetWindowTextLength(), 40001) << "and can still be typed into";
    // Beyond the view's limit the file is refused with a message.
    std::string huge(CEditView::nMaxSize + 1, 'z');
    std::string hugePath = ScratchPath("huge.txt");
    WriteFileBytes(hugePath, huge);
    // The typed y left the document modified. Clearing the flag keeps the question about saving
    // from coming up before the huge file is tried.
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(app.OpenDocumentFile(hugePath.c_str()), nullptr);
    ASSERT_FALSE(app.boxes.empty());
    EXPECT_NE(app.boxes.back().find("too large"), std::string::npos) << app.boxes.back();
}

TEST_F(EditViewTest, EditViewFindGoesFromTheSelectionRoundTheEndAndBothWays) {
    // The words start at 0, 4, 8, 12 and 16. With case kept, "one" from 0 passes over "One" and is
    // found at 8; backwards without case, "two" from 4 finds nothing before it and comes round to
    // "TWO" at 12.
    view->SetWindowText("One two one TWO one");
    struct {
        int selStart, selEnd;
        const char* find;
        BOOL next, matchCase;
        int foundStart;  // -1: not found
    } cases[] = {
        {0, 0, "one", TRUE, TRUE, 8},     // the first after the caret, case kept
        {8, 11, "one", TRUE, TRUE, 16},   // after the selection
        {16, 19, "one", TRUE, TRUE, 8},   // round the end to the top
        {0, 0, "one", TRUE, FALSE, 0},    // without case: at the caret
        {16, 19, "two", FALSE, TRUE, 4},  // backwards
        {4, 7, "two", FALSE, FALSE, 12},  // backwards round the start
        {0, 0, "three", TRUE, FALSE, -1},
    };
    for (const auto& c : cases) {
        // Each case sets its own selection, so none depends on where the last search ended.
        view->GetEditCtrl().SetSel(c.selStart, c.selEnd);
        BOOL found = view->FindText(c.find, c.next, c.matchCase);
        // A BOOL is compared with a bool here, so a hit must return exactly 1.
        EXPECT_EQ(found, c.foundStart >= 0) << c.find << " from " << c.selStart;
        if (found) {
            EXPECT_EQ(Sel(), std::make_pair(c.foundStart, c.foundStart + (int)strlen(c.find)))
                << c.find << " from " << c.selStart;
        }
    }
}

TEST_F(EditViewTest, EditViewReplaceAllEndsAndReplaceSelGoesOnToTheNext) {
    view->SetWindowText("a-A-a");
    view->OnReplaceAll("a", "aa", TRUE);
    EXPECT_EQ(Text(), "aa-A-aa") << "each replaced once, the replacement not again";
    // Without case all five letters match, the capital that the first call left alone included.
    view->OnReplaceAll("a", "b", FALSE);
    EXPECT_EQ(Text(), "bb-b-bb");
    EXPECT_TRUE(view->notFound.empty());
    view->OnReplaceAll("x", "y", FALSE);
    EXPECT_EQ(view->notFound, std::vector<std::string>{"x"});
    // The selection is the text looked for: replaced, and the next one selected.
    view->SetWindowText("cat hat cat");
    view->GetEditCtrl().SetSel(0, 3);
    // "dog" is as long as "cat", so the second "cat" is still at 8 to 11 afterwards.
    view->OnReplaceSel("cat", TRUE, TRUE, "dog");
    EXPECT_EQ(Text(), "dog hat cat");
    EXPECT_EQ(Sel(), std::make_pair(8, 11));
    // It is not: only found.
    view->GetEditCtrl().SetSel(4, 7);
    // The selection is "hat", so the text stays and the search moves on to 8.
    view->OnReplaceSel("cat", TRUE, TRUE, "dog");
    EXPECT_EQ(Text(), "dog hat cat");
    EXPECT_EQ(Sel(), std::make_pair(8, 11));
}

// The update handlers' answers for a command, through the frame's routing.
class StateCmdUI : public CCmdUI {
  public:
    void Enable(BOOL bOn) override {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
    // -1 stands for no answer yet, so EXPECT_FALSE fails when no handler called Enable.
    BOOL enabled = -1;
};

TEST_F(EditViewTest, EditViewCutAndCopyNeedASelectionSelectAllSomeText) {
    auto enabled = [&](UINT id) {
        StateCmdUI state;
        state.m_nID = id;
        // Sent through the frame, the query can reach the active view's handlers as a real menu
        // update would.
        frame->OnCmdMsg(id, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.enabled;
    };
    view->SetWindowText("");
    EXPECT_FALSE(enabled(ID_EDIT_SELECT_ALL));
    view->SetWindowText("some text");
    // A bare caret inside the text: cut and copy stay off although there is text to select.
    view->GetEditCtrl().SetSel(2, 2);
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_EDIT_SELECT_ALL));
    frame->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(Sel(), std::make_pair(0, 9));
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
}

}  // namespace
