// Tests of the cache writer, the tee into the disk cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "dcache_support.h"
#include "doc_recorder.h"
#include "net_support.h"

namespace {

// The fixture puts a cache writer between a test and a recording document, on top of the real disk
// cache in a scratch directory. A test gets a writer from Writer(), sends bytes through its stream
// methods and ends it with free or abort. It then compares what the document received in g_docs,
// what the cache looks up for the URL, and the file at path_. The rule behind the tests is that
// the document gets all the bytes, while the cache keeps a copy just when the body is complete.
class CacheWriter : public DiskCacheOn<> {
  protected:
    // The base set-up comes first: it registers the real module and fills in the directory and
    // limits that DCache_Init works with.
    void SetUp() override {
        DiskCacheOn<>::SetUp();
        g_docs.clear();
        ASSERT_EQ(DCache_Init(), 1);
    }
    // A writer in front of a recording document, for a new entry of the URL.
    Stream* Writer(const std::string& url, uint32_t expected) {
        DiskCacheEntry* e = DCache_NewEntry(url.c_str(), Atom_Get("text/html"), expected);
        if (!e) return nullptr;
        // The path is copied before the writer exists, because the entry goes away with a dropped
        // copy and tests still need the name to check that the file is gone.
        path_ = e->path;
        Stream* w = CacheWriter_New(NewDoc(Atom_Get("text/html")), e, url.c_str());
        // A writer that could not be made leaves the entry with its caller, so it is freed here.
        if (!w) DCache_FreeEntry(e);
        return w;
    }
    bool Cached(const std::string& url) {
        return DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr) != nullptr;
    }
    std::string path_;
};

TEST_F(CacheWriter, AWholeBodyIsCopiedAndCommitted) {
    const std::string url = "http://h/whole";
    // The announced length is the sum of the four pieces below: 5 + 5 + 1 + 2 = 13. A different
    // total would make the copy count as incomplete.
    Stream* w = Writer(url, 13);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->isa->name, "CacheWriter");
    EXPECT_EQ(w->isa->put_block(w, "<p>\r\n", 5), 1);
    EXPECT_EQ(w->isa->put_string(w, "hello"), 1);
    EXPECT_EQ(w->isa->put_character(w, '!'), 1);
    // The two bytes are a NUL and 'x'. The explicit length carries them past the point where a C
    // string would end.
    EXPECT_EQ(w->isa->put_block(w, "\0x", 2), 1);
    w->isa->free(w);

    ASSERT_EQ(g_docs.size(), 1u);
    // The expected string is built with its length, since without it the comparison would stop at
    // the NUL after 11 bytes.
    EXPECT_EQ(g_docs[0].bytes, std::string("<p>\r\nhello!\0x", 13));
    // The text reached the document as a block, not as a string.
    EXPECT_EQ(g_docs[0].blocks, (std::vector<int32_t>{5, 5, 2}));
    EXPECT_EQ(g_docs[0].end, "free");
    DiskCacheEntry* e = DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 13u);
    // A copy fetched in this run counts as verified, whereas one read back from the index starts
    // with 0.
    EXPECT_EQ(e->verified, 1);
    EXPECT_EQ(ReadFileBytes(e->path), std::string("<p>\r\nhello!\0x", 13));
    EXPECT_EQ(DCache_BytesUsed(), 13u);
}

