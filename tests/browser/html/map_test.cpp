// Tests of client-side image maps: the map cache, areas and hit tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/html/map.h"
#include "browser/html/map_area.h"
#include "browser/html/map_internal.h"
#include "browser/services.h"
#include "support/doubles.h"
#include "support/tables.h"

namespace {

const char kDoc[] = "http://host/dir/maps.html";

class MapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        Prefs.image_cache_number = 50;
        Map_Register();
        Atom_Get("text/html");  // atoms live in a table of their own
        Atom_Get("www/map");
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Mem_FailAfter(0);
        Map_FlushCache();
        tables::Apply();
        Prefs = Preferences();
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    struct Area {
        const char* shape;
        const char* coords;
        const char* href;
        int nohref;
    };
    // The map `name` of kDoc defined with the areas, against the base.
    ImageMap* Define(const char* name, const std::vector<Area>& areas,
                     const char* base = "http://host/dir/") {
        MapParse* p = Map_BeginMap(name, kDoc, base);
        EXPECT_NE(p, nullptr);
        for (const Area& a : areas) Map_AddArea(p, a.coords, a.href, a.nohref, a.shape);
        Map_EndParse(p);
        return Map_Get((std::string(kDoc) + "#" + name).c_str());
    }
    static std::string Hit(ImageMap* map, int32_t x, int32_t y) {
        const char* url = Map_HitTest(map, x, y);
        return url ? url : "-";
    }
    int32_t live_ = 0;
};

TEST_F(MapTest, ShapesContainTheirPoints) {
    struct Case {
        const char* shape;
        const char* coords;
        int32_t x, y;
        bool inside;
    } cases[] = {
        // Every edge of a rectangle belongs to it.
        {"rect", "10, 10, 20, 20", 10, 10, true},
        {"rect", "10, 10, 20, 20", 20, 20, true},
        {"rect", "10, 10, 20, 20", 21, 15, false},
        {"RECT", "10,10,20,20", 15, 9, false},
        {nullptr, "10,10,20,20", 15, 15, true},  // no SHAPE is a rectangle
        {"", "10,10,20,20", 15, 15, true},
        {"rect", "20,20,10,10", 15, 15, false},  // turned inside out: contains nothing
        // The rim is inside; radii above 181 square past 16 bits and still work.
        {"circle", "100, 100, 200", 100, 300, true},
        {"circle", "100, 100, 200", 241, 241, true},
        {"circle", "100, 100, 200", 242, 242, false},
        {"Circle", "0,0,32767", 32767, 0, true},
        {"circle", "0,0,32767", 23169, 23169, true},
        {"circle", "0,0,32767", 23170, 23170, false},
        // A square whose closing repetition is dropped: inside on its right and lower edges,
        // outside on its left and upper ones.
        {"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", 5, 5, true},
        {"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", 10, 5, true},
        {"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", 5, 10, true},
        {"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", 0, 5, false},
        {"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", 5, 0, false},
        {"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", 11, 5, false},
        // A triangle's slanted edge is computed, and a concave polygon has a notch.
        {"polygon", "0,0,20,0,0,20", 9, 9, true},
        {"polygon", "0,0,20,0,0,20", 11, 11, false},
        {"polygon", "0,0,30,0,30,30,20,30,20,10,10,10,10,30,0,30", 15, 20, false},
        {"polygon", "0,0,30,0,30,30,20,30,20,10,10,10,10,30,0,30", 25, 20, true},
        {"polygon", "0,0,30,0,30,30,20,30,20,10,10,10,10,30,0,30", 5, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape ? c.shape : "(none)") + " " + c.coords + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        ImageMap* map = Define("m", {{c.shape, c.coords, "hit.html", 0}});
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->state, MAP_DEFINED);
        EXPECT_EQ(Hit(map, c.x, c.y), c.inside ? "http://host/dir/hit.html" : "-");
    }
    ImageMap* square = Define("m", {{"polygon", "0, 0, 10, 0, 10, 10, 0, 10, 0, 0", "x", 0}});
    EXPECT_EQ(square->areas[0].polygon.count, 4);
}

