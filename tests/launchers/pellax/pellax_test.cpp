// pellax under Wine with a fake engine: which files start the engine, with which arguments,
// from which directory.
#include <gtest/gtest.h>

#include "agents/common/agentstrings.h"
#include "launchers/launcher_support.h"
#include "launchers/pellax/launchcommand.h"

namespace {

// The match is case-sensitive and not tied to the end of the path: TRAVEL.STP starts nothing,
// while dca.stp gives cic even inside mydca.stp.bak or as a directory name. Another directory
// ending in .stp, as in C:\a.stp\readme.txt, does not count.
TEST(EngineArguments, ChosenByTheFileName) {
    struct Case {
        const char* cmdLine;
        const char* args;  // nullptr: nothing started
    } cases[] = {
        {"C:\\AGENTS\\TRAVEL.STP", nullptr},
        {"C:\\AGENTS\\travel.stp", "la.stp \"travel\""},
        {"travel.stp", "la.stp \"travel\""},
        {"\"C:\\My Agents\\my travel.stp\"", "la.stp \"my travel\""},
        {"C:\\AGENTS\\mydca.stp.bak", "la.stp cic"},
        {"C:\\dca.stp\\x.txt", "la.stp cic"},
        {"C:\\AGENTS\\lean.stp", "lean.stp"},
        {"C:\\a.stp\\readme.txt", nullptr},
        {"C:\\AGENTS\\agent.scr", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        CString args;
        // The return value says whether to start an engine; the contents of args are left
        // unchecked when it is false.
        EXPECT_EQ(BuildEngineArguments(c.cmdLine, args), c.args != nullptr) << c.cmdLine;
        if (c.args) {
            EXPECT_EQ(args, c.args) << c.cmdLine;
        }
    }
}

// Each test gets a registry key whose default value points at the fake engine's directory, and
// starts without a log, so a log found later comes from its own launches.
class PellaxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engineDir = WinePath(FAKE_ENGINE_EXE);
        // Leaves no trailing backslash, so the directory can be compared with the cwd= line the
        // engine logs.
        engineDir.erase(engineDir.rfind('\\'));
        log = engineDir + "\\zeleng.log";
        DeleteFileA(log.c_str());
        key = std::string(kAgentRootKey) + "\\ZelEng\\path";
        HKEY h;
        ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &h), ERROR_SUCCESS);
        RegSetValueA(h, nullptr, REG_SZ, engineDir.c_str(), (DWORD)engineDir.size());
        RegCloseKey(h);
    }
    void TearDown() override {
        // Removes only the last key, path, and leaves its parent. The result is ignored because
        // some tests have already deleted it.
        RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
        DeleteFileA(log.c_str());
    }
    // Runs pellax from C:\ (another drive than the engine's); the engine's log, or "" when it did
    // not run.
    std::string Launch(const std::string& args, int* exitCode = nullptr) {
        // args goes in unquoted, so a case with spaces in its path brings its own quotes.
        int code = RunAndWait("\"" + WinePath(PELLAX_EXE) + "\" " + args, "C:\\");
        if (exitCode) *exitCode = code;
        // Success does not prove the engine has finished writing, so the log is waited for; after
        // a failure one read is enough, and a missing file reads as "".
        return code == 0 ? WaitForFile(log) : ReadText(log);
    }
    std::string engineDir, log, key;
};

TEST_F(PellaxTest, StartsTheEngineFromItsDirectoryWithTheFileAsOneArgument) {
    struct Case {
        const char* cmdLine;
        const char* args;
    } cases[] = {
        {"C:\\AGENTS\\travel.stp", "arg=la.stp\narg=travel\n"},
        {"travel.stp", "arg=la.stp\narg=travel\n"},
        {"\"C:\\My Agents\\my travel.stp\"", "arg=la.stp\narg=my travel\n"},
        {"C:\\AGENTS\\mydca.stp", "arg=la.stp\narg=cic\n"},
    };
    for (const Case& c : cases) {
        // Otherwise WaitForFile would return the previous case's log at once.
        DeleteFileA(log.c_str());
        std::string out = Launch(c.cmdLine);
        // Comparing the whole text also catches extra arguments and a split of "my travel" into
        // two.
        EXPECT_EQ(out, "cwd=" + engineDir + "\n" + c.args) << c.cmdLine;
    }
}

