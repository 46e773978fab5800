// Tests of the command line and the previous-instance check.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/shell/app.h"
#include "support/doubles.h"

namespace {

// Parses command lines and looks for an earlier running copy, with the parser's results read back
// from the global App. App outlives each parse, so Clear restores its fields before every table
// row, and no row can pass on what the one before it left. SetUp also empties the recorded errors
// and hooks the error reports, so that a refusal can be found in doubles::errors.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        doubles::HookErrors();
        Clear();
    }
    static void Clear() {
        App.network_on = 1;
        App.grab = 0;
        App.no_splash = 0;
        App.start_url[0] = 0;
    }
};

TEST_F(CommandLineTest, OptionsAndTheStartUrl) {
    struct Case {
        const char* line;
        int network, grab, no_splash;
        const char* url;
    } cases[] = {
        {"", 1, 0, 0, ""},
        {nullptr, 1, 0, 0, ""},
        {"http://a/", 1, 0, 0, "http://a/"},
        {"-local", 0, 0, 0, ""},
        {"x.htm -local", 0, 0, 0, "x.htm"},
        {"-localhost", 0, 0, 0, ""},  // a prefix comparison
        {"-LOCAL", 1, 0, 0, ""},      // case-sensitive
        {"-loca", 1, 0, 0, ""},
        {"-grab -nosplash", 1, 1, 1, ""},
        {"-nosplas", 1, 0, 0, ""},
        {"-unknown http://b/", 1, 0, 0, "http://b/"},
        {"first second", 1, 0, 0, "second"},  // the last URL word wins
        {" \t\r\n\v\fhttp://c/\t-grab\n", 1, 1, 0, "http://c/"},
        {"-", 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        Clear();
        // Unknown options count as no error: the answer is 0 for every row, the null line
        // included.
        EXPECT_EQ(App_ParseCommandLine(c.line), 0);
        const char* label = c.line ? c.line : "(null)";
        EXPECT_EQ(App.network_on, c.network) << label;
        EXPECT_EQ(App.grab, c.grab) << label;
        EXPECT_EQ(App.no_splash, c.no_splash) << label;
        EXPECT_STREQ(App.start_url, c.url) << label;
    }
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(CommandLineTest, UrlWordLongerThanTheStartUrlIsRefused) {
    std::string longest = "http://h/" + std::string(1024 - 9, 'a');
    ASSERT_EQ(longest.size(), 1024u);
    EXPECT_EQ(App_ParseCommandLine(longest.c_str()), 0);
    EXPECT_EQ(App.start_url, longest);

    std::string tooLong = longest + "b";
    EXPECT_EQ(App_ParseCommandLine(("first.htm " + tooLong + " -local").c_str()), 1);
    EXPECT_STREQ(App.start_url, "first.htm");  // the earlier word stays, the rest is read
    EXPECT_EQ(App.network_on, 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 25014);
    EXPECT_NE(doubles::errors[0].text.find("longer than 1024 characters"), std::string::npos);
    // The message would be longer than 1024 characters if it quoted the refused word whole.
    EXPECT_LT(doubles::errors[0].text.size(), 200u);
}

int g_frontCalls;
// Counts only WM_USER with both parameters zero, the message by which a found frame is told to
// come forward.
LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER && wp == 0 && lp == 0) ++g_frontCalls;
    return DefWindowProcA(h, msg, wp, lp);
}

TEST(PreviousInstance, FoundByTheFrameClassAndBroughtForward) {
    // The class searched for is short_name followed by "_Frame", so a name of the test's own keeps
    // a running browser from being found.
    App.short_name = "startuptest";
    EXPECT_EQ(App_FindPreviousInstance(), 0);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "startuptest_Frame";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND frame = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, wc.hInstance, nullptr);
    ASSERT_NE(frame, nullptr);
    g_frontCalls = 0;
    EXPECT_EQ(App_FindPreviousInstance(), 1);
    // The test pumps no messages, so this one must have been sent; a posted message would still be
    // waiting in the queue.
    EXPECT_EQ(g_frontCalls, 1);
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(frame);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
    App.short_name = "navora";
}

}  // namespace
