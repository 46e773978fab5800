// The edit lock as the document moves it: the broadcasts of open, failed open, Save As, New and
// Close, one file under two spellings, a script another editor holds, an orphaned atom, a path
// too long for an atom, and Open's read that changes nothing when it fails.
#include <gtest/gtest.h>

#include "agents/editor/editlock.h"
#include "agents/editor/resource.h"
#include "editor_fixture.h"

namespace {

using Lines = std::vector<std::string>;

ATOM AtomOf(const std::string& path) { return ::GlobalFindAtomA(LockNameOf(path).c_str()); }

// Another running editor: a window of the editors' class that claims one atom.
class OtherEditor {
  public:
    explicit OtherEditor(const std::string& path) {
        m_atom = ::GlobalAddAtomA(LockNameOf(path).c_str());
        m_hWnd = ::CreateWindowExA(0, kQuillFrameClass, "other editor", WS_OVERLAPPED, 0, 0, 10, 10,
                                   nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SetPropA(m_hWnd, "atom", (HANDLE)(UINT_PTR)m_atom);
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)Proc);
    }
    ~OtherEditor() { Quit(); }
    ATOM GetAtom() const { return m_atom; }
    // The editor ended without letting its atom go.
    void Quit() {
        if (m_hWnd) {
            ::RemovePropA(m_hWnd, "atom");
            ::DestroyWindow(m_hWnd);
        }
        m_hWnd = nullptr;
    }

  private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg == QuillLockQueryMessage())
            return (ATOM)w == (ATOM)(UINT_PTR)::GetPropA(h, "atom") ? 1 : 0;
        return ::DefWindowProcA(h, msg, w, l);
    }
    ATOM m_atom;
    HWND m_hWnd;
};

class Lock : public ::testing::Test {
  protected:
    void SetUp() override { RemoveEditorRecord(); }
    void TearDown() override { app.CloseMainFrame(); }

    Lines Sent() { return Describe(recorder.From(app.Frame() ? app.Frame()->m_hWnd : editor)); }
    std::string Path() { return app.Doc()->GetPathName().str(); }
    std::string Text() { return app.View()->GetText().str(); }

    EditorApp app;
    BroadcastRecorder recorder;
    HWND editor = nullptr;
};

TEST_F(Lock, OpenSaveAsNewOpenAndCloseMoveTheAtomAndTellEveryWindow) {
    std::string a = ScratchFile("alpha.scr", ":(g)\r\n");
    std::string b = ScratchDir() + "\\beta.scr";
    ::DeleteFileA(b.c_str());
    ASSERT_TRUE(app.StartOn(a.c_str()));
    editor = app.Frame()->m_hWnd;
    EXPECT_EQ(Sent(), (Lines{"START " + LockNameOf(a) + " 1"}));
    ASSERT_NE(AtomOf(a), 0);
    EXPECT_TRUE(app.Doc()->HoldsLock(AtomOf(a)));

    recorder.Clear();
    TestQuillView::s_prompts.push_back(b.c_str());
    app.Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(Sent(), (Lines{"END", "START " + LockNameOf(b) + " 1"}));
    EXPECT_EQ(AtomOf(a), 0);
    EXPECT_NE(AtomOf(b), 0);
    EXPECT_EQ(ReadFileBytes(b), ":(g)\r\n");
    EXPECT_EQ(Path(), b);

    // New on a script without changes lets it go without a question.
    recorder.Clear();
    app.Command(ID_FILE_NEW);
    EXPECT_EQ(Sent(), (Lines{"END"}));
    EXPECT_EQ(AtomOf(b), 0);
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(Path(), "");

    recorder.Clear();
    TestQuillView::s_prompts.push_back(a.c_str());
    app.Command(ID_FILE_OPEN);
    EXPECT_EQ(Sent(), (Lines{"END", "START " + LockNameOf(a) + " 1"}));
    EXPECT_EQ(Text(), ":(g)\r\n");
    EXPECT_EQ(Path(), a);

    // Close leaves the editor open with an untitled script.
    recorder.Clear();
    app.Command(ID_FILE_CLOSE);
    EXPECT_EQ(Sent(), (Lines{"END"}));
    EXPECT_EQ(AtomOf(a), 0);
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_EQ(Path(), "");
    EXPECT_EQ(Text(), "");
    CString caption;
    app.Frame()->GetWindowText(caption);
    EXPECT_EQ(caption.str(), "Wispen Visual Editor");
    EXPECT_TRUE(app.boxes.empty());
}

