// The hotlist window's code (bookmark/) linked into a test program, with a stand-in for the
// browser's export: the rows follow the tree's watch events, the menus follow the selection,
// and the options, Delete, the save question and the dialogs' keyboard handling act as the
// user sees them.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bookmark/bookmark.h"
#include "bookmark/hotstate.h"
#include "bookmark/hotwatch.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

// Runs the hotlist window inside the test and judges it by its rows, menu texts, status line and
// the shared Hot state. The fixture builds a small tree, creates the window over it and takes both
// down again, so tests start from the same rows. Input goes through Key and Command, and tree
// changes come back through Deliver; they use SendMessage, so their effect can be checked on the
// next line. BoxAnswerer works from a second thread because a message box blocks the thread that
// opened it. URLs handed to the browser collect in g_went.
static std::vector<std::string> g_went;

extern "C" int WINAPI GOTO_SELECTED_HOTLIST_FROMDLL(LPSTR url) {
    // A null URL is kept as an empty string, since a std::string cannot be built from a null
    // pointer; the call still shows up as one entry.
    g_went.push_back(url ? url : "");
    return 1;
}

namespace {

// Sending rather than posting means the window has handled the notice before this returns, so no
// message loop is needed between a tree change and the check. Handles that no longer name a window
// are skipped.
void Deliver(HWND watcher, WPARAM wParam, LPARAM lParam) {
    if (IsWindow(watcher)) SendMessageA(watcher, WM_COMMAND, wParam, lParam);
}

// With levels, a row reads as its depth and title, such as "2 Deep" for a folder two levels below
// the top. Rows under a collapsed branch are listed too.
std::vector<std::string> Rows(HWND tree, bool levels) {
    std::vector<std::string> rows;
    int n = (int)SendMessageA(tree, STM_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // STM_GETTEXT is given no buffer size here, so titles used in these tests must stay below
        // 256 characters.
        char text[256] = "";
        SendMessageA(tree, STM_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        std::string row = text;
        if (levels) row = std::to_string(SendMessageA(tree, STM_GETLEVEL, i, 0)) + " " + row;
        rows.push_back(row);
    }
    return rows;
}

std::string MenuText(int id) {
    char text[300] = "";
    GetMenuStringA(Hot.menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// GetMenuState answers -1 for an id the menu lacks, which has every bit set, so a missing entry
// reads as both greyed and checked.
bool Greyed(int id) { return (GetMenuState(Hot.menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
bool Checked(int id) { return (GetMenuState(Hot.menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

std::string WindowText(HWND w) {
    char text[300] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// Changes the calling thread's key table, where the high bit 0x80 means down. The sent WM_KEYDOWN
// messages do not touch that table, so Ctrl and Shift stay as set here until another call;
// TearDown releases them even when a test stopped early.
void HoldKeys(bool ctrl, bool shift) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The message bypasses the queue and TranslateMessage, so no WM_CHAR follows it.
void Key(HWND w, WPARAM key) { SendMessageA(w, WM_KEYDOWN, key, 0); }

void Command(int id) { SendMessageA(Hot.window, WM_COMMAND, id, 0); }

// Answers this process's message boxes that carry the caption with the button, and keeps
// their texts, until it goes out of scope.
class BoxAnswerer {
  public:
    BoxAnswerer(const char* caption, int answer) : caption_(caption), answer_(answer) {
        // Started in the constructor's body, when the other members already exist, because the
        // thread uses them at once. It looks for boxes about every 10 ms.
        thread_ = std::thread([this] {
            while (!stop_) {
                EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
                Sleep(10);
            }
        });
    }
    // The join has to come before the members go: the thread still uses them, and destroying a
    // joinable std::thread ends the program.
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    // Returns a copy made under the lock, because the polling thread may be adding a text at the
    // same moment.
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

  private:
    // Called for each top-level window; returning TRUE keeps the enumeration going whether or not
    // the window matched. "#32770" is the system's dialog class, which message boxes share with
    // other dialogs, so the caption has to match as well. It is read after the cheaper tests
    // because, within one process, GetWindowText sends a message to the thread that owns the
    // window.
    static BOOL CALLBACK Visit(HWND w, LPARAM self_) {
        auto* self = reinterpret_cast<BoxAnswerer*>(self_);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char cls[16] = "";
        GetClassNameA(w, cls, sizeof cls);
        if (pid != GetCurrentProcessId() || lstrcmpA(cls, "#32770") || !IsWindowVisible(w) ||
            WindowText(w) != self->caption_ || self->answered_.count(w))
            return TRUE;
        std::string text;
        EnumChildWindows(w, CollectStatic, reinterpret_cast<LPARAM>(&text));
        {
            // The text is stored before the button is pressed, so once the box has closed and its
            // caller goes on, Texts() already holds it.
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->texts_.push_back(text);
        }
        // The box can still be open at the next poll; without this mark its text would be kept
        // twice and the answer posted twice.
        self->answered_.insert(w);
        // A message box's buttons have their return values as control ids, so a WM_COMMAND
        // carrying IDYES closes it as if Yes had been clicked.
        PostMessageA(w, WM_COMMAND, self->answer_, 0);
        return TRUE;
    }
    // Buttons are left out by class and an icon by its empty text, which leaves the message
    // itself.
    static BOOL CALLBACK CollectStatic(HWND w, LPARAM text) {
        char cls[16] = "";
        GetClassNameA(w, cls, sizeof cls);
        std::string t = WindowText(w);
        if (!lstrcmpiA(cls, "Static") && !t.empty()) *reinterpret_cast<std::string*>(text) += t;
        return TRUE;
    }

    std::string caption_;
    int answer_;
    std::atomic<bool> stop_{false};
    // Used by the polling thread alone, so it needs no lock.
    std::set<HWND> answered_;
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread thread_;
};

// Root { Alpha { Deep {}, a1 }, Beta {}, Home } in a window, with the root current.
class HotWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Resetting the whole state keeps a test from seeing handles, options or flags of the one
        // before.
        Hot = HotState();
        Hot.instance = GetModuleHandleA(nullptr);
        HotWatch_SetSender(Deliver);
        g_went.clear();
        Hot.root = HotItem_New(HOT_ROOT, nullptr, HotStr_Dup("Root"));
        alpha = HotTree_NewFolder(Hot.root, HotStr_Dup("first"), HotStr_Dup("Alpha"));
        deep = HotTree_NewFolder(alpha, nullptr, HotStr_Dup("Deep"));
        HotTree_NewUrl(alpha, HotStr_Dup("http://a1/"), HotStr_Dup("a1"));
        beta = HotTree_NewFolder(Hot.root, nullptr, HotStr_Dup("Beta"));
        home = HotTree_NewUrl(Hot.root, HotStr_Dup("http://home/"), HotStr_Dup("Home"));
        ASSERT_TRUE(HotView_Register());
        ASSERT_TRUE(HotView_Create(nullptr));
        Hot.window_count = 1;
        // The contents list shows the children of current_folder, so this is set before the lists
        // are filled.
        Hot.current_folder = Hot.root;
        HotView_FillFolders();
        HotView_FillContents();
        HotView_SetModified(false);
        HotView_UpdateMenus();
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        file = std::string(dir) + "hotwindow_test.htm";
        // A file left by an earlier run would make the checks for a written hotlist pass or fail
        // wrongly.
        DeleteFileA(file.c_str());
        Hot.path = file;
    }
    void TearDown() override {
        HoldKeys(false, false);
        if (Hot.window) {
            // Destroying a modified window saves the file or opens the save question, and nobody
            // would answer that here. Clearing the flag avoids both.
            Hot.modified = false;
            DestroyWindow(Hot.window);
        }
        EXPECT_EQ(Hot.window, nullptr);
        HotTree_Delete(Hot.root, nullptr);
        Hot.root = nullptr;
        HotWatch_Clear();
        DeleteFileA(file.c_str());
    }
    std::vector<std::string> Folders() { return Rows(Hot.folder_tree, true); }
    std::vector<std::string> Contents() { return Rows(Hot.contents, false); }
    int Selected() { return (int)SendMessageA(Hot.contents, STM_GETSELCOUNT, 0, 0); }
    static bool Exists(const std::string& path) {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // The tree owns these items. A pointer is dead once a test deletes its item or a folder above
    // it: deleting alpha takes deep along.
    HotItem *alpha = nullptr, *deep = nullptr, *beta = nullptr, *home = nullptr;
    std::string file;
};

using Strings = std::vector<std::string>;

TEST_F(HotWindowTest, RowsFollowTheWatchEvents) {
    ASSERT_EQ(Folders(), (Strings{"0 Root", "1 Alpha", "2 Deep", "1 Beta"}));
    ASSERT_EQ(Contents(), (Strings{"Alpha", "Beta", "Home"}));

    // A folder added below a collapsed branch goes after the branch's last row, one level down.
    SendMessageA(Hot.folder_tree, STM_EXPAND, 1, MAKELPARAM(0, 0));
    HotItem* gamma = HotTree_NewFolder(alpha, nullptr, HotStr_Dup("Gamma"));
    HotTree_NewFolder(gamma, nullptr, HotStr_Dup("Inner"));
    // Alpha's branch ends at row 2, so Gamma becomes row 3 and Inner row 4, and Beta moves from
    // row 3 to row 5.
    EXPECT_EQ(Folders(), (Strings{"0 Root", "1 Alpha", "2 Deep", "2 Gamma", "3 Inner", "1 Beta"}));
    EXPECT_EQ(Contents(), (Strings{"Alpha", "Beta", "Home"})) << "Alpha is not the current folder";
    HotTree_NewUrl(Hot.root, HotStr_Dup("http://new/"), HotStr_Dup("New"));
    EXPECT_EQ(Contents(), (Strings{"Alpha", "Beta", "Home", "New"}));

    // A changed URL shows its new title and its URL; a changed folder renames both its rows.
    HotTree_SetTexts(home, HotStr_Dup("http://home2/"), HotStr_Dup("Home2"));
    EXPECT_EQ(Contents()[2], "Home2");
    EXPECT_EQ(WindowText(Hot.status), "http://home2/");
    HotTree_SetTexts(beta, nullptr, HotStr_Dup("Beta2"));
    EXPECT_EQ(Contents()[1], "Beta2");
    EXPECT_EQ(Folders()[5], "1 Beta2");
    // A folder has no URL to show, so the status line loses the one left by the item changed
    // before.
    EXPECT_EQ(WindowText(Hot.status), "");

    // Alpha becomes current through its row; renaming it renames its row.
    SendMessageA(Hot.folder_tree, STM_EXPAND, 1, MAKELPARAM(1, 1));
    // Home picks row 0 and Down row 1, which is Alpha. Using keys instead of setting
    // current_folder makes the window's own selection code refill the contents.
    Key(Hot.folder_tree, VK_HOME);
    Key(Hot.folder_tree, VK_DOWN);
    ASSERT_EQ(Hot.current_folder, alpha);
    EXPECT_EQ(Contents(), (Strings{"Deep", "a1", "Gamma"}));
    HotTree_SetTexts(alpha, nullptr, HotStr_Dup("Alpha2"));
    EXPECT_EQ(Folders()[1], "1 Alpha2");

    // Deleting the current folder takes its branch's rows and makes the root current.
    HotTree_Delete(alpha, Hot.root);
    // Of six rows, the four of the branch go: Alpha2, Deep, Gamma and Inner.
    EXPECT_EQ(Folders(), (Strings{"0 Root", "1 Beta2"}));
    EXPECT_EQ(Hot.current_folder, Hot.root);
    EXPECT_EQ(Contents(), (Strings{"Beta2", "Home2", "New"}));
    // The window's own row list has to stay in step with the control, one entry for each remaining
    // row.
    EXPECT_EQ(Hot.folder_rows.size(), 2u);
}

TEST_F(HotWindowTest, SelectingTheCurrentFolderAgainKeepsTheContents) {
    Key(Hot.contents, VK_END);
    ASSERT_EQ(Selected(), 1);
    ASSERT_EQ(Hot.current_item, home);
    // Row 0 is the root, which is current already. A refill would drop the selection in the
    // contents, so the count would fall from 1 to 0.
    Key(Hot.folder_tree, VK_HOME);
    EXPECT_EQ(Selected(), 1) << "the contents were refilled";
    EXPECT_EQ(Hot.current_item, home);
}

TEST_F(HotWindowTest, MenuTextsAndGreyingFollowTheSelection) {
    struct State {
        const char* what;
        std::string edit_right, delete_right;
        bool right_greyed, goto_greyed;
    };
    // The root stays current through all the states, so the left-hand texts are fixed here and
    // only the right-hand ones come from the case.
    auto check = [&](const State& s) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(MenuText(IDM_EDIT_LEFT), "Folder \"Root\" (on left)");
        EXPECT_FALSE(Greyed(IDM_EDIT_LEFT));
        EXPECT_FALSE(Greyed(IDM_DELETE_LEFT));
        EXPECT_EQ(MenuText(IDM_EDIT_RIGHT), s.edit_right);
        for (int id : {IDM_DELETE_RIGHT, IDM_MOVE_RIGHT, IDM_COPY_RIGHT}) {
            EXPECT_EQ(MenuText(id), s.delete_right) << id;
            EXPECT_EQ(Greyed(id), s.right_greyed) << id;
        }
        EXPECT_EQ(Greyed(IDM_EDIT_RIGHT), s.right_greyed);
        EXPECT_EQ(Greyed(IDM_GOTO), s.goto_greyed);
    };
    const std::string none = " \"no selection\" (on right)";
    check({"nothing selected", none, none, true, true});
    Key(Hot.contents, VK_HOME);
    check(
        {"one folder", "Folder \"Alpha\" (on right)", "Folder \"Alpha\" (on right)", false, true});
    Key(Hot.contents, VK_END);
    check({"one URL", "URL \"Home\" (on right)", "URL \"Home\" (on right)", false, false});
    EXPECT_EQ(WindowText(Hot.status), "http://home/");
    // End has left row 2 selected; Shift+Home extends the selection from there up to row 0, which
    // makes three rows.
    HoldKeys(false, true);
    Key(Hot.contents, VK_HOME);
    HoldKeys(false, false);
    ASSERT_EQ(Selected(), 3);
    // Only the wording for delete, move and copy differs from the state without a selection; the
    // greying is the same.
    check({"several", none, " \"selected items\" (on right)", true, true});
    EXPECT_EQ(WindowText(Hot.status), "");

    EXPECT_TRUE(Greyed(IDM_SAVE));
    HotView_SetModified(true);
    EXPECT_FALSE(Greyed(IDM_SAVE));
}

TEST_F(HotWindowTest, ShowAndHideLinesAlternateAndReachTheImportTree) {
    // Static because window procedures cannot capture locals; cleared below so that a repeated run
    // in one process starts empty.
    static std::vector<WPARAM> folder_lines, import_lines;
    static WNDPROC folder_proc, import_proc;
    struct Spy {
        // Notes the wParam of STM_SHOWLINES and passes every message on to the control's own
        // procedure, so the tree goes on working.
        static LRESULT CALLBACK Folder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == STM_SHOWLINES) folder_lines.push_back(wp);
            return CallWindowProcA(folder_proc, w, m, wp, lp);
        }
        static LRESULT CALLBACK Import(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == STM_SHOWLINES) import_lines.push_back(wp);
            return CallWindowProcA(import_proc, w, m, wp, lp);
        }
    };
    folder_lines.clear();
    import_lines.clear();
    folder_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Hot.folder_tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Spy::Folder)));
    EXPECT_EQ(MenuText(IDM_LINES), "Hide lines");
    Command(IDM_LINES);
    EXPECT_EQ(MenuText(IDM_LINES), "Show lines");
    Command(IDM_IMPORT);
    // The import tree exists only once its dialog is open, so it can be spied on only from here
    // and misses the first switch.
    ASSERT_TRUE(Hot.import_tree);
    import_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Hot.import_tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Spy::Import)));
    Command(IDM_LINES);
    EXPECT_EQ(MenuText(IDM_LINES), "Hide lines");
    Command(IDM_LINES);
    EXPECT_EQ(MenuText(IDM_LINES), "Show lines");
    // Lines start out shown, so three commands hide, show and hide them: 0, 1, 0. The import tree
    // sees the last two.
    EXPECT_EQ(folder_lines, (std::vector<WPARAM>{0, 1, 0}));
    EXPECT_EQ(import_lines, (std::vector<WPARAM>{1, 0}));
    SendMessageA(Hot.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(Hot.import, nullptr);
}

TEST_F(HotWindowTest, DeleteWithConfirmOffDeletesAtOnceWithoutTheDialog) {
    ASSERT_TRUE(Checked(IDM_CONFIRM_DELETE));
    Command(IDM_CONFIRM_DELETE);
    EXPECT_FALSE(Checked(IDM_CONFIRM_DELETE));
    Key(Hot.contents, VK_END);
    Command(IDM_DELETE_RIGHT);
    EXPECT_EQ(Contents(), (Strings{"Alpha", "Beta"}));
    // Counts direct children only: Alpha and Beta remain, while Deep and a1 inside Alpha are not
    // included.
    EXPECT_EQ(HotTree_Count(Hot.root), 2);
    EXPECT_TRUE(Hot.modified);
    // The dialog may have been created as long as it was not shown.
    EXPECT_TRUE(Hot.del == nullptr || !IsWindowVisible(Hot.del)) << "the dialog was shown";

    // A folder from the left tree goes with its branch's rows.
    Key(Hot.folder_tree, VK_HOME);
    Key(Hot.folder_tree, VK_DOWN);
    ASSERT_EQ(Hot.current_folder, alpha);
    Command(IDM_DELETE_LEFT);
    EXPECT_EQ(Folders(), (Strings{"0 Root", "1 Beta"}));
    EXPECT_EQ(Hot.current_folder, Hot.root);
    EXPECT_TRUE(Hot.del == nullptr || !IsWindowVisible(Hot.del));
}

TEST_F(HotWindowTest, ManualSaveAsksOnDestroyOnlyWhenModified) {
    struct Case {
        bool manual, modified;
        int answer;
        bool asked, written;
    } cases[] = {
        {true, true, IDYES, true, true},
        {true, true, IDNO, true, false},
        {true, false, IDYES, false, false},
        {false, true, IDNO, false, true},  // automatic: saved without a question
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.manual << c.modified << c.answer);
        // The first case uses the window from SetUp. Each case destroys its window, so the later
        // ones need a new one, filled again from the tree that outlived it.
        if (!first) {
            ASSERT_TRUE(HotView_Create(nullptr));
            Hot.current_folder = Hot.root;
            HotView_FillFolders();
            HotView_FillContents();
        }
        first = false;
        // Removes what the previous case saved; otherwise the IDNO case would find the file
        // written by the IDYES case.
        DeleteFileA(file.c_str());
        Command(c.manual ? IDM_SAVE_MANUAL : IDM_SAVE_AUTO);
        EXPECT_EQ(Checked(IDM_SAVE_MANUAL), c.manual);
        EXPECT_EQ(Checked(IDM_SAVE_AUTO), !c.manual);
        // Set last, so the flag has the case's value at the moment of destruction whatever the
        // steps above did to it.
        HotView_SetModified(c.modified);
        std::vector<std::string> texts;
        {
            // Must be polling before DestroyWindow, which does not return while the question is
            // open. The texts are copied out before the answerer goes.
            BoxAnswerer answerer("Did you forget?", c.answer);
            DestroyWindow(Hot.window);
            texts = answerer.Texts();
        }
        EXPECT_EQ(texts,
                  c.asked ? Strings{"Would you like to save your modified hotlist?"} : Strings{});
        EXPECT_EQ(Exists(file), c.written);
        EXPECT_EQ(Hot.window, nullptr);
    }
}

