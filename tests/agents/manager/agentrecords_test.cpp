// The description file and the Results command line.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <vector>

#include "agents/common/regcomponent.h"
#include "agents/manager/commandline.h"
#include "agents/manager/description.h"
#include "testfiles.h"

namespace {

// Builds the expected bytes of one record: the key at offset 0 in a field of 16, the description
// at offset 16 in a field of 255, and zeros for the rest, 271 in all. The key may have at most 16
// characters and the description at most 255, or the fields would overlap or the record would
// grow.
std::string Record(const std::string& key, const std::string& description) {
    std::string r(271, '\0');
    r.replace(0, key.size(), key);
    r.replace(16, description.size(), description);
    return r;
}

TEST(DescriptionTest, DescriptionCreateReplaceInPlaceAndAppend) {
    TempDir dir;
    CString file = dir / "dscrptn.zlm";
    EXPECT_EQ(ReadDescription(file, "travel.stp"), "") << "no file yet";
    ASSERT_TRUE(WriteDescription(file, "travel.stp", "Books a trip"));
    // The whole file is compared, so the zero padding behind both texts is checked too, not only
    // the texts.
    EXPECT_EQ(ReadBytes(file), Record("travel.stp", "Books a trip"));
    ASSERT_TRUE(WriteDescription(file, "shop.stp", "Compares prices"));
    ASSERT_TRUE(WriteDescription(file, "travel.stp", "Books a cheaper trip"));
    EXPECT_EQ(ReadBytes(file),
              Record("travel.stp", "Books a cheaper trip") + Record("shop.stp", "Compares prices"))
        << "replaced in place, the file does not grow";
    EXPECT_EQ(ReadDescription(file, "shop.stp"), "Compares prices");
    EXPECT_EQ(ReadDescription(file, "travel.stp"), "Books a cheaper trip");
    // "shop" is the start of the stored "shop.stp", so a comparison by prefix would find that
    // record.
    EXPECT_EQ(ReadDescription(file, "shop"), "") << "keys match whole";
}

TEST(DescriptionTest, DescriptionFieldsAreNeverReadOrWrittenPastTheirEnds) {
    TempDir dir;
    CString file = dir / "dscrptn.zlm";
    // One text fills the field exactly and one is 45 characters too long; the third record follows
    // to show that neither spilled over.
    std::string full(255, 'f'), over(300, 'o');
    ASSERT_TRUE(WriteDescription(file, "full", full.c_str()));
    ASSERT_TRUE(WriteDescription(file, "over", over.c_str()));
    ASSERT_TRUE(WriteDescription(file, "next", "after"));
    EXPECT_EQ(ReadDescription(file, "full"), full.c_str()) << "255 characters, no terminator";
    // The overlong text is cut to 255 characters and the write still succeeds, unlike an overlong
    // key, which is refused.
    EXPECT_EQ(ReadDescription(file, "over"), over.substr(0, 255).c_str());
    EXPECT_EQ(ReadBytes(file).size(), 3u * 271);

    // Keys of 15 characters fit; longer ones are never cut into another key's record.
    std::string k15 = "abcdefghijklmno", k20 = "abcdefghijklmnopqrst";
    ASSERT_TRUE(WriteDescription(file, k15.c_str(), "fifteen"));
    // Kept to show that the refused write changes no byte, not merely that it reports failure.
    std::string before = ReadBytes(file);
    EXPECT_FALSE(WriteDescription(file, k20.c_str(), "twenty"));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadDescription(file, k20.c_str()), "");
    EXPECT_EQ(ReadDescription(file, k15.c_str()), "fifteen");
    EXPECT_FALSE(WriteDescription(file, "", "empty key"));

    // A record whose key field is full (an old writer's 16-character key) matches no key.
    std::string spilled = Record("abcdefghijklmnop", "x");
    WriteBytes(file, spilled + Record(k15, "fifteen"));
    EXPECT_EQ(ReadDescription(file, k15.c_str()), "fifteen");
}

TEST(DescriptionTest, DescriptionCutTailIsWrittenOverSoRecordsStayAligned) {
    TempDir dir;
    CString file = dir / "dscrptn.zlm";
    // The file has 371 bytes: one whole record and 100 bytes of a broken one. Appending at the end
    // would put the new record at offset 371, where a reader stepping by 271 would never find it;
    // it has to start at 271, giving 542 bytes.
    WriteBytes(file, Record("first", "one") + std::string(100, 'z'));
    ASSERT_TRUE(WriteDescription(file, "second", "two"));
    EXPECT_EQ(ReadBytes(file), Record("first", "one") + Record("second", "two"));
    EXPECT_EQ(ReadDescription(file, "second"), "two");
}

TEST(DescriptionTest, DescriptionOfALongKeyIsKeptInTheAgentRecord) {
    TempDir dir;
    CString file = dir / "dscrptn.zlm";
    // This key has 26 characters, too many for the key field, so its description goes into the
    // component's "description" property and no file is created.
    CRegComponent agent("a-long-agent-file-name.stp", "Software\\Unused", FALSE);
    ASSERT_TRUE(StoreAgentDescription(file, "a-long-agent-file-name.stp", "Long one", agent));
    EXPECT_FALSE(FileExists(file));
    CString property;
    EXPECT_TRUE(agent.GetStringProperty("description", property));
    EXPECT_EQ(property, "Long one");
    EXPECT_EQ(LoadAgentDescription(file, "a-long-agent-file-name.stp", agent), "Long one");

    CRegComponent shortOne("short.stp", "Software\\Unused", FALSE);
    ASSERT_TRUE(StoreAgentDescription(file, "short.stp", "Short one", shortOne));
    // A key that fits goes to the file alone; a copy in the component would show up in the
    // property count.
    EXPECT_EQ(shortOne.GetPropertyCount(), 0);
    EXPECT_EQ(LoadAgentDescription(file, "short.stp", shortOne), "Short one");
}

