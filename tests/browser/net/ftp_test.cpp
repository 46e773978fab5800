// Tests of the FTP client against the scripted peer and vsftpd.
#include <string>
#include <vector>

#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/url.h"
#include "browser/net/ftp.h"
#include "client_fixture.h"

namespace {

using clients::g_page;
using clients::Hex;

class FtpTest : public clients::ClientTest {
  protected:
    // pyftpdlib serving a scratch root, or the test is skipped when it cannot start.
    // `rate`: bytes a second of each data connection, 0 for no limit.
    void StartPyftpd(const std::string& name, int rate = 0) {
        root_ = peers::Scratch(name + "-root");
        if (rate) WriteFileBytes(peers::WinPath(root_ + "/.throttle"), std::to_string(rate));
        if (!server_.Start(name, "pyftpd.py", root_)) GTEST_SKIP() << "pyftpdlib did not start";
    }
    bool Put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(
            std::filesystem::path(peers::WinPath(root_ + path)).parent_path());
        return WriteFileBytes(peers::WinPath(root_ + path), bytes);
    }
    std::string At(const std::string& path, const std::string& login = "") const {
        return "ftp://" + login + "127.0.0.1:" + std::to_string(peer_->port()) + path;
    }
    // The command lines the server received, in order, without the session numbers.
    std::vector<std::string> Commands() const {
        std::vector<std::string> lines = peer_->Lines("commands");
        for (std::string& line : lines) line = line.substr(line.find(' ') + 1);
        return lines;
    }
    bool ShownAnywhere(const std::string& secret) const {
        for (const ProgressCall& p : doubles::progress)
            if (p.text.find(secret) != std::string::npos) {
                ADD_FAILURE() << "progress: " << p.text;
                return true;
            }
        for (const ErrCall& e : doubles::errors)
            if (e.text.find(secret) != std::string::npos) {
                ADD_FAILURE() << "message: " << e.text;
                return true;
            }
        return false;
    }
    // The anonymous password: the fixed word, '@' and the local name when it has a '.'.
    static std::string AnonymousPass() {
        std::string local = Host_LocalName();
        return "PASS Qelvint@" + (local.find('.') != std::string::npos ? local : "");
    }
    std::string root_;
    clients::HostPeer server_;
    clients::HostPeer* peer_ = &server_;
};

TEST_F(FtpTest, FilesComeInTheirModeByteForByte) {
    StartPyftpd("pyftpd-files");
    std::string binary;
    for (int i = 0; i < 3000; ++i) binary += (char)(i * 7 % 256);
    ASSERT_TRUE(Put("/notes", "line one\nline two\n"));
    ASSERT_TRUE(Put("/pub/pic.gif", "GIF89a" + binary));
    EXPECT_EQ(Run(At("/notes")), LOAD_DONE);
    EXPECT_EQ(Run(At("/pub/pic.gif")), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 2u);
    EXPECT_EQ(g_docs[0].type, "text/plain");
    // Mode A: the text arrives with the line ends the browser's text streams take.
    EXPECT_EQ(g_docs[0].bytes, "line one\rline two\r");
    EXPECT_EQ(g_docs[1].type, "image/gif");
    EXPECT_EQ(g_docs[1].bytes, "GIF89a" + binary);
    std::vector<std::string> c = Commands();
    // One login; the second load reuses the control connection and starts with PASV.
    std::vector<std::string> expected = {"USER anonymous", AnonymousPass(),    "PASV",
                                         "TYPE A",         "RETR /notes",      "PASV",
                                         "TYPE I",         "RETR /pub/pic.gif"};
    ASSERT_EQ(c.size(), expected.size()) << server_.File("commands");
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], expected[i]) << i;
    EXPECT_EQ(window_.kept.kind, KEPT_FTP);
}

// Bytes of a file far larger than a block, the same in every run.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 1996;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = (char)(x >> 16);
    }
    return bytes;
}

