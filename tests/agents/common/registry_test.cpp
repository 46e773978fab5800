// Component records, the REGEDIT backup and its restore, against Wine's registry and regedit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "agents/common/regbackup.h"
#include "agents/common/regcomponent.h"
#include "agents/common/registrykey.h"
#include "platform/mfc/mfc.h"

namespace {

// Each run works below its own root, so that nothing else in the prefix is touched.
CString TestRoot() {
    CString root;
    root.Format("Software\\TarvikSoftwareTest\\Registry%lu", GetCurrentProcessId());
    return root;
}

// A missing tree only makes both calls fail, and the results are not looked at, so SetUp can call
// this before anything exists.
void DeleteTree(const CString& path) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, path);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, path);
}

// Creates the missing parent keys too. With a null value the key is made but gets no default
// value. A failed ASSERT leaves only this helper, and the calling test runs on.
void SetDefault(const CString& path, const char* value) {
    HKEY h;
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, path, &h), ERROR_SUCCESS);
    if (value) RegSetValueA(h, nullptr, REG_SZ, value, (DWORD)strlen(value));
    RegCloseKey(h);
}

std::string ReadFile(const CString& path) {
    // Binary, because text mode would turn CR LF into a line feed and hide a carriage return from
    // the export test.
    std::ifstream f((LPCSTR)path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The file without its first two lines (the header and the time).
std::string Body(const std::string& text) {
    // The time differs between exports, so only the rest can be compared. With fewer than two line
    // feeds second is npos, npos + 1 wraps to 0 and the whole text comes back.
    size_t first = text.find('\n');
    size_t second = text.find('\n', first + 1);
    return text.substr(second + 1);
}

CString ExeDir() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return CString(path) + "\\";
}

class RegistryTest : public ::testing::Test {
  protected:
    // Also deletes before the test, since an earlier run that broke off may have had the same
    // process id and left its keys.
    void SetUp() override { DeleteTree(root); }
    void TearDown() override { DeleteTree(root); }
    CString root = TestRoot();
};

// A record loads when it has a name, a path and at least one of component and class id. Save
// accepts the incomplete ones too, so it is Load that decides.
TEST_F(RegistryTest, CompletenessDecidesLoadAndSetPropertyStillWrites) {
    struct Case {
        const char* name;
        const char* path;
        const char* component;
        const char* clsid;
        bool loads;
    } cases[] = {
        {"Engine", "C:\\ZEL", "zeleng.exe", "", true}, {"Engine", "C:\\ZEL", "", "{1234}", true},
        {"Engine", "C:\\ZEL", "", "", false},          {"", "C:\\ZEL", "zeleng.exe", "", false},
        {"Engine", "", "zeleng.exe", "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        CString key;
        // Each row gets a key of its own, Rec0 to Rec4, so no row finds values left by another.
        key.Format("Rec%d", n++);
        CRegComponent rec(key, root, FALSE);
        rec.SetName(c.name);
        rec.SetPath(c.path);
        rec.SetComponent(c.component);
        rec.SetCLSID(c.clsid);
        ASSERT_TRUE(rec.Save());
        CRegComponent back(key, root, FALSE);
        EXPECT_EQ(back.Load(), c.loads) << key.str();
        EXPECT_EQ(back.IsLoaded(), c.loads);
        if (!c.loads) {
            // A failed Load does not block the object: the property is still written, under its
            // lower-case name.
            EXPECT_TRUE(back.SetProperty("Extra", "1"));
            CRegistryKey k(root);
            ASSERT_EQ(k.Open(key), ERROR_SUCCESS);
            EXPECT_EQ(k.QueryValue("properties\\extra"), "1");
        }
    }
    CRegComponent missing("NoSuchKey", root, FALSE);
    EXPECT_FALSE(missing.Load());
}

TEST_F(RegistryTest, PropertiesAreCaseInsensitiveAndWrittenLowerCase) {
    CRegComponent rec("AgentMgr", root, FALSE);
    rec.SetName("Manager");
    rec.SetPath("C:\\ZEL");
    rec.SetComponent("zelmgr.exe");
    rec.SetStringProperty("TabStop", "8");
    rec.SetIntValue("LogTotMsg", 500);
    ASSERT_TRUE(rec.Save());
    CRegistryKey k(root);
    ASSERT_EQ(k.Open("AgentMgr\\properties"), ERROR_SUCCESS);
    std::vector<std::string> names;
    // An empty name ends the enumeration. The names come back in alphabetical order, although
    // TabStop was set first.
    for (CString n = k.EnumNextSubKey(); !n.IsEmpty(); n = k.EnumNextSubKey())
        names.push_back(n.str());
    EXPECT_EQ(names, (std::vector<std::string>{"logtotmsg", "tabstop"}));
    k.Close();
    SetDefault(root + "\\AgentMgr\\properties\\IdleWait", "12");  // written by another program
    CRegComponent back("AgentMgr", root, FALSE);
    ASSERT_TRUE(back.Load());
    int value = -1;
    EXPECT_TRUE(back.GetIntProperty("TABSTOP", value));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(back.GetIntProperty("idlewait", value));
    EXPECT_EQ(value, 12);
    // A missing property answers FALSE and also sets the value to 0; the 12 from the call before
    // does not survive.
    EXPECT_FALSE(back.GetIntProperty("virtual", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(back.GetPath(), "C:\\ZEL\\") << "paths read back as directories";
    EXPECT_EQ(back.GetProgramPath(), "C:\\ZEL\\zelmgr.exe");
    // The two saved properties and the one written from outside; the failed lookup of "virtual"
    // added none.
    EXPECT_EQ(back.GetPropertyCount(), 3);
}

TEST_F(RegistryTest, ComponentListAndLongValuesReadWhole) {
    // Far longer than MAX_PATH (260), so a reader with a buffer of that size would return it cut.
    std::string longValue(600, 'v');
    SetDefault(root + "\\Rec\\name", longValue.c_str());
    SetDefault(root + "\\Rec\\path", "D:\\AGENTS\\run.scr");
    SetDefault(root + "\\Rec\\component", "a.dll");
    // The subkeys of component form the list by their names alone, which is why they need no
    // value. The value of component itself, a.dll, does not count among the two.
    SetDefault(root + "\\Rec\\component\\one.dll", nullptr);
    SetDefault(root + "\\Rec\\component\\two.dll", nullptr);
    CRegComponent rec("Rec", root, FALSE);
    ASSERT_TRUE(rec.Load());
    EXPECT_EQ(rec.GetName().str(), longValue);
    EXPECT_EQ(rec.GetComponentList().GetCount(), 2);
    EXPECT_EQ(rec.GetComponentList().GetHead(), "one.dll");
    // The path is always taken as a directory: even one that ends in a file name gets a closing
    // backslash.
    EXPECT_EQ(rec.GetPath(), "D:\\AGENTS\\run.scr\\");
}

// A backslash is added only where a directory is given without one. A file that brings a path of
// its own, such as D:\other.exe or sub\x.exe, is returned as it stands.
TEST(RegistryKeyTest, ComposePathTable) {
    struct Case {
        const char* dir;
        const char* file;
        const char* expected;
    } cases[] = {
        {"C:\\ZEL\\", "zeleng.exe", "C:\\ZEL\\zeleng.exe"},
        {"C:\\ZEL", "zeleng.exe", "C:\\ZEL\\zeleng.exe"},
        {"", "zeleng.exe", "zeleng.exe"},
        {"C:\\ZEL", "D:\\other.exe", "D:\\other.exe"},
        {"C:\\ZEL", "sub\\x.exe", "sub\\x.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRegistryKey::ComposePath(c.dir, c.file), c.expected) << c.file;
}

class BackupTest : public RegistryTest {
  protected:
    // Covers what the old text form can still hold: a key without a value, blanks at both ends of
    // a value, quotes, a backslash and 700 characters. A blank in a key name would switch the
    // export to the bracketed form.
    void MakeTree() {
        SetDefault(root + "\\AgentMgr\\name", "Agent Manager");
        SetDefault(root + "\\AgentMgr\\path", "C:\\ZEL\\");
        SetDefault(root + "\\AgentMgr\\properties\\tabstop", "8");
        SetDefault(root + "\\AgentMgr\\properties\\empty", nullptr);
        SetDefault(root + "\\Agents\\Travel\\component", "travel.stp");
        SetDefault(root + "\\Content-Type\\text/html\\prefix", " \"quoted\" = x \\n ");
        SetDefault(root + "\\Long", std::string(700, 'L').c_str());
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Opening ""
    // opens the root key itself.
    CString Export(const char* name) {
        CString file = ExeDir() + name;
        CRegistryKey key(root);
        EXPECT_EQ(key.Open(""), ERROR_SUCCESS);
        EXPECT_TRUE(key.ExportRegistry(file));
        return file;
    }
};

TEST_F(BackupTest, ExportWritesChildrenBeforeParentsWithLineFeeds) {
    MakeTree();
    CString file = Export("export_test.reg");
    std::string text = ReadFile(file);
    // Nine characters: REGEDIT, a line feed and the semicolon that starts the time line.
    ASSERT_EQ(text.compare(0, 9, "REGEDIT\n;"), 0);
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::string prefix = "HKEY_CLASSES_ROOT\\" + root.str();
    std::string body = Body(text);
    // Each key comes after its subkeys, and a key without a value is written with nothing after
    // the equals sign. The root key itself has no line.
    std::string expected =
        prefix + "\\AgentMgr\\name = Agent Manager\n" + prefix + "\\AgentMgr\\path = C:\\ZEL\\\n" +
        prefix + "\\AgentMgr\\properties\\empty = \n" + prefix +
        "\\AgentMgr\\properties\\tabstop = 8\n" + prefix + "\\AgentMgr\\properties = \n" + prefix +
        "\\AgentMgr = \n" + prefix + "\\Agents\\Travel\\component = travel.stp\n" + prefix +
        "\\Agents\\Travel = \n" + prefix + "\\Agents = \n" + prefix +
        "\\Content-Type\\text/html\\prefix =  \"quoted\" = x \\n \n" + prefix +
        "\\Content-Type\\text/html = \n" + prefix + "\\Content-Type = \n" + prefix +
        "\\Long = " + std::string(700, 'L') + "\n";
    EXPECT_EQ(body, expected);
    DeleteFileA(file);
}

TEST_F(BackupTest, RestoreReplacesTheTreeAndReExportsTheSameBytes) {
    MakeTree();
    CString file = Export("restore_test.reg");
    // Changes after the backup: a new subtree and a changed value; both must go.
    SetDefault(root + "\\Added\\deep\\key", "new");
    SetDefault(root + "\\AgentMgr\\name", "Changed");
    // Importing a file only adds and overwrites keys, so the Added subtree goes only if the
    // restore deletes the old tree first.
    ASSERT_TRUE(RestoreRegistry(file, root));
    HKEY h;
    EXPECT_NE(RegOpenKeyA(HKEY_CLASSES_ROOT, root + "\\Added", &h), ERROR_SUCCESS)
        << "merged, not replaced";
    CString again = Export("restore_again.reg");
    EXPECT_EQ(Body(ReadFile(again)), Body(ReadFile(file)));
    DeleteFileA(file);
    DeleteFileA(again);
}

TEST_F(BackupTest, RestoreFallsBackToTheFirstBackupAndRefusesWhatIsNoBackup) {
    MakeTree();
    // The name and the folder matter: this file beside the program is what the restore uses when
    // the requested backup is not there.
    CString first = Export("1sttime.reg");
    SetDefault(root + "\\Added", "x");
    EXPECT_TRUE(RestoreRegistry("no_such_backup.reg", root));
    HKEY h;
    EXPECT_NE(RegOpenKeyA(HKEY_CLASSES_ROOT, root + "\\Added", &h), ERROR_SUCCESS);
    // With the first backup gone there is nothing to fall back on, which the next restore needs.
    DeleteFileA(first);

    // Without any backup, or with a file that is not one, nothing is deleted.
    EXPECT_FALSE(RestoreRegistry("no_such_backup.reg", root));
    CString junk = ExeDir() + "junk.reg";
    // The unnamed stream closes at the end of the statement, so the file is complete when the
    // restore reads it.
    std::ofstream((LPCSTR)junk) << "not a backup\n";
    EXPECT_FALSE(RestoreRegistry(junk, root));
    // AgentMgr is still there, so the file was checked before the tree was deleted.
    ASSERT_EQ(RegOpenKeyA(HKEY_CLASSES_ROOT, root + "\\AgentMgr", &h), ERROR_SUCCESS);
    RegCloseKey(h);
    DeleteFileA(junk);
}

TEST_F(BackupTest, ATreeTheOldTextCannotHoldIsWrittenBracketedAndRestoredWhole) {
    // regedit's old text ends a key name at its first blank and a value at the line's end.
    SetDefault(root + "\\Agents\\My Travel\\component", "my travel.stp");
    // The bracket inside the key name is written as it is, while the quotes and the backslash in
    // the value each get a backslash before them.
    SetDefault(root + "\\Agents\\My Travel\\x]y", "\"q\" \\ back");
    SetDefault(root + "\\Agents\\Plain\\component", "plain.stp");
    SetDefault(root + "\\Multi", "line one\r\nline two");
    CString file = Export("bracketed.reg");
    std::string text = ReadFile(file);
    // Ten characters this time: REGEDIT4, a line feed and the semicolon. The form is chosen for
    // the whole file, so the Plain keys are bracketed too, although the old text could hold them.
    ASSERT_EQ(text.compare(0, 10, "REGEDIT4\n;"), 0);
    std::string prefix = "[HKEY_CLASSES_ROOT\\" + root.str();
    std::string body = Body(text);
    // The @ stands for the default value, and a key without one is written as an empty string. The
    // value with a line break is written as hex(1) bytes: 6c,69,6e,65 is "line", 0d,0a the break
    // and 00 the terminator.
    std::string expected =
        "\n" + prefix + "\\Agents\\My Travel\\component]\n@=\"my travel.stp\"\n" + "\n" + prefix +
        "\\Agents\\My Travel\\x]y]\n@=\"\\\"q\\\" \\\\ back\"\n" + "\n" + prefix +
        "\\Agents\\My Travel]\n@=\"\"\n" + "\n" + prefix +
        "\\Agents\\Plain\\component]\n@=\"plain.stp\"\n" + "\n" + prefix +
        "\\Agents\\Plain]\n@=\"\"\n" + "\n" + prefix + "\\Agents]\n@=\"\"\n" + "\n" + prefix +
        "\\Multi]\n@=hex(1):6c,69,6e,65,20,6f,6e,65,0d,0a,6c,69,6e,65,20,74,77,6f,00\n";
    EXPECT_EQ(body, expected);

    SetDefault(root + "\\Added", "x");
    ASSERT_TRUE(RestoreRegistry(file, root));
    HKEY h;
    EXPECT_NE(RegOpenKeyA(HKEY_CLASSES_ROOT, root + "\\Added", &h), ERROR_SUCCESS)
        << "merged, not replaced";
    CString again = Export("bracketed_again.reg");
    // Equal bytes after a restore show that the blanks, quotes, bracket and line break all
    // survived the way through the file and back.
    EXPECT_EQ(Body(ReadFile(again)), body);
    DeleteFileA(file);
    DeleteFileA(again);
    CRegistryKey closed(root);
    EXPECT_FALSE(closed.ExportRegistry(file)) << "no key open";

    // A key name with a line break fits no form: it is left out and the export says so.
    SetDefault(root + "\\Agents\\two\nlines", "x");
    CRegistryKey key(root);
    ASSERT_EQ(key.Open(""), ERROR_SUCCESS);
    EXPECT_FALSE(key.ExportRegistry(file));
    // FALSE does not mean that there is no file: the keys that fit are still written, and only the
    // one with the line break is left out.
    std::string partial = Body(ReadFile(file));
    EXPECT_EQ(partial.find("two\nlines"), std::string::npos);
    EXPECT_NE(partial.find("\\Agents\\Plain\\component]"), std::string::npos);
    DeleteFileA(file);
}

}  // namespace
