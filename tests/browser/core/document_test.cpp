// Tests of documents: creation, the window's document cache and its keys, cloning and freeing.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/windows.h"

namespace {

class DocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        docdoubles::Reset();
        Prefs.kiosk = 0;
        Prefs.document_cache_number = 4;
        Prefs.anchor_visitation_horizon = 1;
        App.window_list = nullptr;
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
    }
    void TearDown() override {
        FreeTestWindow(w_);
        App.window_list = nullptr;
        // Comes after the window is freed, because its documents are registered as users of image
        // entries and drop those uses when they are destroyed.
        Image_CacheFlush();
        GHist_Free();
    }
    // Loads a page into the window, as the formatter does when its stream starts.
    Document* Load(const char* url, bool complete = true, const char* post = nullptr) {
        Destination dest = {};
        dest.working_url = const_cast<char*>(url);
        Request r = {};
        r.dest = &dest;
        r.flags = REQ_HISTORY;
        if (post) {
            r.method = METHOD_POST;
            r.post_data = post;
        }
        Document* d = Doc_Create(w_, &r, nullptr);
        // No stream runs here, so the caller decides whether the page counts as fully loaded. With
        // 0 it is destroyed as soon as the next Load hides it, and pointers to it are then dead.
        if (d) d->complete = complete ? 1 : 0;
        return d;
    }
    std::vector<std::string> CachedUrls() {
        std::vector<std::string> urls;
        // Index order is the order of entry, so the URLs come out oldest first.
        for (int32_t i = 0; i < Hash_Count(&w_->doc_cache); ++i) {
            int32_t data = 0;
            Hash_GetByIndex(&w_->doc_cache, i, nullptr, nullptr, &data);
            // The table keeps the document's address in an int32_t, which holds all of it only
            // where pointers have 32 bits.
            urls.push_back(reinterpret_cast<Document*>(data)->url);
        }
        return urls;
    }
    WindowContext* w_ = nullptr;
};

using Urls = std::vector<std::string>;

TEST_F(DocTest, CreateMakesCurrentCachesAndRecords) {
    Document* a = Load("http://a/");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(w_->current, a);
    EXPECT_EQ(a->use_count, 1);
    EXPECT_EQ(a->element_capacity, 1024);
    // In indexes such as next, last_element and sel_start_element, -1 stands for none, because 0
    // is a valid element.
    EXPECT_EQ(a->elements[0].next, -1);
    EXPECT_EQ(a->last_element, -1);
    EXPECT_EQ(a->last_valid_line, -1);
    EXPECT_EQ(a->next_control_id, 8192);
    EXPECT_EQ(a->sel_start_element, -1);
    EXPECT_EQ(a->selection_set, 1);
    EXPECT_EQ(a->v_scale, 1);
    ASSERT_EQ(List_Count(w_->history), 1);
    EXPECT_STREQ(static_cast<SessionHistoryEntry*>(List_ObjectAt(w_->history, 0))->url,
                 "http://a/");
    EXPECT_EQ(GHist_LastVisit("http://a/", nullptr), 1);
    Document* b = Load("http://b/");
    EXPECT_EQ(w_->current, b);
    // Showing b took away a's only use. As a was complete it stays in the cache, now open to
    // eviction.
    EXPECT_EQ(a->use_count, 0);
    EXPECT_EQ(CachedUrls(), (Urls{"http://a/", "http://b/"}));
}

TEST_F(DocTest, EvictionSkipsDocumentsInUse) {
    Document* first = Load("http://1/");
    Load("http://2/");
    Load("http://3/");
    Load("http://4/");
    // Hides page 4 before showing page 1, so that the use counts stay right: page 4 falls to 0 and
    // page 1 rises to 1. Page 1 is then passed over although it is the oldest, and page 2 goes.
    Doc_Hide(w_->current, w_);
    Doc_Show(first, w_);  // the oldest is current again
    Load("http://5/");    // evicts the second oldest
    EXPECT_EQ(CachedUrls(), (Urls{"http://1/", "http://3/", "http://4/", "http://5/"}));
}

TEST_F(DocTest, CacheGrowsWhenEverythingIsInUse) {
    Prefs.document_cache_number = 1;
    Document* a = Load("http://a/");
    // With two uses, a cannot be evicted while b is added, so the cache holds two entries despite
    // its limit of one.
    ++a->use_count;  // shown elsewhere as well
    Load("http://b/");
    EXPECT_EQ(CachedUrls(), (Urls{"http://a/", "http://b/"}));
    // Takes back the extra use before TearDown frees the window and its documents.
    --a->use_count;
}

TEST_F(DocTest, KioskEvictsTheOldestUnusedOnEveryAdd) {
    Prefs.kiosk = 1;
    Prefs.document_cache_number = 4;  // not read in kiosk mode
    Load("http://a/");
    Load("http://b/");  // a is still current while b is added
    Load("http://c/");  // a goes
    EXPECT_EQ(CachedUrls(), (Urls{"http://b/", "http://c/"}));
    Load("http://d/");
    EXPECT_EQ(CachedUrls(), (Urls{"http://c/", "http://d/"}));
}

