// Tests of the image cache.
#include <gtest/gtest.h>

#include <string>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/doc_doubles.h"

namespace {

class ImageCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        docdoubles::Reset();
        Prefs.image_cache_number = 50;
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Image_CacheFlush();
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    Document a_ = {}, b_ = {};
    int32_t live_ = 0;
};

TEST_F(ImageCacheTest, OneEntryPerUrlWithItsUsers) {
    ImageEntry* e1 = Image_Get("http://x/a.gif", 0, 0, &a_, 3);
    ImageEntry* e2 = Image_Get("http://x/a.gif", 10, 20, &b_, 7);
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(e1->users, 2);
    EXPECT_EQ(e1->flags, IMG_NOT_LOADED);
    EXPECT_EQ(e1->transparent, -1);
    // Without a size of its own the entry takes the first declared one.
    EXPECT_EQ(e1->width, 10);
    EXPECT_EQ(e1->height, 20);
    EXPECT_EQ(Image_Get("http://x/a.gif", 99, 99, &b_, 8)->width, 10);
    EXPECT_EQ(Image_RemoveUser(e1, &a_, 3), 0);
    EXPECT_EQ(Image_RemoveUser(e1, &a_, 3), -1);
    EXPECT_EQ(e1->users, 2);
    EXPECT_EQ(Image_Find("http://x/a.gif"), e1);  // no users left for a_, still cached
    EXPECT_EQ(Image_RemoveUser(nullptr, &a_, 3), -1);

    ImageEntry* half = Image_Get("http://x/b.gif", 10, 0, &a_, 1);
    EXPECT_EQ(half->width, 10);  // the declared values are kept as given
    EXPECT_EQ(Image_Get("http://x/b.gif", 5, 6, &a_, 2)->width, 10);
}

TEST_F(ImageCacheTest, EvictsTheOldestUnusedEntryOnlyWhenFull) {
    Prefs.image_cache_number = 3;
    ImageEntry* e0 = Image_Get("u0", 0, 0, &a_, 0);
    ImageEntry* e1 = Image_Get("u1", 0, 0, &a_, 1);
    ImageEntry* e2 = Image_Get("u2", 0, 0, &a_, 2);
    Image_Get("u3", 0, 0, &a_, 3);  // all in use: the cache grows
    EXPECT_EQ(Image_CacheCount(), 4);
    Image_RemoveUser(e2, &a_, 2);
    Image_RemoveUser(e1, &a_, 1);
    Image_Get("u4", 0, 0, &a_, 4);  // the oldest without users goes: u1
    EXPECT_EQ(Image_CacheCount(), 4);
    EXPECT_EQ(Image_Find("u1"), nullptr);
    EXPECT_EQ(Image_Find("u2"), e2);
    EXPECT_EQ(Image_Find("u0"), e0);
    // A long URL is cut to the entry's 1024 characters.
    std::string longUrl(2000, 'q');
    ImageEntry* l = Image_Get(longUrl.c_str(), 0, 0, nullptr, 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(strlen(l->url), 1024u);
}

TEST_F(ImageCacheTest, ResetMarksLoadedImagesOfTheDocument) {
    Element els[4] = {};
    a_.elements = els;
    a_.element_count = 4;
    for (int i = 0; i < 4; ++i) els[i].next = i + 1 < 4 ? i + 1 : -1;
    els[0].kind = ELE_TEXT;
    els[1].kind = ELE_IMAGE;
    els[1].image = Image_Get("loaded", 0, 0, &a_, 1);
    els[1].image->flags = 0;
    els[1].image->width = 30;
    els[1].image->bits = Mem_Alloc(64);
    els[2].kind = ELE_IMAGE_INPUT;
    els[2].image = Image_Get("kept", 0, 0, &a_, 2);
    els[2].image->flags = IMG_KEEP;
    els[3].kind = ELE_IMAGE;
    els[3].image = Image_Get("pending", 0, 0, &a_, 3);
    els[3].flags = ELF_USEMAP;
    els[3].map = reinterpret_cast<ImageMap*>(&els[0]);

    EXPECT_EQ(Image_ResetDocumentImages(&a_, 0), 1);
    EXPECT_EQ(els[1].image->flags, IMG_NOT_LOADED);
    EXPECT_EQ(els[1].image->width, 0);
    EXPECT_EQ(els[1].image->bits, nullptr);
    EXPECT_EQ(els[2].image->flags, IMG_KEEP);
    EXPECT_EQ(docdoubles::released_maps, 0);
    EXPECT_EQ(Image_ResetDocumentImages(&a_, 1), 0);  // nothing left to change
    EXPECT_EQ(docdoubles::released_maps, 1);
    EXPECT_EQ(Image_ResetDocumentImages(nullptr, 1), 0);
}

TEST_F(ImageCacheTest, NoMemoryForANewEntry) {
    Mem_FailAfter(1, true);
    EXPECT_EQ(Image_Get("u", 0, 0, &a_, 0), nullptr);
    Mem_FailAfter(0);
}

}  // namespace

#include "browser/core/dest.h"
#include "browser/core/request.h"

