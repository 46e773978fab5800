// The WinSock binding: the library is loaded by name and its entry points looked up one by one,
// so the browser starts, and shows local files, on a machine without a network.
#include "browser/net/wsock.h"

#include <cstring>

#include "browser/core/err.h"
#include "browser/core/netbuf.h"
#include "browser/core/window.h"
#include "browser/net/sock.h"
#include "browser/services.h"

// Routes network calls through s_ws, a table that holds either the loaded library's entry points
// or stubs that report failure. WSock_Load fills it and starts WinSock; WSock_Unload calls
// WSACleanup, puts the stubs back and frees the library. Beside it, s_open records the sockets
// WSock_Socket created, so that WSock_CloseAll can close those still there and reset the window
// connections that used them. Members must keep the order of s_names, since the pointers are
// copied in as one block.
struct WinSockBinding {
    SOCKET(WINAPI* accept)(SOCKET, sockaddr*, int*);
    int(WINAPI* bind)(SOCKET, const sockaddr*, int);
    int(WINAPI* closesocket)(SOCKET);
    int(WINAPI* connect)(SOCKET, const sockaddr*, int);
    int(WINAPI* getsockname)(SOCKET, sockaddr*, int*);
    u_short(WINAPI* htons)(u_short);
    u_long(WINAPI* htonl)(u_long);
    unsigned long(WINAPI* inet_addr)(const char*);
    int(WINAPI* listen)(SOCKET, int);
    u_short(WINAPI* ntohs)(u_short);
    int(WINAPI* recv)(SOCKET, char*, int, int);
    int(WINAPI* send)(SOCKET, const char*, int, int);
    SOCKET(WINAPI* socket)(int, int, int);
    hostent*(WINAPI* gethostbyaddr)(const char*, int, int);
    hostent*(WINAPI* gethostbyname)(const char*);
    int(WINAPI* gethostname)(char*, int);
    int(WINAPI* WSAStartup)(WORD, WSADATA*);
    int(WINAPI* WSACleanup)();
    int(WINAPI* WSAGetLastError)();
    BOOL(WINAPI* WSAIsBlocking)();
    int(WINAPI* WSACancelBlockingCall)();
    int(WINAPI* WSAUnhookBlockingHook)();
    FARPROC(WINAPI* WSASetBlockingHook)(FARPROC);
    int(WINAPI* setsockopt)(SOCKET, int, int, const char*, int);
    int(WINAPI* ioctlsocket)(SOCKET, long, u_long*);
    int(WINAPI* WSACancelAsyncRequest)(HANDLE);
    int(WINAPI* WSAAsyncSelect)(SOCKET, HWND, u_int, long);
    HANDLE(WINAPI* WSAAsyncGetHostByName)(HWND, u_int, const char*, char*, int);
};

// Look-up names in table order; they index the table as an array of pointers.
static const char* const s_names[] = {
    "accept",
    "bind",
    "closesocket",
    "connect",
    "getsockname",
    "htons",
    "htonl",
    "inet_addr",
    "listen",
    "ntohs",
    "recv",
    "send",
    "socket",
    "gethostbyaddr",
    "gethostbyname",
    "gethostname",
    "WSAStartup",
    "WSACleanup",
    "WSAGetLastError",
    "WSAIsBlocking",
    "WSACancelBlockingCall",
    "WSAUnhookBlockingHook",
    "WSASetBlockingHook",
    "setsockopt",
    "ioctlsocket",
    "WSACancelAsyncRequest",
    "WSAAsyncSelect",
    "WSAAsyncGetHostByName",
};
// The asserts fix count and size, not order: two names swapped above would still compile and bind
// each member to the other's function. A new entry point needs the same position in the struct,
// s_names and s_stubs.
static_assert(sizeof(s_names) / sizeof(s_names[0]) == 28, "28 entry points");
static_assert(sizeof(WinSockBinding) == 28 * sizeof(void*), "one pointer per entry point");