TEST_F(HotWindowTest, AddDialogsMoveTheFocusAndPressTheirButtonsThemselves) {
    ShowWindow(Hot.window, SW_SHOW);
    Command(IDM_ADD_URL);
    HWND dialog = Hot.add_url;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(WindowText(dialog), "Add URL to  Root");
    ShowWindow(dialog, SW_SHOW);
    HWND title = GetDlgItem(dialog, IDC_TITLE), url = GetDlgItem(dialog, IDC_VALUE);
    HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
    // These two bits ask a dialog manager to leave all keys, Tab included, to the control. The
    // controls therefore have to move the focus and press the buttons themselves, which the rest
    // of this test checks.
    for (HWND w : {title, url, ok, cancel})
        EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0) & (DLGC_WANTALLKEYS | DLGC_WANTTAB),
                  DLGC_WANTALLKEYS | DLGC_WANTTAB);

    // Tab and Shift+Tab go round the four controls in their order.
    SetFocus(title);
    // Starts at the title, so the fourth Tab has to wrap from Cancel back to it.
    for (HWND next : {url, ok, cancel, title}) {
        Key(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), next);
    }
    HoldKeys(false, true);
    Key(title, VK_TAB);
    EXPECT_EQ(GetFocus(), cancel);
    HoldKeys(false, false);
    // The characters of those keys never reach the edit.
    SetWindowTextA(title, "Page");
    // A message loop would produce these characters from the key presses; Key does not, so they
    // are sent by hand.
    SendMessageA(title, WM_CHAR, '\t', 0);
    SendMessageA(title, WM_CHAR, '\r', 0);
    EXPECT_EQ(WindowText(title), "Page");

    // Return in an edit is OK: the URL is added to the current folder and selected alone.
    SetWindowTextA(url, "http://page/");
    Key(title, VK_RETURN);
    EXPECT_EQ(Contents(), (Strings{"Alpha", "Beta", "Home", "Page"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(WindowText(Hot.status), "http://page/");
    EXPECT_EQ(Hot.add_url, nullptr) << "dialogs close after their action by default";
    EXPECT_FALSE(IsWindow(dialog));

    // Escape is Cancel; Space on a button presses it when the key comes up.
    Command(IDM_ADD_FOLDER);
    ASSERT_TRUE(Hot.add_folder);
    // Sent to the edit, not to the Cancel button, since Escape has to work wherever the focus is.
    Key(GetDlgItem(Hot.add_folder, IDC_NAME), VK_ESCAPE);
    EXPECT_EQ(Hot.add_folder, nullptr);
    Command(IDM_ADD_FOLDER);
    ASSERT_TRUE(Hot.add_folder);
    SetDlgItemTextA(Hot.add_folder, IDC_NAME, "Made");
    HWND made_ok = GetDlgItem(Hot.add_folder, IDOK);
    Key(made_ok, VK_SPACE);
    EXPECT_TRUE(Hot.add_folder) << "pressed on the key going down";
    SendMessageA(made_ok, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(Hot.add_folder, nullptr);
    // The root is still current, so the new folder comes last, at level 1.
    EXPECT_EQ(Folders().back(), "1 Made");

    // Import goes round its six controls, the format box and the buttons included.
    Command(IDM_IMPORT);
    ASSERT_TRUE(Hot.import);
    ShowWindow(Hot.import, SW_SHOW);
    std::vector<HWND> ring;
    // The focus begins on IDC_IMPORT_FILE and the list ends with it, so six Tabs must make one
    // full round.
    for (int id : {IDC_BROWSE, IDC_FORMAT, IDC_LOAD_FILE, IDOK, IDCANCEL, IDC_IMPORT_FILE})
        ring.push_back(GetDlgItem(Hot.import, id));
    SetFocus(GetDlgItem(Hot.import, IDC_IMPORT_FILE));
    for (HWND next : ring) {
        Key(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), next);
    }
    Key(GetFocus(), VK_ESCAPE);
    EXPECT_EQ(Hot.import, nullptr);
    EXPECT_EQ(Hot.import_tree, nullptr);
}

TEST_F(HotWindowTest, DoubleClicksOpenFoldersAndHandURLsToTheBrowserOnce) {
    ShowWindow(Hot.window, SW_SHOW);
    // Sends the notice the tree control would give its parent for a double click. It carries no
    // row, so the selected one is opened and has to be chosen first.
    auto dblclk = [] {
        SendMessageA(Hot.window, WM_COMMAND, MAKEWPARAM(IDC_CONTENTS, STN_DBLCLK_TEXT),
                     reinterpret_cast<LPARAM>(Hot.contents));
    };
    Key(Hot.contents, VK_HOME);
    dblclk();
    EXPECT_EQ(Hot.current_folder, alpha);
    EXPECT_EQ(Contents(), (Strings{"Deep", "a1"}));
    EXPECT_TRUE(g_went.empty());
    EXPECT_TRUE(IsWindowVisible(Hot.window));

    Key(Hot.contents, VK_END);
    dblclk();
    // Comparing the whole list also rejects a second hand-over of the same URL.
    EXPECT_EQ(g_went, (Strings{"http://a1/"}));
    EXPECT_FALSE(IsWindowVisible(Hot.window));
    // The window was hidden, not destroyed, so activating only shows it again and returns 0.
    EXPECT_EQ(HOTACTIVATE(nullptr, SW_SHOWNORMAL, nullptr, nullptr), 0) << "not made again";
    EXPECT_TRUE(IsWindowVisible(Hot.window));
}

}  // namespace
