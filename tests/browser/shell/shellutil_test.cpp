// Tests of the small shell helpers.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browser/shell/helpers.h"

namespace {

// Drives the path, program-launch and directory helpers through their edge cases, the paths in
// plain buffers and the listing on real folders made under the temporary directory. A directory
// search is opened, stepped with Dir_Next until it answers 0, and then closed. The files and the
// subfolder are deleted before their folder, because RemoveDirectoryA takes only an empty one.
TEST(ShellUtil, Paths) {
    struct Case {
        const char* in;
        const char* with_backslash;
        const char* stripped;
    } cases[] = {
        {"c:\\dir", "c:\\dir\\", "c:"},
        {"c:\\dir\\", "c:\\dir\\", "c:\\dir"},
        {"file.txt", "file.txt\\", ""},
        {"", "\\", ""},
    };
    for (const Case& c : cases) {
        char buf[64];
        strcpy(buf, c.in);
        App_AddBackslash(buf, sizeof buf);
        EXPECT_STREQ(buf, c.with_backslash) << c.in;
        strcpy(buf, c.in);
        // The cut is at the last backslash, which goes too; without a backslash nothing is left of
        // the name.
        App_StripFileName(buf);
        EXPECT_STREQ(buf, c.stripped) << c.in;
    }
    char full[4] = "abc";
    App_AddBackslash(full, sizeof full);  // no room: left alone
    EXPECT_STREQ(full, "abc");
}

TEST(ShellUtil, RunProgramThatDoesNotExist) {
    EXPECT_EQ(App_RunProgram("no-such-program-anywhere.exe"), 1);
    EXPECT_EQ(App_RunProgram(""), 1);
}

TEST(ShellUtil, DirectoryListsPlainFilesOnly) {
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    std::string dir = std::string(tmp) + "navora-dir-test";
    CreateDirectoryA(dir.c_str(), nullptr);
    CreateDirectoryA((dir + "\\sub").c_str(), nullptr);
    for (const char* name : {"a.txt", "b.dat"}) {
        FILE* f = fopen((dir + "\\" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(name, f);
        fclose(f);
    }
    DirSearch* s = Dir_Open(dir.c_str());
    ASSERT_NE(s, nullptr);
    std::vector<std::string> names;
    DirEntry e;
    while (Dir_Next(s, &e)) {
        names.push_back(e.name);
        EXPECT_EQ(e.kind, 2);
        // Each file holds its own name without a terminator, and both names are five characters
        // long.
        EXPECT_EQ(e.size, 5);
    }
    Dir_Close(s);
    // Sorted because the order of a directory search depends on the file system.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.dat"}));
    EXPECT_EQ(Dir_Next(nullptr, &e), 0);

    std::string empty = std::string(tmp) + "navora-dir-empty";
    CreateDirectoryA(empty.c_str(), nullptr);
    EXPECT_EQ(Dir_Open(empty.c_str()), nullptr);
    for (const char* name : {"a.txt", "b.dat"}) DeleteFileA((dir + "\\" + name).c_str());
    RemoveDirectoryA((dir + "\\sub").c_str());
    RemoveDirectoryA(dir.c_str());
    RemoveDirectoryA(empty.c_str());
}

}  // namespace