TEST_F(MapTest, MalformedAreasKeepTheirPlaceAndAreNeverHit) {
    const char* const polygons[] = {
        "0,0,10,0,10",       // five numbers
        "0,0,10,0",          // four
        "0,0,10,0,0,0",      // three points whose last repeats the first
        "0,0,10,0,10,10,0",  // odd
        "0,0,10,0,10,10,",   // a trailing comma makes the count odd
        ",,,,,",             // only commas: three points at 0,0, the last one dropped
        "",                  // no COORDS text at all: no area
    };
    for (const char* coords : polygons) {
        SCOPED_TRACE(coords);
        // The unusable area comes first: the rectangle behind it still answers.
        ImageMap* map = Define(
            "p", {{"polygon", coords, "bad.html", 0}, {"rect", "0,0,50,50", "good.html", 0}});
        EXPECT_EQ(map->area_count, *coords ? 2 : 1);
        if (*coords) {
            EXPECT_EQ(map->areas[0].shape, SHAPE_NONE);
            EXPECT_EQ(map->areas[0].polygon.points, nullptr) << "its points were freed";
        }
        EXPECT_EQ(Hit(map, 5, 5), "http://host/dir/good.html");
    }
    struct Case {
        const char* shape;
        const char* coords;
    } unusable[] = {
        {"oval", "0,0,50,50"}, {"rect", "0,0,0,50"}, {"rect", "0,0,50"},
        {"circle", "5,5,0"},   {"circle", "5,5"},    {"rect", "x,y,z,w"},
    };
    for (const Case& c : unusable) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.coords);
        ImageMap* map = Define("u", {{c.shape, c.coords, "bad.html", 0}});
        EXPECT_EQ(map->area_count, 1);
        EXPECT_EQ(map->areas[0].shape, SHAPE_NONE);
        EXPECT_EQ(Hit(map, 0, 0), "-");
        EXPECT_EQ(Hit(map, 5, 5), "-");
    }
    // A null COORDS adds nothing either.
    ImageMap* map = Define("n", {{"rect", nullptr, "x.html", 0}});
    EXPECT_EQ(map->area_count, 0);
}

TEST_F(MapTest, CoordinatesAndDistancesNeverWrapAround) {
    // Numbers past 16 bits stop at the limits instead of wrapping to small ones.
    ImageMap* wide = Define("w", {{"rect", "-70000, -70000, 70000, 99999999999", "w.html", 0}});
    EXPECT_EQ(wide->areas[0].rect.left, -32768);
    EXPECT_EQ(wide->areas[0].rect.right, 32767);
    EXPECT_EQ(wide->areas[0].rect.bottom, 32767);
    EXPECT_EQ(Hit(wide, 32767, 32767), "http://host/dir/w.html");
    EXPECT_EQ(Hit(wide, 32768, 0), "-");
    // Squares of far-off points would wrap in 32 bits (65536² is 0 there, 46341² negative).
    ImageMap* dot = Define("d", {{"circle", "0,0,1", "d.html", 0}});
    EXPECT_EQ(Hit(dot, 1, 0), "http://host/dir/d.html");
    EXPECT_EQ(Hit(dot, 65536, 0), "-");
    EXPECT_EQ(Hit(dot, 46341, 46341), "-");
    EXPECT_EQ(Hit(dot, INT32_MIN, INT32_MIN), "-");
    EXPECT_EQ(Hit(dot, INT32_MAX, 0), "-");
    ImageMap* big =
        Define("f", {{"polygon", "-32768,-32768,32767,-32768,32767,32767", "f.html", 0}});
    EXPECT_EQ(Hit(big, 32767, 0), "http://host/dir/f.html");
    EXPECT_EQ(Hit(big, INT32_MIN, 0), "-");
    EXPECT_EQ(Hit(big, 0, INT32_MAX), "-");
}

TEST_F(MapTest, TheFirstAreaUnderThePointDecides) {
    ImageMap* map = Define("o", {{"rect", "0,0,10,10", nullptr, 1},  // NOHREF, no link
                                 {"rect", "0,0,20,20", "under.html", 0},
                                 {"rect", "15,15,30,30", " other.html ", 1},  // HREF counts
                                 {"rect", "0,40,10,50", "", 0}});
    EXPECT_EQ(Hit(map, 5, 5), "-") << "the first area has no link: nothing behind it is tried";
    EXPECT_EQ(Hit(map, 15, 15), "http://host/dir/under.html");
    EXPECT_EQ(Hit(map, 25, 25), "http://host/dir/other.html") << "trimmed, with NOHREF";
    EXPECT_EQ(Hit(map, 5, 45), "-") << "an empty HREF is no link";
    EXPECT_EQ(Hit(map, 100, 100), "-");
    EXPECT_EQ(Hit(nullptr, 5, 5), "-");
}

TEST_F(MapTest, LinksOfAnyLengthAreStoredWhole) {
    // Links as long as a URL may be fill the pool several times over; each comes back whole.
    std::vector<std::string> urls, coords;
    for (int i = 0; i < 40; ++i) {
        std::string url = "http://host/" + std::to_string(i) + "/";
        url += std::string(1024 - url.size(), (char)('a' + i % 26));
        urls.push_back(url);
        coords.push_back(std::to_string(i * 10) + ",0," + std::to_string(i * 10 + 9) + ",9");
    }
    std::vector<Area> areas;
    for (int i = 0; i < 40; ++i) areas.push_back({"rect", coords[i].c_str(), urls[i].c_str(), 0});
    std::string too_long = "http://host/" + std::string(1100, 'z');
    areas.push_back({"rect", "0,20,9,29", too_long.c_str(), 0});
    ImageMap* map = Define("long", areas);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Hit(map, i * 10 + 5, 5), urls[i]) << i;
    EXPECT_GT(map->pool_used, 40 * 1024);
    // A URL longer than the browser handles cannot be followed: that area has no link.
    EXPECT_EQ(map->area_count, 41);
    EXPECT_EQ(Hit(map, 5, 25), "-");
}

