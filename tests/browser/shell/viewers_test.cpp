// Tests of the file-type sections of navora.ini: reading them into the table and writing them
// back.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/atom.h"
#include "browser/core/filetype.h"
#include "browser/core/hash.h"
#include "browser/shell/app.h"
#include "browser/shell/prefs.h"
#include "support/ini_fixture.h"
#include "support/present_doubles.h"

namespace {

// Writes an ini file, loads it, and compares both the file type table and the file as it stands
// afterwards. Prefs_Load rewrites the sections right after reading them, so one call exercises
// both directions; Prefs_SaveViewers does the writing alone. The TYPE0, TYPE1 and following keys
// give the order of the types, while the other entries are looked up by the type's own name. Reads
// tell a missing key (kMissing) from one present but empty, and the tests depend on that
// difference.
class ViewersTest : public IniFixture {
  protected:
    // The table stores a record's address as a 32-bit integer, hence the cast back through
    // intptr_t. An index past the end gives a null pointer.
    static const FileTypeRecord* At(int32_t index) {
        int32_t data = 0;
        if (Hash_GetByIndex(App.file_types, index, nullptr, nullptr, &data) < 0) return nullptr;
        return (const FileTypeRecord*)(intptr_t)data;
    }
};

TEST_F(ViewersTest, FirstStartListsTheBuiltInTypes) {
    Prefs_Load();
    struct Case {
        const char* type;
        const char* suffixes;
        const char* encoding;
        const char* description;
    } cases[] = {
        {"text/html", ".htm .html", "8bit", "HTML Documents"},
        {"text/plain", ".txt .c .h .ini", "7bit", "Text Files"},
        {"image/jpeg", ".jpeg .jpg", "binary", "JPEG Images"},
        {"image/gif", ".gif", "binary", "GIF Images"},
        {"audio/basic", ".au", "binary", "Audio Files"},
        {"audio/x-aiff", ".aiff", "binary", "AIFF Files"},
    };
    // A type's place in the table is also its number in the list, so the rows above must stay in
    // table order.
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        std::string key = "TYPE" + std::to_string(i);
        EXPECT_EQ(Read("Viewers", key.c_str()), c.type);
        EXPECT_EQ(Read("Viewers", c.type), kMissing);  // no helper
        EXPECT_EQ(Read("Suffixes", c.type), c.suffixes);
        EXPECT_EQ(Read("Encodings", c.type), c.encoding);
        EXPECT_EQ(Read("MIME Descriptions", c.type), c.description);
        EXPECT_EQ(Read("XDI_Viewers", c.type), "");  // written also when empty
    }
    // The list stops right after the sixth type; the missing key is what marks its end.
    EXPECT_EQ(Read("Viewers", "TYPE6"), kMissing);
    EXPECT_EQ(Read("Helpers", "mailto"), "");
    EXPECT_EQ(Read("Helpers", "telnet"), "");
}

