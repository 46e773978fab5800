// Tests of the local-file reader: names, types and loads in both its modes.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/file.h"
#include "browser/services.h"
#include "doc_recorder.h"
#include "support/doubles.h"
#include "support/files.h"
#include "support/net_doubles.h"

namespace {

// Turns a nameless atom into "(none)", the text the tables use for a type with no encoding. The
// null check also matters because a std::string must not be built from a null pointer.
std::string Name(Atom a) {
    const char* n = Atom_Name(a);
    return n ? n : "(none)";
}

// Takes ownership of a heap string: copies it, then releases the block, so a call can sit inside
// an expectation without leaking. A null result becomes "(null)", which the tables use for a URL
// that has no local path.
std::string Take(char* text) {
    std::string s = text ? text : "(null)";
    Mem_Free(text);
    return s;
}

// ---- Names, paths and suffixes ----

class FileNames : public ::testing::Test {
  protected:
    // Each test starts from the default file types and drops the table afterwards, so types added
    // with FileType_Add in one test cannot change the suffix lookups of the next.
    void SetUp() override { FileType_InitDefaults(); }
    void TearDown() override { FileType_FreeAll(); }
};

TEST_F(FileNames, UrlsMapToDosPaths) {
    struct Case {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///c|/docs/read.me", "c:\\docs\\read.me"},
        {"file:///c|/autoexec.bat", "c:\\autoexec.bat"},
        {"file:///c:/", "c:\\"},  // a lone backslash stays
        {"file:///docs/", "\\docs"},
        {"file:///", "\\"},
        {"file://localhost/c|/pic.gif", "c:\\pic.gif"},
        {"file://LocalHost/c|/pic.gif", "c:\\pic.gif"},
        {"file:///c|/my%20docs/a.txt", "c:\\my docs\\a.txt"},
        {"file:///c|/a%2fb", "c:\\a\\b"},
        {"file:///c|/keep%00zero", "c:\\keep%00zero"},  // no escape may cut the name
        {"file://server/pub/pic.gif", "(null)"},
        {"file://127.0.0.2/x", "(null)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Take(FileProto_LocalPath(c.url)), c.path) << c.url;
}

TEST_F(FileNames, SuffixesGiveTypesAndEncodings) {
    struct Case {
        const char* path;
        const char* type;
        const char* encoding;
    } cases[] = {
        {"/c|/autoexec.bat", "application/octet-stream", "(none)"},
        {"/docs/README", "text/plain", "8bit"},
        {"README", "text/plain", "8bit"},
        {"/x/INDEX.HTM", "text/html", "8bit"},
        {"/x/page.html", "text/html", "8bit"},
        {"/dir/", "text/html", "8bit"},  // an index page
        {"", "text/html", "8bit"},
        {"/pic.GIF", "image/gif", "binary"},
        {"/notes.txt", "text/plain", "7bit"},
        {"/a.tar.gz", "application/octet-stream", "(none)"},
        {"/x.", "application/octet-stream", "(none)"},
        {"/my%20docs/a.txt", "text/plain", "7bit"},
        {"/dir.d/file", "text/plain", "8bit"},  // only the name after the last '/'
        {"http://host/cgi/x.gif?size=2", "application/octet-stream", "(none)"},
        {nullptr, "text/html", "8bit"},
    };
    for (const Case& c : cases) {
        // Neither output starts at a value the checks accept, so the function has to write both,
        // even for a null path. A type without an encoding must still store an atom, one that Name
        // shows as "(none)".
        Atom encoding = 12345, extra = 12345;
        Atom type = FileProto_TypeFromSuffix(c.path, &encoding, &extra);
        const char* shown = c.path ? c.path : "(null)";
        EXPECT_EQ(Name(type), c.type) << shown;
        EXPECT_EQ(Name(encoding), c.encoding) << shown;
        EXPECT_EQ(extra, 0u) << shown;
        // Callers may pass null for both outputs, and the type must come out the same.
        EXPECT_EQ(FileProto_TypeFromSuffix(c.path, nullptr, nullptr), type) << shown;
    }
    // A suffix is read to 32 characters at most.
    const std::string suffix32(32, 'q');
    // The registered suffix has exactly 32 letters. The path below carries 34, so it matches only
    // if reading stops after the 32nd and ignores the last two.
    FileType_Add("application/x-q", nullptr, ("." + suffix32).c_str(), "binary", nullptr, nullptr,
                 nullptr);
    EXPECT_EQ(Name(FileProto_TypeFromSuffix(("/f." + suffix32 + "qq").c_str(), nullptr, nullptr)),
              "application/x-q");
}

// The preferred suffix is the first with at most three letters: ".lengthy .ab .xyz" gives "ab". If
// none is that short the first one is taken, so ".longer .another" gives "longer". A type with no
// suffixes gives null, and an unregistered type counts as binary.
TEST_F(FileNames, EncodingsAndPreferredSuffixesOfTypes) {
    FileType_Add("application/x-long", nullptr, ".longer .another", "binary", nullptr, nullptr,
                 nullptr);
    FileType_Add("application/x-none", nullptr, nullptr, "7bit", nullptr, nullptr, nullptr);
    FileType_Add("application/x-short", nullptr, ".lengthy .ab .xyz", "8bit", nullptr, nullptr,
                 nullptr);
    struct Case {
        const char* type;
        const char* encoding;
        const char* suffix;
    } cases[] = {
        {"text/html", "8bit", "htm"},
        {"text/plain", "7bit", "txt"},
        {"image/jpeg", "binary", "jpg"},  // the first of at most three letters
        {"audio/x-aiff", "binary", "aiff"},
        {"application/x-long", "binary", "longer"},
        {"application/x-short", "8bit", "ab"},
        {"application/x-none", "7bit", "(null)"},
        {"application/x-unknown", "binary", "(null)"},
    };
    for (const Case& c : cases) {
        Atom type = Atom_Get(c.type);
        EXPECT_EQ(Name(FileProto_EncodingOfType(type)), c.encoding) << c.type;
        // This pointer is not freed here, unlike the path from FileProto_LocalPath, which Take
        // releases.
        const char* suffix = FileProto_PreferredSuffix(type);
        EXPECT_EQ(std::string(suffix ? suffix : "(null)"), c.suffix) << c.type;
    }
}

// ---- Loads ----

// A stream class whose set-up task answers with g_setupAnswer.
int32_t g_setupAnswer;
// Runs as a task of its own: in state 0 it stores the answer where the waiting load will read it,
// then ends at once. The values tried are positive to go on, 0 for no data and negative to cancel.
int AnswerSetup(WindowContext*, int32_t state, void** data) {
    SetupParams* p = static_cast<SetupParams*>(*data);
    if (state == 0 && p->status) *p->status = g_setupAnswer;
    return THREAD_DONE;
}
// Uses the recorder's own functions, so DocOf works on these streams too. The one behavioural
// difference from DocClass is the fourth slot, which is null there and holds the set-up task here.
// The initialisers are positional and must follow the member order of StreamClass.
const StreamClass AskingClass = {"Asking",         "Reading '%s'", "Reading %s of '%s'",
                                 AnswerSetup,      Doc_Free,       Doc_Abort,
                                 Doc_PutCharacter, Doc_PutString,  Doc_PutBlock};
Stream* ToAsking(WindowContext*, Request*, void*, Atom type, Atom, Stream*) {
    return NewDoc(type, &AskingClass);
}

// What the disk cache's loads run: the reader opened in its cache mode, then the reader's own
// states.
int CacheLoad(WindowContext* window, int32_t state, void** data) {
    // Both functions get the same data pointer, so what the open step leaves there is what the
    // later states work on.
    return state == 0 ? FileProto_Open(window, data, FILE_MODE_CACHE)
                      : FileProto_Load(window, state, data);
}

// Fixture that steps loads by hand through Thread_RunOnce, with doubles recording errors and
// progress. It owns the Requests and files a test makes and compares the count of live blocks
// before and after, so each test is also a leak test.
class FileLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        Thread_Init();
        doubles::Reset();
        netdoubles::Reset();
        Prefs = Preferences();
        FileType_InitDefaults();
        g_docs.clear();
        g_refuseAfter = -1;
        // These names are entered before the live count is taken, so that atoms first created
        // inside a test do not show up as leaked blocks.
        for (const char* name : {"text/html", "text/plain", "image/gif", "*/*", "www/present",
                                 "application/octet-stream", "7bit", "8bit", "binary"})
            Atom_Get(name);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "navora-file-test";
        CreateDirectoryA(dir_.c_str(), nullptr);
        // Must come last: everything set up above is still allocated when TearDown compares the
        // counts.
        live_ = Mem_LiveCount();
    }
    // The order matters. Threads die first because they still use their Requests and may hold
    // files open; the Requests go next, then the blocks are counted. The file types are freed
    // after the count, since the starting figure includes them.
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        // Ends any allocation failure still armed by a test that stopped early.
        Mem_FailAfter(0);
        for (Request* r : requests_) {
            // The Dest is freed separately, and first, because it is reached through the Request.
            Dest_Free(r->dest);
            Request_Free(r);
        }
        requests_.clear();
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
        for (const std::string& f : files_) DeleteFileA(f.c_str());
        // RemoveDirectoryA removes only empty directories, so the files go first, then the
        // subdirectory, then its parent. For tests that made no subdirectory the call just fails.
        RemoveDirectoryA((dir_ + "\\sub").c_str());
        RemoveDirectoryA(dir_.c_str());
        FileType_FreeAll();
    }