namespace stub {
// Calls that yield a socket give INVALID_SOCKET, those that yield a pointer or handle give null,
// and calls such as send give SOCKET_ERROR, -1. The byte-order conversions have no error value:
// htons(80) gives 0 while nothing is bound.
static SOCKET WINAPI accept(SOCKET, sockaddr*, int*) { return INVALID_SOCKET; }
static int WINAPI bind(SOCKET, const sockaddr*, int) { return -1; }
static int WINAPI closesocket(SOCKET) { return -1; }
static int WINAPI connect(SOCKET, const sockaddr*, int) { return -1; }
static int WINAPI getsockname(SOCKET, sockaddr*, int*) { return -1; }
static u_short WINAPI htons(u_short) { return 0; }
static u_long WINAPI htonl(u_long) { return 0; }
static unsigned long WINAPI inet_addr(const char*) { return 0; }
static int WINAPI listen(SOCKET, int) { return -1; }
static u_short WINAPI ntohs(u_short) { return 0; }
static int WINAPI recv(SOCKET, char*, int, int) { return -1; }
static int WINAPI send(SOCKET, const char*, int, int) { return -1; }
static SOCKET WINAPI socket(int, int, int) { return INVALID_SOCKET; }
static hostent* WINAPI gethostbyaddr(const char*, int, int) { return nullptr; }
static hostent* WINAPI gethostbyname(const char*) { return nullptr; }
static int WINAPI gethostname(char*, int) { return -1; }
static int WINAPI WSAStartup(WORD, WSADATA*) { return -1; }
static int WINAPI WSACleanup() { return -1; }
static int WINAPI WSAGetLastError() { return -1; }
static BOOL WINAPI WSAIsBlocking() { return 0; }
static int WINAPI WSACancelBlockingCall() { return -1; }
static int WINAPI WSAUnhookBlockingHook() { return -1; }
static FARPROC WINAPI WSASetBlockingHook(FARPROC) { return nullptr; }
static int WINAPI setsockopt(SOCKET, int, int, const char*, int) { return -1; }
static int WINAPI ioctlsocket(SOCKET, long, u_long*) { return -1; }
static int WINAPI WSACancelAsyncRequest(HANDLE) { return -1; }
static int WINAPI WSAAsyncSelect(SOCKET, HWND, u_int, long) { return -1; }
static HANDLE WINAPI WSAAsyncGetHostByName(HWND, u_int, const char*, char*, int) { return nullptr; }
static int WINAPI getsockopt(SOCKET, int, int, char*, int*) { return -1; }
}  // namespace stub

static const WinSockBinding s_stubs = {
    stub::accept,
    stub::bind,
    stub::closesocket,
    stub::connect,
    stub::getsockname,
    stub::htons,
    stub::htonl,
    stub::inet_addr,
    stub::listen,
    stub::ntohs,
    stub::recv,
    stub::send,
    stub::socket,
    stub::gethostbyaddr,
    stub::gethostbyname,
    stub::gethostname,
    stub::WSAStartup,
    stub::WSACleanup,
    stub::WSAGetLastError,
    stub::WSAIsBlocking,
    stub::WSACancelBlockingCall,
    stub::WSAUnhookBlockingHook,
    stub::WSASetBlockingHook,
    stub::setsockopt,
    stub::ioctlsocket,
    stub::WSACancelAsyncRequest,
    stub::WSAAsyncSelect,
    stub::WSAAsyncGetHostByName,
};

enum { OPEN_SOCKETS = 200 };

static WinSockBinding s_ws = s_stubs;
// Held apart from s_ws because getsockopt is optional: as a table member, its absence would make
// WSock_Load refuse the whole library.
static int(WINAPI* s_getsockopt)(SOCKET, int, int, char*, int*) = stub::getsockopt;
// 1 after a load that found all 28 names, and still 1 when WSAStartup then failed, so that
// WSock_Unload frees the library.
static int16_t s_bound;
static HMODULE s_library;
static WSADATA s_wsaData;
// Free entries hold -1, so the zeros of static storage would read as 200 taken entries; s_openInit
// below clears them.
static int32_t s_open[OPEN_SOCKETS];
// Before WinSock has started the table holds no sockets.
[[maybe_unused]] static const bool s_openInit = (WSock_ClearSockets(), true);

static HMODULE WSock_LoadQuietly(const char* name) {
    // A missing DLL must come back as a null handle, not as a system message box. The mode is
    // process-wide, so the old one is put back right after the load.
    UINT mode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    HMODULE h = LoadLibraryA(name);
    SetErrorMode(mode);
    return h;
}

