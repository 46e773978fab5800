// Host programs as test peers: the scripted python3 peer and Debian's nginx, started by a test
// on free ports of 127.0.0.1 with their files in a scratch directory, and stopped after. Under
// Wine a Unix program can be started with CreateProcess; it gets no handle to wait on, so the
// peers announce themselves through files and are bounded in time on their own.
#pragma once
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace peers {

// A Unix path as the test program sees it (Wine's Z: drive is the Unix root).
inline std::string WinPath(const std::string& unix) {
    std::string w = "Z:" + unix;
    for (char& c : w)
        if (c == '/') c = '\\';
    return w;
}

inline bool HostFileExists(const std::string& unix) {
    return GetFileAttributesA(WinPath(unix).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ExeDirectory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/"));
}

// Starts `command` with /bin/sh, its input and output away from the test's own pipes. The
// start goes through hostrun.exe, which is waited for (bounded).
inline bool RunHost(const std::string& command) {
    std::string line = "\"" + ExeDirectory() + "\\hostrun.exe\" /bin/sh -c \"exec " + command +
                       " </dev/null >/dev/null 2>&1\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    DWORD code = 1;
    if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code == 0;
}

// Waits (bounded) until the host file exists.
inline bool WaitForFile(const std::string& unix, DWORD ms) {
    DWORD start = GetTickCount();
    while (!HostFileExists(unix)) {
        if (GetTickCount() - start > ms) return false;
        Sleep(10);
    }
    return true;
}

// A fresh directory of the build tree for one test.
inline std::string Scratch(const std::string& name) {
    std::string unix = std::string(NAVORA_NET_SCRATCH) + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(WinPath(unix), ignored);
    std::filesystem::create_directories(WinPath(unix), ignored);
    return unix;
}

inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A free port of 127.0.0.1 (host order): one that a listener got and gave back.
inline u_short FreePort() {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::closesocket(s);
    return ntohs(a.sin_port);
}

// Whether something accepts connections on the port now.
inline bool Accepting(u_short port) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::closesocket(s);
    return ok;
}

// One response of the scripted peer: the pieces it sends (with a gap between them), whether it
// reads a request first, and whether it then sends header lines until the client goes away.
struct Exchange {
    std::vector<std::string> pieces;
    int gap_ms = 0;
    bool endless = false;
    bool read = true;
};
struct Connection {
    std::vector<Exchange> exchanges;
    bool wait = false;  // keep the connection open until the client closes it
};

// The scripted peer (peers/http_peer.py).
class ScriptedPeer {
  public:
    ~ScriptedPeer() {
        if (!dir_.empty()) WriteFileBytes(WinPath(dir_ + "/stop"), "");
    }
    // Starts the peer; false when python3 or the script cannot be run.
    bool Start(const std::string& name, const std::vector<Connection>& script) {
        dir_ = Scratch(name);
        std::string json = "{\"connections\": [";
        for (size_t c = 0; c < script.size(); ++c) {
            json += c ? ", " : "";
            json += "{\"after\": \"" + std::string(script[c].wait ? "wait" : "close") +
                    "\", \"exchanges\": [";
            for (size_t e = 0; e < script[c].exchanges.size(); ++e) {
                const Exchange& x = script[c].exchanges[e];
                json += e ? ", " : "";
                json += "{\"gap_ms\": " + std::to_string(x.gap_ms) +
                        ", \"endless\": " + (x.endless ? "true" : "false") +
                        ", \"read\": " + (x.read ? "true" : "false") + ", \"send\": [";
                for (size_t p = 0; p < x.pieces.size(); ++p)
                    json += (p ? ", \"" : "\"") + Hex(x.pieces[p]) + "\"";
                json += "]}";
            }
            json += "]}";
        }
        json += "]}";
        if (!WriteFileBytes(WinPath(dir_ + "/script.json"), json)) return false;
        std::string python = "/usr/bin/python3";
        if (!HostFileExists(python)) return false;
        if (!RunHost(python + " " + NAVORA_NET_PEERS + "/http_peer.py " + dir_ + "/script.json " +
                     dir_))
            return false;
        if (!WaitForFile(dir_ + "/port", 10000)) return false;
        port_ = (u_short)atoi(ReadFileBytes(WinPath(dir_ + "/port")).c_str());
        return port_ != 0;
    }
    u_short port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The bytes of a request the peer read (empty when it read none).
    std::string Request(int connection, int exchange) const {
        return ReadFileBytes(
            WinPath(dir_ + "/req-" + std::to_string(connection) + "-" + std::to_string(exchange)));
    }
    bool SawClose(int connection, DWORD ms = 6000) const {
        return WaitForFile(dir_ + "/closed-" + std::to_string(connection), ms);
    }
    bool Finished(DWORD ms = 12000) const { return WaitForFile(dir_ + "/done", ms); }

  private:
    std::string dir_;
    u_short port_ = 0;
};

// Debian's nginx with a configuration of the test's own, on a free port.
class Nginx {
  public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";
    ~Nginx() { Stop(); }

    // Starts the server with `locations` inside its server block; false when it cannot start.
    bool Start(const std::string& name, const std::string& locations) {
        if (!HostFileExists(kBinary)) return false;
        dir_ = Scratch(name);
        std::filesystem::create_directories(WinPath(dir_ + "/www"));
        port_ = FreePort();
        std::string conf =
            "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            "pid " +
            dir_ + "/nginx.pid;\nerror_log " + dir_ +
            "/error.log;\n"
            "events { worker_connections 64; }\n"
            "http {\n"
            "  log_format conn '$connection $connection_requests $status $request';\n"
            "  access_log " +
            dir_ +
            "/access.log conn;\n"
            "  client_body_temp_path " +
            dir_ + "/body;\n  proxy_temp_path " + dir_ +
            "/proxy;\n"
            "  fastcgi_temp_path " +
            dir_ + "/fcgi;\n  uwsgi_temp_path " + dir_ +
            "/uwsgi;\n"
            "  scgi_temp_path " +
            dir_ +
            "/scgi;\n"
            "  types { text/html html; text/plain txt; image/gif gif;"
            " application/octet-stream bin; }\n"
            "  keepalive_timeout 30;\n  keepalive_requests 100;\n"
            "  server {\n    listen 127.0.0.1:" +
            std::to_string(port_) +
            ";\n"
            "    server_name 127.0.0.1;\n"
            "    root " +
            dir_ + "/www;\n" + locations + "  }\n}\n";
        if (!WriteFileBytes(WinPath(dir_ + "/nginx.conf"), conf)) return false;
        // `timeout` bounds the server's life even when a test never gets to stop it.
        if (!RunHost(std::string("/usr/bin/timeout 120 ") + kBinary + " -p " + dir_ + "/ -c " +
                     dir_ + "/nginx.conf -e " + dir_ + "/error.log"))
            return false;
        DWORD start = GetTickCount();
        while (!Accepting(port_)) {
            if (GetTickCount() - start > 10000) return false;
            Sleep(20);
        }
        started_ = WaitForFile(dir_ + "/nginx.pid", 5000);
        return started_;
    }
    void Stop() {
        if (!started_) return;
        started_ = false;
        std::string pid = ReadFileBytes(WinPath(dir_ + "/nginx.pid"));
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return;
        RunHost("/bin/kill -TERM " + pid);
        DWORD start = GetTickCount();
        while (Accepting(port_) && GetTickCount() - start < 5000) Sleep(20);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Writes a file under the server's root.
    bool Put(const std::string& path, const std::string& bytes) const {
        return WriteFileBytes(WinPath(dir_ + "/www" + path), bytes);
    }
    std::string Dir() const { return dir_; }
    // The access log: one line "<connection> <request on it> <status> <request line>" each.
    std::string AccessLog() const { return ReadFileBytes(WinPath(dir_ + "/access.log")); }
    // Its lines, once there are `count` of them or `ms` have passed (the server writes a line
    // once it has sent its response).
    std::vector<std::string> LogLines(size_t count, DWORD ms = 3000) const {
        std::vector<std::string> lines;
        for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(10)) {
            lines.clear();
            std::string text = AccessLog();
            for (size_t at = 0; at < text.size();) {
                size_t end = text.find('\n', at);
                if (end == std::string::npos) end = text.size();
                lines.push_back(text.substr(at, end - at));
                at = end + 1;
            }
            if (lines.size() >= count) break;
        }
        return lines;
    }

  private:
    std::string dir_;
    u_short port_ = 0;
    bool started_ = false;
};

// Debian's tinyproxy on a free loopback port, for loads through an HTTP proxy.
class Tinyproxy {
  public:
    static constexpr const char* kBinary = "/usr/bin/tinyproxy";
    ~Tinyproxy() { Stop(); }
    bool Start(const std::string& name) {
        if (!HostFileExists(kBinary)) return false;
        dir_ = Scratch(name);
        port_ = FreePort();
        std::string conf = "Port " + std::to_string(port_) +
                           "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\nUser nobody\n"
                           "Group nogroup\nLogLevel Info\nLogFile \"" +
                           dir_ +
                           "/tinyproxy.log\"\n"
                           "Allow 127.0.0.1\n";
        if (!WriteFileBytes(WinPath(dir_ + "/tinyproxy.conf"), conf)) return false;
        RunHost("/bin/chmod 777 " + dir_);
        // In the foreground, its life bounded by `timeout` even when a test never stops it.
        if (!RunHost(std::string("/usr/bin/timeout 120 ") + kBinary + " -d -c " + dir_ +
                     "/tinyproxy.conf"))
            return false;
        DWORD start = GetTickCount();
        while (!Accepting(port_)) {
            if (GetTickCount() - start > 10000) return false;
            Sleep(20);
        }
        started_ = true;
        return true;
    }
    void Stop() {
        if (!started_) return;
        started_ = false;
        RunHost("/usr/bin/pkill -f " + dir_ + "/tinyproxy.conf");
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Log() const { return ReadFileBytes(WinPath(dir_ + "/tinyproxy.log")); }
    // The log once it holds `text` (bounded by `ms`): a load can end before tinyproxy has
    // written its line.
    std::string WaitForLog(const std::string& text, DWORD ms = 10000) const {
        DWORD start = GetTickCount();
        std::string log = Log();
        while (log.find(text) == std::string::npos && GetTickCount() - start < ms) {
            Sleep(20);
            log = Log();
        }
        return log;
    }

  private:
    std::string dir_;
    int port_ = 0;
    bool started_ = false;
};

}  // namespace peers
