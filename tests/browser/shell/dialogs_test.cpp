// The prompt, Open Local, Save As and Select Directory, and the frame commands that open them.
#include "browser/shell/dialogs.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/shell/helpers.h"
#include "commands_fixture.h"
#include "platform/syscalls/syscalls.h"

namespace {
using namespace cmdtest;

// What a file dialog was given, and what the stand-in answers.
struct FileDialogCall {
    HWND owner;
    std::string filter;  // the zero-separated list, zeros shown as '|'
    DWORD filter_index;
    std::string file, initial_dir, title;
    DWORD flags, max_file, struct_size;
    bool owner_enabled;  // the frame while the dialog runs
};
// One entry for each dialog shown, cancelled ones included, because the call is recorded before
// the answer is decided.
std::vector<FileDialogCall> g_calls;
std::string g_choose;  // empty: the user cancels
// Filter indexes count from 1, as in OPENFILENAMEA.
DWORD g_choose_filter = 1;
// A copy of the fixture's frame_, which the free function FakeFileDialog cannot reach.
HWND g_frame;

// Stands in for both the open and the save dialog. It copies the request into g_calls first,
// because the strings belong to the caller and may change after the call, and then answers from
// g_choose and g_choose_filter.
BOOL WINAPI FakeFileDialog(OPENFILENAMEA* ofn) {
    FileDialogCall c;
    c.owner = ofn->hwndOwner;
    // Each string ends in a zero and an empty string ends the list, so "A", "*.a" and the end
    // marker become "A|*.a|".
    for (const char* p = ofn->lpstrFilter; p && *p; p += strlen(p) + 1)
        c.filter += std::string(p) + "|";
    c.filter_index = ofn->nFilterIndex;
    // "(null)" keeps a missing pointer apart from an empty string in the checks.
    c.file = ofn->lpstrFile ? ofn->lpstrFile : "(null)";
    c.initial_dir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "(null)";
    c.title = ofn->lpstrTitle ? ofn->lpstrTitle : "(null)";
    c.flags = ofn->Flags;
    c.max_file = ofn->nMaxFile;
    c.struct_size = ofn->lStructSize;
    // This must be read during the call, since the frame is enabled again by the time the test can
    // look.
    c.owner_enabled = g_frame && IsWindowEnabled(g_frame);
    g_calls.push_back(c);
    // The path needs room for its terminator too. A path that does not fit is answered like a
    // cancel, with the caller's buffer untouched.
    if (g_choose.empty() || g_choose.size() >= ofn->nMaxFile) return FALSE;
    strcpy(ofn->lpstrFile, g_choose.c_str());
    // The offset of the file name within the path: in "C:\\web pages\\a.htm" the last backslash is
    // at 12, so the name starts at 13. Without a backslash npos + 1 wraps to 0.
    ofn->nFileOffset = (WORD)(g_choose.rfind('\\') + 1);
    ofn->nFilterIndex = g_choose_filter;
    return TRUE;
}

class DialogsTest : public BrowserWindowTest {
  protected:
    // The base SetUp must come first, because frame_ is copied into g_frame here. The App pointers
    // are saved before a test replaces them, and both dialog entries of Sys are redirected so that
    // no real file dialog can block the run.
    void SetUp() override {
        BrowserWindowTest::SetUp();
        saved_short_name_ = App.short_name;
        saved_program_directory_ = App.program_directory;
        App.short_name = "Quellin";
        g_calls.clear();
        g_choose.clear();
        g_choose_filter = 1;
        g_frame = frame_;
        Sys.GetOpenFileNameA = FakeFileDialog;
        Sys.GetSaveFileNameA = FakeFileDialog;
    }
    void TearDown() override {
        Sys = Sys_Defaults();
        // A test that stops at a failed ASSERT can leave its prompt open. It is destroyed here,
        // before the base class takes down the window that owns it.
        if (App.active_dialog && IsWindow(App.active_dialog)) DestroyWindow(App.active_dialog);
        App.active_dialog = nullptr;
        App.short_name = saved_short_name_;
        App.program_directory = saved_program_directory_;
        BrowserWindowTest::TearDown();
    }
    // Only the pointers are kept, not copies of the text, because tests replace the pointers and
    // never write through them.
    const char* saved_short_name_ = nullptr;
    char* saved_program_directory_ = nullptr;
    static std::string Text(HWND h) {
        char b[2048];
        GetWindowTextA(h, b, sizeof b);
        return b;
    }
};

// Owners passed to the callback, one for each call, so the size also tells how often it ran.
std::vector<HWND> g_done;
void Done(HWND owner) { g_done.push_back(owner); }

TEST_F(DialogsTest, PromptShowsItsTextsAndHandsBackTheTrimmedAnswer) {
    g_done.clear();
    char answer[16] = "start";
    // answer serves both as the proposed text and as the buffer for the result. The call returns
    // while the dialog is still open; the result arrives later, through Done.
    HWND dlg = Dlg_Prompt(frame_, nullptr, "Your name", answer, answer, sizeof answer, Done);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(App.active_dialog, dlg);
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), frame_);
    EXPECT_FALSE(IsWindowEnabled(frame_));
    EXPECT_EQ(Text(dlg), "Quellin");  // no caption given: the short product name
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_PROMPT_TEXT)), "Your name");
    HWND edit = GetDlgItem(dlg, IDC_PROMPT_EDIT);
    EXPECT_EQ(Text(edit), "start");
    // The 16-byte buffer holds 15 characters and the terminator.
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 15);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));

    SetWindowTextA(edit, " a  b   ");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(g_done.empty());  // the callback runs once the dialog is gone
    // Runs the queued messages that finish the dialog and call Done.
    Pump();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_EQ(App.active_dialog, nullptr);
    // Only trailing blanks are removed; the leading one and the two in the middle stay.
    EXPECT_STREQ(answer, " a  b");
    EXPECT_EQ(g_done, std::vector<HWND>{frame_});

    // Text longer than the answer holds is cut to it.
    dlg = Dlg_Prompt(frame_, "Caption", "p", "", answer, 8, Done);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(dlg), "Caption");
    // An edit control's limit holds for typing and not for SetWindowTextA, so the ten digits all
    // get in and must be cut when the answer is copied. Eight bytes leave room for seven.
    SetWindowTextA(GetDlgItem(dlg, IDC_PROMPT_EDIT), "0123456789");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_STREQ(answer, "0123456");
    EXPECT_EQ(g_done.size(), 2u);
}

