// The Helpers and Configure File Type dialogs over the real file-type table.
#include "browser/shell/helpersdlg.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/filetype.h"
#include "browser/shell/dialogs.h"
#include "commands_fixture.h"
#include "platform/syscalls/syscalls.h"

namespace {
using namespace cmdtest;

// Works the two dialogs by sending commands to their controls, then compares what they show with
// the file-type table and a private ini file. An edit travels in stages: OK in the inner dialog
// changes the table, and closing the Helpers dialog writes the ini file, while a deletion reaches
// both at once. The fixture loads the default types for each test and replaces the system's
// open-file dialog with a function that answers from a shared string, so that string must be set
// before Browse is pressed.
std::string g_pick;  // the file the Browse dialog answers; empty: cancelled
// Fills in what callers of the system dialog rely on: the path and the index of the file name in
// it. For C:\Program Files\Player\play.exe the last backslash is at 23, so the offset is 24;
// without a backslash npos + 1 wraps to 0.
BOOL WINAPI PickFile(OPENFILENAMEA* ofn) {
    if (g_pick.empty()) return FALSE;
    strcpy(ofn->lpstrFile, g_pick.c_str());
    ofn->nFileOffset = (WORD)(g_pick.rfind('\\') + 1);
    return TRUE;
}

class HelpersTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        // The process id keeps test programs running side by side from sharing a file, and the
        // deletion below removes leftovers that would spoil checks for missing keys.
        snprintf(App.ini_path, sizeof App.ini_path, "%shelpersdlg_%lu.ini", dir,
                 GetCurrentProcessId());
        DeleteFileA(App.ini_path);
        FileType_InitDefaults();
        Sys.GetOpenFileNameA = PickFile;
        g_pick.clear();
    }
    void TearDown() override {
        // A failed assertion can leave dialogs open, so they are closed here, the inner one first.
        // The frame they disabled is then enabled again.
        for (HWND w : {FindDialog("Configure File Type"), Prefs_HelpersWindow()})
            if (w) DestroyWindow(w);
        App_EnableAllWindows(1, 1);
        Sys.GetOpenFileNameA = Sys_Defaults().GetOpenFileNameA;
        FileType_FreeAll();
        DeleteFileA(App.ini_path);
        BrowserWindowTest::TearDown();
    }
    // Dialogs share the system class #32770, so a window of the same caption may belong to another
    // program. The thread check turns such a match into null.
    static HWND FindDialog(const char* caption) {
        HWND w = FindWindowA("#32770", caption);
        return w && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() ? w : nullptr;
    }
    HWND OpenHelpers() {
        Prefs_OpenHelpers(frame_);
        return Prefs_HelpersWindow();
    }
    // The search starts after the given line, and -1 means from the top. Passing the line of one
    // match therefore finds the next entry with the same text; no match gives LB_ERR.
    static int LineOf(HWND dlg, const char* text, int after = -1) {
        return (int)SendDlgItemMessageA(dlg, IDC_HELPERS_LIST, LB_FINDSTRINGEXACT, (WPARAM)after,
                                        (LPARAM)text);
    }
    // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand. Without it
    // the buttons and the note would keep their old state.
    static void Select(HWND dlg, int line) {
        SendDlgItemMessageA(dlg, IDC_HELPERS_LIST, LB_SETCURSEL, (WPARAM)line, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_HELPERS_LIST, LBN_SELCHANGE), 0);
    }
    static std::string Text(HWND dlg, int id) {
        char b[600];
        GetDlgItemTextA(dlg, id, b, sizeof b);
        return b;
    }
    static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
    // The default text tells a missing key from one that is present but empty.
    std::string Ini(const char* section, const char* key) {
        char b[600];
        GetPrivateProfileStringA(section, key, "(none)", b, sizeof b, App.ini_path);
        return b;
    }
};

TEST_F(HelpersTest, ButtonsAndNoteFollowTheSelectedTypeFoundByItsName) {
    FileType_Add("application/x-one", "Same", ".one", "binary", "one.exe %s", nullptr, nullptr);
    FileType_Add("application/x-two", "Same", ".two", "binary", "two.exe %s", nullptr, nullptr);
    FileType_Add("www/present", "Presentation", nullptr, nullptr, nullptr, nullptr, nullptr);
    HWND dlg = OpenHelpers();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowEnabled(frame_));
    EXPECT_FALSE(Enabled(dlg, IDC_HELPERS_EDIT));  // nothing selected
    EXPECT_EQ(Text(dlg, IDC_HELPERS_NOTE), "");

    // The inner call finds the first "Same" and the outer one searches on from there. Both entries
    // look alike in the list, so the helper in the note is what shows which record was picked.
    Select(dlg, LineOf(dlg, "Same", LineOf(dlg, "Same")));  // the second "Same"
    EXPECT_EQ(Text(dlg, IDC_HELPERS_NOTE), "two.exe %s");
    SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_EDIT, 0);
    HWND type = FindDialog("Configure File Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(Text(type, IDC_FILE_TYPE_MIME_TEXT), "application/x-two");
    SendMessageA(type, WM_COMMAND, IDCANCEL, 0);
    Pump();

    Select(dlg, LineOf(dlg, "HTML Documents"));
    EXPECT_TRUE(Enabled(dlg, IDC_HELPERS_EDIT));
    EXPECT_FALSE(Enabled(dlg, IDC_HELPERS_DELETE));  // built in
    EXPECT_EQ(Text(dlg, IDC_HELPERS_NOTE), "Support for this file type is built-in");
    Select(dlg, LineOf(dlg, "Presentation"));
    EXPECT_FALSE(Enabled(dlg, IDC_HELPERS_EDIT));
    EXPECT_EQ(Text(dlg, IDC_HELPERS_NOTE), "You may not configure a viewer for this file type");

    SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_CLOSE, 0);
    Pump();
    EXPECT_EQ(Prefs_HelpersWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame_));
}

