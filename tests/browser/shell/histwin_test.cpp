// The History and Hotlist tool windows and the Edit Hotlist Entry dialog.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/hotlist.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/histwin.h"
#include "commands_fixture.h"
#include "platform/syscalls/syscalls.h"

namespace {

using cmdtest::Loads;

// Drives the History and Hotlist tool windows as a user would and checks what reaches the list,
// the tables and the page loader. A test fills the global history or the current hotlist folder,
// opens a window with HistWin_Show, finds it by caption and sends it the WM_COMMAND messages its
// controls would send. The results are read back from the list box, the hotlist table, the ini
// file and the loads that Loads() has recorded. History, hotlist and ini path are global state, so
// SetUp starts them empty and TearDown destroys the tool windows before it empties the tables
// again.
class HistWinTest : public cmdtest::BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        App.hidden_window = nullptr;
        App.last_active_frame = frame_;
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        // GetTempPathA ends its result with a backslash, so the name is appended directly. The
        // process id keeps two test runs at the same time from sharing saved window positions.
        snprintf(App.ini_path, sizeof App.ini_path, "%shistwin_test_%lu.ini", dir,
                 GetCurrentProcessId());
        // Process ids are reused, so an old file could still be there, and the default position at
        // 0,0 is expected only when the ini keys are missing.
        DeleteFileA(App.ini_path);
        GHist_Free();
        Hotlist_Reset();
        Hotlist_SetLoading(1);  // nothing written to the hotlist file
    }
    void TearDown() override {
        // Both handles are looked up before the loop body runs, and a window the test already
        // closed comes back as null and is skipped.
        for (HWND w : {Hotlist_Window(), History_Window()})
            if (w) DestroyWindow(w);
        GHist_Free();
        Hotlist_Reset();
        // Loading mode ends only after the reset, so emptying the table happens under the same
        // no-write rule as the test itself.
        Hotlist_SetLoading(0);
        DeleteFileA(App.ini_path);
        BrowserWindowTest::TearDown();
    }
    static HWND Hotlist_Window() { return FindTool("Hotlist"); }
    static HWND History_Window() { return FindTool("History"); }
    // "#32770" is the window class of standard dialogs. FindWindowA searches the whole desktop, so
    // the thread check turns away a window with the same caption that belongs to another program.
    // The result is null once the window is closed, which the tests use to check closing.
    static HWND FindTool(const char* caption) {
        HWND w = FindWindowA("#32770", caption);
        return w && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() ? w : nullptr;
    }
    // Reads the list box from top to bottom, so the result has the order the user sees. LB_GETTEXT
    // is given no buffer size, so test titles must stay shorter than the 512 bytes of text.
    static std::vector<std::string> Lines(HWND dlg) {
        HWND list = GetDlgItem(dlg, IDC_TOOL_LIST);
        std::vector<std::string> out;
        for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
            char text[512];
            SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
            out.push_back(text);
        }
        return out;
    }
    // Gives the selected line counted from 0, or LB_ERR (-1) when no line is selected.
    static LRESULT Selected(HWND dlg) {
        return SendDlgItemMessageA(dlg, IDC_TOOL_LIST, LB_GETCURSEL, 0, 0);
    }
    // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand, with the
    // notification code in the high word as a real click would do.
    static void Select(HWND dlg, int line) {
        SendDlgItemMessageA(dlg, IDC_TOOL_LIST, LB_SETCURSEL, (WPARAM)line, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_TOOL_LIST, LBN_SELCHANGE), 0);
    }
    static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
    // Converts the control's top-left corner from screen to dialog client coordinates, so
    // positions can be compared wherever the window stands.
    static POINT Place(HWND dlg, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, id), &r);
        POINT p = {r.left, r.top};
        ScreenToClient(dlg, &p);
        return p;
    }
    // Adds the entries in the given order, so the last pair is the newest and is listed first. The
    // URL is the key and the title the value. Entries of earlier calls stay in the folder, so an
    // empty list just opens the window on what is already there.
    HWND OpenHotlist(const std::vector<std::pair<const char*, const char*>>& entries) {
        for (const auto& [title, url] : entries) Hash_Add(Hotlist_CurrentFolder(), url, title, 0);
        HistWin_Show(HISTWIN_HOTLIST);
        return Hotlist_Window();
    }
};

