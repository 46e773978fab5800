// Maps named by USEMAP in another document, loaded from a local nginx.
#include <filesystem>
#include <string>
#include <vector>

#include "browser/core/document.h"
#include "browser/html/element.h"
#include "browser/html/map.h"
#include "browser/html/map_internal.h"
#include "browser/image/image.h"
#include "client_fixture.h"

namespace {

using net::RunUntil;

// Every module registered, as in the program, and a server with the maps' page.
class MapLoadTest : public clients::ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The base fixture's count is read again at 106, after these names are interned. Blocks
        // that a name keeps past the test are then part of the baseline and do not show up as
        // leaks in TearDown.
        for (const char* name : {"www/map", "www/inline_image", "image/jpeg", "image/x-xbitmap"})
            Atom_Get(name);
        live_ = Mem_LiveCount();
        // A skip here leaves the test body out, but gtest still runs TearDown, so live_ has to be
        // set before this point.
        if (!peers::HostFileExists(peers::Nginx::kBinary))
            GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
        // The redirect leads into another directory, so the two possible bases give different
        // results: round.html is /sub/round.html from the final address but would be /round.html
        // from /moved.
        if (!nginx_.Start(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                          "    location = /moved { return 302 /sub/maps.html; }\n"))
            GTEST_SKIP() << "nginx did not start";
        std::filesystem::create_directories(peers::WinPath(nginx_.Dir() + "/www/sub"));
        // The areas overlap and the first match wins. (10,14) is 4 from the circle's centre,
        // within its radius of 5, and so gets round.html although the second area covers it too;
        // (50,50) is only in the second, which has no shape and counts as a rectangle.
        ASSERT_TRUE(nginx_.Put("/sub/maps.html",
                               "<title>maps</title><map name=m>"
                               "<area shape=circle coords='10,10,5' href='round.html'>"
                               "<area coords='0,0,99,99' href='/square.html'></map>"));
    }
    void TearDown() override {
        // Cached maps hold blocks, so they go before the base TearDown compares the live block
        // count.
        Map_FlushCache();
        ClientTest::TearDown();
    }
    // Runs Map_LoadTask for the map in the window's thread until it ends.
    void LoadMap(ImageMap* map) {
        // The task owns this block once started, so it is not freed here.
        MapLoad* load = net::NewBlock<MapLoad>();
        load->map = map;
        // The runner writes through this pointer when its child ends. The thread has ended or been
        // killed before the function returns, so the pointer does not outlive the variable.
        int32_t done = 0;
        Thread* t = net::StartTask(Map_LoadTask, load, &done, &window_);
        if (!RunUntil([&] { return !Thread_Exists(t); }, 15000)) {
            ADD_FAILURE() << "the map load did not end";
            Thread_Kill(t);
        }
    }
    // The requests the server answered, "<status> <path>" each, once there are `count`.
    std::vector<std::string> Served(size_t count) {
        std::vector<std::string> served;
        // "<connection> <request on it> <status> GET <path> HTTP/1.0"
        for (const std::string& line : nginx_.LogLines(count)) {
            // For "3 1 200 GET /a HTTP/1.0", status is 4 and path is 12. The four characters from
            // status keep the space after the code, and the last space, at 14, ends the path,
            // giving "200 /a".
            size_t status = line.find(' ', line.find(' ') + 1) + 1;
            size_t path = line.find(' ', line.find(' ', status) + 1) + 1;
            served.push_back(line.substr(status, 4) + line.substr(path, line.rfind(' ') - path));
        }
        return served;
    }
    bool SawProgress(const std::string& text) const {
        for (const ProgressCall& p : doubles::progress)
            if (p.op == "push" && p.text == text && p.level == 3) return true;
        return false;
    }
    // How many map loads were started (each shows its progress entry).
    int Loads() const {
        int n = 0;
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test. Nothing clears the record between loads, so the count covers the whole test.
        for (const ProgressCall& p : doubles::progress)
            if (p.op == "push" && p.text.rfind("Loading maps from ", 0) == 0) ++n;
        return n;
    }
    static std::string Hit(ImageMap* map, int32_t x, int32_t y) {
        // Null means no area was hit; it must not reach the std::string constructor.
        const char* url = Map_HitTest(map, x, y);
        return url ? url : "-";
    }
    peers::Nginx nginx_;
};

TEST_F(MapLoadTest, TheMapComesFromItsDocumentAlsoThroughARedirect) {
    ImageMap* map = Map_Get((nginx_.Url("/moved") + "#m").c_str());
    ASSERT_NE(map, nullptr);
    // The test counts as a user for as long as it holds the pointer, and takes that back at the
    // end.
    ++map->users;
    LoadMap(map);
    EXPECT_TRUE(SawProgress("Loading maps from " + nginx_.Url("/moved")));
    EXPECT_EQ(map->state, MAP_DEFINED);
    EXPECT_EQ(Hit(map, 10, 14), nginx_.Url("/sub/round.html")) << "resolved where it came from";
    EXPECT_EQ(Hit(map, 50, 50), nginx_.Url("/square.html"));
    EXPECT_EQ(Served(2), (std::vector<std::string>{"302 /moved", "200 /sub/maps.html"}));
    // Defined: a later load has nothing to do.
    LoadMap(map);
    // The redirect's two requests belong to one load, and the second LoadMap ended without showing
    // an entry.
    EXPECT_EQ(Loads(), 1);
    --map->users;
}

