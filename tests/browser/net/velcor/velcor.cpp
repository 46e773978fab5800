// A stand-in for the outside velcor.dll: the WinSock 1.1 entry points, most of them forwarded to
// wsock32.dll. It answers host names from a fixed table (never asking a real resolver), logs
// the calls a test wants to see, and can be told to refuse WSAStartup.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

static std::string s_trace;
static std::set<SOCKET> s_open;
static int s_cleanups;
static unsigned s_nextTask = 0x100;

static void Trace(const std::string& line) { s_trace += line + "\n"; }

// "name" -> its addresses as 127.a.b.c; 0 addresses for an unknown name.
static int Addresses(const char* name, unsigned long* out) {
    std::string n;
    for (const char* p = name ? name : ""; *p; ++p) n += (char)tolower((unsigned char)*p);
    auto ip = [](int a, int b, int c) {
        return (unsigned long)htonl((127u << 24) | (a << 16) | (b << 8) | c);
    };
    if (n == "one.test") {
        out[0] = ip(0, 0, 1);
        return 1;
    }
    if (n == "three.test") {
        out[0] = ip(0, 0, 2);
        out[1] = ip(0, 0, 3);
        out[2] = ip(0, 0, 1);
        return 3;
    }
    if (n == "twelve.test") {
        for (int i = 0; i < 12; ++i) out[i] = ip(0, 0, i + 1);
        return 12;
    }
    // name0.test to name99.test
    const std::string head = "name", tail = ".test";
    if (n.size() > head.size() + tail.size() && n.compare(0, head.size(), head) == 0 &&
        n.compare(n.size() - tail.size(), tail.size(), tail) == 0) {
        std::string digits = n.substr(head.size(), n.size() - head.size() - tail.size());
        if (digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos) {
            out[0] = ip(0, 1, std::stoi(digits) + 1);
            return 1;
        }
    }
    return 0;
}

// Lays a hostent with its lists and name into the buffer: its length, or 0 when it does not fit.
static int Fill(const char* name, char* buffer, int size) {
    unsigned long addresses[16];
    int count = Addresses(name, addresses);
    if (!count) return 0;
    size_t nameLength = strlen(name) + 1;
    size_t need =
        sizeof(hostent) + (count + 1) * sizeof(char*) + sizeof(char*) + count * 4 + nameLength;
    if (need > (size_t)size) return 0;
    hostent* h = reinterpret_cast<hostent*>(buffer);
    char** list = reinterpret_cast<char**>(buffer + sizeof(hostent));
    char** aliases = list + count + 1;
    char* data = reinterpret_cast<char*>(aliases + 1);
    for (int i = 0; i < count; ++i) {
        memcpy(data + i * 4, &addresses[i], 4);
        list[i] = data + i * 4;
    }
    list[count] = nullptr;
    aliases[0] = nullptr;
    char* copy = data + count * 4;
    memcpy(copy, name, nameLength);
    h->h_name = copy;
    h->h_aliases = aliases;
    h->h_addrtype = AF_INET;
    h->h_length = 4;
    h->h_addr_list = list;
    return (int)need;
}

extern "C" {

SOCKET WINAPI Fx_socket(int af, int type, int protocol) {
    SOCKET s = socket(af, type, protocol);
    if (s != INVALID_SOCKET) s_open.insert(s);
    Trace("socket");
    return s;
}

int WINAPI Fx_closesocket(SOCKET s) {
    int r = closesocket(s);
    if (r == 0) s_open.erase(s);
    Trace("close");
    return r;
}

int WINAPI Fx_connect(SOCKET s, const sockaddr* name, int length) {
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(name);
    unsigned long a = ntohl(in->sin_addr.s_addr);
    char line[64];
    snprintf(line, sizeof line, "connect %lu.%lu.%lu.%lu", a >> 24, (a >> 16) & 255, (a >> 8) & 255,
             a & 255);
    Trace(line);
    return connect(s, name, length);
}

hostent* WINAPI Fx_gethostbyname(const char* name) {
    static char buffer[1024];
    Trace(std::string("lookup ") + (name ? name : ""));
    if (!Fill(name, buffer, sizeof buffer)) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<hostent*>(buffer);
}

HANDLE WINAPI Fx_WSAAsyncGetHostByName(HWND window, u_int message, const char* name, char* buffer,
                                       int size) {
    Trace(std::string("async lookup ") + (name ? name : ""));
    HANDLE task = reinterpret_cast<HANDLE>((UINT_PTR)s_nextTask++);
    int length = Fill(name, buffer, size);
    PostMessageA(window, message, (WPARAM)task,
                 WSAMAKEASYNCREPLY(length, length ? 0 : WSAHOST_NOT_FOUND));
    return task;
}

int WINAPI Fx_WSACancelAsyncRequest(HANDLE) {
    Trace("cancel");
    return 0;  // as WinSock may: the answer can already be on its way
}

int WINAPI Fx_WSAStartup(WORD version, WSADATA* data) {
    char flag[8];
    if (GetEnvironmentVariableA("VELCOR_FAIL_STARTUP", flag, sizeof flag)) return WSASYSNOTREADY;
    return WSAStartup(version, data);
}

int WINAPI Fx_WSACleanup() {
    ++s_cleanups;
    return WSACleanup();
}

// For the tests.
const char* VelcorTrace() { return s_trace.c_str(); }
void VelcorReset() { s_trace.clear(); }
int VelcorOpenSockets() { return (int)s_open.size(); }
int VelcorCleanups() { return s_cleanups; }

}  // extern "C"
