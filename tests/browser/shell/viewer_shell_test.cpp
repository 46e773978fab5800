// The window commands the shell carries out for an image viewer.
#include <windows.h>
#include <gtest/gtest.h>

#include "browser/core/ghist.h"
#include "browser/resource.h"
#include "browser/services.h"
#include "commands_fixture.h"

namespace {

class ViewerShellTest : public cmdtest::BrowserWindowTest {
  protected:
    void TearDown() override {
        for (const char* caption : {"History", "Hotlist"})
            if (HWND w = Tool(caption)) DestroyWindow(w);
        GHist_Free();
        BrowserWindowTest::TearDown();
    }
    static HWND Tool(const char* caption) {
        HWND w = FindWindowA("#32770", caption);
        return w && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() ? w : nullptr;
    }
};

// The viewer's Navigate menu says "History...": that opens the History window, as in a frame.
TEST_F(ViewerShellTest, HistoryFromAViewerOpensTheHistoryWindow) {
    GHist_Free();
    EXPECT_EQ(WinList_WindowCommand(frame_, CMD_HISTORY), 1);
    EXPECT_NE(Tool("History"), nullptr);
    EXPECT_EQ(Tool("Hotlist"), nullptr);
    // A frame's own command is not the viewers'.
    EXPECT_EQ(WinList_WindowCommand(frame_, CMD_RELOAD), 0);
}

}  // namespace