TEST_F(MapLoadTest, AMissingMapOrDocumentIsNotLoadedOnEveryClick) {
    ImageMap* absent = Map_Get((nginx_.Url("/sub/maps.html") + "#other").c_str());
    ImageMap* missing = Map_Get((nginx_.Url("/gone.html") + "#m").c_str());
    ++absent->users;
    ++missing->users;
    LoadMap(absent);
    LoadMap(missing);
    EXPECT_EQ(absent->state, MAP_ABSENT) << "the page has no such MAP";
    EXPECT_EQ(missing->state, MAP_FAILED) << "the page could not be had";
    EXPECT_EQ(Hit(absent, 10, 10), "-");
    EXPECT_EQ(Hit(missing, 10, 10), "-");
    // Clicks meanwhile load neither again.
    LoadMap(absent);
    LoadMap(missing);
    EXPECT_EQ(Loads(), 2);
    EXPECT_EQ(Served(2), (std::vector<std::string>{"200 /sub/maps.html", "404 /gone.html"}));
    // A later load of the page asks for the maps again: the failed one is tried again, the
    // absent one only once the page's images are reloaded.
    EXPECT_EQ(Map_Get((nginx_.Url("/gone.html") + "#m").c_str()), missing);
    // Both lookups give back the existing maps, so the pointers and user counts held here stay
    // good.
    EXPECT_EQ(Map_Get((nginx_.Url("/sub/maps.html") + "#other").c_str()), absent);
    ASSERT_TRUE(nginx_.Put("/gone.html", "<map name=m><area coords='0,0,20,20' href='x.html'>"));
    LoadMap(absent);
    LoadMap(missing);
    EXPECT_EQ(missing->state, MAP_DEFINED);
    EXPECT_EQ(Hit(missing, 10, 10), nginx_.Url("/x.html"));
    EXPECT_EQ(absent->state, MAP_ABSENT);
    // The map still has a user and stays in place, but its next load goes to the server again:
    // that is the fourth request below, while the third is the retry of the failed map.
    Map_ReleaseIfIdle(absent);
    LoadMap(absent);
    EXPECT_EQ(Served(4), (std::vector<std::string>{"200 /sub/maps.html", "404 /gone.html",
                                                   "200 /gone.html", "200 /sub/maps.html"}));
    --absent->users;
    --missing->users;
}

TEST_F(MapLoadTest, AnImageWithAPendingMapLoadsItsDocumentAfterItsFetch) {
    // A 1x1 GIF.
    static const unsigned char gif[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,    1, 0, 0x80, 0,
                                        0,   0xff, 0xff, 0xff, 0,   0,   0, 0x2c, 0, 0, 0,    0,
                                        1,   0,    1,    0,    0,   2,   2, 0x44, 1, 0, 0x3b};
    // The size is passed because the data contains zero bytes, at which a plain C string would
    // end.
    ASSERT_TRUE(
        nginx_.Put("/pic.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif)));
    // The page shows the picture twice: plainly first, then with the map.
    Document doc = {};
    Element elements[2] = {};
    doc.elements = elements;
    doc.element_count = 2;
    Element& plain = elements[0];
    Element& image = elements[1];
    plain.kind = image.kind = ELE_IMAGE;
    // Elements are linked by index, and -1 ends the list.
    plain.next = 1;
    image.next = -1;
    image.flags = ELF_USEMAP;
    plain.image = Image_Get(nginx_.Url("/pic.gif").c_str(), 0, 0, &doc, 0);
    // The last argument tells the two uses of the picture in this document apart; it matches the
    // element's index and is given again when the use is removed.
    image.image = Image_Get(nginx_.Url("/pic.gif").c_str(), 0, 0, &doc, 1);
    image.map = Map_Get((nginx_.Url("/sub/maps.html") + "#m").c_str());
    ASSERT_NE(image.image, nullptr);
    ASSERT_NE(image.map, nullptr);
    ++image.map->users;
    window_.current = &doc;

    ImageLoadParams* job = net::NewBlock<ImageLoadParams>();
    job->window = &window_;
    // The fetch starts at the element without a map, so the map has to be found through the other
    // element that shows the same picture.
    job->cursor = 0;
    int32_t done = 0;
    Thread* t = net::StartTask(Image_FetchOneTask, job, &done, &window_);
    // Only this thread is waited for, so the map's load must also be over when it ends.
    if (!RunUntil([&] { return !Thread_Exists(t); }, 15000)) {
        ADD_FAILURE() << "the image load did not end";
        Thread_Kill(t);
    }
    EXPECT_EQ(image.image->width, 1);
    EXPECT_EQ(image.map->state, MAP_DEFINED);
    EXPECT_EQ(Hit(image.map, 10, 10), nginx_.Url("/sub/round.html"));
    // One request serves both elements, and the map's page is asked for only after the picture.
    EXPECT_EQ(Served(2), (std::vector<std::string>{"200 /pic.gif", "200 /sub/maps.html"}));
    EXPECT_TRUE(SawProgress("Loading maps from " + nginx_.Url("/sub/maps.html")));

    // The window outlives this function but doc is on its stack, so the pointer is cleared before
    // TearDown uses the window.
    window_.current = nullptr;
    --image.map->users;
    Image_RemoveUser(image.image, &doc, 0);
    Image_RemoveUser(image.image, &doc, 1);
    Image_CacheFlush();
    Mem_Free(doc.layout);  // the page was laid out for the image's size
}

}  // namespace