namespace {

TEST_F(ImageCacheTest, SetResultStoresTheDecodedImageOrTheFailure) {
    ImageEntry* e = Image_Get("http://x/i.gif", 5, 5, &a_, 1);
    e->rows_ready = 3;
    Destination dest = {};
    dest.url = const_cast<char*>("http://x/i.gif");
    dest.working_url = dest.url;
    Request r = {};
    r.dest = &dest;
    void* bits = Mem_Alloc(32);
    EXPECT_EQ(Image_SetResult(&r, bits, 4, 2, nullptr, 7, IMG_ONE_BIT), e);
    EXPECT_EQ(e->bits, bits);
    EXPECT_EQ(e->width, 4);
    EXPECT_EQ(e->flags, IMG_ONE_BIT);
    EXPECT_EQ(e->transparent, 7);
    EXPECT_EQ(e->rows_ready, 0);

    EXPECT_EQ(Image_SetResult(&r, nullptr, 0, IMG_NOT_LOADED, nullptr, 0, 0), e);
    EXPECT_EQ(e->flags, IMG_NOT_LOADED);
    EXPECT_EQ(e->bits, nullptr);  // the earlier bits were freed
    EXPECT_EQ(e->transparent, -1);
    Image_SetResult(&r, nullptr, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(e->flags, IMG_FAILED);

    dest.url = dest.working_url = const_cast<char*>("http://x/unknown.gif");
    EXPECT_EQ(Image_SetResult(&r, nullptr, 3, 3, nullptr, -1, 0), nullptr);
}

}  // namespace

namespace {

TEST_F(ImageCacheTest, RunningFetchFindsItsEntryAfterARedirectOrWithAFragment) {
    // The entry's URL has a fragment the Destination keeps apart; a redirection then moves the
    // load elsewhere. The fetch's Destination still leads to the entry.
    ImageEntry* e = Image_Get("http://x/i.gif#part", 0, 0, &a_, 1);
    e->flags |= IMG_FETCHING;
    Destination* dest = Dest_Create(e->url);
    ASSERT_NE(dest, nullptr);
    Dest_SetUrl(dest, "http://y/moved.gif");
    Request r = {};
    r.dest = dest;
    Image_BindDestination(dest, e);
    void* bits = Mem_Alloc(32);
    EXPECT_EQ(Image_SetResult(&r, bits, 4, 2, nullptr, -1, 0), e);
    EXPECT_EQ(e->bits, bits);
    // The fetch stays marked, so a reset of another document's images keeps the bits.
    EXPECT_EQ(e->flags, IMG_FETCHING);
    Image_BindDestination(dest, nullptr);
    EXPECT_EQ(Image_SetResult(&r, nullptr, 3, 3, nullptr, -1, 0), nullptr);
    Dest_Free(dest);
}

TEST_F(ImageCacheTest, EntryBeingFetchedIsNotEvicted) {
    Prefs.image_cache_number = 2;
    ImageEntry* busy = Image_Get("http://x/1.gif", 0, 0, &a_, 1);
    Image_Get("http://x/2.gif", 0, 0, &a_, 2);
    Image_RemoveUser(busy, &a_, 1);
    busy->flags |= IMG_FETCHING;  // no users left, but its decoder still writes into it
    Image_Get("http://x/3.gif", 0, 0, &b_, 1);
    EXPECT_EQ(Image_Find("http://x/1.gif"), busy);
    EXPECT_EQ(Image_CacheCount(), 3);
    busy->flags = 0;
    Image_Get("http://x/4.gif", 0, 0, &b_, 2);
    EXPECT_EQ(Image_Find("http://x/1.gif"), nullptr);
}

}  // namespace

namespace {

TEST_F(ImageCacheTest, AUrlLongerThanTheEntryHoldsFindsItsEntryEveryTime) {
    const std::string base = "http://x/img.gif?q=" + std::string(1100, 'a');
    const std::string url = base + "1", other = base + "2";
    ImageEntry* e = Image_Get(url.c_str(), 0, 0, &a_, 1);
    ASSERT_NE(e, nullptr);
    // A second IMG, or the page formatted again, gets the same entry.
    EXPECT_EQ(Image_Get(url.c_str(), 0, 0, &b_, 2), e);
    EXPECT_EQ(Image_Find(url.c_str()), e);
    EXPECT_EQ(e->users, 2);
    // The fetch asks for the whole URL, and a URL that differs only past the cut is another.
    EXPECT_EQ(std::string(Image_EntryUrl(e)), url);
    ImageEntry* e2 = Image_Get(other.c_str(), 0, 0, &a_, 3);
    ASSERT_NE(e2, nullptr);
    EXPECT_NE(e2, e);
    EXPECT_EQ(std::string(Image_EntryUrl(e2)), other);
    // The decoded result finds the entry by the whole URL.
    Destination* dest = Dest_Create(url.c_str());
    Request r = {};
    r.dest = dest;
    void* bits = Mem_Alloc(16);
    EXPECT_EQ(Image_SetResult(&r, bits, 2, 2, nullptr, -1, 0), e);
    Dest_Free(dest);
    EXPECT_STREQ(Image_EntryUrl(Image_Get("http://x/short.gif", 0, 0, &a_, 4)),
                 "http://x/short.gif");
}

}  // namespace