// Whatever the socket has ready at a time, a large file arrives whole and in order, text keeps
// its line ends across the blocks' edges, and a stream that stops gets no block after that.
TEST_F(FtpTest, LargeFilesArriveWholeAcrossReadyBlocks) {
    StartPyftpd("pyftpd-large");
    const std::string binary = Noise(3 << 20);
    std::string text, as_read;
    for (int i = 0; text.size() < (1 << 20); ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(i % 97, 'x');
        text += line + "\n";
        as_read += line + "\r";
    }
    ASSERT_TRUE(Put("/big.bin", binary));
    ASSERT_TRUE(Put("/big.txt", text));
    EXPECT_EQ(Run(At("/big.bin")), LOAD_DONE);
    EXPECT_EQ(Run(At("/big.txt")), LOAD_DONE);
    g_refuseAfter = 3;
    Run(At("/big.bin"));  // the transfer is broken off: how the server takes that is its own
    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[0].bytes.size(), binary.size());
    EXPECT_TRUE(g_docs[0].bytes == binary);
    EXPECT_EQ(g_docs[0].end, "free");
    EXPECT_EQ(g_docs[1].bytes.size(), as_read.size());
    EXPECT_TRUE(g_docs[1].bytes == as_read);
    EXPECT_EQ(g_docs[2].blocks.size(), 3u);
    EXPECT_EQ(g_docs[2].end, "free");
}

TEST_F(FtpTest, ADirectoryBecomesASortedListingPage) {
    StartPyftpd("pyftpd-listing");
    for (const char* name : {"/pub/c.txt", "/pub/B.txt", "/pub/a.txt", "/pub/two words"})
        ASSERT_TRUE(Put(name, "x"));
    // RETR of a directory is refused with 550: the client lists it instead.
    EXPECT_EQ(Run(At("/pub")), LOAD_DONE);
    EXPECT_EQ(g_page,
              "<TITLE>pub directory</TITLE><H1>pub</H1><A href=pub/..>Up To /</A><DIR>"
              "<LI><A href=pub/a.txt>a.txt</A><LI><A href=pub/B.txt>B.txt</A>"
              "<LI><A href=pub/c.txt>c.txt</A><LI><A href=pub/two%20words>two words</A>"
              "</DIR>[free]");
    std::vector<std::string> c = Commands();
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[c.size() - 3], "RETR /pub");
    EXPECT_EQ(c[c.size() - 2], "CWD /pub");
    EXPECT_EQ(c[c.size() - 1], "NLST");
}

TEST_F(FtpTest, TheRootAndItsTrailingSlashes) {
    StartPyftpd("pyftpd-root");
    ASSERT_TRUE(Put("/readme", "r"));
    // Without a path the root is listed, with links "/name", never "//name".
    for (const char* path : {"", "/"}) {
        g_page.clear();
        EXPECT_EQ(Run(At(path)), LOAD_DONE);
        EXPECT_EQ(g_page,
                  "<TITLE>Top Level Directory</TITLE><H1>Top Level</H1><DIR>"
                  "<LI><A href=/readme>readme</A></DIR>[free]");
    }
    // Below the root a trailing slash moves the load to the name without it.
    Request* r = NewRequest(At("/pub/"));
    EXPECT_EQ(Run(r), LOAD_MOVED);
    EXPECT_EQ(std::string(r->dest->working_url), At("/pub"));
}

TEST_F(FtpTest, ANamedLoginKeepsItsPasswordOutOfSight) {
    StartPyftpd("pyftpd-named");
    ASSERT_TRUE(Put("/f.txt", "named"));
    EXPECT_EQ(Run(At("/f.txt", "joe:secret@")), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, "named");
    std::vector<std::string> c = Commands();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "USER joe");
    EXPECT_FALSE(ShownAnywhere("secret"));
    // Another user on the same server does not get joe's connection.
    EXPECT_EQ(Run(At("/f.txt")), LOAD_DONE);
    c = Commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), "USER anonymous"), 1);
    // A wrong password fails the load with the general message, and shows no password.
    EXPECT_EQ(Run(At("/f.txt", "joe:wrong@")), LOAD_FAILED);
    EXPECT_FALSE(ShownAnywhere("wrong"));
}

