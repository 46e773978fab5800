// Downloads one URL through the browser's client for its scheme (HTTP, FTP, Gopher) into a stream
// that only counts the bytes, with the real message loop, hidden window and sockets, and reports
// the throughput in MB/s. With a cache directory as the second argument the disk cache is on, so
// an HTTP body is also written through the cache writer into a new entry (emptied at the end).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/net/dcache.h"
#include "browser/net/ftp.h"
#include "browser/net/gopher.h"
#include "browser/net/sock.h"
#include "browser/net/wsock.h"
#include "browser/shell/app.h"
#include "browser/shell/prefs.h"

struct CountingStream {
    const StreamClass* isa;
    long long bytes;
    int ended;  // 1 free, 2 abort
};

static void Count_Free(Stream* s) { reinterpret_cast<CountingStream*>(s)->ended = 1; }
static void Count_Abort(Stream* s, int16_t) { reinterpret_cast<CountingStream*>(s)->ended = 2; }
static int16_t Count_Char(Stream* s, char) {
    ++reinterpret_cast<CountingStream*>(s)->bytes;
    return 1;
}
static int16_t Count_String(Stream* s, const char* text) {
    reinterpret_cast<CountingStream*>(s)->bytes += (long long)strlen(text);
    return 1;
}
static int16_t Count_Block(Stream* s, const char*, int32_t n) {
    reinterpret_cast<CountingStream*>(s)->bytes += n;
    return 1;
}
static const StreamClass kCountClass = {
    "Count", "", "", nullptr, Count_Free, Count_Abort, Count_Char, Count_String, Count_Block};

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: http_bench URL [cache directory]\n");
        return 2;
    }
    App.instance = GetModuleHandleA(nullptr);
    App.short_name = "navora";
    App.product_name = "Quellin";
    if (!Hidden_RegisterClass() || !Hidden_Create()) return 1;
    Thread_Init();
    Sock_Init();
    if (WSock_Load(1) != 0) {
        fprintf(stderr, "http_bench: no WinSock\n");
        return 1;
    }
    Proto_RegisterBuiltins();
    FTP_Register();
    Gopher_Register();
    const bool cached = argc > 2;
    if (cached) {
        Prefs.enable_disk_cache = 1;
        snprintf(Prefs.disk_cache_directory, sizeof Prefs.disk_cache_directory, "%s", argv[2]);
        Prefs.disk_cache_size_kb = 1024 * 1024;  // room for the whole body
        DCache_Register();
        if (!DCache_Init()) return 1;
    }
    WindowContext window = {};
    window.type = 1;
    window.kept.socket = -1;
    App.window_list = &window;

    CountingStream sink = {&kCountClass, 0, 0};
    Request* r = Request_New();
    r->dest = Dest_Create(argv[1]);
    r->output_format = Format_Any();  // the data as it comes, into the sink
    r->sink = reinterpret_cast<Stream*>(&sink);
    r->flags = REQ_BINARY;
    int32_t status = 12345;
    LoadParams* p = static_cast<LoadParams*>(Mem_Alloc(sizeof(LoadParams)));
    p->request = r;
    p->status = &status;

    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    Thread* t = Thread_Create(Load_Dispatch, p, &window);
    while (Thread_Exists(t)) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        if (!Thread_RunOnce()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    QueryPerformanceCounter(&t1);
    double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    double mb = sink.bytes / (1024.0 * 1024.0);
    const bool kept = cached && DCache_Lookup(argv[1], nullptr, nullptr, nullptr);
    const char* client = !strncmp(argv[1], "ftp:", 4)      ? "FTP"
                         : !strncmp(argv[1], "gopher:", 7) ? "Gopher"
                                                           : "HTTP";
    printf("navora %s client%s: %.2f MB in %.3f s: %.2f MB/s (status %ld)\n", client,
           cached ? (kept ? " with the cache writer" : " (cache on, nothing kept)") : "", mb,
           seconds, mb / seconds, (long)status);
    if (cached) DCache_Clear();
    return sink.bytes > 0 && (!cached || kept) ? 0 : 1;
}
