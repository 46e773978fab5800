// Downloads through the whole load path: a text type the browser does not show reaches the disk
// as the server sent it, whether the user saves it or a helper gets it; shown text still has
// its line ends turned.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/filewriter.h"
#include "dcache_support.h"
#include "doc_recorder.h"
#include "load_fixture.h"
#include "net_support.h"
#include "peer_support.h"
#include "support/tables.h"

namespace {

std::string s_tempDir;
uint32_t TempDir(uint32_t size, int, char* out) {
    Str_CopyN(out, s_tempDir.c_str(), (int32_t)size - 1);
    return (uint32_t)strlen(out);
}

SetupParams* s_asked;
Thread* s_askedThread;
int AskDialog(WindowContext*, SetupParams* block, Thread* thread) {
    s_asked = block;
    s_askedThread = thread;
    return 1;
}

class DownloadTest : public net::LoadTest {
  protected:
    void RegisterClients() override { Proto_RegisterBuiltins(); }
    void SetUp() override {
        LoadTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* name : {"text/csv", "text/css", "text/xml"}) Atom_Get(name);
        s_tempDir = CacheDirs::Fresh("dltemp");
        log_ = s_tempDir + "args.log";
        SetEnvironmentVariableA("ARGSLOG_FILE", log_.c_str());
        helper_ = "\"" + net::ExeDirectory() + "\\argslog.exe\" %s";
        FileType_Add("text/csv", nullptr, ".csv", "8bit", helper_.c_str(), nullptr, nullptr)
            ->view_mode = VIEW_HELPER;
        tables::Shell().Prefs_GetTempDir = TempDir;
        tables::Shell().Dlg_UnhandledFileType = AskDialog;
        tables::Apply();
        FileWriter_Register();
        s_asked = nullptr;
        s_askedThread = nullptr;
        GHist_Table();  // downloads are recorded there
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Temp_DeleteAll();
        tables::Shell().Prefs_GetTempDir = nullptr;
        tables::Shell().Dlg_UnhandledFileType = nullptr;
        tables::Apply();
        SetEnvironmentVariableA("ARGSLOG_FILE", nullptr);
        LoadTest::TearDown();
        CacheDirs::Remove(s_tempDir);
    }
    // A Request as a window makes it: shown types go to a recorder, every other type to the
    // file-type dispatcher.
    Request* NewRequest(const std::string& url) {
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        r->output_format = Format_Present();
        Conv_Register(r->conversions, "text/plain", "www/present", ToDoc, 1.0f);
        Conv_Register(r->conversions, "*/*", "www/present", FileType_Dispatch, 0.3f);
        requests_.push_back(r);
        return r;
    }
    // Runs a load whose Unhandled File Type dialog saves to `path`.
    int32_t RunSaving(Request* r, const std::string& path) {
        status_ = 12345;
        Thread* t = Start(r);
        if (net::RunUntil([&] { return s_asked != nullptr || !Thread_Exists(t); }, 15000) &&
            s_asked) {
            s_asked->answer = 1;
            Str_CopyN(s_asked->path, path.c_str(), sizeof s_asked->path - 1);
            Thread_Unblock(s_askedThread);
        }
        if (!net::RunUntil([&] { return !Thread_Exists(t); }, 15000)) {
            ADD_FAILURE() << "the load did not end";
            Thread_Kill(t);
        }
        s_asked = nullptr;
        return status_;
    }
    // The file the helper was started on, waited for (bounded).
    std::string HelperFile() {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(20)) {
            std::string text = ReadFileBytes(log_);
            size_t end = text.find('\n');
            if (end != std::string::npos) {
                std::string line = text.substr(0, end);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                DeleteFileA(log_.c_str());
                std::string path = line.substr(line.rfind(' ') + 1);
                if (path.size() > 1 && path.front() == '"') path = path.substr(1, path.size() - 2);
                return path;
            }
        }
        return "";
    }
    std::string log_, helper_;
};

TEST_F(DownloadTest, TextFilesOfEveryLineEndFormReachTheDiskAsServed) {
    peers::Nginx nginx;
    if (!peers::HostFileExists(peers::Nginx::kBinary)) GTEST_SKIP() << "nginx is not installed";
    if (!nginx.Start("nginx-downloads",
                     "    location / { types { text/csv csv; text/css css; text/xml xml;"
                     " text/plain txt; } }\n"))
        GTEST_SKIP() << "nginx did not start";
    struct Form {
        const char* name;
        std::string bytes;
    } forms[] = {
        {"lf", "a,b\nc,d\n\n"},
        {"crlf", "a,b\r\nc,d\r\n\r\n"},
        {"cr", "a,b\rc,d\r\r"},
        {"mixed", "a\r\nb\nc\rd\n\r"},
    };
    for (const Form& f : forms) {
        const std::string name = f.name;
        for (const char* suffix : {".csv", ".css", ".xml", ".txt"})
            ASSERT_TRUE(nginx.Put("/" + name + suffix, f.bytes));

        // Handed to a helper: the file it is started on.
        EXPECT_EQ(Run(NewRequest(nginx.Url("/" + name + ".csv"))), LOAD_DONE) << name;
        std::string helped = HelperFile();
        ASSERT_FALSE(helped.empty()) << name;
        EXPECT_EQ(peers::Hex(ReadFileBytes(helped)), peers::Hex(f.bytes)) << name << " helper";

        // Saved through the Unhandled File Type dialog.
        for (const char* suffix : {".css", ".xml"}) {
            const std::string path = s_tempDir + "saved-" + name + suffix;
            EXPECT_EQ(RunSaving(NewRequest(nginx.Url("/" + name + suffix)), path), LOAD_DONE)
                << name << suffix;
            EXPECT_EQ(peers::Hex(ReadFileBytes(path)), peers::Hex(f.bytes)) << name << suffix;
        }
    }

    // Text the browser shows has each line end turned into one CR.
    g_docs.clear();
    EXPECT_EQ(Run(NewRequest(nginx.Url("/mixed.txt"))), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "a\rb\rc\rd\r\r");
}

}  // namespace
