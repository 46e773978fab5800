// Tests of the disk cache: its index, read-only caches, eviction and shut-down.
#include <gtest/gtest.h>

#include <string>

#include "browser/core/mem.h"
#include "browser/net/dcache_internal.h"
#include "dcache_support.h"

namespace {

// Takes over a string that the cache allocated: copies it, frees it and returns the copy. A null
// becomes "(null)", so a missing result can be compared like any other.
std::string Take(char* text) {
    std::string s = text ? text : "(null)";
    Mem_Free(text);
    return s;
}

// A missing entry and a type without a name both give "(none)", so a failed lookup shows up as a
// wrong type and not as a crash.
std::string TypeOf(const DiskCacheEntry* e) {
    const char* n = e ? Atom_Name(e->content_type) : nullptr;
    return n ? n : "(none)";
}

using DiskCache = DiskCacheFixture;

TEST_F(DiskCache, IndexLinesAreReadFieldByField) {
    // A second directory holds one ordinary file and one with a proper cache name. Both must
    // survive, since the name alone does not make a file part of this cache.
    const std::string outside = Extra("outside");
    WriteFileBytes(outside + "victim.txt", "precious");
    WriteFileBytes(outside + "~kvt1.tmp", "precious");
    // The last part of the path with its backslash: the search starts before the final one, so
    // "C:\T\x-outside\" gives "x-outside\". The index below uses it to climb out of the cache
    // directory with "..\".
    const std::string sibling = outside.substr(outside.rfind('\\', outside.size() - 2) + 1);
    WriteFileBytes(dir_ + "~kvt1.tmp", "hello");
    WriteFileBytes(dir_ + "~kvt2.tmp", "abc");
    WriteFileBytes(dir_ + "~kvt3.tmp", "short");
    WriteFileBytes(dir_ + "victim.txt", "precious");
    // The fields of an F line are URL, size, last modified, expires, last access, type, file, use
    // count and a spare number. The index has to be written before DCache_Init, which reads it.
    WriteFileBytes(dir_ + "MAIN.NDX",
                   "F\thttp://a/\t5\t100\t200\t50\ttext/html\t~kvt1.tmp\t3\t9\n"
                   "F\thttp://a/\t3\t1\t1\t1\ttext/plain\t~kvt2.tmp\t1\t1\r\n"  // the first wins
                   "F  http://b/ 3 1 2 3\ttext/plain " +
                       dir_ +
                       "~kvt2.tmp\n"                                         // eight fields
                       "F\thttp://c/\t3\t1\t2\t3\ttext/plain\n"              // seven
                       "F\thttp://d/\t15\t1\t2\t3\ttext/plain\t~kvt3.tmp\n"  // wrong size
                       // A crafted index naming files that are no cache files of this directory.
                       "F\thttp://e/\t8\t1\t2\t3\ttext/plain\t" +
                       outside +
                       "victim.txt\n"
                       "F\thttp://f/\t8\t1\t2\t3\ttext/plain\tvictim.txt\n"
                       "F\thttp://g/\t8\t1\t2\t3\ttext/plain\t" +
                       dir_ + "..\\" + sibling +
                       "~kvt1.tmp\n"
                       "R\thttp://x/\n"
                       "garbage line\n");
    // Lines that cannot be used are skipped one by one and do not make the start fail.
    ASSERT_EQ(DCache_Init(), 1);

    DiskCacheEntry* a = DCache_Lookup("http://a/", nullptr, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size, 5u);
    EXPECT_EQ(a->last_modified, 100);
    EXPECT_EQ(a->expires, 200);
    EXPECT_EQ(a->last_access, 50u);
    EXPECT_EQ(TypeOf(a), "text/html");
    EXPECT_EQ(a->use_count, 3u);
    EXPECT_EQ(a->spare, 9u);
    EXPECT_EQ(a->main, 1);
    EXPECT_EQ(a->verified, 0);
    // The index gives a bare name, which is completed with the cache's own directory.
    EXPECT_EQ(std::string(a->path), dir_ + "~kvt1.tmp");
    DiskCacheEntry* b = DCache_Lookup("http://b/", nullptr, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    // A line of eight fields is accepted, and the two numbers it lacks count as 0.
    EXPECT_EQ(b->use_count, 0u);
    EXPECT_EQ(b->spare, 0u);
    // Rejected in turn for too few fields, for a size of 15 where the file has 5 bytes, for a file
    // outside the directory, for a name that is no cache name, and for a path leading out through
    // "..".
    for (const char* gone : {"http://c/", "http://d/", "http://e/", "http://f/", "http://g/"})
        EXPECT_EQ(DCache_Lookup(gone, nullptr, nullptr, nullptr), nullptr) << gone;
    // The total is 5 for the first entry and 3 for the second; the repeated URL and the rejected
    // lines add nothing.
    EXPECT_EQ(DCache_BytesUsed(), 8u);

    Atom type = 0;
    uint32_t size = 0;
    char* path = nullptr;
    // The path handed out is a copy that the caller must free, while the returned entry still
    // belongs to the cache.
    EXPECT_EQ(DCache_Lookup("http://a/", &type, &size, &path), a);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(Take(path), dir_ + "~kvt1.tmp");

    // Emptying the cache deletes its own files and nothing the index merely named.
    DCache_Clear();
    EXPECT_FALSE(CacheDirs::Exists(dir_ + "~kvt1.tmp"));
    EXPECT_FALSE(CacheDirs::Exists(dir_ + "MAIN.NDX"));
    EXPECT_EQ(ReadFileBytes(outside + "victim.txt"), "precious");
    EXPECT_EQ(ReadFileBytes(dir_ + "victim.txt"), "precious");
    EXPECT_EQ(ReadFileBytes(outside + "~kvt1.tmp"), "precious");
    EXPECT_EQ(DCache_BytesUsed(), 0u);
}

TEST_F(DiskCache, AWrittenIndexReadsBackToTheSameEntries) {
    ASSERT_EQ(DCache_Init(), 1);
    // The charset parameter does not reach the index, which is expected to hold plain text/html
    // further down.
    DiskCacheEntry* page = Store("http://h/page.html", "<p>page", "text/html; charset=koi8-r");
    ASSERT_NE(page, nullptr);
    // Touching raises the use count to 1 and the picture's stays 0, so the written index shows
    // both values.
    DCache_Touch(page);
    page->last_modified = 784903526;
    page->expires = 7;
    DiskCacheEntry* pic = Store("http://h/pic.gif", "GIF89a", "image/gif");
    ASSERT_NE(pic, nullptr);
    // What would split or add a line of the index is never stored.
    for (const char* url : {"http://h/a\tb", "http://h/a\r\nF\tx", "http://h/a b", "http://h/\x01"})
        EXPECT_EQ(DCache_NewEntry(url, Atom_Get("text/html"), 0), nullptr);
    const std::string pagePath = page->path, picPath = pic->path;
    const uint32_t access = page->last_access;
    // Orphans of a crash go at the orderly exit; files of other forms stay.
    WriteFileBytes(dir_ + "~kvtabc.tmp", "orphan");
    WriteFileBytes(dir_ + "~KVT1F.TMP", "orphan");
    // 'z' is no hexadecimal digit, so this name is not one of the cache's own and the file must
    // survive.
    WriteFileBytes(dir_ + "~kvtzz.tmp", "not ours");
    WriteFileBytes(dir_ + "notes.txt", "mine");
    DCache_Shutdown();

    // Entries are written in the order they were made, with tabs between the fields, full paths
    // and CR LF at the end of each line.
    EXPECT_EQ(Index(), "F\thttp://h/page.html\t7\t784903526\t7\t" + std::to_string(access) +
                           "\ttext/html\t" + pagePath + "\t1\t0\r\nF\thttp://h/pic.gif\t6\t0\t0\t" +
                           std::to_string(pic->last_access) + "\timage/gif\t" + picPath +
                           "\t0\t0\r\n");
    const std::vector<std::string> left = CacheDirs::Files(dir_);
    EXPECT_EQ(std::count(left.begin(), left.end(), "~kvtabc.tmp"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "~KVT1F.TMP"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "~kvtzz.tmp"), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), "notes.txt"), 1);
    // The new index is first written under this name and then takes the place of the old one, so
    // nothing of it may remain.
    EXPECT_EQ(std::count(left.begin(), left.end(), "MAIN.NDX.new"), 0);