// A body of many pieces is written while it arrives, in blocks of every size the network gives,
// and ends as an exact copy; one given up after several pieces leaves no file.
TEST_F(CacheWriter, LargeBodiesAreCopiedExactlyOrNotAtAll) {
    // The body is 5,243,657 bytes, more than the fixture's 2048 KB, so an entry announcing that
    // length would be refused.
    Prefs.disk_cache_size_kb = 8192;
    std::string body(5 * 1024 * 1024 + 777, '\0');
    uint32_t x = 42;
    for (char& c : body) {
        // A fixed seed gives the same bytes in each run, and their irregular pattern makes a lost,
        // repeated or swapped block show up in the comparison. Unsigned overflow wraps by
        // definition.
        x = x * 1103515245u + 12345u;
        c = (char)(x >> 16);
    }
    struct Case {
        const char* name;
        int ending;  // 0 free, 1 abort, 2 a block too large to write
    } cases[] = {{"whole", 0}, {"aborted", 1}, {"too-large", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_docs.clear();
        const std::string url = std::string("http://h/large-") + c.name;
        // The two failing cases announce no length, so their copies cannot be dropped for a length
        // mismatch; the abort or the large block has to do it.
        Stream* w = Writer(url, c.ending == 0 ? (uint32_t)body.size() : 0);
        ASSERT_NE(w, nullptr);
        size_t at = 0;
        // Steps run 1, 8, 57, 400, 2801, 3224 and so on, within 1 to 4096, and the last piece is
        // cut to what remains.
        for (int32_t step = 1; at < body.size(); step = step * 7 % 4096 + 1) {
            const int32_t n = (int32_t)std::min<size_t>(step, body.size() - at);
            // Pieces of one byte go through put_character, so both ways of writing are mixed in
            // one file.
            if (n == 1)
                w->isa->put_character(w, body[at]);
            else
                w->isa->put_block(w, body.data() + at, n);
            at += n;
        }
        if (c.ending == 2) {
            const std::string big(0x10000, 'b');
            w->isa->put_block(w, big.data(), (int32_t)big.size());
        }
        // The too-large case ends with an ordinary free, so its copy must be lost through the
        // block that could not be written.
        if (c.ending == 1)
            w->isa->abort(w, STREAM_USER_STOP);
        else
            w->isa->free(w);
        ASSERT_EQ(g_docs.size(), 1u);
        EXPECT_EQ(g_docs[0].bytes.size(), body.size() + (c.ending == 2 ? 0x10000 : 0));
        if (c.ending == 0) {
            ASSERT_TRUE(Cached(url));
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of data.
            EXPECT_TRUE(ReadFileBytes(path_) == body);
        } else {
            EXPECT_FALSE(Cached(url));
            EXPECT_FALSE(CacheDirs::Exists(path_));
        }
    }
}

TEST_F(CacheWriter, NoIncompleteCopyIsKept) {
    struct Case {
        const char* name;
        // In the first case 100 bytes are announced and 9 arrive; 0 means that the length is
        // unknown, which leaves other reasons to drop the copy.
        uint32_t expected;  // the announced length
        std::string body;   // sent as one block
        bool abort;
        const char* end;
    } cases[] = {
        {"ended early", 100, "only part", false, "free"},
        {"aborted", 0, "half", true, "abort -10000"},
        {"empty", 0, "", false, "free"},
        {"a block too large to write", 0, std::string(0x10000, 'b'), false, "free"},
    };
    for (const Case& c : cases) {
        g_docs.clear();
        std::string url = std::string("http://h/") + c.name;
        // The case names hold spaces, and DCache_NewEntry refuses a URL with a space in it.
        std::replace(url.begin(), url.end(), ' ', '-');
        Stream* w = Writer(url, c.expected);
        ASSERT_NE(w, nullptr) << c.name;
        // The empty case makes no put call at all, so the writer ends without having seen a byte.
        if (!c.body.empty()) w->isa->put_block(w, c.body.data(), (int32_t)c.body.size());
        if (c.abort)
            w->isa->abort(w, STREAM_USER_STOP);
        else
            w->isa->free(w);
        EXPECT_FALSE(Cached(url)) << c.name;
        EXPECT_FALSE(CacheDirs::Exists(path_)) << c.name;
        ASSERT_EQ(g_docs.size(), 1u);
        EXPECT_EQ(g_docs[0].bytes, c.body) << c.name << ": the document still gets every byte";
        EXPECT_EQ(g_docs[0].end, c.end) << c.name;
    }
    EXPECT_EQ(DCache_BytesUsed(), 0u);
}

TEST_F(CacheWriter, ANewCopyReplacesTheOldOnlyWhenComplete) {
    const std::string url = "http://h/page";
    // The old copy is committed first, so the URL has a served entry while the second one is still
    // being written.
    ASSERT_NE(Store(url, "old copy"), nullptr);
    Stream* w = Writer(url, 0);
    ASSERT_NE(w, nullptr);
    w->isa->put_block(w, "new", 3);
    // Giving up the new copy must leave the lookup on the old entry and its file untouched.
    w->isa->abort(w, 0);
    EXPECT_EQ(ReadFileBytes(DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr)->path),
              "old copy");
    w = Writer(url, 0);
    w->isa->put_block(w, "new", 3);
    w->isa->free(w);
    EXPECT_EQ(ReadFileBytes(DCache_Lookup(url.c_str(), nullptr, nullptr, nullptr)->path), "new");
    // The 8 bytes of the old copy are no longer counted once the 3 new ones replace it.
    EXPECT_EQ(DCache_BytesUsed(), 3u);
}

