// The registry backups against Wine's registry and regedit: written through ".new", kept when an
// export fails, and a failed restore that puts the tree back.
#include <gtest/gtest.h>

#include "agents/common/registrykey.h"
#include "agents/manager/backups.h"
#include "agents/manager/managerfiles.h"
#include "testfiles.h"

namespace {

// Each test starts from the same four default values under a test root, with none of the three
// backup files beside the program. SetUp cleans as well as TearDown, because a run that was killed
// never reached its TearDown. Tests change the registry with SetDefault and judge the outcome by
// comparing Tree() texts or the bytes of the backup files.
class BackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeleteTree(root);
        RemoveBackups();
        SetDefault(root + "\\AgentMgr\\name", "Agent Manager");
        SetDefault(root + "\\AgentMgr\\path", "C:\\ZEL\\");
        SetDefault(root + "\\AgentMgr\\properties\\tabstop", "8");
        SetDefault(root + "\\Agents\\My Travel\\component", "travel.stp");
    }
    void TearDown() override {
        DeleteTree(root);
        RemoveBackups();
    }
    void RemoveBackups() {
        for (const char* name : {kFirstBackup, kLastBackup, kSafetyBackup}) {
            DeleteFileA(BackupFilePath(name));
            // A write that was cut short can leave its ".new" file behind, and the tests check
            // that none remains, so both names are cleared.
            DeleteFileA(NewFileName(BackupFilePath(name)));
        }
    }
    // The tree as an export shows it, without the header and time lines.
    std::string Tree() {
        // The export goes to a directory of its own, so looking at the tree never creates or
        // replaces a backup file. A root that cannot be opened gives "<no tree>", which no real
        // export equals.
        TempDir dir;
        CRegistryKey key(root);
        if (key.Open("") != ERROR_SUCCESS) return "<no tree>";
        EXPECT_TRUE(key.ExportRegistry(dir / "tree.reg"));
        return Body(ReadBytes(dir / "tree.reg"));
    }
    // Cuts after the second line end, since the time line would make two exports of the same tree
    // differ. Without any line end, first + 1 wraps round to 0, the second search fails too, and
    // the whole text comes back.
    static std::string Body(const std::string& text) {
        size_t first = text.find('\n');
        size_t second = text.find('\n', first + 1);
        return second == std::string::npos ? text : text.substr(second + 1);
    }
    CString root = TestRoot("Backup");
};

TEST_F(BackupTest, BackupFirstIsWrittenOnceAndLastAtEveryCall) {
    CString first = BackupFilePath(kFirstBackup), last = BackupFilePath(kLastBackup);
    char dir[MAX_PATH];
    GetModuleFileNameA(nullptr, dir, MAX_PATH);
    *strrchr(dir, '\\') = 0;
    EXPECT_EQ(first, CString(dir) + "\\1sttime.reg") << "beside the program";

    std::string tree = Tree();
    ASSERT_TRUE(WriteFirstBackup(root));
    std::string firstBytes = ReadBytes(first);
    // The blank is in SetUp's "My Travel" key.
    EXPECT_EQ(firstBytes.compare(0, 8, "REGEDIT4"), 0) << "a key name holds a blank";
    EXPECT_EQ(Body(firstBytes), tree);
    EXPECT_FALSE(FileExists(NewFileName(first)));

    // The tree is changed before the second call, so a rewritten first backup would show in its
    // bytes. The call still returns TRUE, as the existing file counts as success.
    SetDefault(root + "\\AgentMgr\\name", "Changed");
    EXPECT_TRUE(WriteFirstBackup(root));
    EXPECT_EQ(ReadBytes(first), firstBytes) << "an existing first backup stays";
    ASSERT_TRUE(WriteLastBackup(root));
    EXPECT_EQ(Body(ReadBytes(last)), Tree());
    // Together with the line above, this shows that the last backup took in the changed name and
    // is not a copy of the first one.
    EXPECT_NE(Body(ReadBytes(last)), tree);
    EXPECT_FALSE(FileExists(NewFileName(last)));
}

TEST_F(BackupTest, BackupFailedExportLeavesTheOldFileByteForByte) {
    CString last = BackupFilePath(kLastBackup);
    ASSERT_TRUE(WriteLastBackup(root));
    std::string old = ReadBytes(last);
    // Makes the tree differ from the saved backup, so that a replaced file could not pass for the
    // old one.
    SetDefault(root + "\\Added", "new");

    // Held open without sharing, as by another program.
    HANDLE held = CreateFileA(last, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteLastBackup(root));
    // With share mode 0 nobody else can open the file, so the handle must be closed before
    // ReadBytes looks at it.
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(last), old);
    EXPECT_FALSE(FileExists(NewFileName(last)));

    // No tree to export.
    DeleteTree(root);
    EXPECT_FALSE(WriteLastBackup(root));
    EXPECT_EQ(ReadBytes(last), old);
    // Here no earlier file exists, so a failed first backup must leave nothing under its final
    // name. A partial file there would count as the first backup from then on.
    EXPECT_FALSE(WriteFirstBackup(root));
    EXPECT_FALSE(FileExists(BackupFilePath(kFirstBackup)));
}

