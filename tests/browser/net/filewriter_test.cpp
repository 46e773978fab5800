// Tests of the save-to-disk writer: its names, helper command lines and streams.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/net/filewriter.h"
#include "browser/net/filewriter_internal.h"
#include "dcache_support.h"
#include "net_support.h"
#include "support/tables.h"

namespace {

std::string Take(char* text) {
    std::string s = text ? text : "(null)";
    Mem_Free(text);
    return s;
}

std::string Name(const char* url, const char* type) {
    char name[FILEWRITER_NAME] = "unset";
    FileWriter_DownloadName(name, url, Atom_Get(type));
    return name;
}

// The number of the next "kvt%d" name.
int NextCounter() {
    std::string n = Name("http://h/", "text/html");
    return atoi(n.c_str() + 3) + 1;
}

class FileWriterNames : public ::testing::Test {
  protected:
    void SetUp() override {
        FileType_InitDefaults();
        FileType_Add("image/x-pair", nullptr, ".jpeg .jpg", "binary", nullptr, nullptr, nullptr);
        FileType_Add("application/x-bare", nullptr, nullptr, "binary", nullptr, nullptr, nullptr);
        FileWriter_Register();
    }
    void TearDown() override {
        tables::Apply();
        FileType_FreeAll();
    }
};

TEST_F(FileWriterNames, DownloadNamesAreShortSafeAndLocal) {
    struct Case {
        const char* url;
        const char* type;
        const char* name;
    } cases[] = {
        {"http://host/pub/report.final.ps", "application/postscript", "report.ps"},
        {"http://host/files/data.tar.gz", "application/x-bare", "data.gz"},
        {"http://host/download/program", "application/x-bare", "program.tmp"},
        {"http://host/download/program", "image/x-pair", "program.jpg"},
        {"http://host/averyverylongname.html", "text/html", "averyver.htm"},
        {"http://host/a:b*c?d\"e<f>g|h.exe", "application/x-bare", "abcdefgh.exe"},
        {"http://host/x%2e%2e.txt", "text/plain", "x2e2e.txt"},
        {"http://host/my file.t t", "text/plain", "myfile.tt"},
    };
    for (const Case& c : cases) EXPECT_EQ(Name(c.url, c.type), c.name) << c.url;

    // Names with nothing usable, or device names, get the next counter name.
    int n = NextCounter();
    auto kvt = [&](const char* ext) { return "kvt" + std::to_string(n++) + "." + ext; };
    EXPECT_EQ(Name("http://host/", "image/gif"), kvt("gif"));
    EXPECT_EQ(Name("http://host/dir/", "text/html"), kvt("htm"));
    EXPECT_EQ(Name("http://h/..%5C..%5Cwin.ini", "application/x-bare"), kvt("ini"));
    EXPECT_EQ(Name("http://h/CON.txt", "text/plain"), kvt("txt"));
    EXPECT_EQ(Name("http://h/lpt1", "application/x-bare"), kvt("tmp"));
    EXPECT_EQ(Name("no-slash", "application/x-bare"), kvt("tmp"));
}

TEST_F(FileWriterNames, HelperCommandsTakeThePathForEachS) {
    struct Case {
        const char* helper;
        const char* path;
        const char* command;
    } cases[] = {
        {"viewer.exe %s", "D:\\TEMP\\MY FILE.TXT", "viewer.exe \"D:\\TEMP\\MY FILE.TXT\""},
        {"viewer.exe \"%s\"", "D:\\TEMP\\MY FILE.TXT", "viewer.exe \"D:\\TEMP\\MY FILE.TXT\""},
        {"viewer.exe %s", "C:\\TEMP\\A.TXT", "viewer.exe C:\\TEMP\\A.TXT"},
        {"v.exe %s %s %s %s", "p", "v.exe p p p %s"},
        {"v.exe %d 100% %n %s%", "p", "v.exe %d 100% %n p%"},
        {"v.exe", "p", "v.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(FileWriter_HelperCommand(c.helper, c.path)), c.command) << c.helper;
}

TEST_F(FileWriterNames, AFreePathNeverNamesAnExistingFile) {
    const std::string dir = CacheDirs::Fresh("freepath");
    WriteFileBytes(dir + "navora.ini", "[Main]");
    char path[MAX_PATH];
    ASSERT_TRUE(FileWriter_FreePath(path, sizeof path, dir.c_str(), "fresh.txt"));
    EXPECT_EQ(std::string(path), dir + "fresh.txt");
    ASSERT_TRUE(FileWriter_FreePath(path, sizeof path, dir.c_str(), "navora.ini"));
    EXPECT_NE(std::string(path), dir + "navora.ini");
    EXPECT_EQ(std::string(path).substr(dir.size(), 3), "kvt");
    EXPECT_EQ(std::string(path).substr(std::string(path).size() - 4), ".ini");
    for (const char* bad : {"..\\x.ini", "a/b", "c:x", "NUL", "con.txt", "", "a%b"})
        EXPECT_FALSE(FileWriter_FreePath(path, sizeof path, dir.c_str(), bad)) << bad;
    EXPECT_EQ(ReadFileBytes(dir + "navora.ini"), "[Main]");
    CacheDirs::Remove(dir);
}

// ---- The writer's streams ----

std::string s_tempDir;
uint32_t TempDir(uint32_t size, int, char* out) {
    Str_CopyN(out, s_tempDir.c_str(), (int32_t)size - 1);
    return (uint32_t)strlen(out);
}

struct Block {
    SetupParams* block = nullptr;
    Thread* thread = nullptr;
    int calls = 0;
};
Block s_asked;
int s_dialogOpens = 1;
int FakeDialog(WindowContext*, SetupParams* block, Thread* thread) {
    ++s_asked.calls;
    s_asked.block = block;
    s_asked.thread = thread;
    return s_dialogOpens;
}

struct Ended {
    std::string url;
    int failed = -1;
    int calls = 0;
};
Ended s_ended;
void OnEnd(void* argument, const char* url, int failed) {
    Ended* e = static_cast<Ended*>(argument);
    e->url = url ? url : "";
    e->failed = failed;
    ++e->calls;
}

class FileWriterStreams : public net::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        FileType_InitDefaults();
        for (const char* name : {"application/octet-stream", "application/x-bare", "text/plain",
                                 "7bit", "8bit", "binary"})
            Atom_Get(name);
        s_tempDir = CacheDirs::Fresh("fwtemp");
        log_ = s_tempDir + "args.log";
        SetEnvironmentVariableA("ARGSLOG_FILE", log_.c_str());
        helper_ = "\"" + net::ExeDirectory() + "\\argslog.exe\" %s";
        FileType_Add("application/x-helped", nullptr, ".hlp", "binary", helper_.c_str(), nullptr,
                     nullptr)
            ->view_mode = VIEW_HELPER;
        FileType_Add("text/x-helped", nullptr, nullptr, "8bit", helper_.c_str(), nullptr, nullptr)
            ->view_mode = VIEW_HELPER;
        FileType_Add("application/x-broken", nullptr, nullptr, "binary",
                     "Z:\\no\\such\\helper.exe %s", nullptr, nullptr)
            ->view_mode = VIEW_HELPER;
        FileType_Add("application/x-new", nullptr, nullptr, "binary", nullptr, nullptr, nullptr)
            ->view_mode = VIEW_ASKED;
        tables::Shell().Prefs_GetTempDir = TempDir;
        tables::Shell().Dlg_UnhandledFileType = FakeDialog;
        tables::Apply();
        FileWriter_Register();
        s_asked = Block();
        s_dialogOpens = 1;
        s_ended = Ended();
        GHist_Table();
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        for (Request* r : requests_) {
            Dest_Free(r->dest);
            Request_Free(r);
        }
        Temp_DeleteAll();  // the helpers' files
        tables::Shell().Prefs_GetTempDir = nullptr;
        tables::Shell().Dlg_UnhandledFileType = nullptr;
        tables::Apply();
        CacheDirs::Remove(s_tempDir);
        SetEnvironmentVariableA("ARGSLOG_FILE", nullptr);
        NetTest::TearDown();
        FileType_FreeAll();
    }
    Request* NewRequest(const std::string& url, const char* type, const char* encoding = nullptr) {
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        r->content_type = Atom_Get(type);
        if (encoding) r->content_encoding = Atom_Get(encoding);
        requests_.push_back(r);
        return r;
    }
    // Runs the writer's set-up in a thread of the window: the status it answered.
    int32_t Setup(Stream* w, Request* r, const std::function<void()>& whileAsked = nullptr) {
        int32_t status = 12345, done = 0;
        SetupParams* p = static_cast<SetupParams*>(Mem_Alloc(sizeof(SetupParams)));
        p->stream = w;
        p->request = r;
        p->status = &status;
        Thread* t = net::StartTask(w->isa->setup, p, &done, &window_);
        net::RunUntil([&] { return !Thread_Exists(t) || s_asked.calls > 0; }, 5000);
        if (Thread_Exists(t) && whileAsked) {
            whileAsked();
            Thread_Unblock(t);
        }
        EXPECT_TRUE(net::RunUntil([&] { return !Thread_Exists(t); }, 5000));
        return status;
    }
    void Send(Stream* w, const std::string& bytes) {
        w->isa->put_block(w, bytes.data(), (int32_t)bytes.size());
    }
    // The helper's logged command lines, waited for (bounded).
    std::vector<std::string> HelperStarts(size_t count) {
        std::vector<std::string> lines;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(20)) {
            lines.clear();
            std::string text = ReadFileBytes(log_);
            for (size_t at = 0; at < text.size();) {
                size_t end = text.find('\n', at);
                lines.push_back(text.substr(at, end - at));
                at = end == std::string::npos ? text.size() : end + 1;
            }
            if (lines.size() >= count) break;
        }
        return lines;
    }
    bool InHistory(const std::string& url) {
        return Hash_Find(GHist_Table(), url.c_str(), nullptr, nullptr) >= 0;
    }

