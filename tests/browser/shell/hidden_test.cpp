// Tests of the hidden main window.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "platform/syscalls/syscalls.h"
#include "support/doubles.h"
#include "support/shell/startup_recorder.h"

namespace {

int g_closeAll;
int CountCloseAll() {
    ++g_closeAll;
    return 0;
}
int g_boxes;
int g_answer;
std::string g_boxText;
// Stands in for the system message box: it counts the call, keeps the text and returns the answer
// the test has chosen.
int WINAPI FakeBox(HWND owner, LPCSTR text, LPCSTR, UINT) {
    ++g_boxes;
    g_boxText = text ? text : "";
    // The question is asked with every window disabled and without an owner.
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(IsWindowEnabled(App.hidden_window));
    return g_answer;
}

// A stand-in document window: counts message 1351.
int g_sysColorNotices;
// WM_USER is 1024, and 1024 + 327 gives 1351. Frames and documents made by the fixture both use
// this procedure, so the count would also show a notice sent to a frame by mistake.
LRESULT CALLBACK DocProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 327) ++g_sysColorNotices;
    return DefWindowProcA(h, msg, wp, lp);
}

// Stays alive on every call except an abort, which it answers with THREAD_DONE, so a thread made
// with it lasts until it is killed.
int Idle(WindowContext*, int32_t state, void**) { return state == THREAD_ABORT ? THREAD_DONE : 1; }