TEST_F(CacheWriter, WithoutAFileThereIsNoWriter) {
    DiskCacheEntry* e = DCache_NewEntry("http://h/x", Atom_Get("text/html"), 0);
    ASSERT_NE(e, nullptr);
    char* path = e->path;
    // The entry is pointed at a directory that does not exist, so opening its file fails. The real
    // name stays in path, as its file and string must be released by hand below.
    e->path = Str_Dup("Z:\\no\\such\\directory\\~kvt1.tmp");
    Stream* doc = NewDoc(Atom_Get("text/html"));
    EXPECT_EQ(CacheWriter_New(doc, e, "http://h/x"), nullptr);
    EXPECT_NE(e->path, nullptr) << "the entry stays the caller's";
    DeleteFileA(path);
    Mem_Free(path);
    DCache_FreeEntry(e);
    // A failed CacheWriter_New leaves the document with the caller too.
    doc->isa->free(doc);
}

// ---- The set-up task ----

int16_t s_childAnswer;
// A set-up task for the next stream that answers in its first state and ends at once, reporting
// whatever the test put in s_childAnswer.
int ChildSetup(WindowContext*, int32_t state, void** data) {
    SetupParams* p = static_cast<SetupParams*>(*data);
    if (state == 0 && p->status) *p->status = s_childAnswer;
    return THREAD_DONE;
}

TEST_F(CacheWriter, SetUpRunsTheNextStreamsTaskOrGoesOn) {
    Thread_Init();
    static StreamClass withSetup = DocClass;
    withSetup.setup = ChildSetup;
    // Without a set-up task in the next stream the status is 1, to go on; otherwise the child's
    // answer is passed on unchanged, be it 0, -1 or 7.
    struct Case {
        const StreamClass* next;
        int16_t child;
        int32_t status;
    } cases[] = {{&DocClass, 0, 1}, {&withSetup, 0, 0}, {&withSetup, -1, -1}, {&withSetup, 7, 7}};
    for (const Case& c : cases) {
        g_docs.clear();
        s_childAnswer = c.child;
        DiskCacheEntry* e = DCache_NewEntry("http://h/s", Atom_Get("text/html"), 0);
        Stream* w = CacheWriter_New(NewDoc(Atom_Get("text/html"), c.next), e, "http://h/s");
        ASSERT_NE(w, nullptr);
        int32_t status = 12345, done = 0;
        SetupParams* p = static_cast<SetupParams*>(Mem_Alloc(sizeof(SetupParams)));
        p->stream = w;
        p->status = &status;
        // The task runs under the scheduler, so the test keeps it turning until the thread has
        // gone, for at most 5 seconds.
        Thread* t = net::StartTask(w->isa->setup, p, &done, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(net::RunUntil([&] { return !Thread_Exists(t); }, 5000));
        EXPECT_EQ(status, c.status);
        // Set-up does not end the stream, so the writer, its entry and the document are still to
        // be given up here.
        w->isa->abort(w, 0);
    }
    // Without memory for the child's block the load is told to give up, not left waiting.
    DiskCacheEntry* e = DCache_NewEntry("http://h/s", Atom_Get("text/html"), 0);
    Stream* w = CacheWriter_New(NewDoc(Atom_Get("text/html"), &withSetup), e, "http://h/s");
    int32_t status = 12345;
    SetupParams* p = static_cast<SetupParams*>(Mem_Alloc(sizeof(SetupParams)));
    p->stream = w;
    p->status = &status;
    void* data = p;
    // The failure is armed after p has been allocated, so that it strikes the allocation made
    // inside the set-up. It is switched off again before the result is checked.
    Mem_FailAfter(1);
    EXPECT_EQ(w->isa->setup(nullptr, 0, &data), THREAD_DONE);
    Mem_FailAfter(0);
    EXPECT_EQ(status, -1);
    Mem_Free(p);
    w->isa->abort(w, 0);
}

}  // namespace
