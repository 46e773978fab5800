// The programs the manager starts: the engine's start-up components, the editor, the launcher,
// and how each command line carries its program and arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "agents/manager/commandline.h"
#include "manager_fixture.h"
#include "testfiles.h"

namespace {

// Checks the command lines the manager builds for the engine's start-up programs, the editor and
// the launcher, and the messages it shows when a record is missing. The fixture installs registry
// records whose programs lie in a directory with a blank in its name. The application object
// collects command lines in runs and message texts in boxes instead of starting programs, unless
// realRuns is set. Tests split a collected line back into words, so they compare what the started
// program would receive and not how it was quoted.
class StartEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A directory with a blank, so that every path needs its quotes.
        programs = dir / "Agent Programs\\";
        CreateDirectoryA(programs, nullptr);
        // Ghost is named as a start-up entry but has no record; My Travel is an agent with a
        // script whose path also holds blanks.
        ASSERT_TRUE(InstallTree(programs, {"--missing-startup", "Ghost", "--agent", "My Travel",
                                           "C:\\Scripts With Blanks\\travel.stp"}));
    }
    void TearDown() override { RemoveTree(); }

    TempDir dir;
    CString programs;
    ManagerTestApp app;
};

TEST_F(StartEngineTest, StartEngineStartsEachStartupRecordWithTheKeyOnlyForComponentLists) {
    // A record whose component holds its own directory starts by that text alone.
    SetDefault(ManagerRoot() + "\\Startup\\Direct", nullptr);
    // The component already carries a directory, so the path set next must not appear in the
    // command, and no "-t" argument is added either.
    SetDefault(ManagerRoot() + "\\Direct\\name", "Direct");
    SetDefault(ManagerRoot() + "\\Direct\\path", "C:\\Ignored\\");
    SetDefault(ManagerRoot() + "\\Direct\\component", "D:\\Other Place\\direct.exe");

    // The missing Ghost record is reported but does not stop the others or make the start fail.
    ASSERT_TRUE(app.StartEngine());
    std::vector<std::vector<std::string>> started;
    for (const std::string& run : app.runs) started.push_back(SplitCommandLine(run));
    std::string dirText = (LPCSTR)programs;
    std::vector<std::vector<std::string>> expected = {{"D:\\Other Place\\direct.exe"},
                                                      {dirText + "listener.exe", "-tListener"},
                                                      {dirText + "zeleng.exe"}};
    // Both lists are sorted, so the order in which the records are started is left open.
    std::sort(started.begin(), started.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(started, expected);
    ASSERT_EQ(app.boxes.size(), 1u) << "only the missing record is reported";
    EXPECT_EQ(app.boxes[0],
              "Unable to find the registry entry for the following startup key:\n Ghost");
}

TEST_F(StartEngineTest, StartEngineDoesNothingWhileTheEngineRunsAndReportsAMissingStartupKey) {
    WNDCLASSA wc = {};
    // A bare window of the class "ZelEng" is enough for the manager to take the engine as running.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZelEng";
    RegisterClassA(&wc);
    HWND engine = CreateWindowA("ZelEng", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
    EXPECT_TRUE(app.StartEngine());
    EXPECT_TRUE(app.runs.empty());
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    // With it still there, the second half would again find a running engine.
    DestroyWindow(engine);
    UnregisterClassA("ZelEng", wc.hInstance);

    ASSERT_TRUE(InstallTree(programs, {"--no-startup"}));
    // Unlike a single missing record, a missing Startup key makes the whole start fail.
    EXPECT_FALSE(app.StartEngine());
    EXPECT_TRUE(app.runs.empty());
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "No Startup section in the registry.");
}

TEST_F(StartEngineTest, StartEngineEditorAndLauncherArgumentsStayWholeWithBlanksAndQuotes) {
    std::string dirText = (LPCSTR)programs;
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> words;
    } cases[] = {
        {"a new script", [&] { app.LaunchEditor(""); }, {dirText + "quill.exe"}},
        {"an agent's script",
         [&] { app.LaunchEditor("My Travel"); },
         {dirText + "quill.exe", "C:\\Scripts With Blanks\\travel.stp"}},
        {"an agent with blanks and quotes",
         [&] { app.LaunchLauncher("My \"Travel\" & more"); },
         {dirText + "launcher.exe", "-tLauncher", "My \"Travel\" & more"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.runs.clear();
        c.run();
        ASSERT_EQ(app.runs.size(), 1u);
        // The word lists also fix the count: a path broken at a blank would give extra words.
        EXPECT_EQ(SplitCommandLine(app.runs[0]), c.words) << app.runs[0];
    }
    EXPECT_TRUE(app.boxes.empty());
}

TEST_F(StartEngineTest, StartEngineMissingRecordsAreReportedAndNothingStarts) {
    app.LaunchEditor("Nobody");
    EXPECT_TRUE(app.runs.empty());
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "Unable to find the information for Nobody.  ");

    RegDeleteTreeA(HKEY_CLASSES_ROOT, ManagerRoot() + "\\Launcher");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ManagerRoot() + "\\Launcher");
    app.boxes.clear();
    // This agent is installed, so the launcher's own record is the only one missing.
    app.LaunchLauncher("My Travel");
    EXPECT_TRUE(app.runs.empty());
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "Unable to find the information for Launcher.  ");
    // An empty command stands for a component without a record.
    EXPECT_EQ(app.GetComponentCommand("Launcher"), "");
}

TEST_F(StartEngineTest, StartEngineRunProgramReportsAStartThatFails) {
    // From here the program is really started, so the failure comes from Windows and not from the
    // fixture.
    app.realRuns = true;
    CString missing = QuoteArgument(dir / "Not Here\\gone.exe") + " " + QuoteArgument("-tGone");
    EXPECT_FALSE(app.RunProgram(missing, SW_SHOW));
    ASSERT_EQ(app.boxes.size(), 1u);
    // The message repeats the whole command line, with its quotes and the argument.
    EXPECT_EQ(app.boxes[0], "Failed to run " + std::string((LPCSTR)missing) + ".");
}

}  // namespace
