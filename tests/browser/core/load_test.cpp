// Tests of requests, the protocol registry and the load driver.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/buffer.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/list.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/services.h"
#include "support/doubles.h"
#include "support/net_doubles.h"
#include "support/records_guard.h"

namespace {

using Log = std::vector<std::string>;
// Besides being compared, an empty log tells FreeUnusedSink that no chain has used the sink.
Log g_log;  // what the streams of a chain were told

// A stream that logs every call and passes free and abort on to the next one.
struct Recorder {
    // Must stay the first member: the stream functions get a Stream pointer and cast it back to
    // Recorder.
    Stream base;
    const char* name;
    Stream* next;
};

// Ending a stream ends the rest of its chain, so only the head is ever freed from outside. The
// line is logged before the call goes on, which puts "head free" ahead of "sink free", and the
// block is released last because next is read from it.
void Rec_Free(Stream* s) {
    Recorder* r = reinterpret_cast<Recorder*>(s);
    g_log.push_back(std::string(r->name) + " free");
    if (r->next) r->next->isa->free(r->next);
    Mem_Free(r);
}
// As with free, but the reason travels unchanged down the chain. A stream gets either free or
// abort, never both, since each releases the block.
void Rec_Abort(Stream* s, int16_t reason) {
    Recorder* r = reinterpret_cast<Recorder*>(s);
    g_log.push_back(std::string(r->name) + " abort " + std::to_string(reason));
    if (r->next) r->next->isa->abort(r->next, reason);
    Mem_Free(r);
}
// Characters and strings are accepted but not logged; the expected logs are made of blocks, frees
// and aborts.
int16_t Rec_PutCharacter(Stream*, char) { return 1; }
int16_t Rec_PutString(Stream*, const char*) { return 1; }
// A block is logged but not passed on. "sink block" in the log therefore means that the content
// went straight to the sink with no head before it. The data is counted, not terminated, so the
// length builds the string.
int16_t Rec_PutBlock(Stream* s, const char* data, int32_t count) {
    Recorder* r = reinterpret_cast<Recorder*>(s);
    g_log.push_back(std::string(r->name) + " block " + std::string(data, count));
    return 1;
}
const StreamClass RecorderClass = {
    "Recorder",    "",          "", nullptr, Rec_Free, Rec_Abort, Rec_PutCharacter,
    Rec_PutString, Rec_PutBlock};

// Gives null without memory, and the converters below hand that null on to their caller.
Stream* NewRecorder(const char* name, Stream* next) {
    Recorder* r = static_cast<Recorder*>(Mem_Alloc(sizeof(Recorder)));
    if (!r) return nullptr;
    r->base.isa = &RecorderClass;
    r->name = name;
    r->next = next;
    return &r->base;
}

// The converter the tests' Requests prefer: a head stream in front of the Request's sink.
Stream* ToHead(WindowContext*, Request*, void*, Atom, Atom, Stream* sink) {
    // From here on the head owns the sink, and freeing or aborting the head ends both.
    return NewRecorder("head", sink);
}
// Registered at a lower quality than the head, so "decoy" in a log would show that the wrong
// conversion was chosen.
Stream* ToDecoy(WindowContext*, Request*, void*, Atom, Atom, Stream* sink) {
    return NewRecorder("decoy", sink);
}

// What the fake protocol saw of each Request it served.
struct FakeCall {
    int16_t method;
    // Copied as text because a move changes the Destination's working URL, while the pointers
    // below are kept as they were at the time of the call.
    std::string url;
    const char* post_data;
    const char* referrer;
    uint32_t flags;
    Atom format;
    Destination* dest;
    Stream* sink;
    // Good only for comparing once the load has ended, because a replacement Request is freed by
    // then.
    Request* request;
};
std::vector<FakeCall> g_fake;
// The fake protocol's behaviour: (params, state) -> next state.
std::function<int(LoadParams*, int32_t)> g_fakeAct;
Stream* g_chain;  // the chain the fake protocol writes into

// Each load is recorded once, in state 0, and before the behaviour runs. MoveOnce depends on that
// order when it looks at the number of calls.
int FakeTask(WindowContext*, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (state == 0) {
        Request* r = p->request;
        g_fake.push_back({r->method, r->dest->working_url, r->post_data, r->referrer, r->flags,
                          r->output_format, r->dest, r->sink, r});
    }
    return g_fakeAct(p, state);
}
// The middle member is the synchronous load function. It is null here, so the driver has to run
// the task.
const Protocol FakeProtocol = {"fake", nullptr, FakeTask};

// Serves "<p>one" and "two" as HTML in two steps; stops there when `hold` is set. A kill
// aborts the chain with the user-stop reason, as the real protocols do.
std::function<int(LoadParams*, int32_t)> ServeHtml(bool hold = false) {
    // The returned value is the state of the next step: 1 leads to the second block, and
    // THREAD_DONE ends the task. THREAD_ABORT is not returned by any step; it comes in when the
    // thread is killed.
    return [hold](LoadParams* p, int32_t state) {
        switch (state) {
            case 0:
                // Builds the chain from HTML to the format the Request asks for, ending in the
                // Request's sink. It gives null if no conversion fits.
                g_chain = Stream_Stack(nullptr, Atom_Get("text/html"), p->request);
                if (!g_chain) {
                    *p->status = LOAD_NO_CONVERSION;
                    return THREAD_DONE;
                }
                g_chain->isa->put_block(g_chain, "<p>one", 6);
                // The thread stops after its first block. The step still returns 1, but a blocked
                // thread is not run, so state 1 waits and the test can kill the load halfway.
                if (hold) Thread_Block(Thread_Current());
                return 1;
            case 1:
                g_chain->isa->put_block(g_chain, "two", 3);
                g_chain->isa->free(g_chain);
                // Cleared once the chain has been freed, because the abort branch goes by this
                // pointer and must not end the same chain twice.
                g_chain = nullptr;
                *p->status = LOAD_DONE;
                return THREAD_DONE;
            case THREAD_ABORT:
                if (g_chain) g_chain->isa->abort(g_chain, STREAM_USER_STOP);
                g_chain = nullptr;
                *p->status = LOAD_FAILED;
                return THREAD_DONE;
            default:
                return THREAD_DONE;
        }
    };
}

// Ends every load with `status`; a move first points the Destination elsewhere.
std::function<int(LoadParams*, int32_t)> EndWith(int32_t status) {
    // The status is captured by value because the function object outlives this call.
    return [status](LoadParams* p, int32_t state) {
        if (state != 0) return THREAD_DONE;
        // Only the working URL changes; the Destination's first URL stays, and error texts can
        // still name it.
        if (status == LOAD_MOVED) Dest_SetUrl(p->request->dest, "fake://host/next");
        *p->status = status;
        return THREAD_DONE;
    };
}

// Moves on the first load, then behaves as `then`.
std::function<int(LoadParams*, int32_t)> MoveOnce(std::function<int(LoadParams*, int32_t)> then) {
    return [then](LoadParams* p, int32_t state) {
        // During the first load g_fake holds exactly one call, since FakeTask records before it
        // acts, so that load reports a move. The second makes it two and goes to `then`. A test
        // that uses this must start with g_fake empty.
        if (g_fake.size() == 1 && state == 0) return EndWith(LOAD_MOVED)(p, state);
        return then(p, state);
    };
}

// Fixture for the path from a Request to its result. NewRequest sets up a Request with its
// conversions, Start puts a thread on it, Drain runs that thread, and the outcome is seen in three
// places: status_ has the result, g_fake what the protocol was given, and g_log what the streams
// received.
class LoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Thread_Init();
        doubles::Reset();
        netdoubles::Reset();
        g_log.clear();
        g_fake.clear();
        g_fakeAct = EndWith(LOAD_DONE);
        g_chain = nullptr;
        // Proxies and the disk cache change which protocol is selected, so both are off unless a
        // test turns them on.
        Prefs.http_proxy_server[0] = Prefs.gopher_proxy_server[0] = 0;
        Prefs.ftp_proxy_server[0] = Prefs.no_proxy[0] = 0;
        Prefs.enable_disk_cache = 0;
        Prefs.disk_cache_verify_policy = 0;
        Proto_FreeRegistry();
        // Blocks that these names may need on first use are spent before the count is taken, and
        // so do not look like a leak.
        Atom_Get("text/plain");
        Atom_Get("text/html");
        live_ = Mem_LiveCount();
        // The order matters because the newest record of a name wins: the recording clients must
        // come after the built-in protocols to take their place.
        Proto_RegisterBuiltins();
        netdoubles::RegisterClientRecorders();
        Proto_Register(&FakeProtocol);
    }
    // Threads go first, since a running load still uses the Request, the Destination and status_.
    // The registry was empty when the blocks were counted, so it has to be freed before they are
    // compared.
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        Mem_FailAfter(0);
        Request_Free(request_);
        Dest_Free(dest_);
        Proto_FreeRegistry();
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }

    // A Request for the URL whose "text/*" content goes to the head stream (a lower-quality
    // decoy also qualifies), with a recording sink behind it.
    Request* NewRequest(const char* url, bool withSink = true) {
        // The members are overwritten without being freed. A test that calls this in a loop
        // therefore frees both and sets them to null at the end of each round.
        request_ = Request_New();
        dest_ = url ? Dest_Create(url) : nullptr;
        request_->dest = dest_;
        // Both patterns match text/html and text/plain, so the choice rests on the quality: 1.0
        // beats 0.5.
        Conv_Register(request_->conversions, "text/*", "www/present", ToHead, 1.0f);
        Conv_Register(request_->conversions, "*/*", "www/present", ToDecoy, 0.5f);
        // Left out in tests where no chain would come to free it.
        if (withSink) request_->sink = NewRecorder("sink", nullptr);
        return request_;
    }
    // Frees a sink that no chain took over.
    void FreeUnusedSink() {
        // A chain that took the sink also ended it and logged that, so an empty log means the sink
        // is still the test's to free.
        if (request_ && request_->sink && g_log.empty()) Mem_Free(request_->sink);
    }
    Thread* Start(ThreadProc proc, Request* r) {
        // The block goes to the thread and is not freed here; the count in TearDown expects it to
        // be gone once the load is over.
        LoadParams* p = static_cast<LoadParams*>(Mem_Alloc(sizeof(LoadParams)));
        p->request = r;
        p->status = &status_;
        return Thread_Create(proc, p, nullptr);
    }
    // Runs the load to its end (bounded) and returns its status word.
    int32_t Run(ThreadProc proc, Request* r) {
        // A start value that no test expects as a result, so a load that never writes its status
        // is noticed.
        status_ = 12345;
        Start(proc, r);
        Drain();
        return status_;
    }
    void Drain() {
        // Stops as soon as no thread can run, which includes the case of one that is blocked. The
        // bound keeps a load that never ends from hanging the test.
        for (int n = 0; n < 1000 && Thread_RunOnce(); ++n) {
        }
    }
    std::string Selected(Request* r, Destination* d) {
        const Protocol* p = Proto_Select(r, d);
        return p ? p->name : "none";
    }

    Request* request_ = nullptr;
    Destination* dest_ = nullptr;
    int32_t status_ = 0;
    RecordsGuard records_;  // App and Prefs put back after the test
    int32_t live_ = 0;
};