    // The next run finds the same entries, not yet verified.
    ASSERT_EQ(DCache_Init(), 1);
    DiskCacheEntry* again = DCache_Lookup("http://h/page.html", nullptr, nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TypeOf(again), "text/html");
    EXPECT_EQ(again->size, 7u);
    EXPECT_EQ(again->use_count, 1u);
    EXPECT_EQ(again->last_modified, 784903526);
    // The verified mark holds for one run, so an entry that comes back from the index starts
    // without it.
    EXPECT_EQ(again->verified, 0);
    EXPECT_EQ(std::string(again->path), pagePath);
    EXPECT_NE(DCache_Lookup("http://h/pic.gif", nullptr, nullptr, nullptr), nullptr);
    // The sizes from the index are added up again: 7 for the page and 6 for the picture.
    EXPECT_EQ(DCache_BytesUsed(), 13u);
}

TEST_F(DiskCache, AFailedIndexWriteKeepsThePreviousIndex) {
    ASSERT_EQ(DCache_Init(), 1);
    ASSERT_NE(Store("http://h/one", "1"), nullptr);
    DCache_Shutdown();
    const std::string before = Index();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(DCache_Init(), 1);
    ASSERT_NE(Store("http://h/two", "2"), nullptr);
    // A directory that already has the name of the temporary file keeps it from being created,
    // which makes the write fail.
    CreateDirectoryA((dir_ + "MAIN.NDX.new").c_str(), nullptr);  // the new index cannot be made
    DCache_Shutdown();
    // The index still lists just the first page, because the old file is not touched until the new
    // one is complete.
    EXPECT_EQ(Index(), before);
}

