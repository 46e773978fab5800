// Tests of the hotlist store: its folders, its page and reading the page back.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/hash.h"
#include "browser/core/hotlist.h"
#include "browser/core/mem.h"
#include "browser/html/dtd.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/files.h"

namespace {

// The tree as text: items "title=url", folders "[title: ...]".
std::string Tree(HotlistFolder* f) {
    std::string out;
    for (int32_t i = 0; i < Hash_Count(f); ++i) {
        const char *k, *v;
        int32_t d;
        // In an item the key is the URL, the value is the title and the number is 0. In a folder
        // the key is the title and the number is the child table's address. The back link is such
        // a number too, but it leads to the parent, so following it would recurse without end.
        Hash_GetByIndex(f, i, &k, &v, &d);
        if (!d)
            out += std::string(v ? v : "") + "=" + k + " ";
        else if (strcmp(k, HOTLIST_BACK_LINK) != 0)
            out += std::string("[") + k + ": " + Tree(reinterpret_cast<HotlistFolder*>(d)) + "] ";
    }
    return out;
}

// Feeds a reader with tokenizer calls: "A:url" starts a link, "/A" ends it, "H3", "/H3", "DL",
// "/DL", "DT", and any other text is put character by character.
void Feed(const std::vector<std::string>& calls) {
    HTMLToHotList* r = HTMLToHotList_Create("file:///c|/hotlist.htm");
    ASSERT_NE(r, nullptr);
    StructuredStream* s = reinterpret_cast<StructuredStream*>(r);
    // Both arrays are indexed by attribute number, and HREF is the one slot these tests fill.
    int16_t present[16] = {};
    const char* values[16] = {};
    for (const std::string& c : calls) {
        // A prefix test, so a title that itself begins with "A:" or equals a tag word such as "DL"
        // cannot be fed as text.
        if (c.rfind("A:", 0) == 0) {
            std::string url = c.substr(2);
            present[HTML_A_HREF] = 1;
            values[HTML_A_HREF] = url.c_str();
            // The url string dies at the end of this branch while the item is stored later, so the
            // reader has to copy the address during this call.
            r->isa->start_element(s, HTML_A, present, values);
        } else if (c == "/A") {
            r->isa->end_element(s, HTML_A);
        } else if (c == "H3" || c == "DL" || c == "DT") {
            int e = c == "H3" ? HTML_H3 : c == "DL" ? HTML_DL : HTML_DT;
            r->isa->start_element(s, e, nullptr, nullptr);
        } else if (c == "/H3" || c == "/DL") {
            r->isa->end_element(s, c == "/H3" ? HTML_H3 : HTML_DL);
        } else {
            for (char ch : c) r->isa->put_character(s, ch);
        }
    }
    // Ending the reader can still store a pending item, so the tree is complete only after this.
    r->isa->free(s);
}

// Fixture for the hotlist, which is one global tree reached through Hotlist_Root. Each test starts
// from an emptied tree and a preference that names a temporary file, because adding or deleting an
// item rewrites that file unless loading is set.
class HotlistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        docdoubles::Reset();
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        path_ = std::string(tmp) + "navora-hotlist-test.htm";
        strcpy(Prefs.hotlist_file, path_.c_str());
        Hotlist_Reset();
        Hotlist_SetLoading(0);
        // Taken after the reset, so a test that resets the tree again can expect exactly this
        // count.
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Hotlist_FreeFolder(nullptr);
        // Prefs outlives the test, so the temporary path is taken out of it before the file is
        // removed.
        Prefs.hotlist_file[0] = 0;
        remove(path_.c_str());
    }
    std::string path_;
    int32_t live_ = 0;
};

// Every page begins with these bytes, even that of an empty tree. Lines end in CR LF, and the
// tests compare the file byte for byte.
const char* kHeader = "<title>Hotlist</title>\r\n\r\n<h1>Hotlist Page</h1>\r\n";