TEST(RequestMethod, CodesAndNames) {
    struct Case {
        const char* name;
        int16_t code;
    } cases[] = {{"GET", 1}, {"POST", 2}, {"HEAD", 3}, {"get", 0},
                 {"PUT", 0}, {"", 0},     {"GETX", 0}, {"INVALID-METHOD", 0}};
    // The match is exact in case and length, so "get" and "GETX" give 0 like any unknown name.
    for (const Case& c : cases) EXPECT_EQ(Request_MethodCode(c.name), c.code) << c.name;
    EXPECT_EQ(Request_MethodCode(nullptr), 0);
    const char* names[] = {"INVALID-METHOD", "GET", "POST", "HEAD", "INVALID-METHOD"};
    // Codes 0 and 4 lie just outside the valid range of 1 to 3.
    for (int16_t code = 0; code <= 4; ++code) EXPECT_STREQ(Request_MethodName(code), names[code]);
    EXPECT_STREQ(Request_MethodName(-1), "INVALID-METHOD");
}

TEST_F(LoadTest, SchemeChoosesTheProtocol) {
    // Two names on either side of the length limit: 15 characters still make a scheme, 16 do not.
    // The records are static because the registry keeps pointers to them.
    static const Protocol long15 = {"abcdefghijklmno", nullptr, FakeTask};
    static const Protocol long16 = {"abcdefghijklmnop", nullptr, FakeTask};
    Proto_Register(&long15);
    Proto_Register(&long16);
    struct Case {
        const char* url;
        const char* protocol;
    } cases[] = {
        {"http://h/", "http"},
        {"ftp://h/f", "ftp"},
        {"file:///c|/x.htm", "file"},
        {"gopher://h/1", "gopher"},
        {"news:comp.lang.c", "news"},
        {"telnet://h", "telnet"},
        {"rlogin://u@h", "rlogin"},
        {"tn3270://h", "tn3270"},
        {"fake://h/", "fake"},
        {"abcdefghijklmno:x", "abcdefghijklmno"},
        {"abcdefghijklmnop:x", "none"},  // 16 characters are no scheme
        {"HTTP://h/", "none"},           // the registry compares exactly
        {"https://h/", "none"},
        {"dcache:x", "none"},  // the pseudo protocols are not in the registry
        {"_viewsource_:x", "none"},
        {":x", "none"},
    };
    for (const Case& c : cases) {
        Destination* d = Dest_Create(c.url);
        EXPECT_EQ(Selected(nullptr, d), c.protocol) << c.url;
        Dest_Free(d);
    }
    // No Destination, and one without a URL, both select nothing.
    EXPECT_EQ(Selected(nullptr, nullptr), "none");
    Destination empty = {};
    EXPECT_EQ(Selected(nullptr, &empty), "none");
}

