// Tests of the telnet-family links.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/dest.h"
#include "browser/core/request.h"
#include "browser/core/stream.h"
#include "browser/net/telnet.h"
#include "browser/services.h"
#include "net_support.h"
#include "support/doubles.h"
#include "support/files.h"
#include "support/records_guard.h"

namespace {

class TelnetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        log_ = net::ExeDirectory() + "\\argvlog.txt";
        DeleteFileA(log_.c_str());
        SetEnvironmentVariableA("ARGVLOG_FILE", log_.c_str());
    }
    void TearDown() override { SetEnvironmentVariableA("ARGVLOG_FILE", nullptr); }
    int16_t Follow(const std::string& url) {
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        int16_t result = Telnet_Load(r, nullptr);
        Dest_Free(r->dest);
        Request_Free(r);
        return result;
    }
    // The helper's argument list, once it has written it (bounded).
    // The helper's log once it can be read: a file that has just been moved into place may
    // still refuse the reader for a moment on a busy machine.
    std::string Arguments() {
        DWORD start = GetTickCount();
        for (;;) {
            if (GetFileAttributesA(log_.c_str()) != INVALID_FILE_ATTRIBUTES) {
                std::string text = ReadFileBytes(log_);
                if (!text.empty()) return text;
            }
            if (GetTickCount() - start > 10000) return "(no log)";
            Sleep(10);
        }
    }
    std::string Helper(const std::string& arguments) {
        return "\"" + net::ExeDirectory() + "\\argvlog.exe\" " + arguments;
    }
    std::string log_;
    RecordsGuard guard_;
};

TEST_F(TelnetTest, HostAndUserArriveAsSingleArguments) {
    struct Case {
        const char* url;
        const char* args;
    };
    const Case cases[] = {
        {"telnet://guest@example:23/", "example:23\nguest\n"},
        {"rlogin://guest@example:23/", "example:23\nguest\n"},
        // Without a user the program gets no argument for it, not an empty one.
        {"tn3270://example:23", "example:23\n"},
        // A password never reaches the command line.
        {"telnet://guest:hunter2@example/", "example\nguest\n"},
        // Blanks and quotes in a link stay inside their argument.
        {"telnet://a b\" & x\\\"@host/", "host\na b\" & x\\\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DeleteFileA(log_.c_str());
        strcpy(Prefs.helper_telnet, Helper("%s %s").c_str());
        EXPECT_EQ(Follow(c.url), LOAD_DONE);
        EXPECT_EQ(Arguments(), c.args);
        EXPECT_TRUE(doubles::errors.empty());
    }
    DeleteFileA(log_.c_str());
    strcpy(Prefs.helper_telnet, Helper("\"%s\" -l \"%s\"").c_str());
    EXPECT_EQ(Follow("telnet://there/"), LOAD_DONE);
    EXPECT_EQ(Arguments(), "there\n-l\n") << "quotes of its own go with it";
    // A template that quotes its own "%s", and one with a single "%s" and other '%' signs.
    DeleteFileA(log_.c_str());
    strcpy(Prefs.helper_telnet, Helper("-x 100% \"%s\"").c_str());
    EXPECT_EQ(Follow("telnet://me@there/"), LOAD_DONE);
    EXPECT_EQ(Arguments(), "-x\n100%\nthere\n");
}

TEST_F(TelnetTest, WithoutAProgramTheUserIsToldWhereToConnect) {
    Prefs.helper_telnet[0] = 0;
    EXPECT_EQ(Follow("telnet://guest@example:23/"), LOAD_DONE);
    EXPECT_EQ(Follow("tn3270://example:23/"), LOAD_DONE);
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].message, MSG_TELNET_HOST_USER);
    EXPECT_EQ(doubles::errors[0].first, "example:23");
    EXPECT_EQ(doubles::errors[0].second, "guest");
    EXPECT_EQ(doubles::errors[1].message, MSG_TELNET_HOST);
    EXPECT_EQ(doubles::errors[1].first, "example:23");
}

TEST_F(TelnetTest, OptionsAndSinksAreRefused) {
    // A host or user that reads as an option starts nothing: the user is told what was refused.
    strcpy(Prefs.helper_telnet, Helper("%s %s").c_str());
    EXPECT_EQ(Follow("telnet://-oProxyCommand=x@host/"), LOAD_DONE);
    EXPECT_EQ(Follow("telnet://-l/"), LOAD_DONE);
    EXPECT_EQ(GetFileAttributesA(log_.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[0].message, MSG_TELNET_OPTION);
    EXPECT_EQ(doubles::errors[0].first, "-oProxyCommand=x");
    EXPECT_EQ(doubles::errors[1].message, MSG_TELNET_OPTION);
    EXPECT_EQ(doubles::errors[1].first, "-l");
    // A load into a sink stream is not for this protocol.
    Request* r = Request_New();
    r->dest = Dest_Create("telnet://host/");
    Stream sink = {nullptr};
    r->sink = &sink;
    EXPECT_EQ(Telnet_Load(r, nullptr), LOAD_TELNET_STREAM);
    r->sink = nullptr;
    Dest_Free(r->dest);
    Request_Free(r);
}

}  // namespace