TEST_F(HistWinTest, HistoryListsNewestFirstWithoutEditAndGoToLoadsTheSelectedPage) {
    // The dates are neither in the order of adding nor in that of the names: sorted by date they
    // give New, Middle, Old, while reversed adding order would give Middle, New, Old.
    GHist_Add("http://old.example/", "Old page", 100);
    GHist_Add("http://new.example/", "New page", 300);
    GHist_Add("http://mid.example/", "Middle page", 200);
    HistWin_Show(HISTWIN_HISTORY);
    HWND dlg = History_Window();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(History_IsOpen(), 1);
    EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"New page", "Middle page", "Old page"}));
    EXPECT_EQ(Selected(dlg), 0);
    // The URL field must already show the first line's address, though the test has not selected
    // anything yet.
    char url[128];
    GetDlgItemTextA(dlg, IDC_TOOL_URL, url, sizeof url);
    EXPECT_STREQ(url, "http://new.example/");

    // No Edit: Export takes its place and Close Export's.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, IDC_TOOL_EDIT)));
    POINT edit = Place(dlg, IDC_TOOL_EDIT), exported = Place(dlg, IDC_TOOL_EXPORT),
          close = Place(dlg, IDCANCEL);
    // With Export in Edit's place, its distance from Delete is one button step. Close should then
    // lie one such step below Export, give or take a pixel for the rounding of dialog units.
    int step = exported.y - Place(dlg, IDC_TOOL_DELETE).y;
    EXPECT_EQ(exported.y, edit.y);
    EXPECT_GT(step, 0);
    EXPECT_NEAR(close.y - exported.y, step, 1);  // one place higher than in the Hotlist

    // With no ini keys the window sits at the screen's top-left corner.
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);

    Select(dlg, 2);
    SendMessageA(dlg, WM_COMMAND, IDC_TOOL_GOTO, 0);
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].window, window_);
    EXPECT_EQ(Loads()[0].url, "http://old.example/");

    // A second Show brings the same window forward.
    HistWin_Show(HISTWIN_HISTORY);
    EXPECT_EQ(History_Window(), dlg);
}

TEST_F(HistWinTest, TheWindowReturnsWhereItWasAndIsPulledBackOnScreen) {
    HWND dlg = OpenHotlist({{"A", "http://a.example/"}});
    ASSERT_NE(dlg, nullptr);
    // SWP_NOSIZE makes the two zero sizes count for nothing; the window just moves to 40,30.
    SetWindowPos(dlg, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    EXPECT_EQ(Hotlist_Window(), nullptr);
    // The default is an empty string, so a key that was not saved fails the comparison instead of
    // passing by chance.
    char text[32];
    GetPrivateProfileStringA("Hotlist Window", "x", "", text, sizeof text, App.ini_path);
    EXPECT_STREQ(text, "40");
    GetPrivateProfileStringA("Hotlist Window", "y", "", text, sizeof text, App.ini_path);
    EXPECT_STREQ(text, "30");

    // Adds no entry, so the folder still holds just "A"; the call serves to open a new window that
    // reads the saved position.
    dlg = OpenHotlist({});
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    DestroyWindow(dlg);

    // The old window is gone before these writes, so its own saving of the position cannot replace
    // them, and the next Show has to create a window and read the keys.
    WritePrivateProfileStringA("Hotlist Window", "x", "99999", App.ini_path);
    WritePrivateProfileStringA("Hotlist Window", "y", "99999", App.ini_path);
    dlg = OpenHotlist({});
    GetWindowRect(dlg, &r);
    // The window is shifted as a whole until its right and bottom edges meet the full-screen
    // client size. If that were 1920 wide and the window 300, its left edge would land at 1620.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
}

TEST_F(HistWinTest, HotlistShowsTheNewestFirstAndDeleteKeepsASensibleSelection) {
    HWND dlg = OpenHotlist({{"First", "http://1.example/"},
                            {"Second", "http://2.example/"},
                            {"Third", "http://3.example/"}});
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"Third", "Second", "First"}));
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);  // Go To line 0: the newest entry
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].url, "http://3.example/");

    Select(dlg, 2);  // the last line
    SendMessageA(dlg, WM_COMMAND, IDC_TOOL_DELETE, 0);
    EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"Third", "Second"}));
    EXPECT_EQ(Selected(dlg), 1);
    Select(dlg, 0);
    SendMessageA(dlg, WM_COMMAND, IDC_TOOL_DELETE, 0);
    EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"Second"}));
    SendMessageA(dlg, WM_COMMAND, IDC_TOOL_DELETE, 0);
    EXPECT_TRUE(Lines(dlg).empty());
    // An empty list leaves nothing to act on, so these four buttons must be disabled. The id is
    // printed to tell which one failed.
    for (int id : {IDC_TOOL_GOTO, IDC_TOOL_DELETE, IDC_TOOL_EDIT, IDC_TOOL_EXPORT})
        EXPECT_FALSE(Enabled(dlg, id)) << id;
    // The deletions must have reached the hotlist table, not just the list box.
    EXPECT_EQ(Hash_Count(Hotlist_CurrentFolder()), 0);
}