TEST_F(LoadTest, RegistryFillsItselfAndTheNewestRecordWins) {
    Proto_FreeRegistry();
    Destination* d = Dest_Create("http://h/");
    // The registry is empty at this point, so this call has to register the built-in protocols by
    // itself before it can find http.
    const Protocol* builtin = Proto_Select(nullptr, d);
    ASSERT_NE(builtin, nullptr);
    EXPECT_STREQ(builtin->name, "http");
    EXPECT_EQ(builtin->load, nullptr);
    EXPECT_NE(builtin->task, nullptr);

    static const Protocol mine = {"http", nullptr, FakeTask};
    Proto_Register(&mine);
    // The very same record comes back, not a copy, so a registered record must outlive the
    // registry's use of it.
    EXPECT_EQ(Proto_Select(nullptr, d), &mine);
    Dest_Free(d);
    Proto_FreeRegistry();
    Proto_FreeRegistry();  // twice is harmless
}

TEST_F(LoadTest, ProxiedSchemesGoToTheHttpClient) {
    strcpy(Prefs.ftp_proxy_server, "proxy:8080");
    strcpy(Prefs.gopher_proxy_server, "proxy:8080");
    // The exception covers hosts that end in this name: ftp.inside.net keeps its own client, while
    // far.com goes through the proxy and thus to http. News has no proxy setting and is not
    // affected.
    strcpy(Prefs.no_proxy, "inside.net");
    struct Case {
        const char* url;
        const char* protocol;
    } cases[] = {
        {"ftp://far.com/f", "http"},       {"gopher://far.com/1", "http"},
        {"ftp://ftp.inside.net/f", "ftp"}, {"http://far.com/", "http"},
        {"news:comp.lang.c", "news"},
    };
    for (const Case& c : cases) {
        Destination* d = Dest_Create(c.url);
        EXPECT_EQ(Selected(nullptr, d), c.protocol) << c.url;
        Dest_Free(d);
    }
}