TEST_F(ViewersTest, TypesFromTheFileRoundTrip) {
    WriteIni(
        "[Viewers]\n"
        "TYPE0=text/html\n"
        "TYPE1=application/x-foo\n"
        "TYPE2=image/gif\n"
        "text/html=otherbrowser.exe %ls\n"
        "application/x-foo=foo.exe %ls %ld\n"
        "[Suffixes]\n"
        "text/html=.HTM .SHTML\n"
        "application/x-foo=.FOO,.bar\n"
        "image/gif=GIF .Gif\n"
        "[MIME Descriptions]\n"
        "image/gif=Pictures\n"
        "[Encodings]\n"
        "application/x-foo=\n"
        "text/html=7bit\n"
        "[XDI_Viewers]\n"
        "image/gif=\n"
        "[Helpers]\n"
        "telnet=telnet.exe %s\n");
    Prefs_Load();
    // Six built-in types and one new one: text/html and image/gif in the file update the records
    // already there.
    ASSERT_EQ(Hash_Count(App.file_types), 7);
    const FileTypeRecord* foo = At(6);  // appended after the built-in types
    ASSERT_EQ(foo, FileType_Find("application/x-foo"));
    // The l goes from the first placeholder only, so %ls becomes %s while the later %ld stays.
    EXPECT_STREQ(foo->helper, "foo.exe %s %ld");
    // Suffixes are put in lower case, a comma separates like a blank, and each stored suffix is
    // followed by a blank.
    EXPECT_STREQ(foo->suffixes, ".foo .bar ");
    // An empty encoding in the file falls back to binary.
    EXPECT_STREQ(Atom_Name(foo->encoding), "binary");
    // With no description in the file, a new type is described by its own name.
    EXPECT_STREQ(foo->description, "application/x-foo");
    EXPECT_EQ(foo->converter, nullptr);
    const FileTypeRecord* html = FileType_Find("text/html");
    // The file's suffixes are added to the built-in ones: .HTM is already there as .htm, so only
    // .shtml is new.
    EXPECT_STREQ(html->suffixes, ".htm .html .shtml ");
    EXPECT_STREQ(html->helper, "otherbrowser.exe %s");
    EXPECT_STREQ(Atom_Name(html->encoding), "7bit");
    // The file gives no description for this type, so the built-in one stays.
    EXPECT_STREQ(html->description, "HTML Documents");
    const FileTypeRecord* gif = FileType_Find("image/gif");
    // Neither spelling in the file adds a second entry.
    EXPECT_STREQ(gif->suffixes, ".gif ");
    EXPECT_STREQ(gif->description, "Pictures");

    // An HTML helper takes the pages away from the built-in viewer.
    presentdoubles::Reset();
    Request* request = nullptr;
    EXPECT_EQ(FileType_Dispatch(nullptr, request, nullptr, Atom_Get("text/html"),
                                Atom_Get("www/present"), nullptr),
              presentdoubles::StreamOf("FileWriter_NewForHelper"));

    // Written back right after reading, in table order.
    const char* order[] = {"text/html",   "text/plain",   "image/jpeg",       "image/gif",
                           "audio/basic", "audio/x-aiff", "application/x-foo"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Read("Viewers", ("TYPE" + std::to_string(i)).c_str()), order[i]);
    EXPECT_EQ(Read("Viewers", "TYPE7"), kMissing);
    EXPECT_EQ(Read("Viewers", "application/x-foo"), "foo.exe %s %ld");
    EXPECT_EQ(Read("Viewers", "text/html"), "otherbrowser.exe %s");
    // Reads back without the blank that ends the record's own suffix string.
    EXPECT_EQ(Read("Suffixes", "application/x-foo"), ".foo .bar");
    EXPECT_EQ(Read("Encodings", "application/x-foo"), "binary");
    // The description is just the type's name, which the next load would supply again, so it is
    // left out.
    EXPECT_EQ(Read("MIME Descriptions", "application/x-foo"), kMissing);
    EXPECT_EQ(Read("MIME Descriptions", "image/gif"), "Pictures");
    EXPECT_EQ(Read("Helpers", "telnet"), "telnet.exe %s");

    // A second start reads the same table back.
    Prefs_SetDefaults();
    Prefs_Load();
    // Still 7, and the suffixes below are not doubled: reading the program's own output adds
    // nothing.
    EXPECT_EQ(Hash_Count(App.file_types), 7);
    EXPECT_STREQ(FileType_Find("application/x-foo")->helper, "foo.exe %s %ld");
    EXPECT_STREQ(FileType_Find("text/html")->suffixes, ".htm .html .shtml ");
}

// An l directly after the first % is removed, whatever follows it: %ld becomes %d and a bare %l
// becomes %. In %%ls the first % is followed by another %, so the text is unchanged.
TEST_F(ViewersTest, LongModifierOfTheFirstPlaceholder) {
    struct Case {
        const char* written;
        const char* stored;
    } cases[] = {
        {"prog.exe %ls", "prog.exe %s"},
        {"prog.exe %s %ls", "prog.exe %s %ls"},  // only the first '%' counts
        {"prog.exe %ld %ls", "prog.exe %d %ls"},
        {"prog.exe %l", "prog.exe %"},
        {"prog.exe %%ls", "prog.exe %%ls"},
        {"prog.exe", "prog.exe"},
    };
    for (const Case& c : cases) {
        // A fresh file for each row, so a helper from the row before cannot be read again.
        NewIni(std::string("[Viewers]\nTYPE0=application/x-t\napplication/x-t=") + c.written +
               "\n");
        Prefs_SetDefaults();
        Prefs_Load();
        const FileTypeRecord* r = FileType_Find("application/x-t");
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->helper, c.stored) << c.written;
        // The rewrite puts the shortened form in the file, replacing what was written there.
        EXPECT_EQ(Read("Viewers", "application/x-t"), c.stored);
    }
}