    // A file of the test directory and the "file:" URL that names it.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "\\" + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        files_.push_back(path);
        return path;
    }
    static std::string UrlOf(const std::string& path) {
        // The conversion rewrites its buffer in place, so it works on a copy with spare room, as
        // the URL form can be longer than the path.
        char local[1025];
        Str_CopyN(local, path.c_str(), sizeof local - 1);
        EXPECT_EQ(URL_FromLocalPath(local, sizeof local), 0);
        return std::string("file:///") + local;
    }
    // Passing a null converter leaves the Request without any conversion, which is how the
    // LOAD_NO_CONVERSION case is made. The Request stays owned by the fixture and is freed in
    // TearDown, so a test may run it more than once.
    Request* NewRequest(const std::string& url, Converter converter = ToDoc) {
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        if (converter) Conv_Register(r->conversions, "*/*", "www/present", converter, 1.0f);
        requests_.push_back(r);
        return r;
    }
    Thread* Start(Request* r, ThreadProc proc = FileProto_Load) {
        // Once the thread exists this block belongs to the load. Nothing here frees it, and the
        // leak check in TearDown would count it if the load did not.
        LoadParams* p = static_cast<LoadParams*>(Mem_Alloc(sizeof(LoadParams)));
        p->request = r;
        p->status = &status_;
        // A marker that no expected status equals, so a load that ends without reporting is
        // noticed.
        status_ = 12345;
        return Thread_Create(proc, p, nullptr);
    }
    int32_t Run(Request* r, ThreadProc proc = FileProto_Load) {
        Start(r, proc);
        // The step limit turns a load that never finishes into a failed expectation below instead
        // of a hanging test.
        for (int n = 0; n < 10000 && Thread_RunOnce(); ++n) {
        }
        EXPECT_FALSE(Thread_AnyRunning());
        return status_;
    }
    // Picks the levels of the "update" calls out of the recorded progress, in call order; other
    // progress calls are skipped.
    std::vector<int32_t> Updates() const {
        std::vector<int32_t> values;
        for (const ProgressCall& p : doubles::progress)
            if (p.op == "update") values.push_back(p.level);
        return values;
    }

    std::string dir_;
    std::vector<std::string> files_;
    std::vector<Request*> requests_;
    int32_t status_ = 0;
    int32_t live_ = 0;
};