TEST_F(HotlistTest, AddWritesTheFileAndRefusesDuplicates) {
    EXPECT_EQ(Hotlist_AddItem("   ", "http://a/"), 1);  // a blank title becomes the URL
    EXPECT_EQ(Hotlist_AddItem("B", "http://b/"), 1);    // one letter is kept
    EXPECT_EQ(Hotlist_AddItem("again", "http://a/"), 0);
    EXPECT_EQ(Tree(Hotlist_Root()), "http://a/=http://a/ B=http://b/ ");
    // The file already holds both items without an explicit write. Links at the top level carry no
    // <dt> and no indent.
    EXPECT_EQ(ReadFileBytes(path_), std::string(kHeader) +
                                        "<a href=\"http://a/\">http://a/</a><br>\r\n"
                                        "<a href=\"http://b/\">B</a><br>\r\n");
    // Two refreshes for three calls: the refused duplicate causes none.
    EXPECT_EQ(docdoubles::hotlist_refreshes, 2);
    EXPECT_EQ(Hotlist_DeleteItem(0), 0);
    EXPECT_EQ(Tree(Hotlist_Root()), "B=http://b/ ");
    Hotlist_DeleteItem(7);  // out of range: nothing deleted, the file still written
    EXPECT_EQ(Tree(Hotlist_Root()), "B=http://b/ ");
}

TEST_F(HotlistTest, EmptyRootWritesOnlyTheHeaders) {
    ASSERT_EQ(Hotlist_WriteFile(path_.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path_), kHeader);
    // A file that cannot be created gives -1, where a successful write gives 0.
    EXPECT_EQ(Hotlist_WriteFile("z:\\no\\such\\dir\\h.htm"), -1);
}

TEST_F(HotlistTest, ReaderBuildsFoldersAndWriterNestsThem) {
    Feed({"A:http://top/",
          "Top",
          "/A",
          "DT",
          "H3",
          "Tools",
          "/H3",
          "DL",
          "DT",
          "A:http://in/",
          "  Inner",
          "/A",
          "DT",
          "H3",
          "PARENT",
          "/H3",
          "DL",
          "DT",
          "A:http://deep/",
          "Deep",
          "/A",
          "/DL",
          "/DL",
          "DT",
          "A:http://top/",
          "Duplicate",
          "/A",
          "A:http://notext/",
          "/A",
          "/DL",
          "/DL"});
    // The leading blanks of "  Inner" are gone from the stored title.
    EXPECT_EQ(Tree(Hotlist_Root()),
              "Top=http://top/ [Tools: Inner=http://in/ [PARENT: Deep=http://deep/ ] ] ");
    ASSERT_EQ(Hotlist_WriteFile(path_.c_str()), 0);
    // Each folder level indents its contents by four more blanks and puts <dt> before each entry:
    // Inner at level 1 has four blanks, Deep at level 2 has eight. A closing </dl> lines up with
    // its own <dl>.
    EXPECT_EQ(ReadFileBytes(path_), std::string(kHeader) +
                                        "<a href=\"http://top/\">Top</a><br>\r\n"
                                        "<h3>Tools</h3>\r\n"
                                        "<dl><br>\r\n"
                                        "    <dt><a href=\"http://in/\">Inner</a><br>\r\n"
                                        "    <dt><h3>PARENT</h3>\r\n"
                                        "    <dl><br>\r\n"
                                        "        <dt><a href=\"http://deep/\">Deep</a><br>\r\n"
                                        "    </dl><br>\r\n"
                                        "</dl><br>\r\n");
    Hotlist_Reset();
    EXPECT_EQ(Mem_LiveCount(), live_);  // every sub-folder table freed, no back link followed
}

TEST_F(HotlistTest, MarkupIsEscapedAndDecodedAgain) {
    EXPECT_EQ(Hotlist_AddItem("A & <B>", "http://x/?a=1&b=2"), 1);
    std::string page = ReadFileBytes(path_);
    // The address is escaped as well as the title, so the & before b=2 becomes &amp; inside the
    // href.
    EXPECT_NE(page.find("<a href=\"http://x/?a=1&amp;b=2\">A &amp; &lt;B&gt;</a><br>"),
              std::string::npos);
    Hotlist_Reset();
    HTMLToHotList* r = HTMLToHotList_Create("file:///c|/h.htm");
    StructuredStream* s = reinterpret_cast<StructuredStream*>(r);
    int16_t present[16] = {};
    const char* values[16] = {};
    present[HTML_A_HREF] = 1;
    values[HTML_A_HREF] = "http://x/?a=1&b=2";  // the tokenizer resolved the reference
    r->isa->start_element(s, HTML_A, present, values);
    r->isa->put_character(s, 'A');
    r->isa->put_character(s, ' ');
    // References in text arrive as entity codes through a call of their own. The reader has to
    // turn each into its character at the right place among the plain ones, which gives "A & <B>".
    r->isa->put_entity(s, HTML_ENT_amp);
    r->isa->put_character(s, ' ');
    r->isa->put_entity(s, HTML_ENT_lt);
    r->isa->put_character(s, 'B');
    r->isa->put_entity(s, HTML_ENT_gt);
    r->isa->end_element(s, HTML_A);
    r->isa->free(s);  // the ready item is stored when the reader ends
    EXPECT_EQ(Tree(Hotlist_Root()), "A & <B>=http://x/?a=1&b=2 ");
}