// The arguments a started program sees.
std::vector<std::string> Argv(const CString& command) {
    // Sized by the byte count. As the length is passed explicitly, the conversion adds no
    // terminator, and the one from c_str() ends the text.
    std::wstring wide(command.GetLength(), L'\0');
    MultiByteToWideChar(CP_ACP, 0, command, command.GetLength(), &wide[0], (int)wide.size());
    int n = 0;
    // The system's own splitting rules are applied. The command must not be empty, because for an
    // empty one this call returns the path of the running program.
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &n);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        char buf[1024];
        // A length of -1 converts the terminator too, so buf can be used as a string. Arguments
        // have to fit its 1024 bytes.
        WideCharToMultiByte(CP_ACP, 0, argv[i], -1, buf, sizeof buf, nullptr, nullptr);
        out.push_back(buf);
    }
    // The pointers and the texts lie in one block, so a single LocalFree releases them, after the
    // copies are made.
    LocalFree(argv);
    return out;
}

TEST(ResultsTest, ResultsCommandLineQuotesArgumentByArgument) {
    // Each case gives the exact command and the arguments it must split into. A prefix ending in a
    // blank stays an argument of its own, as "-f " does; without one its last word is joined to
    // the file, giving "-oC:\RES\out.txt". Repeated blanks produce no empty argument, a missing
    // backslash is added after a directory, and a component with a full path makes the separate
    // path ignored.
    struct Case {
        const char *path, *component, *prefix, *resultPath, *resultFile;
        const char* command;
        std::vector<std::string> argv;
    } cases[] = {
        {"C:\\Program Files\\View",
         "view.exe",
         "",
         "C:\\My Results\\",
         "a b.html",
         "\"C:\\Program Files\\View\\view.exe\" \"C:\\My Results\\a b.html\"",
         {"C:\\Program Files\\View\\view.exe", "C:\\My Results\\a b.html"}},
        {"C:\\VIEW\\",
         "view.exe",
         "-f ",
         "C:\\RES",
         "out.txt",
         "\"C:\\VIEW\\view.exe\" \"-f\" \"C:\\RES\\out.txt\"",
         {"C:\\VIEW\\view.exe", "-f", "C:\\RES\\out.txt"}},
        {"C:\\VIEW\\",
         "view.exe",
         "/a  /b -o",
         "C:\\RES\\",
         "out.txt",
         "\"C:\\VIEW\\view.exe\" \"/a\" \"/b\" \"-oC:\\RES\\out.txt\"",
         {"C:\\VIEW\\view.exe", "/a", "/b", "-oC:\\RES\\out.txt"}},
        {"C:\\IGNORED\\",
         "D:\\TOOLS\\view.exe",
         "",
         "C:\\RES\\",
         "x\" & del *.*",
         "\"D:\\TOOLS\\view.exe\" \"C:\\RES\\x\\\" & del *.*\"",
         {"D:\\TOOLS\\view.exe", "C:\\RES\\x\" & del *.*"}},
    };
    for (const Case& c : cases) {
        CString command =
            ResultsCommandLine(c.path, c.component, c.prefix, c.resultPath, c.resultFile);
        EXPECT_EQ(command, c.command);
        // The text alone could match and still be split differently, so the command is also run
        // through the system parser.
        EXPECT_EQ(Argv(command), c.argv) << c.command;
    }
}

TEST(ResultsTest, ResultsRefusesAResultFileOutsideTheResultsDirectory) {
    // Only a plain file name is accepted. Drive letters, even without a backslash as in "C:x.txt",
    // both kinds of slash and the dot names are refused, and so is ".." inside a name, as in
    // "a..b". An empty command is the sign of refusal.
    const char* refused[] = {"",
                             "..\\..\\autoexec.bat",
                             "C:\\autoexec.bat",
                             "C:x.txt",
                             "sub\\x.txt",
                             "sub/x.txt",
                             "..",
                             ".",
                             "/etc/passwd",
                             "a..b"};
    for (const char* file : refused)
        EXPECT_EQ(ResultsCommandLine("C:\\VIEW", "view.exe", "", "C:\\RES\\", file), "") << file;
    EXPECT_EQ(ResultsCommandLine("", "", "", "C:\\RES\\", "x.txt"), "") << "no viewer";
    EXPECT_EQ(ResultsCommandLine("C:\\VIEW", "view.exe", "", "", "x.txt"), "")
        << "no results directory";
}

TEST(ResultsTest, ResultsQuoteArgumentSurvivesTheSystemParser) {
    // The hard cases are backslashes before a quote. In "end\" the last one would escape the
    // closing quote if it were not doubled, and in back\"quote both characters need escaping. The
    // empty argument must keep its quotes or it would vanish from the list.
    const char* args[] = {"plain",
                          "two words",
                          "",
                          "end\\",
                          "C:\\dir with blank\\",
                          "quote\"inside",
                          "back\\\"quote",
                          "\\\\server\\share",
                          "tab\there"};
    // The program name comes first because the system splits the first word by simpler rules,
    // without backslash escapes; the arguments under test must stand behind it.
    CString command = "prog.exe";
    std::vector<std::string> expected = {"prog.exe"};
    for (const char* a : args) {
        command += " " + QuoteArgument(a);
        expected.push_back(a);
    }
    // All arguments go into one command, so a quote left open by one of them would also spoil
    // those after it.
    EXPECT_EQ(Argv(command), expected) << command;
}

}  // namespace