TEST_F(HelpersTest, EditCancelChangesNothingAndOkReplacesTheSuffixesAndIsWrittenOnClose) {
    HWND dlg = OpenHelpers();
    Select(dlg, LineOf(dlg, "Audio Files"));
    SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_EDIT, 0);
    HWND type = FindDialog("Configure File Type");
    // The same suffix is typed before Cancel and again before OK, so the button alone accounts for
    // the different outcome.
    SetDlgItemTextA(type, IDC_FILE_TYPE_SUFFIXES, ".snd");
    SendMessageA(type, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_STREQ(FileType_Find("audio/basic")->suffixes, ".au ");

    SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_EDIT, 0);
    type = FindDialog("Configure File Type");
    EXPECT_FALSE(IsWindowEnabled(dlg));
    SetDlgItemTextA(type, IDC_FILE_TYPE_SUFFIXES, ".snd");
    g_pick = "C:\\Program Files\\Player\\play.exe";
    SendMessageA(type, WM_COMMAND, IDC_FILE_TYPE_BROWSE, 0);
    // The picked path is quoted because it contains spaces, and %s is added after it.
    EXPECT_EQ(Text(type, IDC_FILE_TYPE_HELPER), "\"C:\\Program Files\\Player\\play.exe\" %s");
    SendMessageA(type, WM_COMMAND, IDOK, 0);
    Pump();
    // Looked up again after OK instead of reusing an earlier pointer, since storing the type may
    // replace its record.
    const FileTypeRecord* record = FileType_Find("audio/basic");
    EXPECT_STREQ(record->suffixes, ".snd ");
    EXPECT_STREQ(record->helper, "\"C:\\Program Files\\Player\\play.exe\" %s");
    EXPECT_EQ(record->view_mode, VIEW_HELPER);
    EXPECT_EQ(Text(dlg, IDC_HELPERS_NOTE), record->helper);  // the stored type stays selected
    // OK has changed the table but not yet the file; the key appears once the Helpers dialog is
    // closed.
    EXPECT_EQ(Ini("Suffixes", "audio/basic"), "(none)");
    SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_CLOSE, 0);
    Pump();
    EXPECT_EQ(Ini("Suffixes", "audio/basic"), ".snd");
    EXPECT_EQ(Ini("Viewers", "audio/basic"), "\"C:\\Program Files\\Player\\play.exe\" %s");
}

TEST_F(HelpersTest, ANewTypeNeedsItsNameAndOctetStreamNeverKeepsAHelper) {
    HWND dlg = OpenHelpers();
    struct Case {
        const char* type;
        const char* helper;
        const char* stored;
    } cases[] = {{"application/x-new", "new.exe %s", "new.exe %s"},
                 {"application/octet-stream", "any.exe %s", ""}};
    for (const Case& c : cases) {
        SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_ADD, 0);
        HWND type = FindDialog("Configure File Type");
        ASSERT_NE(type, nullptr);
        EXPECT_FALSE(Enabled(type, IDOK));
        EXPECT_EQ(IsDlgButtonChecked(type, IDC_FILE_TYPE_BINARY), BST_CHECKED);
        // A message sent directly bypasses the greyed button, so the dialog itself has to refuse
        // it. The next check expects the very same window to be still open.
        SendMessageA(type, WM_COMMAND, IDOK, 0);  // refused while greyed
        EXPECT_EQ(FindDialog("Configure File Type"), type);
        SetDlgItemTextA(type, IDC_FILE_TYPE_MIME, c.type);
        EXPECT_TRUE(Enabled(type, IDOK));
        SetDlgItemTextA(type, IDC_FILE_TYPE_DESCRIPTION, "New Things");
        SetDlgItemTextA(type, IDC_FILE_TYPE_HELPER, c.helper);
        SendMessageA(type, WM_COMMAND, IDOK, 0);
        Pump();
        const FileTypeRecord* record = FileType_Find(c.type);
        ASSERT_NE(record, nullptr) << c.type;
        // For application/octet-stream the typed any.exe %s is dropped and an empty helper is
        // stored, though the rest of the entry, such as its description, is kept.
        EXPECT_STREQ(record->helper, c.stored);
        EXPECT_STREQ(record->description, "New Things");
    }
}

TEST_F(HelpersTest, DeleteDropsTheTypeAndItsIniKeys) {
    FileType_Add("application/x-gone", "Gone", ".gone", "binary", "gone.exe %s", nullptr, nullptr);
    // Written by hand so that the keys exist beforehand; their absence afterwards then proves the
    // removal. The Helpers dialog is still open at that point, so the deletion does not wait for
    // its closing.
    WritePrivateProfileStringA("Suffixes", "application/x-gone", ".gone", App.ini_path);
    WritePrivateProfileStringA("HowToPresent", "application/x-gone", "1", App.ini_path);
    HWND dlg = OpenHelpers();
    Select(dlg, LineOf(dlg, "Gone"));
    SendMessageA(dlg, WM_COMMAND, IDC_HELPERS_DELETE, 0);
    EXPECT_EQ(FileType_Find("application/x-gone"), nullptr);
    EXPECT_EQ(LineOf(dlg, "Gone"), LB_ERR);
    EXPECT_EQ(Ini("Suffixes", "application/x-gone"), "(none)");
    EXPECT_EQ(Ini("HowToPresent", "application/x-gone"), "(none)");
}

}  // namespace
