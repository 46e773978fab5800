// Reading one of the browser's own pages (global history, hotlist) at start-up.
#include "browser/core/storeload.h"

#include <cstring>

#include "browser/core/dest.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"

// Loads a local file through the ordinary load path in a thread of its own. StoreLoad_Start builds
// the URL and hands the thread a block that carries the Request; StoreLoad_Step, as the body of
// the thread's task, pushes the load and later cleans up.
Thread* StoreLoad_Start(const char* path, Atom format,
                        int (*task)(WindowContext*, int32_t, void**)) {
    // Room enough: 8 characters of prefix, at most 1024 of escaped path and the terminator make
    // 1033.
    char url[1100] = "file:///";
    char local[1025];
    Str_CopyN(local, path, sizeof local - 1);
    if (URL_FromLocalPath(local, sizeof local) != 0) return nullptr;
    Str_AppendBounded(url, local, sizeof url - 1);
    Destination* dest = Dest_Create(url);
    if (!dest) return nullptr;
    Request* r = Request_NewForFormat(format);
    StoreLoadBlock* b = static_cast<StoreLoadBlock*>(Mem_Alloc(sizeof(StoreLoadBlock)));
    Thread* t = nullptr;
    if (r && b) {
        r->dest = dest;
        b->request = r;
        t = Thread_Create(task, b, nullptr);
    }
    // Without a thread nothing else owns these three; Request_Free leaves the Destination alone,
    // so it is freed separately.
    if (!t) {
        if (b) Mem_Free(b);
        Request_Free(r);
        Dest_Free(dest);
    }
    return t;
}

int StoreLoad_Step(int32_t state, void** data, void (*set_loading)(int)) {
    StoreLoadBlock* b = static_cast<StoreLoadBlock*>(*data);
    if (state == 0) {
        set_loading(1);
        // THREAD_ABORT becomes the frame's next state, so a failed push still reaches the cleanup
        // below on the next call.
        return Load_PushTask(Load_Follow, b->request, &b->status) ? 1 : THREAD_ABORT;
    }
    set_loading(0);
    if (b && b->request) {
        Dest_Free(b->request->dest);
        Request_Free(b->request);
        // Only the pointer is cleared; the block itself goes when the scheduler frees the frame.
        b->request = nullptr;
    }
    return THREAD_DONE;
}