TEST_F(LoadTest, DiskCacheChoice) {
    enum Entry { NONE, MAIN, READ_ONLY, ROOT };
    struct Case {
        int16_t enabled;
        uint32_t flags;
        Entry entry;
        int16_t policy;
        int16_t verified;
        const char* protocol;
    } cases[] = {
        {1, 0, MAIN, 0, 0, "dcache"},       // never verify
        {1, 0, MAIN, 1, 1, "dcache"},       // verified in this session
        {1, 0, MAIN, 1, 0, "http"},         // not yet verified
        {1, 0, MAIN, 2, 1, "http"},         // always verify
        {1, 0, MAIN, 7, 1, "http"},         // an unknown policy verifies too
        {1, 0, READ_ONLY, 2, 0, "dcache"},  // read-only copies are always served
        {1, 0, ROOT, 2, 0, "dcache"},       // a root maps the URL to a local file
        {1, 0, NONE, 0, 0, "http"},
        {1, REQ_RELOAD, MAIN, 0, 0, "http"},  // a reload never uses the cache
        {1, REQ_RELOAD, ROOT, 0, 0, "http"},
        {0, 0, MAIN, 0, 0, "http"},  // caching off
        {0, 0, ROOT, 0, 0, "http"},
    };
    const char* url = "http://h/page.html";
    for (const Case& c : cases) {
        // Drops the cache entry and the root of the row before, which would otherwise decide this
        // one too.
        netdoubles::Reset();
        if (c.entry == MAIN || c.entry == READ_ONLY) {
            DiskCacheEntry e = {};
            // An entry outside the main cache is a read-only copy, for which neither the policy
            // nor the verified flag matters.
            e.main = c.entry == MAIN;
            e.verified = c.verified;
            netdoubles::cache[url] = e;
        }
        if (c.entry == ROOT) netdoubles::roots.push_back("http://h/");
        Prefs.enable_disk_cache = c.enabled;
        Prefs.disk_cache_verify_policy = c.policy;
        Request r = {};
        r.flags = c.flags;
        Destination* d = Dest_Create(url);
        EXPECT_EQ(Selected(&r, d), c.protocol)
            << "enabled " << c.enabled << " flags " << c.flags << " entry " << c.entry << " policy "
            << c.policy << " verified " << c.verified;
        Dest_Free(d);
    }
}