TEST_F(DialogsTest, PromptCancelAndEmptyPromptLeaveTheAnswerAlone) {
    g_done.clear();
    char answer[16] = "kept";
    HWND dlg = Dlg_Prompt(frame_, "C", "p", "other", answer, sizeof answer, Done);
    ASSERT_NE(dlg, nullptr);
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_STREQ(answer, "kept");
    // The callback runs for OK only, so a caller is not told of a cancel.
    EXPECT_TRUE(g_done.empty());

    // Without a prompt OK is greyed, and Enter does nothing.
    dlg = Dlg_Prompt(frame_, "C", "", "typed", answer, sizeof answer, Done);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
    // A message sent directly gets past the greyed button, as Enter would, so the dialog procedure
    // has to refuse it by itself.
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_STREQ(answer, "kept");
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_TRUE(g_done.empty());

    // Out of memory for the record: no dialog, no message.
    Mem_FailAfter(1);
    EXPECT_EQ(Dlg_Prompt(frame_, "C", "p", "", answer, sizeof answer, Done), nullptr);
    Mem_FailAfter(0);
    EXPECT_TRUE(doubles::errors.empty());
    // The frame must not stay disabled after a failure, since no dialog exists that would enable
    // it again.
    EXPECT_TRUE(IsWindowEnabled(frame_));
}

