// Tests of error reporting and the Errors window.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/errors.h"
#include "browser/shell/helpers.h"
#include "support/doubles.h"

namespace {

// Only %s and %% are special; other format codes are copied as they stand. Arguments are inserted
// in order without being scanned again, so a percent sign in a URL or file name cannot act as a
// format.
TEST(ErrFormat, ArgumentsAndBounds) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {
        {"plain", nullptr, nullptr, "plain"},
        {"'%s' failed", "x", nullptr, "'x' failed"},
        {"%s and %s", "a", "b", "a and b"},
        {"%s%s", "", "b", "b"},
        {"100%% of %s", "it", nullptr, "100% of it"},
        {"%s %s %s", "a", "b", "a b "},  // a third %s has no argument
        {"%d is kept", "a", nullptr, "%d is kept"},
        {"%s", "%s%n%x", nullptr, "%s%n%x"},  // an argument is never a format
    };
    char out[64];
    for (const Case& c : cases) {
        Err_Format(out, sizeof out, c.text, c.first, c.second);
        EXPECT_STREQ(out, c.expected) << c.text;
    }
    std::string big(10000, 'u');
    char area[4096];
    Err_Format(area, sizeof area, "'%s'", big.c_str(), nullptr);
    // The result is cut to fit: 4095 characters, being the quote and 4094 of the letters, and the
    // closing zero.
    EXPECT_EQ(strlen(area), 4095u);
    // A buffer of one byte has room for the closing zero only.
    Err_Format(out, 1, "abc", nullptr, nullptr);
    EXPECT_STREQ(out, "");
}

// Reports in these tests go to a recording hook instead of a window. Each test starts with empty
// records, so the counts refer to that test alone.
class ErrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Message texts come from the string table of the running module, so its handle must be
        // set before anything is reported.
        App.instance = GetModuleHandleA(nullptr);
        doubles::Reset();
        Thread_Init();
    }
};

// A null first argument is skipped and the second moves into its place, so a message with one %s
// is filled whichever of the two was given.
TEST_F(ErrTest, ReportsFormatTheStringTableText) {
    WindowContext w = {};
    Err_Report(&w, 20062, "http://x/", nullptr);
    Err_Report(&w, ERR_TEXT, nullptr, "only the second");
    Err_Report(&w, 20062, nullptr, "second in the first place");
    Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    ASSERT_EQ(doubles::errors.size(), 4u);
    EXPECT_EQ(doubles::errors[0].text, "The attempt to load 'http://x/' failed.");
    EXPECT_EQ(doubles::errors[1].text, "only the second");
    EXPECT_EQ(doubles::errors[2].text, "The attempt to load 'second in the first place' failed.");
    EXPECT_EQ(doubles::errors[3].window, nullptr);
    EXPECT_EQ(
        doubles::errors[3].text,
        "Insufficient memory for requested operation.  Close unused applications and try again.");
}

// The thread keeps only a pointer to its window, so the window is a global that outlives the step.
WindowContext g_threadWindow;
// The step names no window, which leaves the reporter to use that of the running thread.
int ReportFromStep(WindowContext*, int32_t, void**) {
    Err_Report(nullptr, 20062, "in a step", nullptr);
    return THREAD_DONE;
}

TEST_F(ErrTest, ReportInAStepGoesToTheThreadsWindowAndKeepsTheGlobe) {
    // The globe is already turning, so the report has something to stop and must start it again.
    doubles::globe_on[&g_threadWindow] = 1;
    Thread_Create(ReportFromStep, nullptr, &g_threadWindow);
    ASSERT_EQ(Thread_RunOnce(), 1);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].window, &g_threadWindow);
    EXPECT_EQ(doubles::globe_on[&g_threadWindow], 1);  // stopped during the report, then restarted
    ASSERT_GE(doubles::globe.size(), 1u);
    // The first change recorded is the stop, which shows that the globe did not simply keep
    // running through the report.
    EXPECT_EQ(doubles::globe[0].second, 0);
}

