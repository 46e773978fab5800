// The file commands: what Save writes (through "<path>.new", without soft line breaks), the
// syntax check before a script is saved, closed or left, and the questions before a modified
// script is replaced.
#include <gtest/gtest.h>

#include "agents/editor/resource.h"
#include "editor_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class SaveScript : public ::testing::Test {
  protected:
    void SetUp() override { RemoveEditorRecord(); }
    void Type(const std::string& text) {
        app.View()->SetWindowText(text.c_str());
        app.Doc()->SetModifiedFlag();
    }
    std::string Path() { return app.Doc()->GetPathName().str(); }
    EditorApp app;
};

TEST_F(SaveScript, SaveWritesTheScriptsBytesWithoutSoftLineBreaks) {
    std::string path = ScratchFile("save.scr", "old\r\n");
    ASSERT_TRUE(app.StartOn(path.c_str()));
    // A wrapping control's soft breaks (CR CR LF) are not the script's; hard ones stay.
    Type(":(s,a,one two \r\r\nthree)\r\n\r\n:(o,:(r,a))");
    app.Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadFileBytes(path), ":(s,a,one two three)\r\n\r\n:(o,:(r,a))");
    EXPECT_EQ(ReadFileBytes(path + ".new"), "<missing>");
    EXPECT_FALSE(app.Doc()->IsModified());
    EXPECT_TRUE(app.boxes.empty());
}

TEST_F(SaveScript, AFailedWriteLeavesTheOldScriptWhole) {
    std::string path = ScratchFile("whole.scr", "the old script\r\n");
    ASSERT_TRUE(app.StartOn(path.c_str()));
    // The new file cannot be made: the save fails before the old one is touched.
    ::CreateDirectoryA((path + ".new").c_str(), nullptr);
    Type("the new script\r\n");
    app.Command(ID_FILE_SAVE);
    ::RemoveDirectoryA((path + ".new").c_str());
    EXPECT_EQ(ReadFileBytes(path), "the old script\r\n");
    EXPECT_EQ(app.boxes.size(), 1u);
    EXPECT_TRUE(app.Doc()->IsModified());
}

TEST_F(SaveScript, TheCheckBeforeSavingAsksInExitModeAndOnlyThen) {
    std::string path = ScratchFile("check.scr", "");
    ASSERT_TRUE(app.StartOn(path.c_str()));
    const std::string question = StringOf(IDS_UNBALANCED_PAREN) + StringOf(IDS_CORRECT_FIRST);
    Type(":(d,(x)");
    // Yes: correct the error first; the file stays as it was and the caret is after the "("
    // still open.
    app.answers = {IDYES};
    app.Command(ID_FILE_SAVE);
    EXPECT_EQ(app.boxes, Lines{question});
    EXPECT_EQ(app.boxTypes.at(0) & MB_TYPEMASK, (UINT)MB_YESNO);
    EXPECT_EQ(ReadFileBytes(path), "");
    int start = 0, end = 0;
    app.View()->GetEditCtrl().GetSel(start, end);
    EXPECT_EQ(end, 2);
    // No: save it as it is.
    app.boxes.clear();
    app.answers = {IDNO};
    app.Command(ID_FILE_SAVE);
    EXPECT_EQ(app.boxes, Lines{question});
    EXPECT_EQ(ReadFileBytes(path), ":(d,(x)");
    // A manual check afterwards is in the ordinary mode.
    app.boxes.clear();
    app.Command(ID_DEBUG_CHECK_SYNTAX);
    EXPECT_EQ(app.boxes, Lines{StringOf(IDS_UNBALANCED_PAREN)});
    EXPECT_EQ(app.boxTypes.back() & MB_TYPEMASK, (UINT)MB_OK);
    EXPECT_FALSE(app.View()->IsCheckPassed());
    // With the option off nothing is checked.
    app.boxes.clear();
    app.Command(ID_DEBUG_CHECK_ON_EXIT);
    Type(":(d,(y)");
    app.Command(ID_FILE_SAVE);
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(ReadFileBytes(path), ":(d,(y)");
}