    std::vector<Request*> requests_;
    std::string log_, helper_;
};

TEST_F(FileWriterStreams, AHelpersFileIsWrittenAndTheHelperStarted) {
    WriteFileBytes(s_tempDir + "data.hlp", "existing");
    Request* r = NewRequest("http://h/files/data.hlp", "application/x-helped");
    r->content_length = 6;
    Stream* w = FileWriter_NewForHelper(&window_, r, nullptr, r->content_type, 0, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(r->content_encoding, Atom_Get("binary")) << "taken from the type";
    EXPECT_EQ(Setup(w, r), 1);
    EXPECT_EQ(s_asked.calls, 0);
    Send(w, std::string("a\nb\0c", 5));
    w->isa->put_character(w, 'd');
    w->isa->free(w);

    EXPECT_EQ(ReadFileBytes(s_tempDir + "data.hlp"), "existing") << "never overwritten";
    std::vector<std::string> starts = HelperStarts(1);
    ASSERT_EQ(starts.size(), 1u);
    const std::string path = starts[0].substr(starts[0].rfind(' ') + 1);
    EXPECT_EQ(path.substr(0, s_tempDir.size()), s_tempDir);
    EXPECT_EQ(ReadFileBytes(path), std::string("a\nb\0cd", 6));
    EXPECT_TRUE(InHistory("http://h/files/data.hlp"));
}

TEST_F(FileWriterStreams, TextIsWrittenAsSentAndBlanksAreQuoted) {
    const std::string kept = s_tempDir;
    s_tempDir = CacheDirs::Fresh("fw temp");  // a directory with a blank
    Request* r = NewRequest("http://h/notes.txt", "text/x-helped", "8bit");
    Stream* w = FileWriter_NewForHelper(&window_, r, nullptr, r->content_type, 0, nullptr);
    ASSERT_NE(w, nullptr);
    Send(w, "one\ntwo\n");
    w->isa->free(w);
    std::vector<std::string> starts = HelperStarts(1);
    ASSERT_EQ(starts.size(), 1u);
    const std::string quoted = "\"" + s_tempDir + "notes.txt\"";
    EXPECT_EQ(starts[0].substr(starts[0].size() - quoted.size()), quoted);
    EXPECT_EQ(ReadFileBytes(s_tempDir + "notes.txt"), "one\ntwo\n") << "no line end is added";
    CacheDirs::Remove(s_tempDir);
    s_tempDir = kept;
}

TEST_F(FileWriterStreams, AHelperThatCannotStartIsReported) {
    Request* r = NewRequest("http://h/b.bin", "application/x-broken");
    Stream* w = FileWriter_NewForHelper(&window_, r, nullptr, r->content_type, 0, nullptr);
    ASSERT_NE(w, nullptr);
    Send(w, "x");
    w->isa->free(w);
    ASSERT_FALSE(doubles::errors.empty());
    EXPECT_NE(doubles::errors.back().first.find("Z:\\no\\such\\helper.exe"), std::string::npos);
}

TEST_F(FileWriterStreams, FailedWritesAndAbortsLeaveNoFile) {
    // A block too large to write: the writer answers 0, reports the failure and deletes.
    Request* r = NewRequest("http://h/big.bin", "application/octet-stream");
    r->download_target = Str_Dup((s_tempDir + "big.bin").c_str());
    Stream* w = FileWriter_NewWithCallback(&window_, r, &s_ended, r->content_type, OnEnd);
    ASSERT_NE(w, nullptr);
    std::string big(0x10000, 'b');
    EXPECT_EQ(w->isa->put_block(w, big.data(), (int32_t)big.size()), 0);
    EXPECT_EQ(w->isa->put_block(w, "x", 1), 0);
    w->isa->free(w);
    EXPECT_FALSE(CacheDirs::Exists(s_tempDir + "big.bin"));
    EXPECT_EQ(s_ended.failed, 1);
    ASSERT_FALSE(doubles::errors.empty());
    EXPECT_EQ(doubles::errors.back().message, IDS_UNABLE_TO_SAVE);
    Mem_Free(const_cast<char*>(r->download_target));

    // An abort deletes what the writer made, never a local file it was handed.
    s_ended = Ended();
    r = NewRequest("http://h/half.bin", "application/octet-stream");
    r->download_target = Str_Dup((s_tempDir + "half.bin").c_str());
    w = FileWriter_NewWithCallback(&window_, r, &s_ended, r->content_type, OnEnd);
    Send(w, "half");
    w->isa->abort(w, STREAM_USER_STOP);
    EXPECT_FALSE(CacheDirs::Exists(s_tempDir + "half.bin"));
    EXPECT_EQ(s_ended.failed, 1);
    Mem_Free(const_cast<char*>(r->download_target));

    WriteFileBytes(s_tempDir + "local.hlp", "local data");
    r = NewRequest("file:///local.hlp", "application/x-helped");
    r->save_to_name = Str_Dup((s_tempDir + "local.hlp").c_str());
    w = FileWriter_NewForHelper(&window_, r, nullptr, r->content_type, 0, nullptr);
    ASSERT_NE(w, nullptr);
    w->isa->abort(w, 0);
    EXPECT_EQ(ReadFileBytes(s_tempDir + "local.hlp"), "local data");
}

TEST_F(FileWriterStreams, ALocalFileIsHandedOverNotCopied) {
    WriteFileBytes(s_tempDir + "local.hlp", "local data");
    Request* r = NewRequest("file:///c|/local.hlp", "application/x-helped");
    r->save_to_name = Str_Dup((s_tempDir + "local.hlp").c_str());
    Stream* w = FileWriter_NewForHelper(&window_, r, nullptr, r->content_type, 0, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Setup(w, r), 0) << "no data is needed";
    w->isa->free(w);
    std::vector<std::string> starts = HelperStarts(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].substr(starts[0].rfind(' ') + 1), s_tempDir + "local.hlp");
    EXPECT_EQ(CacheDirs::Files(s_tempDir), (std::vector<std::string>{"args.log", "local.hlp"}));

    // The image viewer's writer with a local file: no copy, the callback names the URL.
    r = NewRequest("file:///c|/pic.gif", "image/gif");
    r->save_to_name = Str_Dup((s_tempDir + "local.hlp").c_str());
    w = FileWriter_NewWithCallback(&window_, r, &s_ended, r->content_type, OnEnd);
    ASSERT_NE(w, nullptr);
    w->isa->free(w);
    EXPECT_EQ(s_ended.calls, 1);
    EXPECT_EQ(s_ended.failed, 0);
    EXPECT_EQ(s_ended.url, "file:///c|/pic.gif");
}