TEST_F(FtpTest, TwoLoadsAtOnceNeverShareTheControlConnection) {
    StartPyftpd("pyftpd-together");
    ASSERT_TRUE(Put("/a.gif", std::string(20000, 'a')));
    ASSERT_TRUE(Put("/b.gif", std::string(20000, 'b')));
    // The first load keeps the window's connection; two more then run side by side.
    EXPECT_EQ(Run(At("/a.gif")), LOAD_DONE);
    int32_t first = 12345, second = 12345;
    Thread* threads[2];
    int32_t* statuses[2] = {&first, &second};
    const char* paths[2] = {"/a.gif", "/b.gif"};
    for (int i = 0; i < 2; ++i) {
        LoadParams* p = net::NewBlock<LoadParams>();
        p->request = NewRequest(At(paths[i]));
        p->status = statuses[i];
        threads[i] = Thread_Create(Load_Dispatch, p, &window_);
    }
    ASSERT_TRUE(
        net::RunUntil([&] { return !Thread_Exists(threads[0]) && !Thread_Exists(threads[1]); }));
    EXPECT_EQ(first, LOAD_DONE);
    EXPECT_EQ(second, LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 3u);
    EXPECT_EQ(g_docs[1].bytes + g_docs[2].bytes,
              g_docs[1].bytes[0] == 'a' ? std::string(20000, 'a') + std::string(20000, 'b')
                                        : std::string(20000, 'b') + std::string(20000, 'a'));
    // One of them logged in on a connection of its own.
    std::vector<std::string> c = Commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), "USER anonymous"), 2);
    EXPECT_EQ(window_.kept.kind, KEPT_FTP);
}

// Each window keeps its own control connection: windows taking turns never log in again, and
// one window's loads never take the connection that another load of its own is using.
TEST_F(FtpTest, EachWindowKeepsItsOwnControlConnection) {
    // Slow enough that the first window's transfer is still running when it starts another.
    StartPyftpd("pyftpd-windows", 2 << 20);
    const std::string big = Noise(4 << 20);
    ASSERT_TRUE(Put("/big.bin", big));
    ASSERT_TRUE(Put("/a.gif", "a-bytes"));
    WindowContext other = {};
    other.type = 1;
    other.kept.socket = -1;
    window_.next = &other;
    auto start = [&](WindowContext* w, const std::string& path, int32_t* status) {
        LoadParams* p = net::NewBlock<LoadParams>();
        p->request = NewRequest(At(path));
        p->status = status;
        *status = 12345;
        return Thread_Create(Load_Dispatch, p, w);
    };
    auto run = [&](WindowContext* w, const std::string& path) {
        int32_t status;
        Thread* t = start(w, path, &status);
        EXPECT_TRUE(net::RunUntil([&] { return !Thread_Exists(t); }));
        return status;
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(run(&window_, "/a.gif"), LOAD_DONE);
        EXPECT_EQ(run(&other, "/a.gif"), LOAD_DONE);
    }
    std::vector<std::string> c = Commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), "USER anonymous"), 2) << "one login per window";
    EXPECT_EQ(window_.kept.kind, KEPT_FTP);
    EXPECT_EQ(other.kept.kind, KEPT_FTP);

    // A long transfer in the first window; the other window loads meanwhile, and then the first
    // window starts another load, which must not take the busy connection.
    int32_t long_status, second_status;
    Thread* transfer = start(&window_, "/big.bin", &long_status);
    ASSERT_TRUE(net::RunUntil([&] { return !g_docs.empty() && g_docs.back().bytes.size() > 0; }));
    EXPECT_EQ(run(&other, "/a.gif"), LOAD_DONE);
    Thread* second = start(&window_, "/a.gif", &second_status);
    EXPECT_TRUE(Thread_Exists(transfer)) << "the transfer should still be running";
    ASSERT_TRUE(
        net::RunUntil([&] { return !Thread_Exists(transfer) && !Thread_Exists(second); }, 60000));
    EXPECT_EQ(long_status, LOAD_DONE);
    EXPECT_EQ(second_status, LOAD_DONE);
    bool whole = false;
    for (const Doc& d : g_docs) whole = whole || d.bytes == big;
    EXPECT_TRUE(whole) << "the long transfer arrived whole";
    Win_CloseCachedConnection(&other.kept);
    window_.next = nullptr;
}

// ---- The scripted peer ----

struct Script {
    std::string greeting;
    std::vector<std::pair<std::string, std::string>> replies;
    std::string nlst = "", retr = "";
    std::string final_retr = "226 Done.\r\n";
    std::string nlst_repeat = "";  // a pattern sent over and over in place of `nlst`
    int nlst_count = -1;           // how often; -1 for as long as the client reads
};

