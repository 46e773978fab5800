// Loads through the real disk cache: pages from nginx kept and served again, the verify
// policies, a restart, read-only roots and copies that must not be kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/load.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/net/dcache_internal.h"
#include "dcache_support.h"
#include "doc_recorder.h"
#include "net_support.h"
#include "peer_support.h"

namespace {

// python3's http.server serving a directory of the build tree (peers/static_server.py).
class PythonServer {
  public:
    // An empty file named stop asks the server to end; without a Start there is no directory and
    // nothing to do.
    ~PythonServer() {
        if (!dir_.empty()) WriteFileBytes(peers::WinPath(dir_ + "/stop"), "");
    }
    // The www directory is made before the server starts, as that is where Put places its pages.
    // The conditions stop at the first failure, so no server is launched without python3 and no
    // port is awaited without a server.
    bool Start(const std::string& name) {
        dir_ = peers::Scratch(name);
        std::filesystem::create_directories(peers::WinPath(dir_ + "/www"));
        if (!peers::HostFileExists("/usr/bin/python3") ||
            !peers::RunHost(std::string("/usr/bin/python3 ") + NAVORA_NET_PEERS +
                            "/static_server.py " + dir_) ||
            !peers::WaitForFile(dir_ + "/port", 10000))
            return false;
        // The server chooses its port and reports it in a file; text that is no number gives 0 and
        // so a failed start.
        port_ = atoi(ReadFileBytes(peers::WinPath(dir_ + "/port")).c_str());
        return port_ != 0;
    }
    bool Put(const std::string& path, const std::string& bytes) const {
        return WriteFileBytes(peers::WinPath(dir_ + "/www" + path), bytes);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request lines it has logged ("GET /x HTTP/1.0 200").
    std::string Log() const { return ReadFileBytes(peers::WinPath(dir_ + "/requests.log")); }

  private:
    std::string dir_;
    int port_ = 0;
};

// Runs whole loads against the real disk cache. Get() sends a new request through Load_Dispatch
// and tells whether the cache served it, g_docs holds what was shown, and ServerLogNow() tells
// which requests reached nginx. Tests call DCache_Init themselves, so that they can first write
// settings, index files and pages; calling DCache_Shutdown and DCache_Init again plays the part of
// a restart.
class CacheLoads : public DiskCacheOn<net::NetTest> {
  protected:
    void SetUp() override {
        DiskCacheOn<net::NetTest>::SetUp();
        Load();
        FileType_InitDefaults();
        // The registry is emptied before the built-in protocols go in, so nothing an earlier test
        // registered remains.
        Proto_FreeRegistry();
        Proto_RegisterBuiltins();
        g_docs.clear();
        // The window starts without a kept connection, and TearDown closes whatever a load leaves
        // there.
        window_.kept.socket = -1;
        App.window_list = &window_;
        // The names a load uses are made into atoms before the live blocks are counted, so they
        // belong to the baseline.
        for (const char* name : {"text/html", "text/plain", "*/*", "www/present", "7bit", "8bit",
                                 "binary", "application/octet-stream", "text/*", "iso-8859-1"})
            Atom_Get(name);
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        // The connection and the requests go before the base tear-down, which removes the cache
        // directory. The base shuts the cache down once more, so a second shut-down must do no
        // harm.
        Win_CloseCachedConnection(&window_.kept);
        for (Request* r : requests_) Dest_Free(r->dest), Request_Free(r);
        DCache_Shutdown();
        DiskCacheOn<net::NetTest>::TearDown();
        FileType_FreeAll();
        Proto_FreeRegistry();
    }
    // A request lives until TearDown, so its flags can still be read after the load has ended.
    Request* NewRequest(const std::string& url) {
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        r->output_format = Format_Present();
        Conv_Register(r->conversions, "text/html", "www/present", ToDoc, 1.0f);
        Conv_Register(r->conversions, "text/plain", "www/present", ToDoc, 1.0f);
        requests_.push_back(r);
        return r;
    }
    // Loads the URL afresh: its status, and whether the disk cache served it.
    std::pair<int32_t, bool> Get(const std::string& url) {
        Request* r = NewRequest(url);
        // The status is a member and not a local variable, since the load writes to it from its
        // own thread of the scheduler. Its preset value matches no result that a test expects,
        // which exposes a load that never reports.
        status_ = 12345;
        LoadParams* p = net::NewBlock<LoadParams>();
        p->request = r;
        p->status = &status_;
        Thread* t = Thread_Create(Load_Dispatch, p, &window_);
        EXPECT_TRUE(net::RunUntil([&] { return !Thread_Exists(t); }, 15000)) << url;
        // A load that is still running after 15 seconds is killed, so it cannot go on into the
        // next step.
        if (Thread_Exists(t)) Thread_Kill(t);
        return {status_, (r->flags & REQ_FROM_CACHE) != 0};
    }
    // Waits until the log holds at least count lines, or for 5 seconds, and returns what is there.
    // The whole log is read anew in each round, which is why the list is cleared first.
    std::vector<std::string> requests_seen(size_t count) {
        std::vector<std::string> lines;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(10)) {
            lines.clear();
            std::string text = nginx_.AccessLog();
            for (size_t at = 0; at < text.size();) {
                size_t end = text.find('\n', at);
                if (end == std::string::npos) end = text.size();
                std::string line = text.substr(at, end - at);
                // Whatever the log puts before the request is cut off, so that lines compare
                // directly with text such as "GET /page.html HTTP/1.0".
                lines.push_back(line.substr(line.find("GET")));
                at = end + 1;
            }
            if (lines.size() >= count) break;
        }
        return lines;
    }
    // The server's log up to a marker request made now, so that no request can be missed.
    std::vector<std::string> ServerLogNow() {
        // The counter is static, so a marker name is not used twice in one run of the program.
        static int marker;
        const std::string path = "/marker" + std::to_string(++marker) + ".txt";
        nginx_.Put(path, "m");
        size_t before = requests_seen(0).size();
        // With the cache off the marker is sure to go to the server, and it leaves no entry
        // behind.
        Prefs.enable_disk_cache = 0;
        Get(nginx_.Url(path));
        Prefs.enable_disk_cache = 1;
        std::vector<std::string> lines = requests_seen(before + 1);
        std::vector<std::string> pages;
        // Markers of this and earlier calls are dropped, which leaves the page requests in the
        // order in which they were logged.
        for (const std::string& l : lines)
            if (l.find("/marker") == std::string::npos) pages.push_back(l);
        return pages;
    }
    // The function returns nothing because GTEST_SKIP ends it with a plain return.
    void StartNginxOrSkip(const char* name) {
        if (!peers::HostFileExists(peers::Nginx::kBinary))
            GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
        if (!nginx_.Start(name, "")) GTEST_SKIP() << "nginx did not start";
    }