TEST_F(PellaxTest, StartsNothingForUpperCaseNamesOrASecondInstance) {
    int code = 0;
    EXPECT_EQ(Launch("C:\\AGENTS\\TRAVEL.STP", &code), "");
    EXPECT_NE(code, 0);
    // Created unowned, so the mutex's existence alone has to stop the second instance.
    HANDLE held = CreateMutexA(nullptr, FALSE, kPellaxMutexName);
    EXPECT_EQ(Launch("C:\\AGENTS\\travel.stp", &code), "");
    EXPECT_NE(code, 0);
    CloseHandle(held);
}

TEST_F(PellaxTest, ReportsAMissingEngine) {
    HKEY h;
    ASSERT_EQ(RegOpenKeyA(HKEY_CLASSES_ROOT, key.c_str(), &h), ERROR_SUCCESS);
    std::string empty = "C:\\";  // a directory without zeleng.exe
    RegSetValueA(h, nullptr, REG_SZ, empty.c_str(), (DWORD)empty.size());
    RegCloseKey(h);
    int code = 0;
    Launch("C:\\AGENTS\\travel.stp", &code);
    EXPECT_NE(code, 0);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    Launch("C:\\AGENTS\\travel.stp", &code);
    EXPECT_NE(code, 0) << "no registry entry";
}

// Each refusal starts nothing and says why on the standard error.
TEST_F(PellaxTest, SaysWhyNothingStarted) {
    const std::string path = "HKEY_CLASSES_ROOT\\" + key;
    auto refuse = [&](const std::string& args, const std::string& said) {
        DeleteFileA(log.c_str());
        std::string errors;
        int code = RunAndWait("\"" + WinePath(PELLAX_EXE) + "\" " + args, "C:\\", &errors);
        EXPECT_NE(code, 0) << args;
        // Looks for the message anywhere in the output, so text around it is allowed.
        EXPECT_NE(errors.find("pellax: " + said), std::string::npos)
            << args << ": the standard error reads \"" << errors << "\"";
        EXPECT_EQ(ReadText(log), "") << args << ": the engine ran";
    };
    refuse("C:\\AGENTS\\TRAVEL.STP", "not an agent start-up script");
    refuse("", "no agent file given");
    HANDLE held = CreateMutexA(nullptr, FALSE, kPellaxMutexName);
    refuse("C:\\AGENTS\\travel.stp", "another pellax is running");
    // Must be closed before the next refusals, or they would report a running pellax instead.
    CloseHandle(held);

    HKEY h;
    ASSERT_EQ(RegOpenKeyA(HKEY_CLASSES_ROOT, key.c_str(), &h), ERROR_SUCCESS);
    auto point_at = [&](const std::string& dir) {
        RegSetValueA(h, nullptr, REG_SZ, dir.c_str(), (DWORD)dir.size());
    };
    point_at("C:\\");  // a directory without zeleng.exe
    refuse("C:\\AGENTS\\travel.stp", "the agent engine C:\\zeleng.exe is missing");
    point_at("C:\\no such directory");
    refuse("C:\\AGENTS\\travel.stp", "the agent engine's directory C:\\no such directory\\ (from " +
                                         path + ") does not exist");
    RegCloseKey(h);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    refuse("C:\\AGENTS\\travel.stp",
           "the agent engine's directory is not set: " + path + " is missing or empty");
    // Cuts off \path to get the parent key. It can be deleted only now that its subkey is gone,
    // and SetUp creates both levels again for the next test.
    const std::string engine_key = key.substr(0, key.rfind('\\'));
    RegDeleteKeyA(HKEY_CLASSES_ROOT, engine_key.c_str());
    refuse("C:\\AGENTS\\travel.stp",
           "the agent engine is not installed: the registry has no key HKEY_CLASSES_ROOT\\" +
               engine_key);
}

}  // namespace
