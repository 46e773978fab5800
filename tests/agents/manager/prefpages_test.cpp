// The preference sub-pages: each control writes its setting through as it changes, the password
// controls follow the password library beside the program, values out of range are refused
// and not stored.
#include <gtest/gtest.h>

#include <functional>

#include "agents/common/agentmessages.h"
#include "agents/manager/backups.h"
#include "agents/manager/prefaccess.h"
#include "agents/manager/prefagents.h"
#include "agents/manager/prefglobal.h"
#include "agents/manager/preflog.h"
#include "agents/manager/resource.h"
#include "platform/muscroll/muscroll.h"
#include "strip_fixture.h"

namespace {

// The helpers work the real controls, so that the page's own handlers run; the tests then read the
// registry with TreeValue to see what was written.
class PrefPagesTest : public StripTest {
  protected:
    // Returns null if the page can't be created, after deleting the object; callers check this
    // with ASSERT_TRUE. A page that was created is ended with DestroyWindow, not with delete.
    template <class Page>
    Page* Make() {
        auto* page = new Page(&host);
        if (!page->CreatePage()) {
            delete page;
            return nullptr;
        }
        page->ShowWindow(SW_SHOW);
        return page;
    }
    // BM_CLICK makes the button act as if pressed by the mouse: a check box changes its state and
    // the page gets BN_CLICKED.
    static void Click(CWnd* page, UINT id) {
        ::SendMessageA(::GetDlgItem(page->m_hWnd, id), BM_CLICK, 0, 0);
    }
    // CB_SETCURSEL changes the selection without telling the parent, so CBN_SELCHANGE is sent by
    // hand; without it the page would not store the choice. Items count from 0.
    static void Choose(CWnd* page, UINT id, int item) {
        HWND combo = ::GetDlgItem(page->m_hWnd, id);
        ::SendMessageA(combo, CB_SETCURSEL, item, 0);
        ::SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    }
    // Gives -1 when nothing is selected.
    static int Chosen(CWnd* page, UINT id) {
        return (int)::SendDlgItemMessageA(page->m_hWnd, id, CB_GETCURSEL, 0, 0);
    }
    static CString ItemText(CWnd* page, UINT id, int item) {
        char text[128] = "";
        ::SendDlgItemMessageA(page->m_hWnd, id, CB_GETLBTEXT, item, (LPARAM)text);
        return text;
    }
    static bool Enabled(CWnd* page, UINT id) {
        return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE;
    }
    // The edit typed into and then left.
    static void TypeAndLeave(CWnd* page, UINT id, LPCSTR text, UINT next) {
        ::SetFocus(::GetDlgItem(page->m_hWnd, id));
        ::SetDlgItemTextA(page->m_hWnd, id, text);
        ::SetFocus(::GetDlgItem(page->m_hWnd, next));
    }
    // Puts one variant of the library beside the program, or none for null. The log is deleted
    // too, so that lines found later come from this variant. Call it before the page is made and
    // after the last page is destroyed: Windows will not delete a DLL that is still loaded.
    void UseVeldur(LPCSTR variant) {
        CString target = CPreferencesGlobal::PasswordLibraryPath();
        DeleteFileA(target);
        DeleteFileA(TestProgramDirectory() + "veldur.log");
        if (variant)
            CopyFileA(TestProgramDirectory() + "veldur\\" + variant + "\\VELDUR.DLL", target,
                      FALSE);
    }
};

TEST_F(PrefPagesTest, PrefPagesPasswordControlsFollowTheLibraryBesideTheProgram) {
    // Each control depends on one function of its own: "establish" enables only the change button,
    // "exists" only the check box, "both" the two of them. A library with neither counts the same
    // as no library.
    struct Case {
        const char* variant;  // NULL: no library
        bool change, passwordOnly;
    } cases[] = {{nullptr, false, false},
                 {"none", false, false},
                 {"establish", true, false},
                 {"exists", false, true},
                 {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant ? c.variant : "no library");
        UseVeldur(c.variant);
        CPreferencesGlobal* page = Make<CPreferencesGlobal>();
        ASSERT_TRUE(page);
        EXPECT_EQ(Enabled(page, IDC_CHANGE_PASSWORD), c.change);
        EXPECT_EQ(Enabled(page, IDC_PASSWORD_ONLY), c.passwordOnly);
        EXPECT_TRUE(Enabled(page, IDC_ANIMATE_ICONS)) << "the rest of the page works";
        if (c.change) {
            Click(page, IDC_CHANGE_PASSWORD);
            std::string log = ReadBytes(TestProgramDirectory() + "veldur.log");
            char line[64];
            // The library logs the window handle it was given, so the line shows that the page
            // passed its own: a handle of 0x1234 is expected as "Establish_PW 4660".
            snprintf(line, sizeof line, "Establish_PW %lu\n",
                     (unsigned long)(ULONG_PTR)page->m_hWnd);
            EXPECT_NE(log.find(line), std::string::npos) << log;
        }
        page->DestroyWindow();
    }

    // A library in the current directory is not the program's.
    UseVeldur(nullptr);
    // The full variant is used, so both controls would be enabled if this copy were loaded.
    CopyFileA(TestProgramDirectory() + "veldur\\both\\VELDUR.DLL", dir / "VELDUR.DLL", FALSE);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // The page looks for the library while it is being made, so the directory is changed just
    // around that. It is set back before the ASSERT, which could otherwise leave the test with the
    // wrong directory.
    SetCurrentDirectoryA(dir.Path());
    CPreferencesGlobal* page = Make<CPreferencesGlobal>();
    SetCurrentDirectoryA(cwd);
    ASSERT_TRUE(page);
    EXPECT_FALSE(Enabled(page, IDC_CHANGE_PASSWORD));
    EXPECT_FALSE(Enabled(page, IDC_PASSWORD_ONLY));
    page->DestroyWindow();
    DeleteFileA(dir / "VELDUR.DLL");
}

// The main window of the program, which hears what Restore Previous Setup tells it.
class MainWindow : public CWnd {
  public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message is recorded and answered here and goes no further; the rest takes the usual
        // way through CWnd.
        if (message == AgentMessage(AgentMsgRegistryChanged)) {
            changes.push_back({wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The parameters of each change message, in the order they came.
    std::vector<std::pair<WPARAM, LPARAM>> changes;
};

TEST_F(PrefPagesTest, PrefPagesGlobalWritesEachSettingAndRestoresThePreviousSetup) {
    UseVeldur("both");
    // The backup file lies beside the program and not in the test's directory, so one from an
    // earlier run could still be there and would enable the button.
    DeleteFileA(BackupFilePath(kLastBackup));
    CPreferencesGlobal* page = Make<CPreferencesGlobal>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(Enabled(page, IDC_RESTORE_SETUP)) << "no lasttime.reg beside the program";
    EXPECT_EQ(Chosen(page, IDC_STARTUP_STATE), 0) << "\"minimized\"";
    EXPECT_EQ(ItemText(page, IDC_STARTUP_STATE, 1), "hide");
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_ANIMATE_ICONS), 1u);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_FAST_RESPONSE), 1u);