    std::vector<Request*> requests_;
    int32_t status_ = 0;
    peers::Nginx nginx_;
};

TEST_F(CacheLoads, APageComesFromTheCacheUnderEachPolicy) {
    StartNginxOrSkip("dcache-nginx");
    ASSERT_TRUE(nginx_.Put("/page.html", "<p>kept page"));
    const std::string url = nginx_.Url("/page.html");
    const std::string get = "GET /page.html HTTP/1.0";
    ASSERT_EQ(DCache_Init(), 1);

    // The first load comes over the network, so the flag for the cache is false; the same call
    // after it gives true.
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, false));
    DiskCacheEntry* e = DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr) << "nginx sends Last-Modified, so the page is kept";
    EXPECT_EQ(ReadFileBytes(e->path), "<p>kept page");
    // Policy 0: straight from the cache, the server not asked.
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, true));
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[1].bytes, "<p>kept page");
    EXPECT_EQ(g_docs[1].type, "text/html");
    EXPECT_EQ(ServerLogNow(), (std::vector<std::string>{get}));

    // The next run reads the index and still serves the copy.
    DCache_Shutdown();
    ASSERT_EQ(DCache_Init(), 1);
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, true));
    EXPECT_EQ(ServerLogNow(), (std::vector<std::string>{get}));

    // Policy 1: the first load of the run asks the server, whose copy is no newer; later
    // loads of the run use the cache directly.
    DCache_Shutdown();
    // The restart matters: a copy fetched in this run is already verified, while one read from the
    // index is not, and policy 1 asks the server about unverified copies.
    ASSERT_EQ(DCache_Init(), 1);
    Prefs.disk_cache_verify_policy = 1;
    EXPECT_EQ(Get(url).first, LOAD_DONE);
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, true));
    // The log now has one request from policy 0 and one from the first load here; the second load
    // added none.
    EXPECT_EQ(ServerLogNow(), (std::vector<std::string>{get, get}));

    // Policy 2: the server is asked every time, and its copy is shown from the cache.
    Prefs.disk_cache_verify_policy = 2;
    EXPECT_EQ(Get(url).first, LOAD_DONE);
    EXPECT_EQ(Get(url).first, LOAD_DONE);
    EXPECT_EQ(g_docs.back().bytes, "<p>kept page");
    // Two loads under policy 2 add two requests to the earlier two, which makes four.
    EXPECT_EQ(ServerLogNow(), (std::vector<std::string>{get, get, get, get}));
}