TEST_F(DialogsTest, OpenUrlCommandPromptsAndLoadsTheAnswerIntoTheWindow) {
    // App.url_text is both the text the prompt proposes and the place its answer goes to.
    strcpy(App.url_text, "http://earlier.example/");
    SendMessageA(frame_, WM_COMMAND, CMD_OPEN_URL, 0);
    HWND dlg = App.active_dialog;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(dlg), "Open URL");
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_PROMPT_TEXT)), "Enter URL");
    HWND edit = GetDlgItem(dlg, IDC_PROMPT_EDIT);
    EXPECT_EQ(Text(edit), "http://earlier.example/");
    // The limit leaves one byte of a 1024-byte buffer for the terminator.
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 1023);
    SetWindowTextA(edit, "http://typed.example/page  ");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_STREQ(App.url_text, "http://typed.example/page");
    // The load is started by the prompt's callback, so it can be seen only after Pump.
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].window, window_);
    EXPECT_EQ(Loads()[0].url, "http://typed.example/page");
}

TEST_F(DialogsTest, OpenLocalStartsInTheProgramDirectoryThenInTheLastOnes) {
    // Given without a trailing separator; the dialog is expected to receive it with one.
    App.program_directory = const_cast<char*>("C:\\prog");
    g_choose = "C:\\web pages\\a.htm";
    g_choose_filter = 3;
    SendMessageA(frame_, WM_COMMAND, CMD_OPEN_LOCAL, 0);
    ASSERT_EQ(g_calls.size(), 1u);
    // This reference is good only until the next dialog, whose push_back may move the vector's
    // entries. The second call is therefore read through g_calls[1].
    const FileDialogCall& c = g_calls[0];
    EXPECT_EQ(c.struct_size, sizeof(OPENFILENAMEA));
    EXPECT_EQ(c.owner, frame_);
    EXPECT_FALSE(c.owner_enabled);  // every window is disabled meanwhile
    EXPECT_EQ(c.filter,
              "HTML files (*.htm)|*.htm|Text files (*.txt)|*.txt|GIF files (*.gif)|*.gif|"
              "JPEG files (*.jpg)|*.jpg|AU files (*.au)|*.au|AIFF files (*.aif)|*.aif|"
              "All Files (*.*)|*.*|");
    EXPECT_EQ(c.filter_index, 1u);
    // An empty string and not "(null)": the dialog got a buffer, with no name proposed.
    EXPECT_EQ(c.file, "");
    EXPECT_EQ(c.initial_dir, "C:\\prog\\");
    EXPECT_EQ(c.title, "Open Local");
    EXPECT_EQ(c.flags, (DWORD)(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY));
    EXPECT_TRUE(IsWindowEnabled(frame_));
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].window, window_);
    EXPECT_EQ(Loads()[0].url, "file:///C|/web%20pages/a.htm");
    // Ends the load, so that an empty Loads() after the cancelled dialog proves that nothing new
    // was started.
    Thread_KillWindow(window_);

    // The next one opens where the last file was, with its filter; cancelling loads nothing.
    g_choose.clear();
    SendMessageA(frame_, WM_COMMAND, CMD_OPEN_LOCAL, 0);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].initial_dir, "C:\\web pages\\");
    EXPECT_EQ(g_calls[1].filter_index, 3u);
    EXPECT_TRUE(Loads().empty());
    EXPECT_TRUE(IsWindowEnabled(frame_));

    // While another modal operation holds the lock nothing happens.
    ASSERT_TRUE(AsyncLock_TryAcquire(&App.modal_lock));
    Dlg_OpenLocal(frame_);
    // The test took the lock itself and must give it back, or later dialogs would be refused.
    AsyncLock_Release(&App.modal_lock);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_TRUE(IsWindowEnabled(frame_));
}