TEST_F(LoadTest, SourceIsServedAsSourceEvenWhenCached) {
    Prefs.enable_disk_cache = 1;
    // This entry has main at 0, so it counts as a read-only copy and would be served from the
    // cache if the source did not come first.
    netdoubles::cache["http://h/page.html"] = DiskCacheEntry{};
    ByteBuffer source = {};
    Request r = {};
    r.source = &source;
    Destination* d = Dest_Create("http://h/page.html");
    const Protocol* p = Proto_Select(&r, d);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "_viewsource_");
    // View source has a load function, unlike the clients that run as tasks.
    EXPECT_EQ(p->load, &Load_ViewSource);
    r.source = nullptr;
    // The same Request without its source falls back to the cache, so the source alone made the
    // difference.
    EXPECT_EQ(Selected(&r, d), "dcache");
    Dest_Free(d);
}

TEST_F(LoadTest, RelativeWorkingUrlIsMadeAbsolute) {
    struct Case {
        const char* url;
        const char* moved_to;
        const char* working;
        const char* protocol;
    } cases[] = {
        {"http://host/a/b", "/x/y", "http://host/x/y", "http"},
        {"http://host", "/z", "http://host/z", "http"},
        {"file:///c|/dir/f", "/other", "file:///other", "file"},
        {"http://host/a/b", "x/y", "http://host/y", "http"},  // the path from its first '/'
        // No '/' in the moved-to URL, or no host in the first one: resolved as a link.
        {"http://host/a/b", "x", "http://host/a/x", "http"},
        {"news:comp.lang.c", "/x", "news:/x", "news"},
        {"nohost", "/x", "/x", "none"},
        {"", "x", "x", "none"},
    };
    for (const Case& c : cases) {
        Destination* d = Dest_Create(c.url);
        ASSERT_NE(d, nullptr);
        // Sets the working URL and keeps the first one, which serves as the base below.
        Dest_SetUrl(d, c.moved_to);
        EXPECT_EQ(Selected(nullptr, d), c.protocol) << c.url << " " << c.moved_to;
        EXPECT_STREQ(d->working_url, c.working) << c.url << " " << c.moved_to;
        EXPECT_STREQ(d->url, c.url);
        Dest_Free(d);
    }
}