TEST_F(ViewersTest, ListEndsAtTheFirstGap) {
    WriteIni(
        "[Viewers]\n"
        "TYPE0=application/x-a\n"
        "TYPE1=application/x-b\n"
        "TYPE3=application/x-d\n"
        "TYPE8=application/x-left-over\n");
    Prefs_Load();
    EXPECT_NE(FileType_Find("application/x-a"), nullptr);
    EXPECT_NE(FileType_Find("application/x-b"), nullptr);
    EXPECT_EQ(FileType_Find("application/x-d"), nullptr);
    // Six built-in types plus x-a and x-b. TYPE2 is missing, so reading stops there and TYPE3 is
    // not reached.
    EXPECT_EQ(Hash_Count(App.file_types), 8);
    // The rewritten list fills TYPE0 to TYPE7, so the old TYPE3 is overwritten, and each name
    // listed must be in the table.
    for (int i = 0; i < 8; ++i) {
        std::string type = Read("Viewers", ("TYPE" + std::to_string(i)).c_str());
        EXPECT_NE(type, "application/x-d");
        EXPECT_NE(FileType_Find(type.c_str()), nullptr) << type;
    }
    // Left in place, it would follow TYPE7 without a gap and be read as a ninth type on the next
    // start.
    EXPECT_EQ(Read("Viewers", "TYPE8"), kMissing);  // the old, longer list ends here
}

TEST_F(ViewersTest, HelperKeyGoesWhenTheHelperIsCleared) {
    // A helper left for a type that the list names without one is dropped with the rewrite.
    WriteIni(
        "[Viewers]\n"
        "TYPE0=image/gif\n"
        "image/gif=\n"
        "image/jpeg=old.exe %s\n");
    Prefs_Load();
    // The list does not name image/jpeg, so its helper is not taken over, and the rewrite removes
    // the key of a type without a helper.
    EXPECT_EQ(Read("Viewers", "image/jpeg"), kMissing);
    EXPECT_STREQ(FileType_Find("image/jpeg")->helper, "");

    // Set and cleared again through the table, as the helper dialogs do.
    FileType_Add("image/gif", nullptr, nullptr, nullptr, "view.exe %s", nullptr, nullptr);
    Prefs_SaveViewers();
    EXPECT_EQ(Read("Viewers", "image/gif"), "view.exe %s");
    // The empty string clears the helper; the save that follows has to delete the key, not leave
    // the old command behind.
    FileType_Add("image/gif", nullptr, nullptr, nullptr, "", nullptr, nullptr);
    EXPECT_TRUE(Prefs_SaveViewers());
    EXPECT_EQ(Read("Viewers", "image/gif"), kMissing);
}

TEST_F(ViewersTest, DescriptionEqualToTheTypeIsNotWritten) {
    WriteIni(
        "[Viewers]\n"
        "TYPE0=application/x-same\n"
        "TYPE1=application/x-other\n"
        "[MIME Descriptions]\n"
        "application/x-same=application/x-same\n"
        "application/x-other=Other Files\n"
        "[XDI_Viewers]\n"
        "application/x-other=svc\n");
    Prefs_Load();
    EXPECT_STREQ(FileType_Find("application/x-other")->service, "svc");
    // Starts from an empty file, so whatever is found below was written by this save and is not
    // left from the load.
    NewIni("");
    Prefs_SaveViewers();
    EXPECT_EQ(Read("MIME Descriptions", "application/x-same"), kMissing);
    EXPECT_EQ(Read("MIME Descriptions", "application/x-other"), "Other Files");
    EXPECT_EQ(Read("XDI_Viewers", "application/x-other"), "svc");
    // An empty service is still written as an empty value, unlike a helper, whose key is removed.
    EXPECT_EQ(Read("XDI_Viewers", "application/x-same"), "");
}

}  // namespace