TEST_F(MapTest, DefinitionsReplaceAndNestedOnesAreIgnored) {
    ImageMap* map = Define("m", {{"rect", "0,0,10,10", "first.html", 0}});
    ASSERT_EQ(Hit(map, 5, 5), "http://host/dir/first.html");
    // Another load of the document defines the map again: only the new areas count.
    MapParse* again = Map_BeginMap("m", kDoc, "http://other/");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(map->state & MAP_PENDING, MAP_PENDING);
    EXPECT_EQ(map->parsing, 1);
    // A MAP of the same name met while that one is read is ignored with its areas.
    EXPECT_EQ(Map_BeginMap("m", kDoc, "http://other/"), nullptr);
    Map_ReleaseIfIdle(map);  // being read: not released
    Map_AddArea(again, "20,20,30,30", "second.html", 0, "rect");
    EXPECT_EQ(map->area_count, 1);
    Map_EndParse(again);
    EXPECT_EQ(map->state, MAP_DEFINED);
    EXPECT_EQ(map->parsing, 0);
    EXPECT_EQ(Hit(map, 5, 5), "-");
    EXPECT_EQ(Hit(map, 25, 25), "http://other/second.html");
    // Released when its document's images are reset: pending, to be loaded again with them.
    Map_ReleaseIfIdle(map);
    EXPECT_EQ(map->state, MAP_PENDING);
    EXPECT_EQ(map->area_count, 0);
    EXPECT_EQ(Hit(map, 25, 25), "-");
    // A definition dropped unfinished leaves the map pending and without areas.
    MapParse* dropped = Map_BeginMap("m", kDoc, "http://host/");
    Map_AddArea(dropped, "0,0,10,10", "x.html", 0, "polygon");
    Map_AddArea(dropped, "0,0,10,0,10,10", "y.html", 0, "polygon");
    Map_Free(dropped);
    EXPECT_EQ(map->state, MAP_PENDING);
    EXPECT_EQ(map->parsing, 0);
    EXPECT_EQ(map->area_count, 0);
    EXPECT_EQ(Map_Get((std::string(kDoc) + "#m").c_str()), map) << "one map per URL";
}

TEST_F(MapTest, AFullCacheDropsTheFirstIdleMap) {
    Prefs.image_cache_number = 3;
    ImageMap* used = Map_Get("http://a/#used");
    ++used->users;
    MapParse* reading = Map_BeginMap("reading", "http://a/", "http://a/");
    ImageMap* loading = Map_Get("http://a/#loading");
    Map_SetLoading(loading, true);
    ImageMap* idle = Map_Get("http://a/#idle");  // all in use: the cache grows
    EXPECT_NE(Map_UrlOf(used), nullptr);
    EXPECT_STREQ(Map_UrlOf(idle), "http://a/#idle");
    Map_Get("http://a/#new");
    EXPECT_EQ(Map_UrlOf(idle), nullptr) << "the first idle map made room";
    EXPECT_STREQ(Map_UrlOf(used), "http://a/#used");
    EXPECT_STREQ(Map_UrlOf(loading), "http://a/#loading");
    Map_EndParse(reading);
    Map_SetLoading(loading, false);
    // Now the map that was read is the first without users.
    Map_Get("http://a/#newer");
    EXPECT_EQ(Map_Get("http://a/#reading")->state, MAP_PENDING) << "made anew";
    --used->users;
}

TEST_F(MapTest, OutOfMemoryGivesNoMap) {
    // Every allocation in turn fails: no map, or a whole one; nothing leaks either way.
    for (uint32_t nth = 1; nth < 12; ++nth) {
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        ImageMap* got = Map_Get("http://a/#m");
        MapParse* p = Map_BeginMap("n", "http://a/", "http://a/");
        if (p) {
            Map_AddArea(p, "0,0,10,0,10,10", "x.html", 0, "polygon");
            Map_EndParse(p);
        }
        Mem_FailAfter(0);
        if (got) {
            EXPECT_EQ(got->state, MAP_PENDING);
        }
        Map_FlushCache();
    }
}

