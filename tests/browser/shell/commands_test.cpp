// Tests of command dispatch.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/hash.h"
#include "commands_fixture.h"
#include "platform/syscalls/syscalls.h"

namespace {
using namespace cmdtest;

// Sends WM_COMMAND messages to a real frame window and checks where each command ends up:
// forwarded to the document window, carried out by the frame, or dropped. The outcome is read from
// recorders: g_received for window messages, Loads() for page loads that were started,
// doubles::errors for reported messages and closerecorder for closing. SendMessageA returns only
// after the command was handled, so the checks can follow at once. The tests change the shared
// App, Prefs and Sys tables, and a pending load has to be ended with Thread_KillWindow before the
// next load can be counted from one.
class DispatchTest : public BrowserWindowTest {};

TEST_F(DispatchTest, DocumentCommandsGoToTheDocumentWindow) {
    const int forwarded[] = {6,  7,  11, 12, 13, 14, 15, 16, 17, 20, 21, 22,  25,  26, 27,
                             32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 153, 155, 156};
    for (int id : forwarded) SendMessageA(frame_, WM_COMMAND, id, 0);
    EXPECT_EQ(DocCommands(), std::vector<int>(std::begin(forwarded), std::end(forwarded)));
    // g_received also holds the frame's messages, so the records are filtered by window before
    // lParam is checked.
    for (const Received& r : g_received) {
        if (r.window == window_->doc_window) {
            EXPECT_EQ(r.lParam, 0);
        }
    }
}

TEST_F(DispatchTest, FrameCommands) {
    SendMessageA(frame_, WM_COMMAND, CMD_EXIT, 0);  // no thread runs: no question
    SendMessageA(frame_, WM_COMMAND, CMD_NEW_WINDOW, 0);
    SendMessageA(frame_, WM_COMMAND, CMD_CLOSE, 0);
    SendMessageA(frame_, WM_COMMAND, 340, 0);  // the globe: Stop, then Home
    // The one load comes from CMD_NEW_WINDOW. The Home that 340 leads to appears only as a command
    // received by the document window and starts no load here.
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_NE(Loads()[0].window, window_);  // a new window, on the home page
    EXPECT_NE(Loads()[0].window->frame, nullptr);
    EXPECT_EQ(closerecorder::close_all, 1);
    bool closed = false;
    // WM_CLOSE may stand anywhere among the recorded messages, so the whole list is searched.
    for (const Received& r : g_received) closed |= r.window == frame_ && r.msg == WM_CLOSE;
    EXPECT_TRUE(closed);
    EXPECT_EQ(DocCommands(), std::vector<int>{CMD_HOME});
}

TEST_F(DispatchTest, KioskCarriesOutOnlyItsCommands) {
    Prefs.kiosk = 1;
    // Ids 14, 21, 22 and 27 reach the document window in normal mode, as the first test shows, but
    // are dropped in kiosk mode.
    const int ids[] = {2, 3, 5, 7, 10, 11, 12, 13, 14, 20, 21, 22, 27, 30, 41, 42, 43, 336};
    for (int id : ids) SendMessageA(frame_, WM_COMMAND, id, 0);
    EXPECT_EQ(DocCommands(), (std::vector<int>{7, 11, 12, 13, 20, 41, 42}));
    EXPECT_TRUE(Loads().empty());  // no new window, no help page
    // Exit still works in kiosk mode.
    EXPECT_EQ(closerecorder::close_all, 1);
}

TEST_F(DispatchTest, ForwardWithoutDocumentWindowReportsIt) {
    DestroyWindow(window_->doc_window);
    // The handle is cleared as well as destroyed, so that the forwarder sees that there is no
    // document window and not a stale handle.
    window_->doc_window = nullptr;
    SendMessageA(frame_, WM_COMMAND, CMD_RELOAD, 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    // 0x1b is 27, the id of CMD_RELOAD, printed in hexadecimal.
    EXPECT_EQ(doubles::errors[0].text, "CC_Forward: unable to forward message 0x1b.");
    EXPECT_EQ(CC_Forward(nullptr, 6), 0);  // no frame at all: reported, no crash
    EXPECT_EQ(doubles::errors.size(), 2u);
}

TEST_F(DispatchTest, OpenUrlCompletionAndLocalFilesLoadIntoTheWindow) {
    strcpy(App.url_text, "http://typed.example/page");
    // Calls the prompt's completion step directly, with the answer already in App.url_text, so no
    // dialog is needed.
    Cmd_OpenUrlPromptDone(frame_);
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].window, window_);
    EXPECT_EQ(Loads()[0].url, "http://typed.example/page");
    // Ends the first load, so that the next one is again the only entry in Loads().
    Thread_KillWindow(window_);
    Cmd_LoadLocalFile(frame_, "C:\\web pages\\a.htm");
    ASSERT_EQ(Loads().size(), 1u);
    // The drive's colon becomes '|', backslashes become slashes and the space becomes %20.
    EXPECT_EQ(Loads()[0].url, "file:///C|/web%20pages/a.htm");
}