TEST_F(Lock, AFailedOpenThroughTheDocumentIsAnnouncedAndLeavesNoAtom) {
    std::string a = ScratchFile("held.scr", "kept\r\n");
    std::string missing = ScratchDir() + "\\missing.scr";
    ::DeleteFileA(missing.c_str());
    ASSERT_TRUE(app.StartOn(a.c_str()));
    recorder.Clear();
    EXPECT_EQ(app.OpenDocumentFile(missing.c_str()), nullptr);
    EXPECT_EQ(Sent(), (Lines{"START " + LockNameOf(missing) + " 0", "END"}));
    EXPECT_EQ(AtomOf(missing), 0);
    // The script it had stays, with its lock.
    EXPECT_EQ(Path(), a);
    EXPECT_EQ(Text(), "kept\r\n");
    EXPECT_TRUE(app.Doc()->HoldsLock(AtomOf(a)));
}

TEST_F(Lock, OneFileUnderTwoSpellingsIsOneLock) {
    std::string a = ScratchFile("a script with a long name.scr", ":(g)\r\n");
    char shortName[MAX_PATH] = "";
    ASSERT_NE(::GetShortPathNameA(a.c_str(), shortName, MAX_PATH), 0u);
    std::string upper = a;
    for (char& c : upper) c = (char)::toupper((unsigned char)c);
    std::string dotted = ScratchDir() + "\\sub\\..\\.\\a script with a long name.scr";
    EXPECT_EQ(LockNameOf(shortName), LockNameOf(a));
    EXPECT_EQ(LockNameOf(dotted), LockNameOf(a));

    ASSERT_TRUE(app.StartOn(shortName));
    EXPECT_EQ(AtomText(LOWORD(recorder.From(app.Frame()->m_hWnd).at(0).lParam)), LockNameOf(a));
    int n = 0;
    for (const std::string& spelling : {a, upper, dotted}) {
        recorder.Clear();
        std::string text = ":(o," + std::to_string(++n) + ")";
        app.View()->SetWindowText(text.c_str());
        TestQuillView::s_prompts.push_back(spelling.c_str());
        app.Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(app.boxes.empty()) << spelling << ": " << app.boxes.at(0);
        EXPECT_EQ(Sent(), Lines{}) << spelling;
        EXPECT_TRUE(app.Doc()->HoldsLock(AtomOf(a))) << spelling;
        EXPECT_EQ(ReadFileBytes(a), text);
    }
}

TEST_F(Lock, AScriptAnotherEditorHoldsIsRefusedAndAnOrphanedAtomIsTakenOver) {
    std::string a = ScratchFile("mine.scr", "mine\r\n");
    std::string b = ScratchFile("theirs.scr", "theirs\r\n");
    ASSERT_TRUE(app.StartOn(a.c_str()));
    editor = app.Frame()->m_hWnd;
    {
        OtherEditor other(b);
        const std::string refused = StringOf(IDS_ALREADY_EDITED);
        std::string upper = b;
        for (char& c : upper) c = (char)::toupper((unsigned char)c);
        recorder.Clear();
        // Open, Save As and an open through the document, in either spelling.
        for (const std::string& spelling : {b, upper}) {
            app.boxes.clear();
            TestQuillView::s_prompts.push_back(spelling.c_str());
            app.Command(ID_FILE_OPEN);
            EXPECT_EQ(app.boxes, Lines{refused});
            app.boxes.clear();
            app.View()->SetWindowText("changed");
            TestQuillView::s_prompts.push_back(spelling.c_str());
            app.Command(ID_FILE_SAVE_AS);
            EXPECT_EQ(app.boxes, Lines{refused});
            app.boxes.clear();
            EXPECT_EQ(app.OpenDocumentFile(spelling.c_str()), nullptr);
            EXPECT_EQ(app.boxes, Lines{refused});
        }
        // Nothing changed: path, text, atoms, the other script's file; nothing was announced.
        EXPECT_EQ(Path(), a);
        EXPECT_EQ(Text(), "changed");
        EXPECT_EQ(ReadFileBytes(b), "theirs\r\n");
        EXPECT_EQ(AtomOf(b), other.GetAtom());
        EXPECT_TRUE(app.Doc()->HoldsLock(AtomOf(a)));
        EXPECT_EQ(Sent(), Lines{});
        other.Quit();
    }
    // Its editor ended without deleting the atom: the script is free, and the atom is taken
    // over (the next release deletes it). An editor that holds another script does not count.
    std::string c = ScratchFile("third.scr", "third\r\n");
    OtherEditor bystander(c);
    app.boxes.clear();
    app.Doc()->SetModifiedFlag(FALSE);
    ATOM orphan = AtomOf(b);
    ASSERT_NE(orphan, 0);
    TestQuillView::s_prompts.push_back(b.c_str());
    app.Command(ID_FILE_OPEN);
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(Path(), b);
    EXPECT_EQ(Text(), "theirs\r\n");
    EXPECT_TRUE(app.Doc()->HoldsLock(orphan));
    app.Command(ID_FILE_NEW);
    EXPECT_EQ(AtomOf(b), 0);
    bystander.Quit();
    ::GlobalDeleteAtom(bystander.GetAtom());
}