// Loads the library, looks up the names and copies them to the table; a failure in the first two
// steps clears s_bound. The stubs then go in and the result is 0, as on success, so a caller
// learns of the missing library from WSock_IsLoaded. -1 means bound but not started.
int16_t WSock_Load(int16_t enable) {
    s_bound = enable ? 1 : 0;
    // On Win32 the library is always loadable by its own name: no winsock.dll probe is needed.
    if (s_bound) {
        s_library = WSock_LoadQuietly(Prefs.use_velcor ? "velcor.dll" : "wsock32.dll");
        if (!s_library) s_bound = 0;
    }
    if (s_bound) {
        FARPROC found[28];
        for (int i = 0; i < 28; ++i) {
            found[i] = GetProcAddress(s_library, s_names[i]);
            if (!found[i]) s_bound = 0;  // keep looking, but the library will not be used
        }
        if (s_bound) {
            static_assert(sizeof found == sizeof s_ws, "table layout");
            // Copied only when complete, so s_ws never mixes library pointers with stubs. found[i]
            // lands in the i-th member: found[0] becomes accept, found[2] closesocket.
            memcpy(&s_ws, found, sizeof s_ws);
            FARPROC gso = GetProcAddress(s_library, "getsockopt");
            s_getsockopt =
                gso ? reinterpret_cast<decltype(s_getsockopt)>(reinterpret_cast<void*>(gso))
                    : stub::getsockopt;
        } else {
            FreeLibrary(s_library);  // an incomplete library is not used at all
            s_library = nullptr;
        }
    }
    if (!s_bound) {
        s_ws = s_stubs;
        s_getsockopt = stub::getsockopt;
        return 0;
    }
    // The low byte is the major version and the high byte the minor, so 0x0101 asks for 1.1. Other
    // WinSock calls need this one to have succeeded.
    if (s_ws.WSAStartup(0x0101, &s_wsaData) != 0) {
        Err_Report(nullptr, ERR_NO_NETWORK, nullptr, nullptr);
        return -1;  // the library stays bound: its calls fail with their own errors
    }
    WSock_ClearSockets();
    return 0;
}

int16_t WSock_Unload() {
    if (!s_bound) return 0;
    // WSACleanup must run while the table still points into the library; after the next line the
    // stub would answer -1. The table is reset before FreeLibrary so that the wrappers do not
    // point into unmapped code.
    int16_t result = (int16_t)s_ws.WSACleanup();
    s_ws = s_stubs;
    s_getsockopt = stub::getsockopt;
    s_bound = 0;
    if (s_library) FreeLibrary(s_library);
    s_library = nullptr;
    return result;
}

int16_t WSock_IsLoaded() { return s_bound; }

WSADATA* WSock_GetWSAData(WSADATA* destination) {
    if (!destination) return nullptr;
    memcpy(destination, &s_wsaData, sizeof s_wsaData);
    return destination;
}

SOCKET WSock_Accept(SOCKET s, sockaddr* address, int* length) {
    return s_ws.accept(s, address, length);
}
int WSock_Bind(SOCKET s, const sockaddr* address, int length) {
    return s_ws.bind(s, address, length);
}

int WSock_CloseSocket(SOCKET s) {
    // A failed close keeps the number in the table, so WSock_CloseAll will try it again. The stub
    // also fails, so without a library no entry is removed here.
    int result = s_ws.closesocket(s);
    if (result == 0) WSock_RemoveSocket((int32_t)s);
    Sock_FreeSocketSlot((int32_t)s);
    return result;
}

int WSock_Connect(SOCKET s, const sockaddr* address, int length) {
    return s_ws.connect(s, address, length);
}
int WSock_GetSockName(SOCKET s, sockaddr* address, int* length) {
    return s_ws.getsockname(s, address, length);
}
u_short WSock_Htons(u_short value) { return s_ws.htons(value); }
u_long WSock_Htonl(u_long value) { return s_ws.htonl(value); }
unsigned long WSock_InetAddr(const char* text) { return s_ws.inet_addr(text); }
int WSock_Listen(SOCKET s, int backlog) { return s_ws.listen(s, backlog); }
u_short WSock_Ntohs(u_short value) { return s_ws.ntohs(value); }
int WSock_Recv(SOCKET s, char* buffer, int length, int flags) {
    return s_ws.recv(s, buffer, length, flags);
}
int WSock_Send(SOCKET s, const char* data, int length, int flags) {
    return s_ws.send(s, data, length, flags);
}