class FtpPeerTest : public FtpTest {
  protected:
    void StartPeer(clients::HostPeer& peer, const std::string& name, const Script& s) {
        peer_ = &peer;
        std::string json = "{\"greeting\": \"" + Hex(s.greeting) + "\", \"replies\": {";
        for (size_t i = 0; i < s.replies.size(); ++i)
            json += (i ? ", \"" : "\"") + s.replies[i].first + "\": \"" + Hex(s.replies[i].second) +
                    "\"";
        std::string nlst = "\"" + Hex(s.nlst) + "\"";
        if (!s.nlst_repeat.empty())
            nlst = "{\"repeat\": \"" + Hex(s.nlst_repeat) + "\"" +
                   (s.nlst_count >= 0 ? ", \"count\": " + std::to_string(s.nlst_count) : "") + "}";
        json += "}, \"data\": {\"NLST\": " + nlst + ", \"RETR\": \"" + Hex(s.retr) +
                "\"}, \"final\": {\"RETR\": \"" + Hex(s.final_retr) + "\"}}";
        std::string config = peer.Config(name, json);
        if (!peer.Start(name, "ftp_peer.py", config)) GTEST_SKIP() << "python3 did not start";
    }
};

TEST_F(FtpPeerTest, RepliesOfEveryShape) {
    struct Case {
        const char* name;
        Script script;
        int32_t status;
        int message;  // reported besides the general failure, 0 for none
        const char* last_command;
    };
    std::string multi =
        "230-Welcome\r\n230-still welcome\r\n231 not the end\r\n230-x\r\n"
        "230 Logged in.\r\n";
    std::string long_line = "220 " + std::string(296, 'x') + "\r\n";
    const Case cases[] = {
        {"multi-line 230", {"", {{"PASS", multi}}, "", "body"}, LOAD_DONE, 0, "RETR /f"},
        {"300-character greeting", {long_line, {}, "", "body"}, LOAD_DONE, 0, "RETR /f"},
        {"421 to USER",
         {"", {{"USER", "421 Too many users.\r\n"}}},
         LOAD_FAILED,
         0,
         "USER anonymous"},
        {"PASV refused", {"", {{"PASV", "502 No.\r\n"}}}, LOAD_FAILED, MSG_FTP_NO_PASSIVE, "PASV"},
        {"PASV with six numbers",
         {"", {{"PASV", "227 Here (127,0,0,1,4)\r\n"}}},
         LOAD_FAILED,
         MSG_FTP_NO_PASSIVE,
         "PASV"},
        // A server behind NAT names its private address: its port is used with the
        // control connection's peer.
        {"PASV naming another host",
         {"", {{"PASV", "227 Entering Passive Mode (10,9,8,7,{pasvport}).\r\n"}}, "", "body"},
         LOAD_DONE,
         0,
         "RETR /f"},
        {"USER accepted at once",
         {"", {{"USER", "230 Come in.\r\n"}}, "", "body"},
         LOAD_DONE,
         0,
         "RETR /f"},
        {"PASS wants ACCT",
         {"", {{"PASS", "332 Account?\r\n"}}, "", "body"},
         LOAD_DONE,
         0,
         "RETR /f"},
        {"426 after the data", {"", {}, "", "body", "426 Broken.\r\n"}, LOAD_FAILED, 0, "RETR /f"},
        // Neither a file nor a directory: the user reads what the server said.
        {"RETR and CWD refused",
         {"", {{"RETR", "550 f: Permission denied.\r\n"}, {"CWD", "550 f: Not a directory.\r\n"}}},
         LOAD_FAILED,
         MSG_FTP_REFUSED,
         "CWD /f"},
        {"NLST refused",
         {"", {{"RETR", "550 Not a file.\r\n"}, {"NLST", "450 f: Busy, try later.\r\n"}}},
         LOAD_FAILED,
         MSG_FTP_REFUSED,
         "NLST"},
        // The file arrives but the final reply never does, the control connection left open.
        {"no final reply", {"", {}, "", "body", ""}, LOAD_DONE, 0, "RETR /f"},
    };
    Prefs.socket_connect_timeout = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doubles::Reset();
        Win_CloseCachedConnection(&window_.kept);
        clients::HostPeer peer;
        StartPeer(peer, std::string("ftp-peer-") + std::to_string(&c - cases), c.script);
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(Run(At("/f")), c.status);
        if (c.message) {
            EXPECT_TRUE(Reported(c.message));
        }
        if (c.message == MSG_FTP_REFUSED) {
            ASSERT_FALSE(doubles::errors.empty());
            const ErrCall& e = doubles::errors[0];
            EXPECT_EQ(e.first, "/f");
            EXPECT_EQ(e.second, std::string(c.name) == "NLST refused"
                                    ? "450 f: Busy, try later."
                                    : "550 f: Permission denied. / 550 f: Not a directory.");
        }
        std::vector<std::string> commands = Commands();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), c.last_command);
        if (std::string(c.name) == "PASS wants ACCT") {
            EXPECT_NE(std::find(commands.begin(), commands.end(), "ACCT noaccount"),
                      commands.end());
        }
        if (std::string(c.name) == "USER accepted at once") {
            EXPECT_EQ(std::find(commands.begin(), commands.end(), AnonymousPass()), commands.end());
        }
        // A failed load never keeps its connection, nor one whose state is unknown.
        if (c.status == LOAD_FAILED || std::string(c.name) == "no final reply") {
            EXPECT_EQ(window_.kept.kind, KEPT_NONE);
        }
        if (c.status == LOAD_DONE) {
            ASSERT_FALSE(g_docs.empty());
            EXPECT_EQ(g_docs.back().bytes, "body");
        }
    }
    Prefs = Preferences();
    peer_ = &server_;
}

