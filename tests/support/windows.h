// Frees a window context made with Win_NewContext in a test, with everything it owns (what the
// shell's window close does, without the windows).
#pragma once
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/window.h"

inline void FreeTestWindow(WindowContext* w) {
    if (!w) return;
    Nav_HistoryFree(w);
    Win_FreeDocuments(w);
    Request_Free(w->present_request);
    Request_Free(w->post_request);
    Request_Free(w->image_request);
    Mem_Free(w);
}