TEST_F(DocTest, IncompleteDocumentIsDroppedWhenHidden) {
    Load("http://partial/", false);
    Load("http://next/");
    EXPECT_EQ(CachedUrls(), (Urls{"http://next/"}));
}

// A key is the URL, the method, the length of the post data and the exclusive-or of its
// characters. For "a=1" that is 0x61 ^ 0x3d ^ 0x31 = 0x6d. Characters are signed and widened to 16
// bits, so 0x9a gives 0xff9a.
TEST_F(DocTest, CacheKeys) {
    struct Case {
        const char* url;
        int post;
        const char* data;
        const char* key;
    } cases[] = {
        {"http://x/", 0, nullptr, "http://x/:GET:0:0x0"},
        {"http://x/", 1, "a=1", "http://x/:POST:3:0x6d"},
        {"http://x/", 1, "a=2", "http://x/:POST:3:0x6e"},
        {"http://x/", 1, "a=12", "http://x/:POST:4:0x5f"},
        {"http://x/", 1, "\x9a", "http://x/:POST:1:0xff9a"},
    };
    char key[256];
    for (const Case& c : cases) {
        Doc_CacheKey(key, sizeof key, c.url, c.post, c.data);
        EXPECT_STREQ(key, c.key);
    }
    // A short buffer cuts the key but still ends it: 7 characters and the terminator.
    Doc_CacheKey(key, 8, "http://a-long-url/", 0, nullptr);
    EXPECT_EQ(strlen(key), 7u);
}

// Puts a link element with the given text into the document.
const Element* Link(Document* d, const char* href, uint32_t flags = ELF_LINK) {
    // Takes the next slot without checking the capacity, and does not chain it to the element
    // before. A test that walks the chain must set next itself.
    Element* e = &d->elements[d->element_count++];
    e->kind = ELE_TEXT;
    e->flags = flags;
    // Read before the append, since the pool's present length is where the new text will start.
    e->link_offset = Pool_Length(&d->pool);
    e->link_length = (uint16_t)d->pool.methods->append(&d->pool, href, 0);
    e->next = -1;
    return e;
}

// The horizon counts in days: a visit 23 hours ago lies within 1, one 25 hours ago needs 2, and 0
// turns marking off. A fragment is cut off before the lookup, and image-map links are not marked
// even when their URL is recent.
TEST_F(DocTest, VisitedLinks) {
    Document* d = Load("http://page/");
    uint32_t now = (uint32_t)time(nullptr);
    GHist_Add("http://recent/", "r", now - 23 * 3600);
    GHist_Add("http://old/", "o", now - 25 * 3600);
    struct Case {
        const char* href;
        uint32_t flags;
        int horizon;
        int visited;
    } cases[] = {
        {"#frag", ELF_LINK, 1, 1},
        {"http://recent/#there", ELF_LINK, 1, 1},
        {"http://recent/", ELF_LINK, 1, 1},
        {"http://old/", ELF_LINK, 1, 0},
        {"http://old/", ELF_LINK, 2, 1},
        {"http://recent/", ELF_LINK, 0, 0},
        {"http://recent/", ELF_LINK | ELF_ISMAP, 1, 0},
        {"http://recent/", ELF_LINK | ELF_USEMAP, 1, 0},
        {"http://never/", ELF_LINK, 5, 0},
    };
    for (const Case& c : cases) {
        Prefs.anchor_visitation_horizon = c.horizon;
        EXPECT_EQ(Doc_IsLinkVisited(d, Link(d, c.href, c.flags)), c.visited) << c.href;
    }
    // These 3014 characters must reach the history lookup whole, as a shortened URL would not
    // equal the recorded one.
    std::string longUrl = "http://recent/" + std::string(3000, 'x');
    GHist_Add(longUrl.c_str(), nullptr, now);
    Prefs.anchor_visitation_horizon = 1;
    EXPECT_EQ(Doc_IsLinkVisited(d, Link(d, longUrl.c_str())), 1);
}

TEST_F(DocTest, DestroyReleasesEveryImageUserAndControl) {
    Document* d = Load("http://big/", false);
    const int n = 5000;  // far more than the initial pool
    Element* pool = static_cast<Element*>(Mem_Alloc(n * sizeof(Element)));
    ASSERT_NE(pool, nullptr);
    // The document owns its element array, so the first one is freed here and the larger one is
    // released when the document is destroyed.
    Mem_Free(d->elements);
    d->elements = pool;
    d->element_capacity = d->element_count = n;
    for (int i = 0; i < n; ++i) {
        pool[i].next = i + 1 < n ? i + 1 : -1;
        pool[i].previous = i - 1;
        if (i % 2) {
            pool[i].kind = ELE_IMAGE;
            // The same URL yields one shared entry, so the 2500 odd elements become 2500 users of
            // it.
            pool[i].image = Image_Get("http://img/shared.gif", 0, 0, d, i);
        } else {
            pool[i].kind = ELE_TEXT_INPUT;
            pool[i].control = static_cast<FormControl*>(Mem_Alloc(sizeof(FormControl)));
        }
    }
    // Kept in a local, because the pool is gone after the next Load while the entry lives on.
    ImageEntry* e = pool[1].image;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->users, n / 2);
    int32_t live = Mem_LiveCount();
    Load("http://next/");  // hiding the incomplete page destroys it
    EXPECT_EQ(e->users, 0);
    // At least the 2500 controls must go. The comparison is not exact because the new page also
    // allocates blocks of its own.
    EXPECT_LT(Mem_LiveCount(), live - n / 2);
    EXPECT_EQ(Image_Find("http://img/shared.gif"), e);  // the entry itself stays cached
}