TEST_F(FtpPeerTest, LengthsListingsAndUnsafePaths) {
    clients::HostPeer peer;
    Script s;
    s.replies = {{"RETR", "150 Opening BINARY mode data connection for f (12345 bytes).\r\n"}};
    s.retr = "data";
    s.nlst = "zeta\r\n\r\nalpha\r\nbe\xFFta\r\nafter\r\n";
    StartPeer(peer, "ftp-peer-lengths", s);
    if (HasFatalFailure() || IsSkipped()) return;
    Request* r = NewRequest(At("/f"));
    EXPECT_EQ(Run(r), LOAD_DONE);
    EXPECT_EQ(r->content_length, 12345);
    // A line break decoded from the URL never reaches the server.
    EXPECT_EQ(Run(At("/x%0D%0ADELE%20f")), LOAD_FAILED);
    EXPECT_TRUE(Reported(MSG_URL_UNSAFE));
    EXPECT_EQ(Run(At("/x%00y")), LOAD_FAILED);
    for (const std::string& line : Commands()) EXPECT_EQ(line.find("DELE"), std::string::npos);
    peer_ = &server_;
}

// A listing holds what a real archive needs; an endless listing, or an endless name, ends
// the load with a message instead of taking all memory.
TEST_F(FtpPeerTest, ListingsAreBoundedButLargeOnesShow) {
    struct Case {
        const char* name;
        std::string pattern;
        int count;
        int32_t status;
    } cases[] = {
        {"100,000 names", "file-{n}.txt\r\n", 100000, LOAD_DONE},
        {"endless listing", "a-rather-long-file-name-of-an-endless-listing-{n}.dat\r\n", -1,
         LOAD_FAILED},
        {"endless name", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", -1,
         LOAD_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doubles::Reset();
        g_page.clear();
        clients::HostPeer peer;
        Script s;
        s.replies = {{"RETR", "550 Not a file.\r\n"}};
        s.nlst_repeat = c.pattern;
        s.nlst_count = c.count;
        StartPeer(peer, std::string("ftp-peer-bound-") + std::to_string(&c - cases), s);
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_EQ(Run(NewRequest(At("/d")), 120000), c.status);
        if (c.status == LOAD_DONE) {
            EXPECT_NE(g_page.find("<A href=d/file-99999.txt>file-99999.txt</A>"),
                      std::string::npos);
            EXPECT_TRUE(doubles::errors.empty());
        } else {
            EXPECT_TRUE(Reported(MSG_REPLY_TOO_LARGE));
        }
    }
    peer_ = &server_;
}

TEST_F(FtpPeerTest, AListingEndsAtTheFirstFFByte) {
    clients::HostPeer peer;
    Script s;
    s.replies = {{"RETR", "550 Not a file.\r\n"}};
    s.nlst = "zeta\r\n\r\nalpha\r\nbe\xFFta\r\nafter\r\n";
    StartPeer(peer, "ftp-peer-ff", s);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(Run(At("/d")), LOAD_DONE);
    EXPECT_EQ(g_page,
              "<TITLE>d directory</TITLE><H1>d</H1><A href=d/..>Up To /</A><DIR>"
              "<LI><A href=d/alpha>alpha</A><LI><A href=d/zeta>zeta</A></DIR>[free]");
    peer_ = &server_;
}

// ---- Debian's vsftpd ----

class VsftpdTest : public FtpTest {
  protected:
    void TearDown() override {
        std::string pid = ReadFileBytes(peers::WinPath(dir_ + "/pid"));
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos)
            peers::RunHost("/bin/kill -TERM " + pid);
        FtpTest::TearDown();
    }
    // vsftpd in the foreground as this user, anonymous only, serving a scratch root; the
    // server sees real paths, so URLs name the root's full path.
    void StartVsftpd() {
        const std::string binary = "/usr/sbin/vsftpd";
        if (!peers::HostFileExists(binary)) GTEST_SKIP() << "vsftpd is not installed";
        dir_ = peers::Scratch("vsftpd");
        root_ = dir_ + "/root";
        std::filesystem::create_directories(peers::WinPath(dir_ + "/empty"));
        std::filesystem::create_directories(peers::WinPath(root_ + "/pub"));
        port_ = peers::FreePort();
        std::string conf = "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" +
                           std::to_string(port_) +
                           "\nbackground=NO\nanonymous_enable=YES\nlocal_enable=NO\n"
                           "write_enable=NO\nno_anon_password=YES\npasv_enable=YES\n"
                           "pasv_address=127.0.0.1\nseccomp_sandbox=NO\nrun_as_launching_user=YES\n"
                           "secure_chroot_dir=" +
                           dir_ + "/empty\nanon_root=" + root_ +
                           "\nlog_ftp_protocol=YES\nvsftpd_log_file=" + dir_ +
                           "/log\n"
                           "xferlog_enable=YES\ndual_log_enable=YES\n";
        ASSERT_TRUE(WriteFileBytes(peers::WinPath(dir_ + "/vsftpd.conf"), conf));
        if (!peers::RunHost("/bin/sh -c 'echo $$ > " + dir_ + "/pid; exec /usr/bin/timeout 60 " +
                            binary + " " + dir_ + "/vsftpd.conf'"))
            GTEST_SKIP() << "vsftpd did not start";
        DWORD start = GetTickCount();
        while (!peers::Accepting((u_short)port_)) {
            if (GetTickCount() - start > 10000) GTEST_SKIP() << "vsftpd did not start";
            Sleep(20);
        }
    }
    std::string Url(const std::string& path) const {
        return "ftp://127.0.0.1:" + std::to_string(port_) + root_ + path;
    }
    std::string dir_;
    int port_ = 0;
};