SOCKET WSock_Socket(int family, int type, int protocol) {
    SOCKET s = s_ws.socket(family, type, protocol);
    // INVALID_SOCKET cast to int32_t is -1, the mark of a free entry, so storing it would record
    // nothing.
    if (s != INVALID_SOCKET) WSock_AddSocket((int32_t)s);
    return s;
}

hostent* WSock_GetHostByAddr(const char* address, int length, int type) {
    return s_ws.gethostbyaddr(address, length, type);
}
hostent* WSock_GetHostByName(const char* name) { return s_ws.gethostbyname(name); }
int WSock_GetHostName(char* name, int length) { return s_ws.gethostname(name, length); }
int WSock_Startup(WORD version, WSADATA* data) { return s_ws.WSAStartup(version, data); }
// Leaves s_bound, the table and the library as they are; WSock_Unload is the call that also undoes
// the binding.
int WSock_Cleanup() { return s_ws.WSACleanup(); }
int WSock_GetLastError() { return s_ws.WSAGetLastError(); }
BOOL WSock_IsBlocking() { return s_ws.WSAIsBlocking(); }
int WSock_CancelBlockingCall() { return s_ws.WSACancelBlockingCall(); }
int WSock_UnhookBlockingHook() { return s_ws.WSAUnhookBlockingHook(); }
FARPROC WSock_SetBlockingHook(FARPROC hook) { return s_ws.WSASetBlockingHook(hook); }
int WSock_SetSockOpt(SOCKET s, int level, int option, const char* value, int length) {
    return s_ws.setsockopt(s, level, option, value, length);
}
int WSock_IoctlSocket(SOCKET s, long command, u_long* argument) {
    return s_ws.ioctlsocket(s, command, argument);
}
int WSock_CancelAsyncRequest(HANDLE task) { return s_ws.WSACancelAsyncRequest(task); }
int WSock_AsyncSelect(SOCKET s, HWND window, u_int message, long events) {
    return s_ws.WSAAsyncSelect(s, window, message, events);
}
HANDLE WSock_AsyncGetHostByName(HWND window, u_int message, const char* name, char* buffer,
                                int length) {
    return s_ws.WSAAsyncGetHostByName(window, message, name, buffer, length);
}
int WSock_GetSockOpt(SOCKET s, int level, int option, char* value, int* length) {
    return s_getsockopt(s, level, option, value, length);
}

void WSock_ClearSockets() {
    for (int32_t& s : s_open) s = -1;
}

int32_t WSock_AddSocket(int32_t s) {
    // The first hole is reused: with 5, -1, 7 in front, adding 9 gives 5, 9, 7. The return value
    // is the number stored, not its index.
    for (int32_t& entry : s_open)
        if (entry == -1) return entry = s;
    return s_open[OPEN_SOCKETS - 1] = s;
}

// Frees the first match alone and changes nothing when the number is absent.
void WSock_RemoveSocket(int32_t s) {
    for (int32_t& entry : s_open)
        if (entry == s) {
            entry = -1;
            return;
        }
}

// Unlike WSock_CloseSocket, this ignores the result of the close and frees the entry in any case.
// It has to run before WSock_Unload, because the stub that follows closes nothing.
void WSock_CloseAll() {
    for (int32_t& entry : s_open) {
        if (entry == -1) continue;
        // A copy, because entry is a reference and turns to -1 below, while the window loop still
        // needs the number.
        int32_t s = entry;
        s_ws.closesocket((SOCKET)s);
        Sock_FreeSocketSlot(s);
        entry = -1;
        // A kept connection on this socket is dead now; forget it, so that nobody closes the
        // number again once WinSock has handed it to a new socket.
        for (WindowContext* w = App.window_list; w; w = w->next) {
            CachedConnection& kept = w->kept;
            // The walk goes on after a match, so two windows that hold the same number are both
            // reset.
            if (kept.socket != s) continue;
            kept.kind = 0;
            kept.server_address = 0;
            kept.socket = -1;
            NetBuf_FreeChain(kept.received);
            kept.received = nullptr;
            kept.login[0] = 0;
            kept.busy = 0;
        }
    }
}