TEST_F(LoadTest, FakeProtocolServesIntoTheChosenChain) {
    struct Case {
        // Load_Dispatch and Load_Begin pass the protocol's own status on, while Load_Follow turns
        // LOAD_DONE into 1.
        ThreadProc proc;
        int32_t status;
    } cases[] = {{Load_Dispatch, LOAD_DONE}, {Load_Begin, LOAD_DONE}, {Load_Follow, 1}};
    for (const Case& c : cases) {
        g_log.clear();
        g_fake.clear();
        g_fakeAct = ServeHtml();
        Request* r = NewRequest("fake://host/page");
        EXPECT_EQ(Run(c.proc, r), c.status);
        // The head swallows the blocks and passes on only the end, so the sink appears once, after
        // the head.
        EXPECT_EQ(g_log, (Log{"head block <p>one", "head block two", "head free", "sink free"}));
        ASSERT_EQ(g_fake.size(), 1u);
        EXPECT_EQ(g_fake[0].request, r);
        EXPECT_EQ(r->method, METHOD_GET) << "an unset method becomes GET";
        EXPECT_FALSE(Thread_AnyRunning());
        Request_Free(request_);
        Dest_Free(dest_);
        request_ = nullptr;
        dest_ = nullptr;
    }
}

TEST_F(LoadTest, KillAbortsTheChainWithUserStop) {
    const Log chain = {"head block <p>one", "head abort -10000", "sink abort -10000"};
    // A replacement Request has only the default conversions, so that load asks for the HTML
    // itself and writes straight into the sink.
    const Log sinkOnly = {"sink block <p>one", "sink abort -10000"};
    struct Case {
        ThreadProc proc;
        bool moved_first;
        int32_t status;
        // A reference to one of the two logs above, which outlive the table.
        const Log& log;
    } cases[] = {
        {Load_Begin, false, LOAD_FAILED, chain},  // the protocol's own abort result
        {Load_Follow, false, LOAD_NOTHING, chain},
        {Load_Follow, true, LOAD_NOTHING, sinkOnly},  // the replacement Request is freed too
    };
    for (const Case& c : cases) {
        g_log.clear();
        g_fake.clear();
        g_fakeAct = c.moved_first ? MoveOnce(ServeHtml(true)) : ServeHtml(true);
        Request* r = NewRequest("fake://host/page");
        if (c.moved_first) r->output_format = Atom_Get("text/html");
        status_ = 12345;
        // The thread is needed for the kill, so this uses Start and Drain in place of Run.
        Thread* t = Start(c.proc, r);
        Drain();
        // The load is now blocked after its first block: one log line, and the chain still open.
        ASSERT_EQ(g_log, Log{c.log[0]}) << c.moved_first;
        Thread_Kill(t);
        EXPECT_EQ(g_log, c.log);
        // Load_Begin leaves the status that the protocol wrote while being aborted; Load_Follow
        // replaces it with its own LOAD_NOTHING.
        EXPECT_EQ(status_, c.status);
        EXPECT_FALSE(Thread_AnyRunning());
        Request_Free(request_);
        Dest_Free(dest_);
        request_ = nullptr;
        dest_ = nullptr;
    }
}

TEST_F(LoadTest, RedirectIsFollowedAsGet) {
    g_fakeAct = MoveOnce(EndWith(LOAD_DONE));
    Request* r = NewRequest("fake://host/form");
    r->method = METHOD_POST;
    r->post_data = "a=1";
    r->referrer = "http://elsewhere/";
    // Neither flag may reach the second load, which is expected to run with flags 0.
    r->flags = REQ_HISTORY | REQ_RELOAD;
    r->output_format = Format_Unknown();
    EXPECT_EQ(Run(Load_Follow, r), 1);
    // The first call is the POST, the second the load of the address it moved to.
    ASSERT_EQ(g_fake.size(), 2u);
    const FakeCall& second = g_fake[1];
    EXPECT_EQ(second.url, "fake://host/next");
    EXPECT_EQ(second.method, METHOD_GET);
    EXPECT_EQ(second.post_data, nullptr);
    EXPECT_EQ(second.referrer, nullptr);
    EXPECT_EQ(second.flags, 0u);
    EXPECT_EQ(second.format, Format_Unknown());
    EXPECT_EQ(second.dest, dest_) << "the same Destination";
    // The replacement only borrows the caller's sink, so freeing the replacement must leave the
    // sink alone.
    EXPECT_EQ(second.sink, r->sink);
    EXPECT_NE(second.request, r);
    // The caller's Request is as it was; the replacement is gone (TearDown counts blocks).
    EXPECT_EQ(g_fake[0].method, METHOD_POST);
    EXPECT_EQ(r->method, METHOD_POST);
    EXPECT_STREQ(r->post_data, "a=1");
    // Neither load opened a stream, so the sink was never taken over.
    FreeUnusedSink();
}