TEST_F(HistWinTest, DeleteAndEditActOnThePickedEntryWhenTheTableChangedMeanwhile) {
    HWND dlg = OpenHotlist({{"Keep", "http://keep.example/"}, {"Pick", "http://pick.example/"}});
    Select(dlg, 0);  // "Pick"
    // An entry arrives while the list is not refilled: line 0 is no longer the newest entry.
    Hash_Add(Hotlist_CurrentFolder(), "http://late.example/", "Late", 0);
    SendMessageA(dlg, WM_COMMAND, IDC_TOOL_EDIT, 0);
    HWND edit = FindTool("Edit Hotlist Entry");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(IsWindowEnabled(dlg));
    char text[64];
    GetDlgItemTextA(edit, IDC_EDIT_HOTLIST_URL, text, sizeof text);
    EXPECT_STREQ(text, "http://pick.example/");
    SetDlgItemTextA(edit, IDC_EDIT_HOTLIST_TITLE, "Picked");
    // The URL is the key of the table, so this change must make the old key disappear and the new
    // one appear.
    SetDlgItemTextA(edit, IDC_EDIT_HOTLIST_URL, "http://picked.example/");
    // Another arrival before OK.
    Hash_Add(Hotlist_CurrentFolder(), "http://later.example/", "Later", 0);
    SendMessageA(edit, WM_COMMAND, IDOK, 0);
    // The dialog reports its answer through a posted message, so the entry changes and the tool
    // window is enabled again only once the queue has been served.
    cmdtest::Pump();
    EXPECT_TRUE(IsWindowEnabled(dlg));
    HashTable* t = Hotlist_CurrentFolder();
    const char* title = nullptr;
    // Hash_Find gives a negative number when the key is absent and an index from 0 when it is
    // found.
    EXPECT_LT(Hash_Find(t, "http://pick.example/", nullptr, nullptr), 0);
    ASSERT_GE(Hash_Find(t, "http://picked.example/", &title, nullptr), 0);
    EXPECT_STREQ(title, "Picked");
    EXPECT_GE(Hash_Find(t, "http://late.example/", nullptr, nullptr), 0);
    // The edited entry keeps its place between "Late" and "Keep" instead of becoming the newest,
    // and the refilled list now shows both late arrivals.
    EXPECT_EQ(Lines(dlg), (std::vector<std::string>{"Later", "Late", "Picked", "Keep"}));

    // Delete likewise removes the line's entry, not the one now at its index.
    Select(dlg, 3);  // "Keep"
    Hash_Add(t, "http://last.example/", "Last", 0);
    SendMessageA(dlg, WM_COMMAND, IDC_TOOL_DELETE, 0);
    EXPECT_LT(Hash_Find(t, "http://keep.example/", nullptr, nullptr), 0);
    EXPECT_GE(Hash_Find(t, "http://picked.example/", nullptr, nullptr), 0);
}

TEST_F(HistWinTest, EditHotlistEntryKeepsFullFieldsAndCancelChangesNothing) {
    // Both buffers fit exactly: "Seven!!" needs 7 characters and a terminator, the URL 15 and a
    // terminator. A limit one too small in the dialog would cut the last character.
    char title[8] = "", url[16] = "";
    HWND owner = frame_;
    // The return value 0 means that the dialog is open, not that it was answered. OK writes into
    // title and url later, so the buffers must live until the result message has come.
    ASSERT_EQ(
        HotWin_EditEntry(owner, "Seven!!", "http://a.b/cdef", title, url, sizeof title, sizeof url),
        0);
    HWND edit = FindTool("Edit Hotlist Entry");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(IsWindowEnabled(owner));
    SendMessageA(edit, WM_COMMAND, IDOK, 0);
    MSG m;
    bool answered = false;
    // Takes the messages by hand so that the result is seen here and not passed to the frame's
    // window procedure. It is posted to the owner, with wParam 1 for OK and 0 for Cancel.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_DIALOG_RESULT && m.hwnd == owner)
            answered = m.wParam == 1;
        else
            DispatchMessageA(&m);
    EXPECT_TRUE(answered);
    EXPECT_STREQ(title, "Seven!!");  // 7 characters in 8 bytes: the last one kept
    EXPECT_STREQ(url, "http://a.b/cdef");
    EXPECT_TRUE(IsWindowEnabled(owner));

    // A marker that differs from the initial text "Other", so any write to the buffer on Cancel
    // would show.
    strcpy(title, "same");
    ASSERT_EQ(HotWin_EditEntry(owner, "Other", "http://x/", title, url, sizeof title, sizeof url),
              0);
    SendMessageA(FindTool("Edit Hotlist Entry"), WM_COMMAND, IDCANCEL, 0);
    // Starts as true, so the check below passes only if a result message with wParam 0 really
    // arrived.
    answered = true;
    bool posted = false;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_DIALOG_RESULT && m.hwnd == owner)
            posted = true, answered = m.wParam != 0;
        else
            DispatchMessageA(&m);
    EXPECT_TRUE(posted);
    EXPECT_FALSE(answered);
    EXPECT_STREQ(title, "same");
}

}  // namespace

