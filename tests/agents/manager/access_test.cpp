// The access index (byte for byte, damaged files) and the access file grammar.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "agents/common/regcomponent.h"
#include "agents/manager/accessfile.h"
#include "agents/manager/accessindex.h"
#include "agents/manager/managerfiles.h"
#include "testfiles.h"

namespace {

// Checks how the index of access groups and the access files are read, written and repaired. Index
// files are built byte by byte from Group entries, some are damaged on purpose, and CAccessIndex
// is then constructed on a registry record that names the file; the tests compare its groups, the
// bytes on disk and the record. The access file tests do the same for CAccessFile with plain text
// in a temporary directory. In both, saving must either replace the file fully or leave the old
// one untouched.
struct Group {
    std::string name, file;
};

// Lowest byte first, whatever the machine: 20 becomes 14 00 00 00 in hex.
std::string Dword(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (char)((v >> (8 * i)) & 0xFF);
    return s;
}

// Overwrites four bytes in place. At least four must remain from at on, or the string grows and
// later offsets no longer fit.
void PutDword(std::string& s, size_t at, uint32_t v) { s.replace(at, 4, Dword(v)); }

// The index as the format lays it out; records start at 20, back to back.
std::string IndexBytes(const std::vector<Group>& groups, const char* version = "0100") {
    // The header takes 20 bytes: the magic at 0, the version at 4, the directory's offset at 8,
    // then at 12 the directory itself with the first record's offset, and the count at 16.
    std::string out = std::string("ZLAC") + version + Dword(12) + Dword(20) + Dword(groups.size());
    uint32_t r = 20;
    for (size_t i = 0; i < groups.size(); ++i) {
        // A record starts with two offsets of 4 bytes and a length byte, hence the 9; the name
        // follows. For "default" at 20 the value lies at 20 + 9 + 7 = 36, and the next record
        // would start at 36 + 1 + 11 = 48.
        uint32_t value = r + 9 + groups[i].name.size();
        uint32_t next = value + 1 + groups[i].file.size();
        // An offset of 0 marks the last record of the chain.
        out += Dword(i + 1 < groups.size() ? next : 0) + Dword(value);
        // Each string is preceded by its length in a single byte and has no terminating zero.
        out += (char)groups[i].name.size() + groups[i].name;
        out += (char)groups[i].file.size() + groups[i].file;
        r = next;
    }
    return out;
}

// The length is given because the text holds zero bytes, at which a plain C string would end. The
// pieces must stay separate literals: joined to "\x07", the first letters of "default" would be
// read as more hex digits.
const std::string kDefaultIndex(
    "ZLAC0100"
    "\x0c\0\0\0"
    "\x14\0\0\0"
    "\x01\0\0\0"
    "\0\0\0\0"
    "\x24\0\0\0"
    "\x07"
    "default"
    "\x0b"
    "default.zla",
    48);

const std::vector<Group> kThree = {
    {"default", "default.zla"}, {"office", "office.zla"}, {"travel", "travel.zla"}};
// Offsets of the second and third records of kThree.
const uint32_t kSecond = 20 + 9 + 7 + 1 + 11, kThird = kSecond + 9 + 6 + 1 + 10;

class AccessIndexTest : public ::testing::Test {
  protected:
    // The registry tree is deleted first, so that leftovers of an interrupted run cannot count as
    // a recorded index. With no path or component set, constructing CAccessIndex has to create a
    // new file.
    void SetUp() override {
        DeleteTree(root);
        SetDefault(root + "\\Access\\properties\\[r]", "Read");
        SetDefault(root + "\\Access\\properties\\[rw]", "Read and write");
        SetManagerStartDirectory(start.Path());
    }
    void TearDown() override {
        DeleteTree(root);
        // The start directory outlives the fixture, so it is reset before the temporary directory
        // it names goes away.
        SetManagerStartDirectory("");
    }
    // An Access record that names the index file in dir.
    void NameIndex(const TempDir& dir, const char* file) {
        SetDefault(root + "\\Access\\name", "directory");
        SetDefault(root + "\\Access\\path", dir.Path());
        SetDefault(root + "\\Access\\component", file);
    }
    // Loads the record afresh from the registry, so tests see what the index really stored there.
    std::unique_ptr<CRegComponent> Record() {
        auto rec = std::make_unique<CRegComponent>("Access", root, FALSE);
        rec->Load();
        return rec;
    }
    CString root = TestRoot("Access");
    TempDir start, other;
};

TEST_F(AccessIndexTest, AccessIndexBuilderMatchesTheOneGroupLayout) {
    ASSERT_EQ(kDefaultIndex.size(), 48u);
    // Checks the builder against the bytes written out by hand, since the other index tests rely
    // on it.
    EXPECT_EQ(IndexBytes({{"default", "default.zla"}}), kDefaultIndex);
}

TEST_F(AccessIndexTest, AccessIndexNewIndexLandsInTheStartDirectoryAndIsRecorded) {
    CAccessIndex index(root, FALSE);
    auto rec = Record();
    EXPECT_EQ(rec->GetPath(), start.Path());
    EXPECT_EQ(rec->GetName(), "directory");
    CString file = rec->GetComponent();
    EXPECT_EQ(file.Right(4), ".ZLA");
    // The directory and the file name are recorded apart, in path and component.
    EXPECT_FALSE(HasDirectory(file));
    EXPECT_EQ(index.GetIndexPath(), start / file);
    EXPECT_EQ(ReadBytes(start / file), kDefaultIndex);
    // The classes set up by the fixture sit under the same record, and writing name, path and
    // component must not remove them.
    CString classes;
    EXPECT_TRUE(rec->GetStringProperty("[rw]", classes)) << "the access classes stay";
    EXPECT_EQ(classes, "Read and write");
    // GetTempFileName's file is gone; only the index is left.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(start / "*.tmp", &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    EXPECT_EQ(index.Lookup("default"), "default.zla");
    // An unknown group gives an empty string, not an error.
    EXPECT_EQ(index.Lookup("office"), "");
}

TEST_F(AccessIndexTest, AccessIndexNewIndexGoesWhereThePathSaysAndKeepsIt) {
    SetDefault(root + "\\Access\\path", other.Path());
    CAccessIndex index(root, FALSE);
    auto rec = Record();
    EXPECT_EQ(rec->GetPath(), other.Path());
    EXPECT_EQ(ReadBytes(other / rec->GetComponent()), kDefaultIndex);
    EXPECT_FALSE(FileExists(start / rec->GetComponent()));
    // A second index in the same directory gets another name.
    DeleteTree(root + "\\Access\\component");
    CAccessIndex second(root, FALSE);
    EXPECT_NE(Record()->GetComponent(), rec->GetComponent());
}

TEST_F(AccessIndexTest, AccessIndexReadsValidFilesAndRebuildsDamagedOnes) {
    std::string two = IndexBytes({kThree[0], kThree[1]});
    std::string loop = IndexBytes(kThree);
    // The count alone does not protect a reader here: three steps along the chain are possible,
    // but the third lands on the first record again.
    PutDword(loop, kSecond, 20);  // the second record leads back to the first
    std::string self = IndexBytes(kThree);
    PutDword(self, kSecond, kSecond);
    std::string early = IndexBytes(kThree);
    // The header still promises three groups, so a chain that ends after one is damaged.
    PutDword(early, 20, 0);  // the first record claims to be the last
    std::string value = IndexBytes(kThree);
    // Byte 78, the value's offset in the third record, now points far beyond the 100 bytes of the
    // file.
    PutDword(value, kThird + 4, 5000);
    std::string next = IndexBytes(kThree);
    PutDword(next, 20, 0x7FFFFFFF);
    std::string dir = kDefaultIndex;
    // The directory's offset in the header, in a file of 48 bytes.
    PutDword(dir, 8, 1000);
    std::string count = kDefaultIndex;
    // Only one record follows, so the count has to be checked against the chain and not used as it
    // stands.
    PutDword(count, 16, 0xFFFFFFFF);
    std::string longValue = kDefaultIndex;
    // Byte 36 is the value's length, 11 for "default.zla". With 12 the value would run from 37 to
    // 49, past the end at 48.
    longValue[36] = (char)12;  // one byte more than the file holds
    std::string magic = kDefaultIndex;
    magic[3] = 'D';
    // 127 is the longest string accepted and 128 the first refused, for group names and file names
    // alike.
    std::string name127(127, 'n'), name128(128, 'n');

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Group> groups;  // empty with rebuilt: the default group
        bool rebuilt;
    } cases[] = {
        {"one group", kDefaultIndex, {{"default", "default.zla"}}, false},
        {"three groups", IndexBytes(kThree), kThree, false},
        {"count 0", IndexBytes({}), {}, false},
        {"another version", IndexBytes(kThree, "0200"), kThree, false},
        {"names of 127", IndexBytes({{name127, name127}}), {{name127, name127}}, false},
        {"wrong magic", magic, {}, true},
        {"short header", "ZLAC01", {}, true},
        {"truncated record", two.substr(0, two.size() - 3), {}, true},
        {"loop", loop, {}, true},
        {"self loop", self, {}, true},
        {"next 0 too early", early, {}, true},
        {"value offset past the end", value, {}, true},
        {"next past the end", next, {}, true},
        {"directory past the end", dir, {}, true},
        {"count beyond the records", count, {}, true},
        {"value length past the end", longValue, {}, true},
        {"name of 128", IndexBytes({{name128, "x.zla"}}), {}, true},
        {"file name of 128", IndexBytes({{"g", name128}}), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameIndex(other, "groups.idx");
        WriteBytes(other / "groups.idx", c.bytes);
        CAccessIndex index(root, FALSE);
        // A damaged index is rebuilt under its recorded name, so the path is the same in either
        // case.
        EXPECT_EQ(index.GetIndexPath(), other / "groups.idx");
        EXPECT_EQ(!!index.WasRebuilt(), c.rebuilt);
        std::vector<Group> expected = c.groups;
        // One bad record costs all groups: nothing is salvaged, and the default group alone
        // remains.
        if (c.rebuilt) expected = {{"default", "default.zla"}};
        CStringList names;
        index.GetGroupNames(names);
        // Asserted, because the loop below takes one name per expected group and must not run off
        // the list.
        ASSERT_EQ(names.GetCount(), (int)expected.size());
        POSITION p = names.GetHeadPosition();
        for (const Group& g : expected) {
            EXPECT_EQ(names.GetNext(p), g.name.c_str());
            EXPECT_EQ(index.Lookup(g.name.c_str()), g.file.c_str());
        }
        // Reading must not rewrite a valid file, not even one with another version or no groups. A
        // damaged one is replaced on disk at once, before any call to Save.
        EXPECT_EQ(ReadBytes(other / "groups.idx"), c.rebuilt ? kDefaultIndex : c.bytes);
    }
}

TEST_F(AccessIndexTest, AccessIndexMissingFileIsWrittenAnewAtItsPath) {
    NameIndex(other, "gone.idx");
    CAccessIndex index(root, FALSE);
    EXPECT_TRUE(index.WasRebuilt());
    EXPECT_EQ(ReadBytes(other / "gone.idx"), kDefaultIndex);
    EXPECT_EQ(Record()->GetComponent(), "gone.idx") << "the record is left as it was";
}

TEST_F(AccessIndexTest, AccessIndexSaveGoesThroughNewAndKeepsTheOldIndexOnFailure) {
    NameIndex(other, "groups.idx");
    std::string three = IndexBytes(kThree);
    WriteBytes(other / "groups.idx", three);
    CAccessIndex index(root, FALSE);
    ASSERT_EQ(index.GetGroupCount(), 3);

    // Share mode 0 keeps everyone else from opening or replacing the file while the handle is
    // open, which makes Save fail at its last step.
    HANDLE held =
        CreateFileA(other / "groups.idx", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(index.Save());
    CloseHandle(held);
    // Read only after the handle is closed, since the same lock would stop the test too.
    EXPECT_EQ(ReadBytes(other / "groups.idx"), three);
    EXPECT_FALSE(FileExists(other / "groups.idx.new"));

    DeleteFileA(other / "groups.idx");
    EXPECT_TRUE(index.Save());
    // The groups were held in memory, so the index is complete again although its file had been
    // deleted.
    EXPECT_EQ(ReadBytes(other / "groups.idx"), three) << "records in the map's order";
}

// The access file grammar, read into the classes [r], [w] and [rw].
std::vector<std::vector<std::string>> LoadText(const CString& path, const std::string& text) {
    WriteBytes(path, text);
    CAccessFile file;
    // The order of the AddClass calls gives the indexes used below: 0 for [r], 1 for [w], 2 for
    // [rw].
    file.AddClass("[r]");
    file.AddClass("[w]");
    file.AddClass("[rw]");
    file.GetResources(0).AddTail("stale");  // every class is emptied first
    EXPECT_TRUE(file.Load(path));
    std::vector<std::vector<std::string>> out(3);
    for (int i = 0; i < 3; ++i)
        for (POSITION p = file.GetResources(i).GetHeadPosition(); p;)
            out[i].push_back(file.GetResources(i).GetNext(p).str());
    return out;
}

TEST(AccessFileTest, AccessFileGrammarTable) {
    TempDir dir;
    // 3 + 296 + 1 = 300 characters, longer than 255 but still to be kept whole.
    std::string long300 = "C:\\" + std::string(296, 'd') + "\\";
    // Over 5000 characters, past the bound. In the last case such a line is also put in brackets:
    // it names no class, yet it ends [r], so the resource after it is dropped.
    std::string tooLong = "C:\\" + std::string(5000, 'x') + "\\";
    struct Case {
        const char* what;
        std::string text;
        // One list per class, in the order [r], [w], [rw]. Resources that follow an unknown key,
        // [end] or no key at all appear in none of them.
        std::vector<std::vector<std::string>> expected;
    } cases[] = {
        {"written form",
         "// access file - created by the Agent Manager - please do not modify by hand!\r\n"
         "[r]\r\nC:\\\r\nC:\\DOCS\\\r\n[rw]\r\nD:\\WORK\\\r\n[end]\r\n",
         {{"C:\\", "C:\\DOCS\\"}, {}, {"D:\\WORK\\"}}},
        {"comments and blank lines",
         "// one\r\n[w]\r\n\r\n// two\r\nC:\\TEMP\\\r\n\r\n[end]\r\n",
         {{}, {"C:\\TEMP\\"}, {}}},
        {"keys match exactly",
         "[RW]\r\nC:\\A\\\r\n[rw] \r\nC:\\B\\\r\n[rw]\r\nC:\\C\\\r\n",
         {{}, {}, {"C:\\C\\"}}},
        {"[end] in the middle",
         "[r]\r\nC:\\A\\\r\n[end]\r\nC:\\B\\\r\n[r]\r\nC:\\C\\\r\n[end]\r\n",
         {{"C:\\A\\", "C:\\C\\"}, {}, {}}},
        {"a resource before any class", "C:\\A\\\r\n[w]\r\nC:\\B\\\r\n", {{}, {"C:\\B\\"}, {}}},
        {"a last line without a line end",
         "[r]\r\nC:\\A\\\r\nC:\\B\\",
         {{"C:\\A\\", "C:\\B\\"}, {}, {}}},
        {"line feeds alone", "[w]\nC:\\A\\\n", {{}, {"C:\\A\\"}, {}}},
        {"a line over 255 is one line",
         "[r]\r\n" + long300 + "\r\nC:\\A\\\r\n",
         {{long300, "C:\\A\\"}, {}, {}}},
        {"a line past the bound is dropped whole",
         "[r]\r\n" + tooLong + "\r\nC:\\A\\\r\n[" + tooLong + "]\r\nC:\\B\\\r\n",
         {{"C:\\A\\"}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadText(dir / "a.zla", c.text), c.expected);
    }
}

TEST(AccessFileTest, AccessFileSaveWritesClassesInOrderAndCreatesAMissingFile) {
    TempDir dir;
    CAccessFile file;
    file.AddClass("[rw]");
    file.AddClass("[r]");
    file.AddClass("[w]");
    // Classes without resources are left out, so three empty ones give only the heading and [end].
    EXPECT_TRUE(file.Save(dir / "empty.zla"));
    EXPECT_EQ(ReadBytes(dir / "empty.zla"),
              "// access file - created by the Agent Manager - please do not modify by hand!\r\n"
              "[end]\r\n");

    // Here index 0 is [rw] and 2 is [w]. The file follows this order of adding, and [r], which
    // stays empty, gets no line.
    file.GetResources(0).AddTail("D:\\WORK\\");
    file.GetResources(2).AddTail("C:\\");
    file.GetResources(2).AddTail("C:\\TEMP\\");
    ASSERT_FALSE(FileExists(dir / "default.zla"));
    EXPECT_TRUE(file.Save(dir / "default.zla"));
    std::string expected =
        "// access file - created by the Agent Manager - please do not modify by hand!\r\n"
        "[rw]\r\nD:\\WORK\\\r\n[w]\r\nC:\\\r\nC:\\TEMP\\\r\n[end]\r\n";
    EXPECT_EQ(ReadBytes(dir / "default.zla"), expected);
    EXPECT_FALSE(FileExists(dir / "default.zla.new"));

    // The classes are added in another order than in file, so the resources can reach the right
    // index only through their keys.
    CAccessFile back;
    back.AddClass("[r]");
    back.AddClass("[w]");
    back.AddClass("[rw]");
    ASSERT_TRUE(back.Load(dir / "default.zla"));
    EXPECT_EQ(back.GetResources(0).GetCount(), 0);
    EXPECT_EQ(back.GetResources(1).GetCount(), 2);
    EXPECT_EQ(back.GetResources(2).GetHead(), "D:\\WORK\\");

    // A file that cannot be replaced keeps its old contents; an unreadable one leaves the
    // classes empty.
    HANDLE held =
        CreateFileA(dir / "default.zla", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Changes the classes in memory only; the failed Save must not let it reach the file.
    file.GetResources(1).AddTail("E:\\");
    EXPECT_FALSE(file.Save(dir / "default.zla"));
    EXPECT_FALSE(back.Load(dir / "default.zla"));
    // [w] held two resources before. A failed Load still empties the classes, so old entries
    // cannot pass for the contents of the file.
    EXPECT_EQ(back.GetResources(1).GetCount(), 0);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(dir / "default.zla"), expected);
    EXPECT_FALSE(FileExists(dir / "default.zla.new"));
    EXPECT_FALSE(back.Load(dir / "missing.zla"));
}

}  // namespace