class HiddenTest : public ::testing::Test {
  protected:
    // Window classes belong to the process, so they are registered once for the whole suite and
    // not before each test.
    static void SetUpTestSuite() {
        App.instance = GetModuleHandleA(nullptr);
        App.short_name = "navora";
        App.product_name = "Quellin";
        Hidden_RegisterClass();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DocProc;
        wc.hInstance = App.instance;
        wc.lpszClassName = "HiddenTestDoc";
        RegisterClassA(&wc);
    }
    void SetUp() override {
        doubles::Reset();
        doubles::HookErrors();
        startuprecorder::Reset();
        Thread_Init();
        // The previous hook is kept so that TearDown can hand it back.
        closeAllBefore = App_SetCloseAllHook(CountCloseAll);
        Sys.MessageBoxA = FakeBox;
        g_closeAll = g_boxes = g_sysColorNotices = 0;
        // With IDNO as the default, a question that a test did not expect refuses the exit.
        g_answer = IDNO;
        App.window_list = nullptr;
        ASSERT_EQ(Hidden_Create(), 1);
        hidden = App.hidden_window;
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        for (WindowContext* w : contexts) {
            // Destroying the frame takes its child document window with it, so only the frame
            // needs a call.
            if (w->frame) DestroyWindow(w->frame);
            Mem_Free(w);
        }
        // The contexts were freed just above, so the list must be emptied before the hidden window
        // is destroyed and could look at it.
        App.window_list = nullptr;
        Hidden_Destroy();
        Sys.MessageBoxA = Sys_Defaults().MessageBoxA;
        App_SetCloseAllHook(closeAllBefore);
        MSG m;
        // Messages still queued are thrown away without being dispatched, so they can't reach the
        // next test.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // A browser window of the list with a frame and a document window.
    WindowContext* Browser() {
        WindowContext* w = static_cast<WindowContext*>(Mem_Alloc(sizeof(WindowContext)));
        w->type = 1;
        w->frame = CreateWindowA("HiddenTestDoc", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 200, nullptr, nullptr, App.instance, nullptr);
        w->doc_window = CreateWindowA("HiddenTestDoc", "doc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                      w->frame, nullptr, App.instance, nullptr);
        // New windows go to the head of the list, so the latest one created comes first.
        w->next = App.window_list;
        App.window_list = w;
        contexts.push_back(w);
        return w;
    }
    // GetMenuItemID gives a separator's id as 0, which is where the trailing 0 in the expected
    // Window menu comes from.
    static std::vector<UINT> Items(HMENU menu) {
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
        return ids;
    }
    // Popups have no command id, so they are found by position and title, with the ampersand as
    // part of the text. FALSE asks for the window's own copy of the menu; TRUE would reset it and
    // lose the added entries.
    static HMENU Popup(const char* title) {
        HMENU system = GetSystemMenu(App.hidden_window, FALSE);
        for (int i = 0; i < GetMenuItemCount(system); ++i) {
            char text[64] = "";
            GetMenuStringA(system, i, text, sizeof text, MF_BYPOSITION);
            if (text == std::string(title)) return GetSubMenu(system, i);
        }
        return nullptr;
    }
    HWND hidden = nullptr;
    std::vector<WindowContext*> contexts;
    App_CloseAllHook closeAllBefore = nullptr;
};

TEST_F(HiddenTest, SystemMenuHoldsTheFourPopups) {
    HMENU system = GetSystemMenu(hidden, FALSE);
    // GetMenuState answers -1 for an item that does not exist, which here means the command was
    // removed and not just greyed.
    for (UINT removed : {SC_RESTORE, SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE})
        EXPECT_EQ(GetMenuState(system, removed, MF_BYCOMMAND), (UINT)-1) << removed;
    EXPECT_NE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(Items(Popup("&File")), (std::vector<UINT>{2, 3, 4}));
    EXPECT_EQ(Items(Popup("&Navigate")), (std::vector<UINT>{23, 24}));
    EXPECT_EQ(Items(Popup("&Help")), (std::vector<UINT>{30, 31}));
    char text[64];
    GetMenuStringA(Popup("&File"), 2, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&New Window\tCtrl+N");
    HMENU window = Popup("&Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetMenuItemCount(window), 0);
    // Tile, Cascade and a separator come with the first opening only.
    for (int opening = 0; opening < 2; ++opening) {
        // Sent by hand in place of opening the menu. The second round must find the same three
        // items, so the filling may not repeat itself.
        SendMessageA(hidden, WM_INITMENUPOPUP, (WPARAM)window, 0);
        EXPECT_EQ(Items(window), (std::vector<UINT>{28, 29, 0}));
    }
}

TEST_F(HiddenTest, CloseAndSessionEndAskOnlyWhileThreadsRun) {
    struct Case {
        UINT message;
        bool thread;
        int answer;
        LRESULT result;
        int boxes, closed;
    } cases[] = {
        {WM_CLOSE, false, IDNO, 1, 0, 1},           {WM_CLOSE, true, IDNO, 0, 1, 0},
        {WM_CLOSE, true, IDYES, 1, 1, 1},           {WM_QUERYENDSESSION, false, IDNO, 1, 0, 1},
        {WM_QUERYENDSESSION, true, IDNO, 0, 1, 0},  // the session end is refused
        {WM_QUERYENDSESSION, true, IDYES, 1, 1, 1},
    };
    // Each row starts without threads and with fresh counters. For example, WM_CLOSE with a thread
    // and IDNO asks once, closes nothing and returns 0; with IDYES it asks once, runs the close
    // hook once and returns 1.
    for (const Case& c : cases) {
        while (Thread_First()) Thread_Kill(Thread_First());
        if (c.thread) {
            ASSERT_NE(Thread_Create(Idle, nullptr, nullptr), nullptr);
        }
        g_boxes = g_closeAll = 0;
        g_answer = c.answer;
        EXPECT_EQ(SendMessageA(hidden, c.message, 0, 0), c.result);
        EXPECT_EQ(g_boxes, c.boxes);
        EXPECT_EQ(g_closeAll, c.closed);
        EXPECT_TRUE(IsWindow(hidden));  // destroyed only by the release at exit
        // The question disables the windows while it is up, so this checks that they are enabled
        // again whatever the answer was.
        EXPECT_TRUE(IsWindowEnabled(hidden));
    }
    EXPECT_EQ(g_boxText, "Are you sure you want to exit?");
}

TEST_F(HiddenTest, IconNeverOpensButBringsTheTopFrame) {
    EXPECT_EQ(SendMessageA(hidden, WM_QUERYOPEN, 0, 0), 0);  // no frame: nothing
    WindowContext* lower = Browser();
    WindowContext* upper = Browser();
    // Raised to the top of the window order so that it, and not the other frame, is the one to be
    // brought back from its minimized state.
    SetWindowPos(upper->frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(upper->frame, SW_MINIMIZE);
    EXPECT_EQ(SendMessageA(hidden, WM_QUERYOPEN, 0, 0), 0);
    EXPECT_FALSE(IsIconic(upper->frame));  // restored
    EXPECT_TRUE(IsWindow(lower->frame));
}

TEST_F(HiddenTest, SystemCommands) {
    HWND focus = GetFocus();
    // Entries of a system menu arrive as WM_SYSCOMMAND, so the program's own small ids come
    // through the same message as SC_CLOSE.
    EXPECT_EQ(SendMessageA(hidden, WM_SYSCOMMAND, 24, 0), 0);
    EXPECT_EQ(startuprecorder::hotactivate, (std::vector<HWND>{focus}));
    EXPECT_EQ(SendMessageA(hidden, WM_SYSCOMMAND, 28, 0), 1);
    EXPECT_EQ(SendMessageA(hidden, WM_SYSCOMMAND, 29, 0), 1);
    // Commands for a frame do nothing without one.
    EXPECT_EQ(SendMessageA(hidden, WM_SYSCOMMAND, 31, 0), 0);
}

TEST_F(HiddenTest, OpenUrlPromptsOverTheTopFrame) {
    WindowContext* w = Browser();
    EXPECT_EQ(SendMessageA(hidden, WM_SYSCOMMAND, CMD_OPEN_URL, 0), 0);
    HWND prompt = FindWindowA(nullptr, "Open URL");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(GetWindow(prompt, GW_OWNER), w->frame);
    DestroyWindow(prompt);
    // DestroyWindow removes the prompt without going through its buttons, so the frame is enabled
    // by hand.
    EnableWindow(w->frame, TRUE);
}

TEST_F(HiddenTest, SystemColoursRebuildTheBrushAndTellTheDocuments) {
    App_CreateColorBrush();
    Browser();
    Browser();
    App.display_depth = 24;
    EXPECT_EQ(SendMessageA(hidden, WM_SYSCOLORCHANGE, 0, 0), 0);
    ASSERT_NE(App.button_face_brush, nullptr);
    LOGBRUSH brush;
    ASSERT_EQ(GetObjectA(App.button_face_brush, sizeof brush, &brush), (int)sizeof brush);
    EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_BTNFACE));
    // Two browsers own four windows of the counting class, so exactly 2 means one notice for each
    // browser.
    EXPECT_EQ(g_sysColorNotices, 2);
    EXPECT_EQ(startuprecorder::palettes_rebuilt, 1);
    App.display_depth = 8;
    SendMessageA(hidden, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(startuprecorder::palettes_rebuilt, 1);  // the display palette instead
    // The cleanup list also has to clear the pointer, so that nothing keeps using a deleted brush.
    App_RunCleanupList();
    EXPECT_EQ(App.button_face_brush, nullptr);
}

TEST_F(HiddenTest, PaletteMessagesRepaintOnlyOnEightBitDisplays) {
    WindowContext* w = Browser();
    UpdateWindow(w->doc_window);
    // Leaves the document with nothing to repaint, so an update region found later must come from
    // the palette message.
    ValidateRect(w->doc_window, nullptr);
    App.display_depth = 24;
    EXPECT_EQ(SendMessageA(hidden, WM_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hidden, WM_PALETTECHANGED, (WPARAM)w->frame, 0), 0);
    EXPECT_FALSE(GetUpdateRect(w->doc_window, nullptr, FALSE));
    App.display_depth = 8;
    // A palette change the window caused itself is ignored, as reacting to it could set off
    // another change without end.
    EXPECT_EQ(SendMessageA(hidden, WM_PALETTECHANGED, (WPARAM)hidden, 0), 0);  // its own change
    EXPECT_EQ(SendMessageA(hidden, WM_PALETTECHANGED, (WPARAM)w->frame, 0), 1);
    EXPECT_TRUE(GetUpdateRect(w->doc_window, nullptr, FALSE));
    // The depth is a field of the shared App, so it is set back for the tests that follow.
    App.display_depth = 0;
}

}  // namespace