TEST_F(SaveScript, CloseWithAnErrorStaysOnYesAndClosesOnNo) {
    std::string path = ScratchFile("close.scr", ":(g");
    ASSERT_TRUE(app.StartOn(path.c_str()));
    app.answers = {IDYES};
    app.Command(ID_FILE_CLOSE);
    EXPECT_EQ(Path(), path);
    app.answers = {IDNO};
    app.Command(ID_FILE_CLOSE);
    EXPECT_EQ(Path(), "");
    EXPECT_EQ(app.boxes.size(), 2u);
    // Exit checks too; Yes keeps the editor.
    Type(":(o,<a<b>)");
    app.Doc()->SetModifiedFlag(FALSE);
    app.answers = {IDYES};
    app.Command(ID_APP_EXIT);
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_EQ(app.boxes.back(), StringOf(IDS_NESTED_ANGLE) + StringOf(IDS_CORRECT_FIRST));
}

TEST_F(SaveScript, NewAndOpenAskBeforeAModifiedScriptIsReplaced) {
    ASSERT_TRUE(app.StartNew());
    Type("unsaved");
    // Untitled: Cancel keeps everything.
    app.answers = {IDCANCEL};
    app.Command(ID_FILE_NEW);
    EXPECT_EQ(app.boxes, Lines{"Do you want to save changes to UNTITLED?"});
    EXPECT_EQ(app.View()->GetText().str(), "unsaved");
    std::string path = ScratchFile("asked.scr", "asked");
    std::string other = ScratchFile("other.scr", "other");
    app.boxes.clear();
    app.answers = {IDNO};
    TestQuillView::s_prompts.push_back(path.c_str());
    app.Command(ID_FILE_OPEN);
    EXPECT_EQ(app.boxes, Lines{"Do you want to save changes to UNTITLED?"});
    EXPECT_EQ(Path(), path);
    // Titled: the path, without a question mark for New and with " ?" for Open; Yes saves.
    Type(":(g)");
    app.boxes.clear();
    app.answers = {IDYES};
    TestQuillView::s_prompts.push_back(other.c_str());
    app.Command(ID_FILE_OPEN);
    EXPECT_EQ(app.boxes, Lines{"Do you want to save changes to " + path + " ?"});
    EXPECT_EQ(ReadFileBytes(path), ":(g)");
    EXPECT_EQ(Path(), other);
    Type("more");
    app.boxes.clear();
    app.answers = {IDNO};
    app.Command(ID_FILE_NEW);
    EXPECT_EQ(app.boxes, Lines{"Do you want to save changes to " + other});
    EXPECT_EQ(Path(), "");
    EXPECT_EQ(ReadFileBytes(other), "other");
    // The dialogs carry their commands' help contexts.
    EXPECT_EQ(TestQuillView::s_asked.at(0), "open  help " + std::to_string(0x10000 + ID_FILE_OPEN));
}

TEST_F(SaveScript, ASaveThatFailsStopsNew) {
    std::string path = ScratchFile("stop.scr", "kept");
    ASSERT_TRUE(app.StartOn(path.c_str()));
    ::CreateDirectoryA((path + ".new").c_str(), nullptr);
    Type("typed");
    app.answers = {IDYES};
    app.Command(ID_FILE_NEW);
    ::RemoveDirectoryA((path + ".new").c_str());
    EXPECT_EQ(Path(), path);
    EXPECT_EQ(app.View()->GetText().str(), "typed");
}

TEST_F(SaveScript, RecentFilesCheckFirstThenOpenThroughTheDocument) {
    std::string first = ScratchFile("first recent.scr", ":(g)");
    std::string second = ScratchFile("second recent.scr", ":(o,(x)");
    ASSERT_TRUE(app.StartOn(first.c_str()));
    app.OpenDocumentFile(second.c_str());
    ASSERT_EQ(Path(), second);
    BroadcastRecorder recorder;
    // The second script fails the check: Yes keeps it, No lets the first one come back.
    app.answers = {IDYES};
    app.Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(Path(), second);
    app.answers = {IDNO};
    app.Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(Path(), first);
    EXPECT_EQ(app.View()->GetText().str(), ":(g)");
    EXPECT_EQ(Describe(recorder.From(app.Frame()->m_hWnd)),
              (Lines{"END", "START " + LockNameOf(first) + " 1"}));
}

}  // namespace