TEST_F(DialogsTest, SaveAsOffersTheFiltersOfItsKindAndRemembersTheChoice) {
    char name[MAX_PATH] = "page.htm";
    g_choose = "C:\\out\\sub\\page.txt";
    // A given directory becomes the remembered one; plain text starts at its only filter.
    EXPECT_EQ(Dlg_SaveAs(frame_, "C:\\out\\", name, sizeof name, SAVEAS_TEXT, "Save As"), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].struct_size, sizeof(OPENFILENAMEA));
    EXPECT_EQ(g_calls[0].owner, frame_);
    EXPECT_FALSE(g_calls[0].owner_enabled);
    EXPECT_EQ(g_calls[0].filter, "Plain Text (*.txt)|*.txt|");
    EXPECT_EQ(g_calls[0].filter_index, 1u);
    EXPECT_EQ(g_calls[0].file, "page.htm");
    EXPECT_EQ(g_calls[0].initial_dir, "C:\\out\\");
    EXPECT_EQ(g_calls[0].title, "Save As");
    EXPECT_EQ(g_calls[0].flags, (DWORD)(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    EXPECT_GE(g_calls[0].max_file, (DWORD)MAX_PATH);
    EXPECT_STREQ(name, "C:\\out\\sub\\page.txt");
    EXPECT_TRUE(IsWindowEnabled(frame_));

    // A document: HTML or text, in the directory of the last file; the user takes text.
    name[0] = 0;
    g_choose_filter = 2;
    // With no directory given, the dialog opens in that of the last saved file:
    // "C:\\out\\sub\\page.txt" gives "C:\\out\\sub\\". The result 2 tells the caller that plain
    // text was chosen.
    EXPECT_EQ(Dlg_SaveAs(frame_, nullptr, name, sizeof name, SAVEAS_DOCUMENT, "Save As"), 2);
    EXPECT_EQ(g_calls[1].filter, "HTML (*.htm)|*.htm|Plain Text (*.txt)|*.txt|");
    EXPECT_EQ(g_calls[1].filter_index, 1u);
    EXPECT_EQ(g_calls[1].initial_dir, "C:\\out\\sub\\");
    EXPECT_EQ(g_calls[1].file, "");
    // The next document offers the filter chosen last time.
    EXPECT_EQ(Dlg_SaveAs(frame_, nullptr, name, sizeof name, SAVEAS_DOCUMENT, "Save As"), 2);
    // The first filter was offered before; now it is the second, because the last document was
    // saved as text.
    EXPECT_EQ(g_calls[2].filter_index, 2u);
    EXPECT_EQ(g_calls[2].file, "C:\\out\\sub\\page.txt");  // the buffer's text is proposed

    // Each kind's filters; the image kinds start at their first filter.
    const struct {
        int kind;
        const char* filter;
        DWORD index;
    } kinds[] = {
        {SAVEAS_GIF, "GIF (*.gif)|*.gif|Bitmap (*.bmp)|*.bmp|", 1},
        {SAVEAS_JPEG, "JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|", 1},
        {SAVEAS_ANY, "All Files (*.*)|*.*|", 2},
        {SAVEAS_HTML, "HTML files (*.htm)|*.htm|", 2},
        {0, "HTML files (*.htm)|*.htm|", 2},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        g_calls.clear();
        // Answering 2 in each round keeps the remembered choice at 2, so an expected index of 1
        // shows a kind that starts afresh. Kind 0 gets the same list as SAVEAS_HTML.
        g_choose_filter = 2;
        Dlg_SaveAs(frame_, nullptr, name, sizeof name, k.kind, "t");
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].filter, k.filter);
        EXPECT_EQ(g_calls[0].filter_index, k.index);
    }

    // Cancelled, refused by the modal lock, or a path the caller cannot hold: nothing changes.
    strcpy(name, "same");
    g_choose.clear();
    EXPECT_EQ(Dlg_SaveAs(frame_, nullptr, name, sizeof name, SAVEAS_DOCUMENT, "t"),
              SAVEAS_CANCELLED);
    g_choose = "C:\\a rather long folder\\file.htm";
    char small[12] = "same";
    // The chosen path does not fit into 12 bytes, so the caller gets the cancelled result and its
    // old text, not a shortened path that would name another file.
    EXPECT_EQ(Dlg_SaveAs(frame_, nullptr, small, sizeof small, SAVEAS_DOCUMENT, "t"),
              SAVEAS_CANCELLED);
    EXPECT_STREQ(small, "same");
    g_calls.clear();
    ASSERT_TRUE(AsyncLock_TryAcquire(&App.modal_lock));
    EXPECT_EQ(Dlg_SaveAs(frame_, nullptr, name, sizeof name, SAVEAS_DOCUMENT, "t"),
              SAVEAS_CANCELLED);
    AsyncLock_Release(&App.modal_lock);
    // With the lock held the call gives up before it shows a dialog, not after.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_STREQ(name, "same");
    EXPECT_TRUE(IsWindowEnabled(frame_));
}