// g_exportTo is the path that the fake save dialog will pick, with an empty string standing for
// Cancel. g_exportTitle keeps the caption of the last request.
std::string g_exportTo, g_exportTitle;
// Replaces GetSaveFileNameA and keeps its contract: TRUE with the path in lpstrFile, or FALSE when
// cancelled. The title is recorded before the cancel check, and lstrcpynA cuts the path to
// nMaxFile including the terminator.
BOOL WINAPI ChooseExportFile(OPENFILENAMEA* ofn) {
    g_exportTitle = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    if (g_exportTo.empty()) return FALSE;  // cancelled
    lstrcpynA(ofn->lpstrFile, g_exportTo.c_str(), (int)ofn->nMaxFile);
    return TRUE;
}

TEST_F(HistWinTest, ExportWritesTheListAndShowsTheFileOnlyWhenItWasWritten) {
    HWND dlg = OpenHotlist({{"Saved", "http://a.example/"}});
    ASSERT_NE(dlg, nullptr);
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string name = "histwin_export_" + std::to_string(GetCurrentProcessId()) + ".htm";
    const std::string path = dir + name;
    // A file left from an earlier run would let the check of the written file pass without any
    // export.
    DeleteFileA(path.c_str());
    Sys.GetSaveFileNameA = ChooseExportFile;
    struct Case {
        std::string chosen;
        size_t loads;  // after the export
    };
    // The three cases run in order: the dialog is cancelled, the file cannot be created because
    // its folder is missing, and the file is written. Loads are counted over the whole test, so
    // only the last case may raise the count to 1.
    for (const Case& c :
         {Case{"", 0}, Case{std::string(dir) + "no such dir\\x.htm", 0}, Case{path, 1}}) {
        SCOPED_TRACE(c.chosen);
        g_exportTo = c.chosen;
        SendMessageA(dlg, WM_COMMAND, IDC_TOOL_EXPORT, 0);
        EXPECT_EQ(Loads().size(), c.loads);
    }
    // The Sys table is shared by the whole process, so the real function is put back before an
    // ASSERT below can leave the test early.
    Sys.GetSaveFileNameA = Sys_Defaults().GetSaveFileNameA;
    EXPECT_EQ(g_exportTitle, "Export Hotlist");
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is zeroed and the read stops one byte short of its end, so strstr gets a
    // terminated string.
    char text[512] = "";
    fread(text, 1, sizeof text - 1, f);
    fclose(f);
    DeleteFileA(path.c_str());
    EXPECT_NE(strstr(text, "<a href=\"http://a.example/\">Saved</a><br>"), nullptr) << text;
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].window, window_);
    const std::string url = Loads()[0].url;
    // rfind with position 0 checks that the URL starts with the scheme. Only the start and the
    // file name at the end are compared, because the path between them is rewritten as a URL.
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.size() - name.size()), name) << url;
}

TEST_F(HistWinTest, TheIconsHistoryEntryOpensTheHotlistAndTheFramesOpensTheHistory) {
    Hash_Add(Hotlist_CurrentFolder(), "http://a.example/", "A", 0);
    // A plain STATIC window serves as the hidden window, since the test calls Hidden_WndProc
    // directly and needs just a valid handle.
    HWND hidden =
        CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Hidden_WndProc(hidden, WM_SYSCOMMAND, CMD_HISTORY, 0), 0);
    HWND hotlist = Hotlist_Window();
    ASSERT_NE(hotlist, nullptr);
    EXPECT_EQ(Lines(hotlist), (std::vector<std::string>{"A"}));
    EXPECT_EQ(History_Window(), nullptr);
    // The same command id sent to the frame opens the History, so the meaning of CMD_HISTORY
    // depends on the window that receives it.
    SendMessageA(frame_, WM_COMMAND, CMD_HISTORY, 0);
    EXPECT_NE(History_Window(), nullptr);
    DestroyWindow(hidden);
}