TEST_F(LoadTest, EndlessRedirectsEndAsAFailedLoad) {
    g_fakeAct = EndWith(LOAD_MOVED);
    Request* r = NewRequest("fake://host/loop");
    EXPECT_EQ(Run(Load_Follow, r), LOAD_NOTHING);
    // The first load comes on top of the moves that are allowed, hence the one extra call.
    EXPECT_EQ(g_fake.size(), (size_t)LOAD_MAX_MOVES + 1);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].text,
              "The attempt to load 'fake://host/loop' was redirected too many times.");
    EXPECT_FALSE(Thread_AnyRunning());
    FreeUnusedSink();
}

TEST_F(LoadTest, FollowTurnsResultsIntoLoadedOrNot) {
    struct Case {
        int32_t protocol;
        int32_t follow;
    } cases[] = {
        {LOAD_DONE, 1},          {LOAD_FAILED, 0},        {LOAD_NOT_MADE, 0}, {LOAD_NOT_FOUND, 0},
        {LOAD_AUTH_REQUIRED, 0}, {LOAD_NO_CONVERSION, 0}, {LOAD_NOTHING, 0},  {LOAD_FOLLOWED, 0},
    };
    for (const Case& c : cases) {
        g_fakeAct = EndWith(c.protocol);
        Request* r = NewRequest("fake://host/x", false);
        EXPECT_EQ(Run(Load_Follow, r), c.follow) << c.protocol;
        Request_Free(request_);
        Dest_Free(dest_);
        request_ = nullptr;
        dest_ = nullptr;
    }
    // A protocol that ends without a word counts as failed.
    g_fakeAct = [](LoadParams*, int32_t) { return THREAD_DONE; };
    EXPECT_EQ(Run(Load_Follow, NewRequest("fake://host/x", false)), 0);
}

TEST_F(LoadTest, UnknownSchemeReportsAndEndsAsDone) {
    Request* r = NewRequest("bogus://x/y", false);
    // The user has been told, so the load counts as handled. Were it reported as failed,
    // Load_Follow below would return 0 instead of 1.
    EXPECT_EQ(Run(Load_Dispatch, r), LOAD_DONE);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20088);
    EXPECT_EQ(doubles::errors[0].text,
              "This program does not support the protocol for accessing 'bogus://x/y'.");
    EXPECT_EQ(Run(Load_Follow, r), 1) << "no general failure follows";
    EXPECT_TRUE(netdoubles::served.empty());
    EXPECT_TRUE(g_fake.empty());
}

TEST_F(LoadTest, EmptyUrlReachesNoProtocol) {
    for (ThreadProc proc : {Load_Begin, Load_Follow}) {
        // The null case gives a Request with no Destination at all, the empty one a Destination
        // with nothing in it. Both end quietly: no error is shown and no client is called.
        for (const char* url : {"", (const char*)nullptr}) {
            Request* r = NewRequest(url, false);
            EXPECT_EQ(Run(proc, r), LOAD_NOTHING);
            Request_Free(request_);
            Dest_Free(dest_);
            request_ = nullptr;
            dest_ = nullptr;
        }
    }
    EXPECT_TRUE(doubles::errors.empty());
    EXPECT_TRUE(netdoubles::served.empty());
    EXPECT_TRUE(g_fake.empty());
}