TEST_F(FileWriterStreams, TheUsersAnswerDecides) {
    const std::string chosen = s_tempDir + "chosen.bin";
    struct Case {
        const char* name;
        int opens;       // what the dialog answers when opened
        int32_t answer;  // what the user chose
        int32_t status;
    } cases[] = {
        {"save", 1, 1, 1},
        {"cancel", 1, 2, -1},
        {"no dialog", 0, 0, -1},
        {"unknown answer", 1, 9, -1},
    };
    for (const Case& c : cases) {
        s_asked = Block();
        s_dialogOpens = c.opens;
        Request* r = NewRequest("http://h/dl/file.bin", "application/octet-stream");
        r->content_length = 1500;
        Stream* w = FileWriter_NewAsk(&window_, r, nullptr, r->content_type, 0, nullptr);
        ASSERT_NE(w, nullptr);
        int32_t status = Setup(w, r, [&] {
            EXPECT_STREQ(s_asked.block->path, "file.bin") << "the proposed name";
            EXPECT_EQ(s_asked.block->content_length, 1500);
            EXPECT_EQ(s_asked.block->answer, 2) << "preset: cancel";
            s_asked.block->answer = c.answer;
            strcpy(s_asked.block->path, chosen.c_str());
        });
        EXPECT_EQ(s_asked.calls, 1) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ((r->flags & REQ_NO_FAILURE_MESSAGE) != 0, c.answer == 2 || c.opens == 0)
            << c.name;
        if (status > 0) {
            Send(w, "saved bytes");
            w->isa->free(w);
            EXPECT_EQ(ReadFileBytes(chosen), "saved bytes");
        } else {
            w->isa->abort(w, 0);
            EXPECT_FALSE(CacheDirs::Exists(chosen)) << c.name;
        }
        DeleteFileA(chosen.c_str());
    }
}