TEST_F(FileLoad, AFileArrivesIn4096ByteBlocks) {
    std::string data(10000, '\0');
    // As 7 is odd, i * 7 + 1 modulo 256 runs through all 256 byte values, so zero, CR and LF bytes
    // are all in the data.
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)(i * 7 + 1);
    std::string path = Write("ten.bin", data);
    Request* r = NewRequest(UrlOf(path));
    EXPECT_EQ(Run(r), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].type, "application/octet-stream");
    EXPECT_EQ(g_docs[0].blocks, (std::vector<int32_t>{4096, 4096, 1808}));
    EXPECT_TRUE(g_docs[0].bytes == data) << "the bytes as they are, CR LF included";
    EXPECT_EQ(g_docs[0].end, "free");
    // Progress reports running totals, not block sizes: 4096, then 4096 + 4096 = 8192, then 8192 +
    // 1808 = 10000.
    EXPECT_EQ(Updates(), (std::vector<int32_t>{4096, 8192, 10000}));
    EXPECT_EQ(r->content_length, 10000);
    ASSERT_NE(r->save_to_name, nullptr);
    // DOS file names ignore case, so the name is compared without it.
    EXPECT_EQ(Str_CaseCmp(r->save_to_name, path.c_str()), 0) << r->save_to_name;
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(FileLoad, TextEncodingsGetTheLineEndFilter) {
    struct Case {
        const char* name;
        uint32_t flags;
        const char* type;
        const char* bytes;
    } cases[] = {
        {"notes.txt", 0, "text/plain", "a\rb\rc\r"},  // 7bit
        {"page.htm", 0, "text/html", "a\rb\rc\r"},    // 8bit
        {"README", 0, "text/plain", "a\rb\rc\r"},     // no suffix: 8bit
        {"notes2.txt", REQ_BINARY, "text/plain", "a\r\nb\nc\r"},
        {"pic.gif", 0, "image/gif", "a\r\nb\nc\r"},  // binary
    };
    for (const Case& c : cases) {
        g_docs.clear();
        Request* r = NewRequest(UrlOf(Write(c.name, "a\r\nb\nc\r")));
        // REQ_BINARY overrides the encoding: the same bytes in a .txt file then pass unchanged.
        // Without it CR LF becomes one CR, a lone LF becomes CR and a lone CR stays, giving
        // "a\rb\rc\r".
        r->flags = c.flags;
        EXPECT_EQ(Run(r), LOAD_DONE) << c.name;
        ASSERT_EQ(g_docs.size(), 1u) << c.name;
        EXPECT_EQ(g_docs[0].type, c.type) << c.name;
        EXPECT_EQ(g_docs[0].bytes, c.bytes) << c.name;
    }
}