TEST_F(BackupTest, BackupRestoreReplacesTheTreeAndDropsTheSafetyExport) {
    ASSERT_TRUE(WriteLastBackup(root));
    std::string backup = Tree();
    // One key is added and one value changed. Merging the backup into the tree would reset the
    // name but leave Added\deep, so only a real replacement makes the two exports equal.
    SetDefault(root + "\\Added\\deep", "new");
    SetDefault(root + "\\AgentMgr\\name", "Changed");
    ASSERT_TRUE(RestoreBackup(kLastBackup, root));
    EXPECT_EQ(Tree(), backup);
    EXPECT_FALSE(FileExists(BackupFilePath(kSafetyBackup)));
}

TEST_F(BackupTest, BackupRestoreFromADamagedBackupLeavesTheTreeAsItWas) {
    // This key is in none of the damaged files, so it survives only if the old tree is kept or put
    // back whole.
    SetDefault(root + "\\Added\\deep", "only since the backup");
    std::string before = Tree();
    CString prefix = "HKEY_CLASSES_ROOT\\" + root;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a header and nothing else", "REGEDIT\n"},
        {"lines regedit cannot read", "REGEDIT\n;  01/02/96 10:00:00\nHKEY_NOWHERE\\x = y\n"},
        {"bracketed keys cut short",
         "REGEDIT4\n;\n\n[" + prefix.str() + "\\AgentMgr\\name\n@=\"x\"\n"},
        {"not a backup at all", "MZ\x90\0\3\0\0\0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(BackupFilePath("damaged.reg"), c.text);
        EXPECT_FALSE(RestoreBackup(BackupFilePath("damaged.reg"), root));
        // Checked after each case, so every case starts from the same tree and a failure points to
        // the file that caused it.
        EXPECT_EQ(Tree(), before);
        EXPECT_FALSE(FileExists(BackupFilePath(kSafetyBackup)));
    }
    DeleteFileA(BackupFilePath("damaged.reg"));

    // Without any backup nothing is touched.
    EXPECT_FALSE(RestoreBackup("no_such_backup.reg", root));
    EXPECT_EQ(Tree(), before);
}

TEST_F(BackupTest, BackupRestoreRunsTheWindowsRegeditNeverOneBesideTheProgram) {
    ASSERT_TRUE(WriteLastBackup(root));
    std::string backup = Tree();
    SetDefault(root + "\\Added", "new");
    // A program named regedit.exe beside the program and in the current directory.
    char dir[MAX_PATH];
    GetModuleFileNameA(nullptr, dir, MAX_PATH);
    *(strrchr(dir, '\\') + 1) = 0;
    CString here(dir);
    TempDir cwd;
    for (const CString& place : {here, cwd.Path()})
        ASSERT_TRUE(CopyFileA(here + "fakeagent.exe", place + "regedit.exe", FALSE));
    // The program's directory outlives this test, and a log left by an earlier run would look like
    // a call.
    DeleteFileA(here + "calls.log");
    DeleteFileA(cwd / "calls.log");
    char old[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, old);
    SetCurrentDirectoryA(cwd.Path());
    BOOL restored = RestoreBackup(kLastBackup, root);
    // Set back before any check and before the temporary directory is removed, as Windows does not
    // delete a directory that is some process's current one.
    SetCurrentDirectoryA(old);
    DeleteFileA(here + "regedit.exe");
    EXPECT_TRUE(restored);
    EXPECT_EQ(Tree(), backup);
    EXPECT_FALSE(FileExists(here + "calls.log")) << "the stand-in beside the program ran";
    EXPECT_FALSE(FileExists(cwd / "calls.log")) << "the stand-in in the current directory ran";
}

TEST_F(BackupTest, BackupKeysPresentReadsBothForms) {
    TempDir dir;
    CString prefix = "HKEY_CLASSES_ROOT\\" + root;
    // The old form has no brackets and puts the value on the key's line. The file says "x y" where
    // the tree holds "Agent Manager", and the answer is still TRUE: only the keys have to exist,
    // not their values.
    WriteBytes(dir / "old.reg", "REGEDIT\n;\n" + prefix.str() + "\\AgentMgr\\name = x y\n" +
                                    "HKEY_CLASSES_ROOT\\Elsewhere\\Key = z\n");
    EXPECT_TRUE(BackupKeysPresent(dir / "old.reg", root)) << "keys outside the root are not asked";
    WriteBytes(dir / "new.reg", "REGEDIT4\n\n[" + prefix.str() + "\\Agents\\My Travel]\n@=\"\"\n");
    EXPECT_TRUE(BackupKeysPresent(dir / "new.reg", root));
    WriteBytes(dir / "gone.reg", "REGEDIT4\n\n[" + prefix.str() + "\\Agents\\Gone]\n@=\"\"\n");
    EXPECT_FALSE(BackupKeysPresent(dir / "gone.reg", root));
    // A file that cannot be read gives FALSE, the same answer as a missing key.
    EXPECT_FALSE(BackupKeysPresent(dir / "missing.reg", root));
}

}  // namespace