    // The box was checked, so the click clears it and "n" is stored.
    Click(page, IDC_ANIMATE_ICONS);
    EXPECT_EQ(TreeValue("ZelEng\\properties\\animation"), "n");
    // The items are 0 minimized, 1 hide and 2 normal; the text is stored, not the index.
    Choose(page, IDC_STARTUP_STATE, 1);
    EXPECT_EQ(TreeValue("ZelEng\\properties\\startup"), "hide");
    Choose(page, IDC_STARTUP_STATE, 2);
    EXPECT_EQ(TreeValue("ZelEng\\properties\\startup"), "normal");
    Click(page, IDC_LITTLE_MEMORY);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\virtual"), "1");
    // Checked is stored as 8 and unchecked as 4, so clearing the box writes a value too and does
    // not remove it.
    Click(page, IDC_PASSWORD_ONLY);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\tabstop"), "8");
    Click(page, IDC_PASSWORD_ONLY);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\tabstop"), "4");
    page->DestroyWindow();

    // A backup of this tree, then other values; the restore brings the backup's back.
    ASSERT_TRUE(WriteLastBackup(ManagerRoot()));
    // A new page is made, because the button's state is settled when the page is created.
    page = Make<CPreferencesGlobal>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(Enabled(page, IDC_RESTORE_SETUP));
    Click(page, IDC_ANIMATE_ICONS);
    Choose(page, IDC_STARTUP_STATE, 1);
    // Without this check the test could pass with a restore that did nothing, had the click not
    // changed the value to "y".
    ASSERT_EQ(TreeValue("ZelEng\\properties\\animation"), "y");
    MainWindow mainWnd;
    mainWnd.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr);
    // The restore reports to the application's main window. The pointer is cleared right after the
    // click, as the window is a local object that must not be reached once the test is over.
    app.m_pMainWnd = &mainWnd;
    Click(page, IDC_RESTORE_SETUP);
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(TreeValue("ZelEng\\properties\\animation"), "n");
    EXPECT_EQ(TreeValue("ZelEng\\properties\\startup"), "normal");
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_ANIMATE_ICONS), 0u) << "the controls read it again";
    EXPECT_EQ(Chosen(page, IDC_STARTUP_STATE), 2);
    ASSERT_EQ(mainWnd.changes.size(), 1u);
    // All 32 bits are set: a restore may change any part of the tree, so every kind of change is
    // reported in one message.
    EXPECT_EQ(mainWnd.changes[0], (std::pair<WPARAM, LPARAM>{0, (LPARAM)0xFFFFFFFF}));
    page->DestroyWindow();
    mainWnd.DestroyWindow();
    DeleteFileA(BackupFilePath(kLastBackup));
    UseVeldur(nullptr);
}