TEST_F(LoadTest, BeginMakesTheFormatPresentAndHandsOver) {
    Request* r = NewRequest("http://h/", false);
    // Zero stands for a format not set, which Load_Begin fills in on the caller's own Request
    // before it hands the load over.
    r->output_format = 0;
    EXPECT_EQ(Run(Load_Begin, r), LOAD_DONE);
    EXPECT_EQ(r->output_format, Format_Present());
    ASSERT_EQ(netdoubles::served.size(), 1u);
    EXPECT_EQ(netdoubles::served[0].protocol, "http");
    EXPECT_EQ(netdoubles::served[0].request, r);
}

TEST_F(LoadTest, SynchronousProtocolStatusIsSignExtended) {
    Request* r = NewRequest("telnet://h", false);
    EXPECT_EQ(Run(Load_Dispatch, r), LOAD_DONE);
    // Only the presence of a sink matters to this client, so an empty local stream will do. It is
    // taken out again below, before the Request could outlive it.
    Stream sink = {};
    r->sink = &sink;
    // The client's short result has to keep its value in the 32-bit status word; widened without
    // its sign, a negative code would turn into a large positive one.
    EXPECT_EQ(Run(Load_Dispatch, r), LOAD_TELNET_STREAM);
    r->sink = nullptr;
    EXPECT_EQ(netdoubles::served.size(), 2u);
}

TEST_F(LoadTest, ViewSourceWritesTheSourceAsPlainText) {
    // With caching on and an entry present, the URL alone would lead to the cache, so the empty
    // `served` list below shows that the source was preferred.
    Prefs.enable_disk_cache = 1;
    netdoubles::cache["http://h/page.html"] = DiskCacheEntry{};
    ByteBuffer* source = ByteBuf_New();
    // The length is 11 bytes, without a terminator: 3 for the start tag, 4 for the word and 4 for
    // the end tag.
    ByteBuf_AddBytes(source, "<b>bold</b>", 11);
    Request* r = NewRequest("http://h/page.html", false);
    r->source = source;
    r->flags = REQ_SOURCE;
    EXPECT_EQ(Run(Load_Follow, r), 1);
    EXPECT_EQ(g_log, (Log{"head block <b>bold</b>", "head free"}));
    EXPECT_TRUE(netdoubles::served.empty()) << "neither the cache nor the network";

    // Without a conversion for plain text there is no stream and the load fails.
    g_log.clear();
    Conv_FreeList(r->conversions);
    // The Request needs a valid list again, because freeing it in TearDown frees its conversions.
    r->conversions = List_New();
    EXPECT_EQ(Load_ViewSource(r, nullptr), LOAD_FAILED);
    EXPECT_EQ(Run(Load_Follow, r), 0);
    EXPECT_TRUE(g_log.empty());
    // The source stays the test's own: neither the load nor the Request frees it.
    ByteBuf_Free(source);
}

TEST_F(LoadTest, FollowWithoutMemoryEndsAsNothingLoaded) {
    // Each allocation of a redirected load fails in turn: the load ends, with 0 or 1, and
    // leaves nothing behind (TearDown counts the blocks).
    for (uint32_t nth = 1; nth <= 12; ++nth) {
        g_fake.clear();
        g_fakeAct = MoveOnce(EndWith(LOAD_DONE));
        doubles::errors.clear();
        Request* r = NewRequest("fake://host/form", false);
        status_ = 12345;
        // The thread is made before the failure is armed, so the count covers the load's own
        // allocations and not those of the setup.
        Start(Load_Follow, r);
        Mem_FailAfter(nth);
        Drain();
        // Turned off before the checks, so that a failure still pending cannot hit the next
        // round's setup.
        Mem_FailAfter(0);
        EXPECT_FALSE(Thread_AnyRunning()) << nth;
        // The start value 12345 would fail here, so even a load that ran out of memory must write
        // its status.
        EXPECT_TRUE(status_ == 0 || status_ == 1) << nth << ": " << status_;
        // A failed load may not stay silent: the first error shown has to be the out-of-memory
        // round's own message. With 1 the failure did no harm to the load, or nth lay beyond its
        // last allocation.
        if (status_ == 0) {
            ASSERT_FALSE(doubles::errors.empty()) << nth;
            EXPECT_EQ(doubles::errors[0].message, 20055) << nth;
        }
        Request_Free(request_);
        Dest_Free(dest_);
        request_ = nullptr;
        dest_ = nullptr;
    }
}

}  // namespace