TEST_F(DocTest, CloneOutlivesItsSource) {
    Document* d = Load("http://page/", false);
    d->title = Str_Dup("Title");
    Link(d, "http://a/");
    Link(d, "http://b/");
    // Link does not maintain this field, so it is set by hand to the second element.
    d->last_element = 1;
    Document* c = Doc_Clone(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->element_count, 2);
    EXPECT_EQ(c->element_capacity, 2);
    EXPECT_EQ(c->last_element, 1);
    EXPECT_EQ(c->use_count, 0);
    EXPECT_EQ(c->sel_start_element, -1);
    // The elements can be copied byte for byte because they refer to text by offset, and the
    // offsets hold in the copied pool too.
    EXPECT_EQ(memcmp(c->elements, d->elements, 2 * sizeof(Element)), 0);
    Load("http://next/");  // the incomplete source is destroyed while the copy prints
    EXPECT_STREQ(c->url, "http://page/");
    EXPECT_STREQ(c->title, "Title");
    // Zeroed so that the 9 copied characters end in a terminator.
    char text[16] = {};
    c->pool.methods->copy_run(&c->pool, text, c->elements[1].link_offset,
                              c->elements[1].link_length);
    EXPECT_STREQ(text, "http://b/");
    int32_t live = Mem_LiveCount();
    Doc_FreeClone(c);
    EXPECT_EQ(Mem_LiveCount(), live - 5);  // record, elements, URL, title and text
}

TEST_F(DocTest, SamePageAgainTakesTheEntry) {
    Document* first = Load("http://same/");
    Load("http://other/");
    int32_t live = Mem_LiveCount();
    Document* again = Load("http://same/");  // the old, unused copy goes at once
    EXPECT_EQ(CachedUrls(), (Urls{"http://same/", "http://other/"}));
    EXPECT_LT(Mem_LiveCount(), live + 4);  // four blocks of the old copy went
    EXPECT_NE(again, first);
    // Loading the current page again: the shown copy is dropped when it is hidden.
    Document* third = Load("http://same/");
    EXPECT_EQ(w_->current, third);
    EXPECT_EQ(CachedUrls(), (Urls{"http://same/", "http://other/"}));
}

TEST_F(DocTest, DestroyDropsTheBackgroundUser) {
    Document* d = Load("http://bg/", false);
    // No document or element is passed, yet the background still counts as one user that
    // destruction must drop.
    d->background = Image_Get("http://img/bg.gif", 0, 0, nullptr, 0);
    ASSERT_NE(d->background, nullptr);
    ImageEntry* bg = d->background;
    EXPECT_EQ(bg->users, 1);
    Load("http://next/");
    EXPECT_EQ(bg->users, 0);
}

TEST_F(DocTest, OutOfMemoryLeavesNothingBehind) {
    int32_t live = Mem_LiveCount();
    for (int nth = 1; nth <= 4; ++nth) {
        Mem_FailAfter(nth);
        Destination dest = {};
        dest.working_url = const_cast<char*>("http://x/");
        Request r = {};
        // The flags stay 0, unlike in Load, so the session-history request is not part of this
        // run.
        r.dest = &dest;
        EXPECT_EQ(Doc_Create(w_, &r, nullptr), nullptr) << nth;
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live) << nth;
    }
}

}  // namespace

#include "support/element_dump.h"

namespace {

TEST_F(DocTest, ElementDump) {
    Document* d = Load("http://dump/");
    // Builds a chain by hand: the break in slot 0 points to slot 1, and the count of 1 makes Link
    // use that slot.
    Element* e = &d->elements[0];
    e->kind = ELE_BREAK;
    e->next = 1;
    d->element_count = 1;
    const Element* link = Link(d, "http://a/");
    // Lets the link's URL double as its text. With length 4 the dump prints "http", and the right
    // edge of 28 appears as the third number of the box.
    const_cast<Element*>(link)->text_offset = link->link_offset;
    const_cast<Element*>(link)->text_length = 4;
    const_cast<Element*>(link)->right = 28;
    EXPECT_EQ(DumpElements(d), "5\n1 \"http\" f=0x2\n");
    EXPECT_EQ(DumpElements(d, true), "5 [0,0,0,0]\n1 \"http\" f=0x2 [0,0,28,0]\n");
}

}  // namespace