TEST_F(PrefPagesTest, PrefPagesAgentsKeysActionsViewersAndDestinations) {
    // The path ends with a backslash, as the page shows path and component simply joined: "C:\Html
    // Viewer\" and "hview.exe". Both are stored before the page is made.
    SetDefault(ManagerRoot() + "\\Content-Type\\text/html\\path", "C:\\Html Viewer\\");
    SetDefault(ManagerRoot() + "\\Content-Type\\text/html\\component", "hview.exe");
    CPreferencesAgents* page = Make<CPreferencesAgents>();
    ASSERT_TRUE(page);
    CString viewer;
    page->GetDlgItemText(IDC_VIEWER, viewer);
    EXPECT_EQ(viewer, dir.Path() + "notepad.exe") << "text/plain's viewer first";
    // Item 0 is text/plain and item 1 is text/html.
    Choose(page, IDC_CONTENT_TYPE, 1);
    page->GetDlgItemText(IDC_VIEWER, viewer);
    EXPECT_EQ(viewer, "C:\\Html Viewer\\hview.exe");
    Choose(page, IDC_CONTENT_TYPE, 0);
    page->GetDlgItemText(IDC_VIEWER, viewer);
    EXPECT_EQ(viewer, dir.Path() + "notepad.exe") << "each type keeps its own viewer";

    // No keys: Launches (32804), as installed; Ctrl: Edits.
    EXPECT_EQ(ItemText(page, IDC_KEY_ACTION, Chosen(page, IDC_KEY_ACTION)), "Launches");
    // The modifiers are 0 none, 1 Ctrl and 2 Shift. Choosing one only shows its action; a new
    // action is stored under the modifier shown at the time.
    Choose(page, IDC_MODIFIER_KEY, 1);
    EXPECT_EQ(ItemText(page, IDC_KEY_ACTION, Chosen(page, IDC_KEY_ACTION)), "Edits");
    // Action 3 is stored as command 1053 and action 2, Edits, as 32802.
    Choose(page, IDC_KEY_ACTION, 3);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\ctrlkey"), "1053");
    Choose(page, IDC_KEY_ACTION, 2);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\ctrlkey"), "32802");
    // Going to Shift and back shows that the actions are kept apart: Shift has none, and Ctrl
    // still has Edits.
    Choose(page, IDC_MODIFIER_KEY, 2);
    EXPECT_EQ(ItemText(page, IDC_KEY_ACTION, Chosen(page, IDC_KEY_ACTION)), "<no action>");
    Choose(page, IDC_MODIFIER_KEY, 1);
    EXPECT_EQ(ItemText(page, IDC_KEY_ACTION, Chosen(page, IDC_KEY_ACTION)), "Edits");

    Click(page, IDC_SKIP_FIRST);
    EXPECT_EQ(TreeValue("Launcher\\properties\\persist"), "1");
    TypeAndLeave(page, IDC_MAX_DESTINATIONS, "20", IDC_VIEWER);
    EXPECT_EQ(TreeValue("Launcher\\properties\\maxdest"), "20");
    app.boxes.clear();
    // 500 is above the upper limit of 100, so leaving the edit brings up the message and the 20
    // stored before stays.
    TypeAndLeave(page, IDC_MAX_DESTINATIONS, "500", IDC_VIEWER);
    EXPECT_EQ(TreeValue("Launcher\\properties\\maxdest"), "20") << "out of range: not stored";
    ASSERT_FALSE(app.boxes.empty());
    EXPECT_EQ(app.boxes[0], "Type a number from 1 to 100.");
    // The edit still holds 500, so the page refuses to be left until the number is put right.
    EXPECT_FALSE(page->CanLeave());
    page->DestroyWindow();
}