// A message of the shell's own gets the "ERROR 0x00000000 - " prefix and is passed on as ready
// text, so the hook sees ERR_TEXT rather than the original id. A message that is already ERR_TEXT
// gets no prefix, and its two arguments are joined.
TEST_F(ErrTest, ReportErrorPrefixesInternalFailures) {
    App_ReportError(nullptr, IDS_CANNOT_REGISTER_CLASS, "navora_Frame", nullptr);
    App_ReportError(nullptr, ERR_TEXT, "a", "b");
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].message, ERR_TEXT);
    EXPECT_EQ(doubles::errors[0].text, "ERROR 0x00000000 - Cannot register class 'navora_Frame'.");
    EXPECT_EQ(doubles::errors[1].text, "ab");
}

TEST_F(ErrTest, LoadStringKeepsEarlierResults) {
    const char* a = App_LoadString(IDS_WAITING_MODAL);
    const char* b = App_LoadString(IDS_OUT_OF_MEMORY_CAPTION);
    // The first text is compared only after the second was loaded. With a single shared buffer,
    // both pointers would now show the second text.
    EXPECT_STREQ(a, "Waiting on Modal Dialog Semaphore");
    EXPECT_STREQ(b, "Out of Memory!");
    EXPECT_STREQ(App_LoadString(1), "");  // no such entry

    char list[8];
    // The filler proves that the closing zeros are written and were not there by chance.
    memset(list, 'x', sizeof list);
    App_LoadStringList(IDS_OUT_OF_MEMORY_CAPTION, list, sizeof list);
    // A list ends with two zeros, so 8 bytes leave room for 6 characters: "Out of Memory!" is cut
    // to "Out of".
    EXPECT_EQ(std::string(list, 8), std::string("Out of\0\0", 8));
}

// The real Errors window, with the recording hook switched off.
class ErrorsWindowTest : public ::testing::Test {
  protected:
    // With no hook set, reports reach the real window. TearDown puts the recording hook back for
    // the tests that follow.
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        Err_SetHook(nullptr);
        // A plain system window is enough as a frame, since it only has to own the Errors window
        // and be disabled by it.
        frame_ = CreateWindowA("STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                               nullptr, App.instance, nullptr);
        w_ = {};
        w_.type = 1;
        w_.frame = frame_;
    }
    void TearDown() override {
        // The listed window is a member of this fixture, so the list must drop it before it goes
        // away.
        App.window_list = nullptr;
        if (w_.errors_window) DestroyWindow(w_.errors_window);
        DestroyWindow(frame_);
        doubles::HookErrors();
    }
    std::string Shown() {
        char text[4096] = {};
        GetDlgItemTextA(w_.errors_window, IDC_ERRORS_TEXT, text, sizeof text);
        return text;
    }
    HWND frame_;
    WindowContext w_;
};

TEST_F(ErrorsWindowTest, MessagesAccumulateAndDisableTheFrame) {
    // Reported before any browser window: kept, then shown first with an empty line.
    Err_Report(nullptr, ERR_TEXT, "a", nullptr);
    Err_Report(nullptr, ERR_TEXT, "b", nullptr);
    // The window enters the list only now; until this point the two reports had nowhere to be
    // shown and had to wait.
    App.window_list = &w_;
    Dlg_FlushErrors(&w_);
    ASSERT_NE(w_.errors_window, nullptr);
    Err_Report(&w_, ERR_TEXT, "one", nullptr);
    Err_Report(&w_, ERR_TEXT, "two", nullptr);
    // Each message ends with \r\n, and two more of these pairs set the waiting messages apart from
    // those that came later.
    EXPECT_EQ(Shown(), "a\r\nb\r\n\r\n\r\none\r\ntwo\r\n");
    EXPECT_FALSE(IsWindowEnabled(frame_));
    EXPECT_EQ(GetWindow(w_.errors_window, GW_OWNER), frame_);

    SendMessageA(w_.errors_window, WM_CLOSE, 0, 0);
    // Closing clears the window's handle, so the next report opens a new Errors window instead of
    // writing to one that is gone.
    EXPECT_EQ(w_.errors_window, nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame_));

    Err_Report(nullptr, ERR_TEXT, "later", nullptr);  // no window given: the first of the list
    ASSERT_NE(w_.errors_window, nullptr);
    // The new window starts empty: nothing from the closed one is carried over.
    EXPECT_EQ(Shown(), "later\r\n");
    Dlg_FlushErrors(&w_);  // nothing pending: nothing added
    EXPECT_EQ(Shown(), "later\r\n");
}

}  // namespace