TEST_F(FileWriterStreams, AHelperConfiguredInTheDialogIsStarted) {
    Request* r = NewRequest("http://h/new.xyz", "application/x-new");
    Stream* w = FileWriter_NewAsk(&window_, r, nullptr, r->content_type, 0, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Setup(w, r,
                    [&] {
                        // What the dialog does when the user confirms the new helper.
                        FileType_Add("application/x-new", nullptr, nullptr, "binary",
                                     helper_.c_str(), nullptr, nullptr);
                        s_asked.block->answer = 3;
                    }),
              1);
    Send(w, "new data");
    w->isa->free(w);
    std::vector<std::string> starts = HelperStarts(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(ReadFileBytes(starts[0].substr(starts[0].rfind(' ') + 1)), "new data");
}

TEST_F(FileWriterStreams, ALocalFileIsNeverSavedOntoItself) {
    const std::string local = s_tempDir + "local.bin";
    WriteFileBytes(local, "the only copy");
    Request* r = NewRequest("file:///local.bin", "application/octet-stream");
    r->save_to_name = Str_Dup(local.c_str());
    Stream* w = FileWriter_NewAsk(&window_, r, nullptr, r->content_type, 0, nullptr);
    EXPECT_EQ(Setup(w, r,
                    [&] {
                        s_asked.block->answer = 1;
                        strcpy(s_asked.block->path, local.c_str());
                    }),
              -1);
    EXPECT_EQ(r->save_to_name, nullptr) << "an octet stream is always asked about and copied";
    w->isa->abort(w, 0);
    EXPECT_EQ(ReadFileBytes(local), "the only copy");
    ASSERT_FALSE(doubles::errors.empty());
    EXPECT_EQ(doubles::errors.back().message, IDS_UNABLE_TO_SAVE);
}

}  // namespace