TEST_F(PrefPagesTest, PrefPagesAgentsSaysSoWithoutTheViewersKey) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ManagerRoot() + "\\Content-Type");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ManagerRoot() + "\\Content-Type");
    CPreferencesAgents* page = Make<CPreferencesAgents>();
    ASSERT_TRUE(page);
    // The message comes while the page is being made. It is still created, with an empty viewer
    // field.
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "unable to get Viewer preferences");
    CString viewer;
    page->GetDlgItemText(IDC_VIEWER, viewer);
    EXPECT_EQ(viewer, "");
    page->DestroyWindow();
}

TEST_F(PrefPagesTest, PrefPagesAccessColoursByTypeAndTheTrace) {
    CPreferencesAccess* page = Make<CPreferencesAccess>();
    ASSERT_TRUE(page);
    const char* types[] = {"Window", "Gray text", "Selection", "Selected text"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemText(page, IDC_ACCESS_TYPE, i), types[i]);
    // Reads the colour from the item's data and not from its text. With nothing selected it gives
    // (COLORREF)-1, which no RGB value can equal, since RGB leaves the top byte at 0.
    auto colourShown = [&] {
        int item = Chosen(page, IDC_ACCESS_COLOR);
        return item < 0 ? (COLORREF)-1
                        : (COLORREF)::SendDlgItemMessageA(page->m_hWnd, IDC_ACCESS_COLOR,
                                                          CB_GETITEMDATA, item, 0);
    };
    EXPECT_EQ(colourShown(), RGB(255, 255, 255)) << "Window's colour, as installed";
    Choose(page, IDC_ACCESS_TYPE, 2);
    EXPECT_EQ(colourShown(), RGB(0, 0, 128));
    HWND colours = ::GetDlgItem(page->m_hWnd, IDC_ACCESS_COLOR);
    // Red is looked up by its colour value, so the test does not depend on its place in the list.
    int red = -1;
    for (int i = 0; i < (int)::SendMessageA(colours, CB_GETCOUNT, 0, 0); ++i)
        if ((COLORREF)::SendMessageA(colours, CB_GETITEMDATA, i, 0) == RGB(255, 0, 0)) red = i;
    ASSERT_GE(red, 0);
    Choose(page, IDC_ACCESS_COLOR, red);
    // A COLORREF keeps red in its lowest byte, so RGB(255, 0, 0) is 255 as a number.
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\accclrhlt"), "255") << "a decimal colour";
    Choose(page, IDC_ACCESS_TYPE, 0);
    EXPECT_EQ(colourShown(), RGB(255, 255, 255));
    Choose(page, IDC_ACCESS_TYPE, 2);
    EXPECT_EQ(colourShown(), RGB(255, 0, 0)) << "the type keeps the colour chosen";
    // Written behind the open page's back, so the page is made again to read it. 1234567 is
    // RGB(135, 214, 18), which the list does not offer.
    SetDefault(ManagerRoot() + "\\AgentMgr\\properties\\accclrgtx", "1234567");
    page->DestroyWindow();
    page = Make<CPreferencesAccess>();
    ASSERT_TRUE(page);
    Choose(page, IDC_ACCESS_TYPE, 1);
    EXPECT_EQ(colourShown(), (COLORREF)-1) << "a colour not in the list selects nothing";
    Click(page, IDC_ACCESS_TRACE);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\acctrace"), "1");
    page->DestroyWindow();
}