TEST_F(VsftpdTest, AnonymousFilesAndAListing) {
    StartVsftpd();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += (char)(i * 13 % 256);
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(root_ + "/pub/data.gif"), binary));
    ASSERT_TRUE(WriteFileBytes(peers::WinPath(root_ + "/pub/Read me"), "text\n"));
    EXPECT_EQ(Run(Url("/pub/data.gif")), LOAD_DONE);
    ASSERT_EQ(g_docs.size(), 1u);
    EXPECT_EQ(g_docs[0].bytes, binary);
    EXPECT_EQ(Run(Url("/pub")), LOAD_DONE);
    EXPECT_EQ(g_page.substr(g_page.find("<DIR>")),
              "<DIR><LI><A href=pub/data.gif>data.gif</A><LI><A href=pub/Read%20me>Read me</A>"
              "</DIR>[free]");
    // Both loads over one login.
    std::string log = ReadFileBytes(peers::WinPath(dir_ + "/log"));
    EXPECT_EQ(net::Count(log, "\"USER anonymous\""), 1) << log;
}

}  // namespace

namespace {

TEST(UrlHidePassword, OnlyTheLoginsPasswordGoes) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"ftp://joe:secret@host/f", "ftp://joe@host/f"},
        {"ftp://joe@host:21/f", "ftp://joe@host:21/f"},
        {"ftp://host:21/a:b@c", "ftp://host:21/a:b@c"},
        {"ftp://a:b:c@d@host/", "ftp://a@host/"},
        {"news:123@host", "news:123@host"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.url;
        URL_HidePassword(&text[0]);
        EXPECT_STREQ(text.c_str(), c.shown) << c.url;
    }
    // The global history keeps the visit without the password, title and all.
    GHist_Add("ftp://joe:secret@host/f", nullptr, 7);
    uint32_t when = 0;
    EXPECT_EQ(GHist_LastVisit("ftp://joe@host/f", &when), 1);
    EXPECT_EQ(when, 7u);
    EXPECT_EQ(GHist_LastVisit("ftp://joe:secret@host/f", nullptr), 0);
    const char* title = nullptr;
    int32_t index = Hash_Find(GHist_Table(), "ftp://joe@host/f", &title, nullptr);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(title, "ftp://joe@host/f");
    GHist_Delete(index);
}

}  // namespace