TEST_F(FileLoad, DirectoriesLoseTheirSlashAndThenFail) {
    CreateDirectoryA((dir_ + "\\sub").c_str(), nullptr);
    const std::string url = UrlOf(dir_ + "\\sub") + "/";
    Request* r = NewRequest(url);
    EXPECT_EQ(Run(r), LOAD_MOVED);
    const std::string cut = url.substr(0, url.size() - 1);
    // The load edits the working URL inside the Request and reports LOAD_MOVED, so running the
    // same Request again picks up the shortened URL.
    EXPECT_EQ(r->dest->working_url, cut);
    EXPECT_TRUE(doubles::errors.empty());
    // Loaded again, as the load driver does: a directory is no file.
    EXPECT_EQ(Run(r), LOAD_NOT_FOUND);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, 20056);
    EXPECT_EQ(doubles::errors[0].text, "'" + cut + "' could not be found.");
    EXPECT_TRUE(g_docs.empty());

    // The root alone keeps its slash: the path "\" is a directory too.
    doubles::errors.clear();
    Request* root = NewRequest("file:///");
    EXPECT_EQ(Run(root), LOAD_NOT_FOUND);
    EXPECT_STREQ(root->dest->working_url, "file:///");
    EXPECT_EQ(doubles::errors.size(), 1u);
}

TEST_F(FileLoad, HostsOtherThanThisMachineGoToFtp) {
    struct Case {
        const char* url;
        int32_t status;
        const char* working;
    } cases[] = {
        {"file://server/pub/pic.gif", LOAD_MOVED, "ftp://server/pub/pic.gif"},
        {"file://ftp.example.com/", LOAD_MOVED, "ftp://ftp.example.com/"},
    };
    for (const Case& c : cases) {
        // The reader does no FTP itself. It swaps the scheme in the working URL, keeps host and
        // path, and leaves the next load to its caller.
        Request* r = NewRequest(c.url);
        EXPECT_EQ(Run(r), c.status) << c.url;
        EXPECT_STREQ(r->dest->working_url, c.working) << c.url;
    }
    // localhost is this machine.
    std::string path = Write("here.txt", "here");
    std::string url = UrlOf(path);
    url.replace(0, strlen("file://"), "file://localhost");
    EXPECT_EQ(Run(NewRequest(url)), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "here");
    EXPECT_TRUE(doubles::errors.empty());
}

