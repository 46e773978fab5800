// Tests of the global history: its table, its page, its age limit and reading the page back.
#include <windows.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/html/dtd.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/files.h"

namespace {

// Holds copies of the strings, so a list taken earlier can still be compared after the table
// changes or is freed.
struct Entry {
    std::string url, title;
    uint32_t time;
    bool operator==(const Entry& o) const {
        return url == o.url && title == o.title && time == o.time;
    }
};

// Copies the history table in index order, so comparisons check the order of entries as well as
// their contents. A null title becomes an empty string, and the signed data word is read as an
// unsigned time.
std::vector<Entry> Table() {
    std::vector<Entry> out;
    HashTable* t = GHist_Table();
    for (int32_t i = 0; i < Hash_Count(t); ++i) {
        const char *k, *v;
        int32_t d;
        Hash_GetByIndex(t, i, &k, &v, &d);
        out.push_back({k, v ? v : "", (uint32_t)d});
    }
    return out;
}

class GHistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        GHist_Free();
        docdoubles::Reset();
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        path_ = std::string(tmp) + "navora-globhist-test.htm";
        // Read once per test, so that the ages given to entries and the times expected in the
        // saved page come from the same number.
        now_ = (uint32_t)time(nullptr);
    }
    void TearDown() override {
        GHist_Free();
        // The loading flag outlives a test just as the table does, so it is cleared here for the
        // tests that follow.
        GHist_SetLoading(0);
        remove(path_.c_str());
    }
    // Feeds the links of a page into a reader the way the tokenizer does.
    void Read(const std::vector<Entry>& links, const char* base = "file:///c|/globhist.htm") {
        HTMLToGlobalHistory* r = HTMLToGlobalHistory_Create(base);
        ASSERT_NE(r, nullptr);
        StructuredStream* s = reinterpret_cast<StructuredStream*>(r);
        for (const Entry& e : links) {
            // Both arrays are indexed by attribute number. Zeroed slots mean an absent attribute,
            // so only href and name are seen.
            int16_t present[16] = {};
            const char* values[16] = {};
            present[HTML_A_HREF] = 1;
            values[HTML_A_HREF] = e.url.c_str();
            // The leading blank checks that the time is still read as a number: " 50" must come
            // back as 50.
            std::string name = " " + std::to_string(e.time);
            present[HTML_A_NAME] = 1;
            values[HTML_A_NAME] = name.c_str();
            r->isa->start_element(s, HTML_A, present, values);
            for (char c : e.title) {
                // An ampersand in the title goes in as an entity, since that is how one written as
                // a reference in the page text reaches the reader.
                if (c == '&')
                    r->isa->put_entity(s, HTML_ENT_amp);
                else
                    r->isa->put_character(s, c);
            }
            r->isa->end_element(s, HTML_A);
        }
        r->isa->free(s);
    }
    std::string path_;
    uint32_t now_ = 0;
};

TEST_F(GHistTest, VisitsKeepOneEntryPerUrl) {
    GHist_AddVisit("http://a/", "First", 100);
    GHist_AddVisit("http://b/", "   ", 200);  // blank title: the URL stands in
    GHist_AddVisit("http://a/", "Second", 300);
    // The second visit to a/ replaces its title and time and moves it behind b/, so the table
    // stays in order of last visit.
    EXPECT_EQ(Table(),
              (std::vector<Entry>{{"http://b/", "http://b/", 200}, {"http://a/", "Second", 300}}));
    EXPECT_EQ(docdoubles::history_refreshes, 3);
    uint32_t t = 0;
    EXPECT_EQ(GHist_LastVisit("http://a/", &t), 1);
    EXPECT_EQ(t, 300u);
    EXPECT_EQ(GHist_LastVisit("http://c/", &t), 0);
    // A title taken from the table itself survives the move of its entry.
    const char* own = nullptr;
    // After its second visit a/ sits at index 1, so own points at "Second" inside the table that
    // the next call changes.
    Hash_GetByIndex(GHist_Table(), 1, nullptr, &own, nullptr);
    GHist_Add("http://a/", own, 400);
    EXPECT_EQ(Table().back(), (Entry{"http://a/", "Second", 400}));
}

TEST_F(GHistTest, SaveKeepsTheByteLayoutAndTheAgeLimit) {
    GHist_Add("http://old/", "Old", now_ - 61 * 86400);
    // Age counts in whole days: 60 days and 23 hours is still 60, within the limit, while 61 days
    // is over it. The spare hour keeps a slow run from tipping the entry over.
    GHist_Add("http://edge/", "Edge", now_ - (60 * 86400 + 23 * 3600));
    GHist_Add("http://new/", "New", now_ - 10);
    ASSERT_EQ(GHist_Save(path_.c_str(), 60), 0);
    std::string expected = "<title>Global History</title>\r\n\r\n<h1>Global History Page</h1>\r\n";
    std::string newest =
        "<a href=\"http://new/\" name=\"" + std::to_string(now_ - 10) + "\">New</a><p>\r\n";
    std::string edge = "<a href=\"http://edge/\" name=\"" +
                       std::to_string(now_ - (60 * 86400 + 23 * 3600)) + "\">Edge</a><p>\r\n";
    // The page lists the newest entry first, although it was added last.
    EXPECT_EQ(ReadFileBytes(path_), expected + newest + edge);

    // A limit of 0 leaves only the heading, dropping even the entry that is ten seconds old.
    ASSERT_EQ(GHist_Save(path_.c_str(), 0), 0);
    EXPECT_EQ(ReadFileBytes(path_), expected);
    // A limit of -1 means no age limit. The old entry appears again, which also shows that the two
    // saves before it left the table itself unpruned.
    ASSERT_EQ(GHist_Save(path_.c_str(), -1), 0);
    EXPECT_NE(ReadFileBytes(path_).find("http://old/"), std::string::npos);
    EXPECT_EQ(GHist_Save("z:\\no\\such\\dir\\x.htm", -1), -1);
}