TEST_F(DialogsTest, SelectDirectoryAnswersTheChosenDirectoryWithoutItsPlaceholderName) {
    struct Case {
        const char* chosen;  // the path the dialog answers; empty: cancelled
        int result;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\cache dir\\sub\\not.txt", 1, "C:\\cache dir\\sub"},
        {"D:\\not.txt", 1, "D:\\"},  // a drive's root keeps its separator
        {"", 0, "C:\\start"},        // cancelled: the buffer as it was
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_choose = c.chosen;
        // Set anew in each round, so that the cancelled case can show that its text was kept.
        char path[MAX_PATH] = "C:\\start";
        EXPECT_EQ(Dlg_SelectDirectory(frame_, path, sizeof path), c.result) << c.chosen;
        EXPECT_STREQ(path, c.path);
        ASSERT_EQ(g_calls.size(), 1u);
        // The file dialog wants a file name even when only a directory is to be chosen, so this
        // one is proposed and later removed from the answer: "C:\\cache dir\\sub\\not.txt" gives
        // "C:\\cache dir\\sub".
        EXPECT_EQ(g_calls[0].file, "not.txt");
        EXPECT_EQ(g_calls[0].initial_dir, "C:\\start");
        EXPECT_EQ(g_calls[0].title, "Select Directory");
        EXPECT_EQ(g_calls[0].filter, "All Files (*.*)|*.*|");
        // OFN_FILEMUSTEXIST is absent, since the placeholder need not exist. OFN_ENABLETEMPLATE
        // makes the dialog use a custom template, and OFN_NOCHANGEDIR keeps the process's current
        // directory.
        EXPECT_EQ(g_calls[0].flags,
                  (DWORD)(OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLETEMPLATE));
    }
    // A choice longer than the caller's buffer is not cut into another directory's name.
    g_choose = "C:\\a rather long directory name\\not.txt";
    char small[12] = "C:\\x";
    // The directory is longer than the 12-byte buffer, so the call answers 0, as for a cancel.
    EXPECT_EQ(Dlg_SelectDirectory(frame_, small, sizeof small), 0);
    EXPECT_STREQ(small, "C:\\x");
}

// Returning FALSE leaves every message to the default dialog handling, so the controls are seen as
// the template makes them.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(SelectDirectoryTemplate, HoldsTheControlsTheOpenDialogNeeds) {
    // The common dialog fails without its file controls, so the template keeps them all.
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SELECT_DIRECTORY),
                                  nullptr, NoDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    for (int id :
         {1088, 1089, 1090, 1120, 1121, 1136, 1137, 1152, 1037, 1038, 1040, IDOK, IDCANCEL})
        EXPECT_NE(GetDlgItem(dlg, id), nullptr) << id;
    RECT client, files;
    GetClientRect(dlg, &client);
    GetWindowRect(GetDlgItem(dlg, 1120), &files);
    // Converts the rectangle from screen to dialog client coordinates; the 2 counts its two corner
    // points.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&files), 2);
    // A right edge below 0 puts the whole list to the left of the client area: it exists for the
    // common dialog, but the user does not see it.
    EXPECT_LT(files.right, 0);  // the file list is out of sight
    DestroyWindow(dlg);
}

}  // namespace