TEST_F(MapTest, ALoadEndsAtOnceUnlessTheMapWaitsForItsDocument) {
    struct Case {
        int16_t state;
        int16_t parsing;
        bool in_cache;
        bool loading;
        int16_t after;
    } cases[] = {
        {MAP_DEFINED, 0, true, false, MAP_DEFINED}, {MAP_ABSENT, 0, true, false, MAP_ABSENT},
        {MAP_FAILED, 0, true, false, MAP_FAILED},   {MAP_PENDING, 1, true, false, MAP_PENDING},
        {MAP_PENDING, 0, true, true, MAP_PENDING},   // another image's fetch is loading it
        {MAP_PENDING, 0, false, false, MAP_ABSENT},  // no URL to load it from
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.parsing);
        ImageMap outside = {};
        ImageMap* map = c.in_cache ? Map_Get("http://a/#m") : &outside;
        map->state = c.state;
        map->parsing = c.parsing;
        Map_SetLoading(map, c.loading);
        MapLoad* load = static_cast<MapLoad*>(Mem_Alloc(sizeof(MapLoad)));
        load->map = map;
        void* data = load;
        EXPECT_EQ(Map_LoadTask(nullptr, 0, &data), THREAD_DONE);
        Mem_Free(load);
        EXPECT_EQ(map->state, c.after);
        EXPECT_TRUE(doubles::progress.empty()) << "nothing was loaded";
        map->parsing = 0;
        Map_SetLoading(map, false);
    }
}

// Feeds the text through the "www/map" reader of a Request for `url` that the server
// redirected to `moved` (none when null), ending it with free or abort.
void ReadMaps(const char* url, const char* moved, const std::string& text, bool abort = false) {
    Request request = {};
    request.dest = Dest_Create(url);
    if (moved) Dest_SetUrl(request.dest, moved);
    Stream* s = HTMLToMap_New(nullptr, &request, nullptr, Atom_Get("text/html"),
                              Atom_Get("www/map"), nullptr);
    ASSERT_NE(s, nullptr);
    s->isa->put_block(s, text.data(), (int32_t)text.size());
    if (abort)
        s->isa->abort(s, STREAM_USER_STOP);
    else
        s->isa->free(s);
    Dest_Free(request.dest);
}

TEST_F(MapTest, AFetchedPageDefinesItsMapsUnderTheUrlAskedFor) {
    ImageMap* wanted = Map_Get("http://host/maps.html#nav");
    ++wanted->users;
    ReadMaps("http://host/maps.html#frag", "http://mirror/new/maps.html",
             "<title>t</title><p>text <map name=nav>"
             "<area shape=rect coords='0,0,9,9' href='a.html'>"
             "<area shape=circle coords='50,50,5' nohref>"
             "<area coords='20,0,29,9' href=' /b.html '>"
             "</map>"
             "<area coords='0,0,99,99' href='outside.html'>"
             "<base href='  http://base/x/  '>"
             "<map name=second><area coords='0,0,9,9' href='c.html'>"
             "<map name=third><area coords='0,0,9,9' href='d.html'>");
    // The redirect does not move the key; links resolve where the page really is.
    EXPECT_EQ(wanted->state, MAP_DEFINED);
    EXPECT_EQ(wanted->area_count, 3);
    EXPECT_EQ(Hit(wanted, 5, 5), "http://mirror/new/a.html");
    EXPECT_EQ(Hit(wanted, 50, 50), "-");
    EXPECT_EQ(Hit(wanted, 25, 5), "http://mirror/b.html");
    EXPECT_EQ(Hit(wanted, 50, 5), "-") << "the AREA outside any MAP belongs to none";
    // A MAP ends the one before it; BASE changes the base of the maps that follow.
    ImageMap* second = Map_Get("http://host/maps.html#second");
    EXPECT_EQ(second->state, MAP_DEFINED);
    EXPECT_EQ(Hit(second, 5, 5), "http://base/x/c.html");
    // The end of the page finishes a map still open.
    ImageMap* third = Map_Get("http://host/maps.html#third");
    EXPECT_EQ(third->state, MAP_DEFINED);
    EXPECT_EQ(Hit(third, 5, 5), "http://base/x/d.html");
    EXPECT_EQ(Map_Get("http://mirror/new/maps.html#nav")->state, MAP_PENDING);
    --wanted->users;

    // A load that is stopped drops the map being read; the maps before it stay.
    ReadMaps("http://host/other.html", nullptr,
             "<map name=done><area coords='0,0,9,9' href='e.html'></map>"
             "<map name=cut><area coords='0,0,9,9' href='f.html'>",
             true);
    EXPECT_EQ(Hit(Map_Get("http://host/other.html#done"), 5, 5), "http://host/e.html");
    ImageMap* cut = Map_Get("http://host/other.html#cut");
    EXPECT_EQ(cut->state, MAP_PENDING);
    EXPECT_EQ(cut->parsing, 0);
    EXPECT_EQ(cut->area_count, 0);
}

}  // namespace