// Windows can open names such as nul and con as devices, so a successful open does not prove there
// is a file to read.
TEST_F(FileLoad, MissingFilesAndDevicesAreNotFound) {
    for (const std::string& url : {UrlOf(dir_ + "\\missing.txt"), std::string("file:///c|/nul"),
                                   std::string("file:///c|/con")}) {
        doubles::errors.clear();
        Request* r = NewRequest(url);
        // A name left from an earlier load must be released and set to null by the failing one, or
        // a later save could use the wrong path.
        r->save_to_name = Str_Dup("c:\\stale");
        EXPECT_EQ(Run(r), LOAD_NOT_FOUND) << url;
        EXPECT_EQ(r->save_to_name, nullptr) << url;
        ASSERT_EQ(doubles::errors.size(), 1u) << url;
        EXPECT_EQ(doubles::errors[0].text, "'" + url + "' could not be found.");
    }
    EXPECT_TRUE(g_docs.empty());
}

TEST_F(FileLoad, LoadsWithoutUrlRequestOrConversion) {
    Request* r = NewRequest("file:///c|/x");
    // The Dest owns this string, so the old one is freed and the new one is made on the same heap
    // for Dest_Free to release.
    Mem_Free(r->dest->working_url);
    r->dest->working_url = Str_Dup("");
    EXPECT_EQ(Run(r), LOAD_FILE_NO_URL);
    EXPECT_EQ(Run(nullptr), LOAD_FILE_NO_URL);

    Request* none = NewRequest(UrlOf(Write("plain.txt", "text")), nullptr);
    EXPECT_EQ(Run(none), LOAD_NO_CONVERSION);
    EXPECT_TRUE(g_docs.empty());
    EXPECT_TRUE(doubles::errors.empty());
}

TEST_F(FileLoad, TheSetupTaskDecides) {
    std::string url = UrlOf(Write("asked.txt", "asked"));
    struct Case {
        int32_t answer;
        int32_t status;
        const char* bytes;
        const char* end;
    } cases[] = {
        {1, LOAD_DONE, "asked", "free"},
        {0, LOAD_DONE, "", "free"},  // the consumer wants no data
        {-1, -1, "", "abort 0"},     // cancelled: the answer stays the status
        {-7, -7, "", "abort 0"},
    };
    for (const Case& c : cases) {
        g_docs.clear();
        // Must be set before the run, because AnswerSetup reads it while the load is in progress.
        g_setupAnswer = c.answer;
        EXPECT_EQ(Run(NewRequest(url, ToAsking)), c.status) << c.answer;
        ASSERT_EQ(g_docs.size(), 1u);
        EXPECT_EQ(g_docs[0].bytes, c.bytes) << c.answer;
        EXPECT_EQ(g_docs[0].end, c.end) << c.answer;
    }
    // Windows refuses to delete a file that is open without delete sharing, so success shows that
    // none of the four endings left a handle behind.
    EXPECT_TRUE(DeleteFileA(files_.back().c_str())) << "the file was closed";
    files_.pop_back();
}

TEST_F(FileLoad, ARefusedBlockOrAKillAbortsTheStream) {
    std::string path = Write("long.bin", std::string(20000, 'z'));
    // The recorder stores the second block and then answers 0, so two blocks are counted although
    // the load fails. The rest of the 20000 bytes, which would need five blocks, is never sent.
    g_refuseAfter = 2;
    EXPECT_EQ(Run(NewRequest(UrlOf(path))), LOAD_FAILED);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].blocks.size(), 2u);
    EXPECT_EQ(g_docs[0].end, "abort 0");

    g_refuseAfter = -1;
    g_docs.clear();
    Thread* t = Start(NewRequest(UrlOf(path)));
    Thread_RunOnce();  // opened, nothing read
    Thread_RunOnce();  // one block
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].blocks.size(), 1u);
    // Killing the thread mid-load must still set the status and end the stream. The abort reason
    // tells the two cases apart: -10000 for a kill, 0 for a refused block.
    Thread_Kill(t);
    EXPECT_EQ(status_, LOAD_FAILED);
    EXPECT_EQ(g_docs[0].end, "abort -10000");
    EXPECT_TRUE(DeleteFileA(path.c_str())) << "the file was closed";
    files_.pop_back();
}