TEST_F(HotlistTest, DepthLimitAndStrayEndTags) {
    std::vector<std::string> calls = {"/DL"};  // at depth 0: stays at 0
    // Twenty nested folders are asked for, F0 to F19. F0 to F14 use up the 15 levels, F15 and
    // later are not made, and the link fed last goes into F14, the deepest folder that exists.
    for (int i = 0; i < 20; ++i) {
        calls.push_back("H3");
        calls.push_back("F" + std::to_string(i));
        calls.push_back("/H3");
        calls.push_back("DL");
    }
    calls.push_back("A:http://deepest/");
    calls.push_back("X");
    calls.push_back("/A");
    Feed(calls);
    std::string tree = Tree(Hotlist_Root());
    EXPECT_NE(tree.find("[F14: X=http://deepest/ ]"), std::string::npos);  // 15 levels at most
    EXPECT_EQ(tree.find("F15"), std::string::npos);
}

TEST_F(HotlistTest, NothingIsWrittenWhileLoading) {
    Hotlist_SetLoading(1);
    // The item is accepted and the call returns 1, but the file is left alone, so it reads as
    // empty.
    EXPECT_EQ(Hotlist_AddItem("A", "http://a/"), 1);
    EXPECT_EQ(ReadFileBytes(path_), "");
}

}  // namespace

#include "browser/core/dest.h"
#include "browser/core/request.h"
#include "browser/core/stream.h"

namespace {

TEST_F(HotlistTest, RoundTripThroughTheTokenizerKeepsTreeAndHostileTitles) {
    Hotlist_SetLoading(1);  // build the tree without writing after every change
    // Written raw, the </a> in the title would end the link and the quotes in the address would
    // end the href, so the tree survives only if both are escaped.
    Hotlist_AddItem("A & <B> \"c\" </a>", "http://x/?a=1&b=\"2\"");
    HotlistFolder* sub = Hash_New();
    // The folder is built by hand in the form Tree expects: no value, and the child table's
    // address in the integer slot. That cast needs pointers of 32 bits.
    Hash_Add(Hotlist_Root(), "Folder <&>", nullptr, reinterpret_cast<int32_t>(sub));
    // The child's link back to its parent, which a walk down the tree has to skip.
    Hash_Add(sub, HOTLIST_BACK_LINK, nullptr, reinterpret_cast<int32_t>(Hotlist_Root()));
    Hash_Add(sub, "http://inner/", "Inner", 0);
    Hotlist_SetLoading(0);
    ASSERT_EQ(Hotlist_WriteFile(path_.c_str()), 0);
    std::string before = Tree(Hotlist_Root());
    std::string page = ReadFileBytes(path_);
    Hotlist_Reset();
    char url[] = "file:///c|/hotlist.htm";
    Destination dest = {};
    // Both fields share one local buffer, so this Destination must not go to Dest_Free.
    dest.url = dest.working_url = url;
    Request r = {};
    r.dest = &dest;
    Stream* s = HTMLToHotList_New(nullptr, &r, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    // The whole page goes in as one block, so here the tokenizer has to find the tags and
    // references that other tests feed by hand.
    s->isa->put_block(s, page.data(), (int32_t)page.size());
    s->isa->free(s);
    EXPECT_EQ(Tree(Hotlist_Root()), before);
    // The starting text is checked as well, since two trees that were wrong in the same way would
    // also compare equal.
    EXPECT_EQ(before,
              "A & <B> \"c\" </a>=http://x/?a=1&b=\"2\" [Folder <&>: Inner=http://inner/ ] ");
}

}  // namespace