TEST_F(PrefPagesTest, PrefPagesLogKeepsItsCountWithinRangeWithTheSpin) {
    CPreferencesLog* page = Make<CPreferencesLog>();
    ASSERT_TRUE(page);
    HWND spin = ::GetDlgItem(page->m_hWnd, IDC_KEEP_MESSAGES_SPIN);
    ASSERT_TRUE(spin) << "the spin control's class is loaded with the page";
    // The range comes packed in one value: the lower limit, 100, in the low word and the upper,
    // 32767, in the high word.
    EXPECT_EQ(::SendMessageA(spin, MSM_GETRANGE, 0, 0), MAKELONG(100, 32767));
    CString count;
    page->GetDlgItemText(IDC_KEEP_MESSAGES, count);
    EXPECT_EQ(count, "500");
    TypeAndLeave(page, IDC_KEEP_MESSAGES, "250", IDC_SPECIAL_SCROLLBAR);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\logtotmsg"), "250");
    Click(page, IDC_SPECIAL_SCROLLBAR);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\logspecsb"), "1");
    app.boxes.clear();
    // One below the lower limit: refused, and the 250 stored before stays.
    TypeAndLeave(page, IDC_KEEP_MESSAGES, "99", IDC_SPECIAL_SCROLLBAR);
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\logtotmsg"), "250");
    // The whole list is compared, so the message must have come exactly once.
    EXPECT_EQ(app.boxes, std::vector<std::string>{"Type a number from 100 to 32767."});
    page->DestroyWindow();
}

// A common dialog run by the page, answered from a timer once it shows.
struct Answer {
    // Must be the dialog's exact title, as FindWindow compares the whole text.
    const char* caption;
    int button;
    std::string fileName;  // typed into the file dialog's name field first
    // Stays false if the dialog never showed, which makes RunAnswered report failure.
    bool answered = false;
};
// A timer callback gets no pointer from its caller, so the answer is passed through this global.
// It is set only while RunAnswered runs, which allows one dialog at a time.
Answer* g_answer = nullptr;
// The modal dialog's own message loop dispatches the timer, so this runs while the page is still
// waiting inside the dialog call. "#32770" is the window class of Windows dialogs. Until the
// dialog is found, the timer simply fires again.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = g_answer ? FindWindowA("#32770", g_answer->caption) : nullptr;
    if (!dlg) return;
    // Stopped before answering, so that a later tick can't press the button a second time.
    KillTimer(nullptr, id);
    if (!g_answer->fileName.empty()) SetDlgItemTextA(dlg, 1152, g_answer->fileName.c_str());
    // Posted and not sent: the callback returns first, and the dialog then closes from its own
    // loop.
    PostMessageA(dlg, WM_COMMAND, g_answer->button, 0);
    g_answer->answered = true;
}
// The timer has to be set before run, which does not return until the dialog is closed. The global
// points at this function's own copy of the answer, so it is cleared before that copy goes away.
// The second KillTimer matters when no dialog was found; otherwise the timer has already stopped.
bool RunAnswered(Answer answer, const std::function<void()>& run) {
    g_answer = &answer;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerDialog);
    run();
    KillTimer(nullptr, timer);
    g_answer = nullptr;
    return answer.answered;
}