TEST_F(Lock, APathAnAtomCannotHoldIsRefused) {
    std::string dir = ScratchDir() + "\\";
    std::string tooLong;
    for (int total : {255, 256}) {
        // A folder name that makes the script's full path total characters long.
        std::string name = "s.scr";
        std::string folder =
            dir + std::string((size_t)(total - (int)dir.size() - 1 - (int)name.size()), 'd');
        ::CreateDirectoryA(folder.c_str(), nullptr);
        std::string path = ScratchFile(folder.substr(dir.size()) + "\\" + name, ":(g)");
        ASSERT_EQ((int)LockNameOf(path).size(), total);
        if (total == 256) {
            tooLong = path;
            continue;
        }
        ASSERT_TRUE(app.StartOn(path.c_str()));
        EXPECT_TRUE(app.Doc()->HoldsLock(AtomOf(path)));
        app.CloseMainFrame();
    }
    const std::string message = StringOf(IDS_PATH_TOO_LONG);
    recorder.Clear();
    // From the command line the editor ends; Open and Save As keep the script.
    EXPECT_FALSE(app.StartOn(tooLong.c_str()));
    EXPECT_EQ(app.boxes, Lines{message});
    ASSERT_TRUE(app.StartNew());
    app.boxes.clear();
    TestQuillView::s_prompts.push_back(tooLong.c_str());
    app.Command(ID_FILE_OPEN);
    TestQuillView::s_prompts.push_back(tooLong.c_str());
    app.Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(app.boxes, (Lines{message, message}));
    EXPECT_EQ(Path(), "");
    EXPECT_EQ(ReadFileBytes(tooLong), ":(g)");
    EXPECT_TRUE(recorder.From(app.Frame()->m_hWnd).empty());
}

TEST_F(Lock, OpenReadsTheFileBeforeAnythingChanges) {
    std::string a = ScratchFile("first.scr", "first\r\n");
    std::string tooLarge = ScratchFile("large.scr", std::string(32769, 'x'));
    std::string largest = ScratchFile("largest.scr", std::string(32768, 'y'));
    // A file another program holds open without sharing cannot be opened for writing too.
    std::string held = ScratchFile("held.scr", "held\r\n");
    HANDLE holder =
        ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(app.StartOn(a.c_str()));
    recorder.Clear();
    for (const auto& [path, message] :
         {std::pair<std::string, UINT>{tooLarge, IDS_FILE_TOO_LARGE}, {held, IDS_CANNOT_OPEN}}) {
        app.boxes.clear();
        TestQuillView::s_prompts.push_back(path.c_str());
        app.Command(ID_FILE_OPEN);
        EXPECT_EQ(app.boxes, Lines{StringOf(message)}) << path;
        EXPECT_EQ(Path(), a);
        EXPECT_EQ(Text(), "first\r\n");
        EXPECT_TRUE(app.Doc()->HoldsLock(AtomOf(a)));
        EXPECT_EQ(AtomOf(path), 0);
    }
    EXPECT_EQ(Sent(), Lines{});
    ::CloseHandle(holder);
    TestQuillView::s_prompts.push_back(largest.c_str());
    app.Command(ID_FILE_OPEN);
    EXPECT_EQ(Path(), largest);
    EXPECT_EQ(Text().size(), 32768u);
    EXPECT_FALSE(app.Doc()->IsModified());
    EXPECT_EQ(Sent(), (Lines{"END", "START " + LockNameOf(largest) + " 1"}));
    // Through the document the limit is the same.
    app.boxes.clear();
    EXPECT_EQ(app.OpenDocumentFile(tooLarge.c_str()), nullptr);
    EXPECT_EQ(app.boxes, Lines{StringOf(IDS_FILE_TOO_LARGE)});
    EXPECT_EQ(Text().size(), 32768u);
}

}  // namespace