TEST_F(GHistTest, MarkupInTitlesAndUrlsIsEscapedAndReadBack) {
    // A raw quote would end the href value early, and a raw < in the title would begin a tag, so
    // both have to be written as references.
    GHist_Add("http://x/?a=1&b=\"2\"", "Fish & <Chips>", 50);
    ASSERT_EQ(GHist_Save(path_.c_str(), -1), 0);
    std::string page = ReadFileBytes(path_);
    EXPECT_NE(page.find("<a href=\"http://x/?a=1&amp;b=&quot;2&quot;\" name=\"50\">Fish &amp; "
                        "&lt;Chips&gt;</a><p>"),
              std::string::npos);
    GHist_Free();
    // The tokenizer resolves references in attribute values; text references arrive as entities.
    Read({{"http://x/?a=1&b=\"2\"", "Fish & Chips", 50}});
    EXPECT_EQ(Table(), (std::vector<Entry>{{"http://x/?a=1&b=\"2\"", "Fish & Chips", 50}}));
}

TEST_F(GHistTest, ReaderResolvesAgainstTheBaseAndCutsLongTitles) {
    std::string longTitle(600, 't');
    // The first link checks that blanks and line ends around a URL are trimmed before it replaces
    // the last part of the base. The second checks that "/./a/../b" folds to "/b" and that a title
    // of 600 characters is cut to 512.
    Read({{"  relative.htm \r\n", "Rel", 7}, {"http://abs/./a/../b", longTitle, 8}});
    std::vector<Entry> t = Table();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].url, "file:///c|/relative.htm");
    EXPECT_EQ(t[1].url, "http://abs/b");
    EXPECT_EQ(t[1].title.size(), 512u);
}

TEST_F(GHistTest, NothingIsWrittenAtExitWhileLoading) {
    // With an entry in the table, an empty history cannot be the reason that nothing is written.
    GHist_Add("http://a/", "A", 1);
    GHist_SetLoading(1);
    EXPECT_EQ(GHist_SaveAtExit(), 0);
}

}  // namespace

#include "browser/core/dest.h"
#include "browser/core/request.h"
#include "browser/core/stream.h"

namespace {

// Reads a page written by the browser back through the real tokenizer, as the start-up load does.
void ReadBack(const std::string& page,
              Stream* (*converter)(WindowContext*, Request*, void*, Atom, Atom, Stream*)) {
    // Both URL fields of the destination point at this array, and the request points at the
    // destination, so all three must outlive the stream, which is freed before the function
    // returns.
    char url[] = "file:///c|/page.htm";
    Destination dest = {};
    dest.url = dest.working_url = url;
    Request r = {};
    r.dest = &dest;
    Stream* s = converter(nullptr, &r, nullptr, 0, 0, nullptr);
    ASSERT_NE(s, nullptr);
    s->isa->put_block(s, page.data(), (int32_t)page.size());
    s->isa->free(s);
}

TEST_F(GHistTest, RoundTripThroughTheTokenizerKeepsHostileTitles) {
    // Unescaped, the "</a>" inside this title would close the link early and lose " end".
    GHist_Add("http://a/?x=\"1\"&y=<2>", "Fish & <Chips> \"quoted\" </a> end", 1000);
    GHist_Add("http://b/", "Plain", 2000);
    ASSERT_EQ(GHist_Save(path_.c_str(), -1), 0);
    std::string page = ReadFileBytes(path_);
    // Emptied first, so whatever the table holds afterwards can only have come from the page.
    GHist_Free();
    ReadBack(page, HTMLToGlobalHistory_New);
    // The order is the reverse of the adding order: the save writes time 2000 before 1000, and the
    // reader adds links as it meets them.
    EXPECT_EQ(Table(), (std::vector<Entry>{{"http://b/", "Plain", 2000},
                                           {"http://a/?x=\"1\"&y=<2>",
                                            "Fish & <Chips> \"quoted\" </a> end", 1000}}));
}

}  // namespace

namespace {

// Control bytes in a URL or title are written as references: saving and reading again, as each
// session does, changes nothing (a raw line feed used to gain a CR at every save).
TEST_F(GHistTest, ControlBytesSurviveRepeatedSaves) {
    // The hex escape stops before q, which is no hex digit, so the byte is 26, written as &#26; in
    // the page. The h in the title below ends its escape the same way.
    const std::string url = "http://a/x\ny\rz\tw\x1aq";
    GHist_Add(url.c_str(), "Stop\x1ahere", 1000);
    // Each round saves what the round before read back, so a change too small to notice in one
    // pass would add up.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(GHist_Save(path_.c_str(), -1), 0);
        std::string page = ReadFileBytes(path_);
        EXPECT_EQ(page.find('\x1a'), std::string::npos);
        EXPECT_NE(page.find("x&#10;y&#13;z&#9;w&#26;q"), std::string::npos) << page;
        GHist_Free();
        ReadBack(page, HTMLToGlobalHistory_New);
        std::vector<Entry> t = Table();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].url, url);
        EXPECT_EQ(t[0].time, 1000u);
    }
}

}  // namespace