TEST_F(PrefPagesTest, PrefPagesFontDialogOpensOnThePageFontAndStoresTheChoice) {
    SetProperty("AgentMgr", "agtfontname", "Courier New");
    SetProperty("AgentMgr", "agtfontsize", "12");
    SetProperty("AgentMgr", "agtfontstyle", "3");
    SetProperty("AgentMgr", "agtfontcolor", "255");
    SetProperty("AgentMgr", "unsupported", "1");
    CPreferencesAgents* page = Make<CPreferencesAgents>();
    ASSERT_TRUE(page);
    // Cancel changes nothing.
    SetProperty("AgentMgr", "agtfontsize", "14");
    ASSERT_TRUE(RunAnswered({"Font", IDCANCEL, ""}, [&] { page->ChooseFont(); }));
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\agtfontsize"), "14");
    // OK takes the font the dialog opened on: the stored one, size and style included.
    SetProperty("AgentMgr", "agtfontsize", "12");
    ASSERT_TRUE(RunAnswered({"Font", IDOK, ""}, [&] { page->ChooseFont(); }));
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\agtfontname"), "Courier New");
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\agtfontsize"), "12");
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\agtfontstyle"), "3") << "bold and italic";
    EXPECT_EQ(TreeValue("AgentMgr\\properties\\agtfontcolor"), "255");
    CString face, size;
    page->GetDlgItemText(IDC_AGT_FONT_NAME, face);
    page->GetDlgItemText(IDC_AGT_FONT_SIZE, size);
    EXPECT_EQ(face, "Courier New");
    EXPECT_EQ(size, "12");
    page->DestroyWindow();
}

TEST_F(PrefPagesTest, PrefPagesBrowseForViewerStoresThePathAndKeepsTheCurrentDirectory) {
    CString viewer = dir / "Some Viewer.exe";
    // The file has to exist so that the dialog can find the path typed into it; it is not run.
    WriteBytes(viewer, "MZ");
    CPreferencesAgents* page = Make<CPreferencesAgents>();
    ASSERT_TRUE(page);
    // The path belongs to the type chosen, text/html; text/plain must keep its viewer, as checked
    // at the end.
    Choose(page, IDC_CONTENT_TYPE, 1);
    char before[MAX_PATH];
    // A file dialog may change the current directory of the whole process, so it is noted before
    // and compared after.
    GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_TRUE(
        RunAnswered({"Browse for Viewer", IDOK, (LPCSTR)viewer}, [&] { page->OnBrowseViewer(); }));
    char after[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(after, before);
    CString shown;
    page->GetDlgItemText(IDC_VIEWER, shown);
    // Compared without regard to case, as Windows file names don't depend on it.
    EXPECT_EQ(shown.CompareNoCase(viewer), 0) << shown;
    // The path chosen is split in two: the directory with its final backslash, and the file name
    // with its blank kept.
    EXPECT_EQ(TreeValue("Content-Type\\text/html\\path").CompareNoCase(dir.Path()), 0);
    EXPECT_EQ(TreeValue("Content-Type\\text/html\\component").CompareNoCase("Some Viewer.exe"), 0);
    EXPECT_EQ(TreeValue("Content-Type\\text/plain\\component"), "notepad.exe");
    page->DestroyWindow();
}

}  // namespace