TEST_F(DiskCache, EvictionTakesTheLeastUsedThenTheLongestUnused) {
    // Three files of 1000 bytes make 3000, which is 952 more than the limit set below.
    const std::string k(1000, 'k');
    WriteFileBytes(dir_ + "~kvta.tmp", k);
    WriteFileBytes(dir_ + "~kvtb.tmp", k);
    WriteFileBytes(dir_ + "~kvtc.tmp", k);
    // The first entry has two uses and the other two have one. Between those, the smaller access
    // time marks the one that has gone unused for longer, so the order of eviction is 3, 2, 1.
    WriteFileBytes(dir_ + "MAIN.NDX",
                   "F\thttp://1/\t1000\t0\t0\t50\ttext/html\t~kvta.tmp\t2\t0\n"
                   "F\thttp://2/\t1000\t0\t0\t40\ttext/html\t~kvtb.tmp\t1\t0\n"
                   "F\thttp://3/\t1000\t0\t0\t30\ttext/html\t~kvtc.tmp\t1\t0\n");
    Prefs.disk_cache_size_kb = 2;  // 2048 bytes: one of the three must go at the start
    ASSERT_EQ(DCache_Init(), 1);
    EXPECT_EQ(DCache_Lookup("http://3/", nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(CacheDirs::Exists(dir_ + "~kvtc.tmp"));
    EXPECT_EQ(DCache_BytesUsed(), 2000u);
    // The 2000 bytes in use plus 1000 exceed 2048, so entry 2 goes. That leaves 1000 + 1000, which
    // fits, and entry 1 stays.
    EXPECT_EQ(DCache_MakeRoom(1000), 1);
    EXPECT_EQ(DCache_Lookup("http://2/", nullptr, nullptr, nullptr), nullptr);
    EXPECT_NE(DCache_Lookup("http://1/", nullptr, nullptr, nullptr), nullptr);
    // 5000 bytes can never fit into 2048. The last entry is evicted all the same before the call
    // gives up with 0.
    EXPECT_EQ(DCache_MakeRoom(5000), 0);  // nothing left to evict
    EXPECT_EQ(DCache_BytesUsed(), 0u);
}

TEST_F(DiskCache, AResponseLargerThanTheCacheIsRefusedBeforeAnythingGoes) {
    Prefs.disk_cache_size_kb = 1;
    ASSERT_EQ(DCache_Init(), 1);
    ASSERT_NE(Store("http://h/small", std::string(500, 's')), nullptr);
    // A length of 3000 is over the whole limit of 1024 bytes, so no eviction could help and the
    // small page is left alone.
    EXPECT_EQ(DCache_NewEntry("http://h/big", Atom_Get("text/html"), 3000), nullptr);
    EXPECT_NE(DCache_Lookup("http://h/small", nullptr, nullptr, nullptr), nullptr);
    // An unknown length gets its entry; the cache may then exceed its limit until the next
    // room is made.
    ASSERT_NE(Store("http://h/big", std::string(3000, 'b')), nullptr);
    // Store announces no length, so the commit goes through and the total becomes 500 + 3000.
    EXPECT_EQ(DCache_BytesUsed(), 3500u);
    // Evicting the small page alone leaves 3000 bytes, still over 1024, so the big one has to go
    // as well.
    EXPECT_EQ(DCache_MakeRoom(0), 1);  // only by evicting both
    EXPECT_EQ(DCache_BytesUsed(), 0u);
    EXPECT_EQ(DCache_Lookup("http://h/big", nullptr, nullptr, nullptr), nullptr);
}

TEST_F(DiskCache, NewFileNamesAreFreshFilesOfTheCacheDirectory) {
    ASSERT_EQ(DCache_Init(), 1);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // The call also creates the file, which reserves the name: a later call cannot be given
        // the same one.
        char* name = DCache_NewFileName();
        ASSERT_NE(name, nullptr);
        names.push_back(Take(name));
    }
    for (const std::string& n : names) {
        EXPECT_EQ(n.substr(0, dir_.size()), dir_);
        EXPECT_TRUE(DCache_IsCacheName(n.substr(dir_.size()).c_str())) << n;
        EXPECT_TRUE(CacheDirs::Exists(n));
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    // A replacement copy of a URL never lands in the file of the copy it replaces.
    DiskCacheEntry* first = Store("http://h/x", "first");
    ASSERT_NE(first, nullptr);
    const std::string firstPath = first->path;
    DiskCacheEntry* second = Store("http://h/x", "second");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(std::string(second->path), firstPath);
    // Committing the second copy deletes the file of the first, so a replaced copy leaves no
    // orphan.
    EXPECT_FALSE(CacheDirs::Exists(firstPath));
    EXPECT_EQ(ReadFileBytes(second->path), "second");
    // These files have no entries, so the test that asked for them deletes them.
    for (const std::string& n : names) DeleteFileA(n.c_str());

    // A cache name is "~kvt", one to four hexadecimal digits and ".tmp", in either case and with
    // nothing after it. The cases that fail have no digit, five digits, letters beyond 'f', no
    // tilde, or a further ending.
    struct Case {
        const char* name;
        bool cache;
    } cases[] = {{"~kvt1.tmp", true},      {"~KVTbeef.TMP", true}, {"~kvt.tmp", false},
                 {"~kvt12345.tmp", false}, {"~kvtxyz.tmp", false}, {"kvt1.tmp", false},
                 {"~kvt1.tmp.bak", false}};
    for (const Case& c : cases) EXPECT_EQ(DCache_IsCacheName(c.name), c.cache) << c.name;
}

TEST_F(DiskCache, AnEmptyDirectoryMeansNoMainCache) {
    Prefs.disk_cache_directory[0] = 0;
    WriteFileBytes(dir_ + "~kvt1.tmp", "keep");
    ASSERT_EQ(DCache_Init(), 1);
    // The start accepts the empty setting as it is and does not fill in a directory.
    EXPECT_STREQ(Prefs.disk_cache_directory, "");
    EXPECT_EQ(DCache_NewEntry("http://h/", Atom_Get("text/html"), 0), nullptr);
    // With no directory there is nothing that clearing could apply to, and a file that merely
    // looks like a cache file must not be deleted.
    Prefs.disk_cache_clear_on_exit = 1;
    DCache_Shutdown();
    EXPECT_TRUE(CacheDirs::Exists(dir_ + "~kvt1.tmp"));
}

TEST_F(DiskCache, ClearOnExitDeletesTheMainCache) {
    ASSERT_EQ(DCache_Init(), 1);
    DiskCacheEntry* e = Store("http://h/a", "a");
    ASSERT_NE(e, nullptr);
    const std::string path = e->path;
    WriteFileBytes(dir_ + "notes.txt", "mine");
    DCache_Shutdown();  // a first run writes its index
    ASSERT_TRUE(CacheDirs::Exists(dir_ + "MAIN.NDX"));
    ASSERT_EQ(DCache_Init(), 1);
    // The setting is changed after the start, as it takes effect at the shut-down.
    Prefs.disk_cache_clear_on_exit = 1;
    DCache_Shutdown();
    EXPECT_FALSE(CacheDirs::Exists(path));
    EXPECT_FALSE(CacheDirs::Exists(dir_ + "MAIN.NDX"));
    // Clearing goes by cache names and the index, so the user's own file in the same directory
    // stays.
    EXPECT_TRUE(CacheDirs::Exists(dir_ + "notes.txt"));
}

// Moving the cache to another directory leaves nothing behind unserved: the old directory's
// cache files and index go (the user's own files stay), and the cache goes on in the new one.
TEST_F(DiskCache, AMovedCacheEmptiesTheOldDirectoryAndGoesOnInTheNew) {
    ASSERT_EQ(DCache_Init(), 1);
    DiskCacheEntry* e = Store("http://h/a", "a");
    ASSERT_NE(e, nullptr);
    const std::string old_file = e->path;
    // The shut-down writes an index, so that the old directory has both a cache file and an index
    // to lose when the cache moves.
    DCache_Shutdown();
    ASSERT_EQ(DCache_Init(), 1);
    ASSERT_NE(DCache_Lookup("http://h/a", nullptr, nullptr, nullptr), nullptr);
    WriteFileBytes(dir_ + "notes.txt", "mine");
    const std::string moved = Extra("moved");
    // The move empties the old directory at once and changes the setting; the entries are dropped
    // and not carried over.
    DCache_SetDirectory(moved.c_str());
    EXPECT_EQ(std::string(Prefs.disk_cache_directory), moved);
    EXPECT_FALSE(CacheDirs::Exists(old_file));
    EXPECT_FALSE(CacheDirs::Exists(dir_ + "MAIN.NDX"));
    EXPECT_TRUE(CacheDirs::Exists(dir_ + "notes.txt"));
    EXPECT_EQ(DCache_Lookup("http://h/a", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(DCache_BytesUsed(), 0u);
    // What is cached now is served after the next start, and a flush deletes it.
    DiskCacheEntry* b = Store("http://h/b", "bb");
    ASSERT_NE(b, nullptr);
    const std::string new_file = b->path;
    EXPECT_EQ(new_file.substr(0, moved.size()), moved);
    // This shut-down has to write the index into the new directory, as the next start looks for it
    // there.
    DCache_Shutdown();
    ASSERT_EQ(DCache_Init(), 1);
    EXPECT_NE(DCache_Lookup("http://h/b", nullptr, nullptr, nullptr), nullptr);
    DCache_Clear();
    EXPECT_FALSE(CacheDirs::Exists(new_file));
    // With the cache off only the setting changes.
    DCache_Shutdown();
    // With the cache shut down and switched off, nothing is opened or emptied in either directory.
    Prefs.enable_disk_cache = 0;
    DCache_SetDirectory(dir_.c_str());
    EXPECT_EQ(std::string(Prefs.disk_cache_directory), dir_);
}

TEST_F(DiskCache, ReadOnlyCachesWithMacrosAndRoots) {
    const std::string cd = Extra("cdrom");  // "...\cdrom\"
    // The path without its final backslash, because the texts that use the macro put their own
    // separator after $(CD).
    const std::string drive = cd.substr(0, cd.size() - 1);
    CreateDirectoryA((cd + "CACHE").c_str(), nullptr);
    WriteFileBytes(cd + "CACHE\\~kvt9.tmp", "from the disc");
    // The lines cover a bare file name, a URL that the main cache holds too, a path with a drive,
    // a network path and a root. Entries of a read-only cache are taken without a look at the
    // files: the one on D: need not exist.
    WriteFileBytes(cd + "CACHE\\MAIN.NDX",
                   "F\thttp://ro/page\t13\t0\t0\t0\ttext/html\t~kvt9.tmp\t0\t0\n"
                   "F\thttp://both/\t1\t0\t0\t0\ttext/plain\t~kvt9.tmp\t0\t0\n"
                   "F\thttp://far/\t1\t0\t0\t0\timage/gif\tD:\\CACHE\\~kvt1a2b.tmp\t0\t0\n"
                   "F\thttp://share/\t1\t0\t0\t0\timage/gif\t\\\\srv\\c\\~kvt1.tmp\t0\t0\n"
                   "R\thttp://host/docs/\t$(CD)/MIRROR\\\n");
    WriteFileBytes(dir_ + "~kvt1.tmp", "m");
    WriteFileBytes(dir_ + "MAIN.NDX", "F\thttp://both/\t1\t0\t0\t0\ttext/html\t~kvt1.tmp\t0\t0\n");
    // The key in [DiskCaches] names the section in which the macros of that index are defined,
    // here CD.
    WriteIni("[DiskCaches]\ncd=$(CD)\\CACHE\\MAIN.NDX\n[cd]\nCD=" + drive + "\n");
    ASSERT_EQ(DCache_Init(), 1);

    DiskCacheEntry* ro = DCache_Lookup("http://ro/page", nullptr, nullptr, nullptr);
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(ro->main, 0);
    EXPECT_EQ(std::string(ro->path), cd + "CACHE\\~kvt9.tmp");
    // When both caches hold a URL, the main cache's copy is the one found.
    EXPECT_EQ(DCache_Lookup("http://both/", nullptr, nullptr, nullptr)->main, 1);
    // This is the one byte of the main cache; files of read-only caches do not count towards the
    // limit.
    EXPECT_EQ(DCache_BytesUsed(), 1u);
    // Never replaced, evicted or deleted.
    EXPECT_EQ(DCache_NewEntry("http://ro/page", Atom_Get("text/html"), 0), nullptr);
    // No amount of eviction could make this much room, and the attempt must still leave the
    // read-only entries in place.
    EXPECT_EQ(DCache_MakeRoom(0xFFFFFFF0u), 0);
    EXPECT_NE(DCache_Lookup("http://ro/page", nullptr, nullptr, nullptr), nullptr);

    Atom type = 0;
    uint32_t size = 0;
    char* path = nullptr;
    // In a file URL the drive's colon becomes '|' and backslashes become slashes.
    EXPECT_EQ(Take(DCache_LocalUrl("http://far/", &type, &size, &path)),
              "file:///D|/CACHE/~kvt1a2b.tmp");
    EXPECT_EQ(Take(path), "D:\\CACHE\\~kvt1a2b.tmp");
    EXPECT_EQ(Atom_Name(type), std::string("image/gif"));
    // Asking for the local URL counts as a use, which raises the count from 0 to 1.
    EXPECT_EQ(DCache_Lookup("http://far/", nullptr, nullptr, nullptr)->use_count, 1u);
    EXPECT_EQ(Take(DCache_LocalUrl("http://share/", nullptr, nullptr, nullptr)),
              "file://///srv/c/~kvt1.tmp")
        << "no drive: the scheme keeps its colon";
    // A URL the cache does not hold comes back unchanged, and the outputs are reset. That matters
    // here, as path still points to the string freed above and type still says image/gif.
    EXPECT_EQ(Take(DCache_LocalUrl("http://unknown/", &type, &size, &path)), "http://unknown/");
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(path, nullptr);

    // A root maps the rest of the URL under its directory, and only there.
    EXPECT_NE(Take(DCache_MapRoot("http://host/docs/a/b.htm", &type, &size, &path)), "(null)");
    // The slash in the root's directory is turned into a backslash, while the rest of the URL is
    // appended as it stands.
    EXPECT_EQ(Take(path), cd + "MIRROR\\a/b.htm");
    EXPECT_EQ(type, 0u);
    // Each of these is refused for a part that could lead out of the directory or is no plain file
    // path: "..", also with encoded dots or separators, a drive letter, a query or a backslash.
    for (const char* hostile :
         {"http://host/docs/../../win.ini", "http://host/docs/a/..\\..\\x",
          "http://host/docs/%2e%2e/x", "http://host/docs/..%5Cwin.ini",
          "http://host/docs/a%2F..%2F..%2Fx", "http://host/docs/c:/autoexec.bat",
          "http://host/docs/a?b", "http://host/docs/a\\b"})
        EXPECT_EQ(Take(DCache_MapRoot(hostile, nullptr, nullptr, nullptr)), "(null)") << hostile;
    EXPECT_EQ(Take(DCache_MapRoot("http://host/other", nullptr, nullptr, nullptr)), "(null)");

    // Emptying the main cache reads the read-only caches anew and leaves their files.
    DCache_Clear();
    EXPECT_NE(DCache_Lookup("http://ro/page", nullptr, nullptr, nullptr), nullptr);
    // With the main copy gone, the read-only entry for the same URL is found in its place.
    EXPECT_EQ(DCache_Lookup("http://both/", nullptr, nullptr, nullptr)->main, 0);
    EXPECT_TRUE(CacheDirs::Exists(cd + "CACHE\\~kvt9.tmp"));
    EXPECT_TRUE(CacheDirs::Exists(cd + "CACHE\\MAIN.NDX"));
}

}  // namespace