TEST_F(CacheLoads, PythonsServerIsAskedOnceAndTheCopyOutlivesARestart) {
    PythonServer server;
    if (!server.Start("dcache-python")) GTEST_SKIP() << "python3's http.server did not start";
    ASSERT_TRUE(server.Put("/doc.html", "<p>from python"));
    const std::string url = server.Url("/doc.html");
    ASSERT_EQ(DCache_Init(), 1);
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, false));
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, true));
    DCache_Shutdown();
    ASSERT_EQ(DCache_Init(), 1);
    // After the restart the entry comes from the index file, and the page is still served without
    // a request.
    EXPECT_EQ(Get(url), std::make_pair((int32_t)LOAD_DONE, true));
    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[2].bytes, "<p>from python");
    // Asked again for a marker page: the log is complete up to it.
    ASSERT_TRUE(server.Put("/marker.txt", "m"));
    // The marker bypasses the cache, so it has to appear in the server's log.
    Prefs.enable_disk_cache = 0;
    EXPECT_EQ(Get(server.Url("/marker.txt")).first, LOAD_DONE);
    Prefs.enable_disk_cache = 1;
    // Three loads of the page left a single line in the log, since two of them came from the
    // cache.
    EXPECT_EQ(server.Log(), "GET /doc.html HTTP/1.0 200\nGET /marker.txt HTTP/1.0 200\n");
}

TEST_F(CacheLoads, APeerThatClosesMidBodyLeavesNoCopy) {
    peers::ScriptedPeer peer;
    peers::Connection c;
    peers::Exchange x;
    // The peer announces 100 bytes and closes after 9. The Last-Modified header makes the page one
    // that would otherwise be kept, so its absence from the cache is due to the cut.
    x.pieces = {
        "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n"
        "Last-Modified: Tue, 15 Nov 1994 12:45:26 GMT\r\nContent-Length: 100\r\n\r\n"
        "only part"};
    c.exchanges = {x};
    ASSERT_TRUE(peer.Start("dcache-cut", {c}));
    ASSERT_EQ(DCache_Init(), 1);
    const std::string url = peer.Url("/cut.html");
    // The result of the load does not matter here, just what it leaves in the cache.
    Get(url);
    EXPECT_EQ(DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr), nullptr);
    // The directory itself is searched, because a leftover file without an entry would not show in
    // a lookup.
    for (const std::string& f : CacheDirs::Files(dir_))
        EXPECT_FALSE(DCache_IsCacheName(f.c_str())) << f << " was left behind";
    EXPECT_EQ(DCache_BytesUsed(), 0u);
}

TEST_F(CacheLoads, ACopyThatDisappearedIsReported) {
    ASSERT_EQ(DCache_Init(), 1);
    DiskCacheEntry* e = Store("http://gone.example/page.html", "<p>x");
    ASSERT_NE(e, nullptr);
    // The file is deleted behind the cache's back, so the entry is still found but has nothing to
    // serve.
    DeleteFileA(e->path);
    // The load fails without turning to the network, and the request is still marked as one for
    // the cache.
    EXPECT_EQ(Get("http://gone.example/page.html"), std::make_pair((int32_t)LOAD_NOT_FOUND, true));
    ASSERT_FALSE(doubles::errors.empty());
    EXPECT_EQ(doubles::errors.back().message, IDS_FILE_NOT_FOUND);
}

TEST_F(CacheLoads, ARootServesItsDirectoryWithoutTheNetwork) {
    const std::string cd = Extra("mirror");
    CreateDirectoryA((cd + "MIRROR").c_str(), nullptr);
    CreateDirectoryA((cd + "MIRROR\\a").c_str(), nullptr);
    WriteFileBytes(cd + "MIRROR\\a\\b.htm", "<p>from the mirror");
    WriteFileBytes(cd + "MIRROR\\notes.txt", "plain notes");
    // The root line maps URLs under the prefix to files below MIRROR, so "a/b.htm" after the
    // prefix becomes MIRROR\a\b.htm.
    WriteFileBytes(cd + "MAIN.NDX", "R\thttp://nowhere.invalid/docs/\t$(CD)\\MIRROR\\\n");
    // The entry cd names the index file, and the section of the same name defines the macro CD.
    // The directory is written without its final backslash because the text after $(CD) brings its
    // own.
    WriteIni("[DiskCaches]\ncd=$(CD)\\MAIN.NDX\n[cd]\nCD=" + cd.substr(0, cd.size() - 1) + "\n");
    ASSERT_EQ(DCache_Init(), 1);
    // Names under .invalid do not resolve, so a load that tried the network could not succeed.
    EXPECT_EQ(Get("http://nowhere.invalid/docs/a/b.htm"), std::make_pair((int32_t)LOAD_DONE, true));
    EXPECT_EQ(Get("http://nowhere.invalid/docs/notes.txt"),
              std::make_pair((int32_t)LOAD_DONE, true));
    ASSERT_EQ(g_docs.size(), 2u);
    // A root carries no content type, so the type follows from the file name: .htm gives text/html
    // and .txt gives text/plain.
    EXPECT_EQ(g_docs[0].type, "text/html");
    EXPECT_EQ(g_docs[0].bytes, "<p>from the mirror");
    EXPECT_EQ(g_docs[1].type, "text/plain");
}

}  // namespace