TEST_F(FileLoad, CacheCopiesTakeTheEncodingOfTheirType) {
    // The Request still carries the encoding of an earlier text load: a cached GIF must not go
    // through the line-end filter, and a cached page must.
    struct Case {
        const char* name;
        const char* type;
        const char* encoding;
        const char* bytes;
    } cases[] = {
        {"~kvt1.tmp", "image/gif", "binary", "GIF\r\n\x1a\n"},
        {"~kvt2.tmp", "text/html", "8bit", "GIF\r\x1a\r"},
    };
    for (const Case& c : cases) {
        g_docs.clear();
        std::string path = Write(c.name, "GIF\r\n\x1a\n");
        const std::string url = std::string("http://h/") + c.name;
        DiskCacheEntry e = {};
        // The entry points into the local string, which has to outlive the run below. The .tmp
        // name says nothing about the content, so the type comes from the entry.
        e.path = const_cast<char*>(path.c_str());
        e.content_type = Atom_Get(c.type);
        e.size = 6;
        netdoubles::cache[url] = e;
        Request* r = NewRequest(url);
        // Seeds the opposite of the right encoding, so a load that kept the old value would filter
        // the GIF or leave the page unfiltered.
        r->content_encoding = Atom_Get(c.type[0] == 'i' ? "7bit" : "binary");
        EXPECT_EQ(Run(r, CacheLoad), LOAD_DONE) << c.name;
        EXPECT_EQ(Name(r->content_encoding), c.encoding) << c.name;
        ASSERT_EQ(g_docs.size(), 1u);
        EXPECT_EQ(g_docs[0].type, c.type);
        EXPECT_EQ(g_docs[0].bytes, c.bytes) << c.name;
    }
    // This URL has no entry in the cache double, so the open step fails.
    EXPECT_EQ(Run(NewRequest("http://h/not-cached"), CacheLoad), LOAD_NOT_FOUND);
}

TEST_F(FileLoad, OutOfMemoryEndsTheLoadCleanly) {
    std::string url = UrlOf(Write("memory.txt", "remembered"));
    bool loaded = false;
    // Each pass moves the point of failure one allocation further, until the load gets by without
    // meeting it. The first complete load ends the loop, and 40 passes are the limit.
    for (uint32_t nth = 1; nth <= 40 && !loaded; ++nth) {
        g_docs.clear();
        doubles::errors.clear();
        Request* r = NewRequest(url);
        // Repeats what Start does so that the failure can be armed after the Request and this
        // block exist and before the thread is created.
        LoadParams* p = static_cast<LoadParams*>(Mem_Alloc(sizeof(LoadParams)));
        p->request = r;
        p->status = &status_;
        status_ = 12345;
        Mem_FailAfter(nth);
        Thread* t = Thread_Create(FileProto_Load, p, nullptr);
        if (!t) {
            Mem_FailAfter(0);
            // No thread was made to take the block over, so it is freed here; on the other path
            // the load does that.
            Mem_Free(p);
            continue;
        }
        for (int n = 0; n < 100 && Thread_RunOnce(); ++n) {
        }
        Mem_FailAfter(0);
        EXPECT_FALSE(Thread_AnyRunning()) << nth;
        EXPECT_NE(status_, 12345) << nth;
        // The status alone is not enough: the bytes must have arrived complete in a single stream.
        // Leaks from the failed passes show up together in TearDown.
        loaded = status_ == LOAD_DONE && g_docs.size() == 1 && g_docs[0].bytes == "remembered";
    }
    EXPECT_TRUE(loaded);
}

}  // namespace