TEST_F(DispatchTest, CustomMenuItemsLoadTheirUrlOrStartTheirCommand) {
    Prefs.custom_url_menu = Hash_New();
    Hash_Add(Prefs.custom_url_menu, "Site", "http://site.example/", 0);
    Hash_Add(Prefs.custom_url_menu, "Bare", "+no-such-program-here.exe", 0);
    Hash_Add(Prefs.custom_url_menu, "Path", "+C:\\nowhere\\missing.exe /x", 0);
    // Item ids count up from 32544 in the order of adding: 32544 is "Site", 32545 "Bare" and 32546
    // "Path". Id 32550 would be the seventh of three items.
    SendMessageA(frame_, WM_COMMAND, 32544, 0);
    SendMessageA(frame_, WM_COMMAND, 32545, 0);
    SendMessageA(frame_, WM_COMMAND, 32546, 0);
    SendMessageA(frame_, WM_COMMAND, 32550, 0);  // no such item: nothing
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(Loads()[0].url, "http://site.example/");
    // A leading '+' marks a program to start. The advice depends on the command: a bare name
    // points to the path, one with a directory to that directory. The '+' is left out of the
    // message, the arguments are kept.
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].window, nullptr);
    EXPECT_EQ(doubles::errors[0].text,
              "Unable to launch program 'no-such-program-here.exe'.  Please make sure it is in "
              "your path.");
    EXPECT_EQ(doubles::errors[1].text,
              "Unable to launch program 'C:\\nowhere\\missing.exe /x'.  Please make sure it exists "
              "in the "
              "specified directory.");
    // The table is freed and the pointer cleared, so that later code cannot reach the freed menu.
    Hash_Delete(Prefs.custom_url_menu);
    Prefs.custom_url_menu = nullptr;
}

std::vector<std::pair<std::string, UINT>> g_winhelp;
BOOL WINAPI FakeWinHelp(HWND, LPCSTR file, UINT command, ULONG_PTR) {
    g_winhelp.push_back({file, command});
    return TRUE;
}

TEST_F(DispatchTest, HelpOpensWinHelpForHlpFilesAndAPageOtherwise) {
    Sys.WinHelpA = FakeWinHelp;
    g_winhelp.clear();
    char dir[] = "C:\\Prog";
    App.program_directory = dir;
    struct Case {
        const char* file;
        bool winhelp;
    } cases[] = {{"help/topics.htm", false},
                 {"NAVORA.HLP", true},
                 {"manual.hlp", true},
                 {"noext", false},
                 {"dir.hlp\\guide.txt", false}};
    // Only the last extension counts, in either case: "NAVORA.HLP" goes to WinHelp, while
    // "dir.hlp\\guide.txt" has ".hlp" in its directory and loads as a page.
    for (const Case& c : cases) {
        g_winhelp.clear();
        Thread_KillWindow(window_);
        strcpy(Prefs.help_file, c.file);
        SendMessageA(frame_, WM_COMMAND, CMD_HELP, 0);
        // Called for pages too: it must send HELP_QUIT only after WinHelp was used.
        App_QuitHelp();
        if (c.winhelp) {
            EXPECT_EQ(g_winhelp, (std::vector<std::pair<std::string, UINT>>{
                                     {std::string("C:\\Prog\\") + c.file, (UINT)HELP_FINDER},
                                     {std::string("C:\\Prog\\") + c.file, (UINT)HELP_QUIT}}))
                << c.file;
            EXPECT_TRUE(Loads().empty()) << c.file;
        } else {
            EXPECT_TRUE(g_winhelp.empty()) << c.file;
            ASSERT_EQ(Loads().size(), 1u) << c.file;
            // rfind with position 0 tests for a prefix, here the program directory in URL form.
            EXPECT_EQ(Loads()[0].url.rfind("file:///C|/Prog/", 0), 0u) << Loads()[0].url;
        }
    }
    Prefs.help_file[0] = 0;  // no help file: nothing at all
    Thread_KillWindow(window_);
    g_winhelp.clear();
    App_ShowHelp(frame_);
    App_QuitHelp();
    EXPECT_TRUE(Loads().empty());
    EXPECT_TRUE(g_winhelp.empty());
    // The pointer refers to the local array dir, so it must not outlive this test.
    App.program_directory = nullptr;
    Sys.WinHelpA = Sys_Defaults().WinHelpA;
}

// A text field with the focus takes Cut, Copy, Paste, Select All and Undo; the other
// accelerators still reach the frame.
WNDPROC g_editOwn;
// WM_COMMAND is offered to the shell together with the field's original procedure; every other
// message goes straight to that procedure.
LRESULT CALLBACK FieldProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND) return Cmd_EditFieldCommand(h, g_editOwn, wp, lp);
    return CallWindowProcA(g_editOwn, h, msg, wp, lp);
}

TEST_F(DispatchTest, TextFieldTakesItsEditingCommandsAndPassesTheRestToTheFrame) {
    HWND field = CreateWindowA("EDIT", "some text", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20,
                               window_->doc_window, nullptr, App.instance, nullptr);
    g_editOwn = (WNDPROC)SetWindowLongPtrA(field, GWLP_WNDPROC, (LONG_PTR)FieldProc);
    // A high word of 1 marks the command as coming from an accelerator.
    SendMessageA(field, WM_COMMAND, MAKEWPARAM(CMD_SELECT_ALL, 1), 0);
    DWORD start = 0, end = 0;
    SendMessageA(field, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    // "some text" has nine characters, so the selection 0 to 9 covers all of it.
    EXPECT_EQ(end, 9u);
    SendMessageA(field, WM_COMMAND, MAKEWPARAM(CMD_CUT, 1), 0);
    char text[32] = "?";
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ(text, "");
    SendMessageA(field, WM_COMMAND, MAKEWPARAM(CMD_UNDO, 1), 0);
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ(text, "some text");
    g_received.clear();
    SendMessageA(field, WM_COMMAND, MAKEWPARAM(CMD_RELOAD, 1), 0);
    SendMessageA(field, WM_COMMAND, MAKEWPARAM(CMD_NEXT_WINDOW, 1), 0);
    // The frame receives both commands but passes only Reload on to the document window; Next
    // Window ends at the frame.
    EXPECT_EQ(FrameCommands(), (std::vector<int>{CMD_RELOAD, CMD_NEXT_WINDOW}));
    EXPECT_EQ(DocCommands(), std::vector<int>{CMD_RELOAD});
}

}  // namespace
