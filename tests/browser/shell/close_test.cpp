// Tests of closing windows and of the program's exit.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/ghist.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "support/doubles.h"
#include "support/ini_fixture.h"
#include "support/shell/startup_recorder.h"

namespace {

// What happened, in order: "close <name>" for each WM_CLOSE, "destroy <name>" for each
// WM_DESTROY, each noting whether the history file existed at that moment.
std::vector<std::string> g_log;
// SetUp points the history preference at this same path, so the program writes the file whose
// existence the tests and LogProc check.
std::string g_historyPath;

// Only existence is tested, not content, so a test must delete any old file before the answer
// means anything.
bool HistoryWritten() {
    return GetFileAttributesA(g_historyPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

LRESULT CALLBACK LogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    char name[64];
    GetWindowTextA(h, name, sizeof name);
    const char* saved = HistoryWritten() ? " (history saved)" : "";
    // Destroying the window here sends WM_DESTROY at once, so a closed window logs "close" and
    // then "destroy". A window destroyed directly logs "destroy" alone, which lets the log tell
    // the two ways apart.
    if (msg == WM_CLOSE) {
        g_log.push_back(std::string("close ") + name + saved);
        DestroyWindow(h);
        return 0;
    }
    if (msg == WM_DESTROY) g_log.push_back(std::string("destroy ") + name + saved);
    return DefWindowProcA(h, msg, wp, lp);
}

// Gives each test an empty window list, an empty log and no history file, with the real closing
// code in force. Browser makes a listed context whose frame logs its end; Window makes a logging
// window that no context owns, for the tool windows and viewers.
class CloseTest : public IniFixture {
  protected:
    void SetUp() override {
        IniFixture::SetUp();
        // The other test programs' recorders stand aside: these tests close for real.
        closeAllBefore = App_SetCloseAllHook(nullptr);
        planCloseBefore = App_SetPlanCloseHook(nullptr);
        // A window class can be registered only once in a process, while SetUp runs for each test.
        static bool registered;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = LogProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "CloseTestWindow";
            registered = RegisterClassA(&wc) != 0;
        }
        doubles::Reset();
        doubles::HookErrors();
        startuprecorder::Reset();
        // The TearDown of an earlier test may have closed windows, and those entries would spoil
        // the comparison of the whole log.
        g_log.clear();
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        g_historyPath = std::string(dir) + "navora-close-test-history.htm";
        DeleteFileA(g_historyPath.c_str());
        snprintf(Prefs.globhist_file, sizeof Prefs.globhist_file, "%s", g_historyPath.c_str());
        Thread_Init();
        App.window_list = nullptr;
        App.last_active_frame = nullptr;
    }
    // Plan_close unlinks the head each time, which is what ends the loop. It must run before the
    // hooks are put back, while closing is still real.
    void TearDown() override {
        while (App.window_list) Plan_close(App.window_list);
        App_SetCloseAllHook(closeAllBefore);
        App_SetPlanCloseHook(planCloseBefore);
        DeleteFileA(g_historyPath.c_str());
        startuprecorder::Reset();
        IniFixture::TearDown();
    }
    static HWND Window(const char* name, int x = 10, int y = 20, int cx = 300, int cy = 200) {
        return CreateWindowA("CloseTestWindow", name, WS_OVERLAPPEDWINDOW, x, y, cx, cy, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    // Win_NewContext puts the new context at the head of App.window_list, so the window made last
    // comes first in the list.
    static WindowContext* Browser(const char* name) {
        WindowContext* w = Win_NewContext(1);
        if (w) w->frame = Window(name);
        return w;
    }
    App_CloseAllHook closeAllBefore;
    Plan_closeHook planCloseBefore;
};

TEST_F(CloseTest, UnlinkTakesOnlyTheNamedContext) {
    WindowContext a{}, b{}, c{}, stranger{};
    struct Case {
        WindowContext* removed;
        std::vector<WindowContext*> left;
    } cases[] = {
        {&a, {&b, &c}},  // the head
        {&b, {&a, &c}},  // the middle
        {&c, {&a, &b}},  // the last
        {&stranger, {&a, &b, &c}},
        {nullptr, {&a, &b, &c}},
    };
    for (const Case& k : cases) {
        // The links are rebuilt for each case because the removal before it changed them.
        a.next = &b;
        b.next = &c;
        c.next = nullptr;
        App.window_list = &a;
        WinList_Unlink(k.removed);
        std::vector<WindowContext*> left;
        // The limit of 8 ends the walk should a bad unlink leave the list in a loop.
        for (WindowContext* w = App.window_list; w && left.size() < 8; w = w->next)
            left.push_back(w);
        EXPECT_EQ(left, k.left);
    }
    // These contexts live on the stack, so they must be off the list before TearDown passes what
    // remains to Plan_close, which frees it.
    App.window_list = nullptr;
    WinList_Unlink(&a);  // an empty list stays empty
    EXPECT_EQ(App.window_list, nullptr);
}

TEST_F(CloseTest, PlanCloseFreesOneWindowAndItsFrame) {
    WindowContext* first = Browser("first");
    WindowContext* second = Browser("second");
    ASSERT_TRUE(first && second);
    HWND frame = second->frame;
    bool aborted = false;
    struct Flag {
        bool* aborted;
    };
    // The thread's data holds a pointer to the local flag, not the flag itself, so the outcome can
    // still be read once the thread is gone.
    Flag* data = static_cast<Flag*>(Mem_Alloc(sizeof(Flag)));
    data->aborted = &aborted;
    ASSERT_NE(Thread_Create(
                  [](WindowContext*, int32_t state, void** d) -> int {
                      // Any state but an abort is handed back unchanged, so the thread does not
                      // finish by itself and only being killed sets the flag.
                      if (state == THREAD_ABORT) *static_cast<Flag*>(*d)->aborted = true;
                      return state == THREAD_ABORT ? THREAD_DONE : state;
                  },
                  data, second),
              nullptr);
    EXPECT_EQ(Plan_close(second), 0);
    EXPECT_TRUE(aborted);  // its threads were killed
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(App.window_list, first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_TRUE(IsWindow(first->frame));
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(CloseTest, PlanCloseOfAnotherTypeReportsAndStillFrees) {
    // This context has type 2 and no frame. Closing it must report the type by number and still
    // take it off the list.
    WindowContext* other = Win_NewContext(2);
    ASSERT_NE(other, nullptr);
    Plan_close(other);
    EXPECT_EQ(App.window_list, nullptr);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20054);
    EXPECT_EQ(doubles::errors[0].text,
              "Function 'Plan_close' is not implemented for window type '2'.");
}

TEST_F(CloseTest, CloseAllSavesThePlaceClosesInOrderThenSavesTheHistory) {
    WindowContext* older = Browser("older");
    WindowContext* newer = Browser("newer");
    ASSERT_TRUE(older && newer);
    // Place and size differ from the defaults that the newer window keeps (10, 20, 300 by 200), so
    // the saved values show which frame was used.
    SetWindowPos(older->frame, nullptr, 30, 40, 420, 310, SWP_NOZORDER);
    App.last_active_frame = older->frame;
    startuprecorder::hotlist_window = Window("hotlist");
    startuprecorder::history_window = Window("history");
    startuprecorder::viewers = {Window("viewer 1"), Window("viewer 2")};

    EXPECT_EQ(App_CloseAll(), 0);
    EXPECT_EQ(App.window_list, nullptr);
    // Browser frames are destroyed directly, while the tool windows and viewers are asked to close
    // first. No entry carries the "(history saved)" mark, so with the check after it this proves
    // that the history is written after the last window has gone.
    std::vector<std::string> expected = {
        "destroy newer",  "destroy older",  // the list's head first
        "close hotlist",  "destroy hotlist",  "close history",  "destroy history",
        "close viewer 1", "destroy viewer 1", "close viewer 2", "destroy viewer 2",
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_TRUE(HistoryWritten());
    // The last active frame's place, not the newest one's.
    EXPECT_EQ(Read("Document Windows", "width"), "420");
    EXPECT_EQ(Read("Document Windows", "height"), "310");
    EXPECT_EQ(Read("Document Windows", "x"), "30");
    EXPECT_EQ(Read("Document Windows", "y"), "40");
}

TEST_F(CloseTest, CloseAllTakesTheFirstFrameWhenTheLastActiveIsGone) {
    WindowContext* only = Browser("only");
    ASSERT_NE(only, nullptr);
    SetWindowPos(only->frame, nullptr, 5, 6, 333, 222, SWP_NOZORDER);
    // The handle is not null but names no window any more, so a test for null alone would not find
    // it out.
    HWND gone = Window("gone");
    DestroyWindow(gone);
    App.last_active_frame = gone;
    App_CloseAll();
    EXPECT_EQ(Read("Document Windows", "width"), "333");
    EXPECT_EQ(Read("Document Windows", "x"), "5");
    // Nothing open at all: no place is written, the history still is.
    NewIni("");
    // The first App_CloseAll already wrote the history and emptied the window list. Without this
    // deletion the last check would pass on the old file.
    DeleteFileA(g_historyPath.c_str());
    App_CloseAll();
    EXPECT_EQ(Read("Document Windows", "width"), kMissing);
    EXPECT_TRUE(HistoryWritten());
}

}  // namespace

#include "bookmark/bookmark.h"

namespace {

// A load started for a window shows as a thread belonging to it, so the tests can tell which
// window was chosen without fetching a page.
bool HasThreadOf(WindowContext* w) {
    for (Thread* t = Thread_First(); t; t = t->next)
        if (Thread_GetWindow(t) == w) return true;
    return false;
}

TEST_F(CloseTest, HotlistDllLoadsIntoTheLastActiveOrTheFrameBelowTheHotlist) {
    char url[] = "http://127.0.0.1:9/x.html";
    EXPECT_EQ(GOTO_SELECTED_HOTLIST_FROMDLL(url), 0);  // no browser window: nothing
    EXPECT_EQ(Thread_First(), nullptr);

    WindowContext* below = Browser("below");
    WindowContext* active = Browser("active");
    ASSERT_TRUE(below && active);
    App.last_active_frame = active->frame;
    GOTO_SELECTED_HOTLIST_FROMDLL(url);
    EXPECT_TRUE(HasThreadOf(active));
    EXPECT_FALSE(HasThreadOf(below));
    // The first load's thread must go, or HasThreadOf(active) would still be true in the second
    // half.
    Thread_KillWindow(active);
    Thread_RunOnce();

    // The last active frame is gone: the first frame below the Hotlist tool window.
    App.last_active_frame = nullptr;
    startuprecorder::hotlist_window = Window("hotlist");
    SetWindowPos(startuprecorder::hotlist_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(below->frame, startuprecorder::hotlist_window, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The stacking is now hotlist, below, active, while the window list has active first. Choosing
    // by list order would therefore pick the wrong window.
    SetWindowPos(active->frame, below->frame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    GOTO_SELECTED_HOTLIST_FROMDLL(url);
    EXPECT_TRUE(HasThreadOf(below));
    EXPECT_FALSE(HasThreadOf(active));
    Thread_KillWindow(below);
    Thread_RunOnce();
    // No context owns this window, so the loop in TearDown would not destroy it.
    DestroyWindow(startuprecorder::hotlist_window);
}

}  // namespace
