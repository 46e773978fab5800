// The navigation tests' fixture: a window context whose loads go to a fake protocol serving
// pages from a table.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/history.h"
#include "browser/core/list.h"
#include "browser/core/load.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/pool.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/html.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"
#include "support/fmt_doubles.h"
#include "support/net_doubles.h"
#include "support/present_doubles.h"
#include "support/records_guard.h"
#include "support/view_doubles.h"
#include "support/windows.h"

namespace {

// The pages the fake protocol serves; "=> url" moves the load there.
std::map<std::string, std::string> g_pages;
// What it saw of each Request.
struct Served {
    // The working URL when the task ran, so each hop of a redirected load has its own entry.
    std::string url;
    uint32_t flags;
    Atom format;
    // Empty when the request had no download target.
    std::string target;
};
std::vector<Served> g_served;
bool g_cancel;  // the next failure is a user's cancel

// Serves a whole load in one call: state 0 looks the page up, reports the outcome through
// *p->status and finishes. Any other state ends the load as failed without touching the request.
int FakeTask(WindowContext* window, int32_t state, void** data) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (state != 0) {
        *p->status = LOAD_FAILED;
        return THREAD_DONE;
    }
    Request* r = p->request;
    // Recorded before the lookup, so missing pages and moves are counted too.
    g_served.push_back({r->dest->working_url, r->flags, r->output_format,
                        r->download_target ? r->download_target : ""});
    auto page = g_pages.find(r->dest->working_url);
    if (page == g_pages.end()) {
        if (g_cancel) r->flags |= REQ_NO_FAILURE_MESSAGE;
        *p->status = LOAD_NOT_FOUND;
        return THREAD_DONE;
    }
    // compare clamps to the page's length, so a body shorter than three characters, such as "c",
    // simply does not match.
    if (page->second.compare(0, 3, "=> ") == 0) {
        // The destination is changed before LOAD_MOVED is reported; skipping the 3 characters of
        // "=> " leaves the bare URL.
        Dest_SetUrl(r->dest, page->second.c_str() + 3);
        *p->status = LOAD_MOVED;
        return THREAD_DONE;
    }
    // Only loads meant for display build a stream. A download, which asks for www/unknown, is
    // reported done with no bytes written.
    if (r->output_format == Atom_Get("www/present")) {
        Stream* s =
            HTML_Present(window, r, nullptr, Atom_Get("text/html"), r->output_format, r->sink);
        if (!s) {
            *p->status = LOAD_FAILED;
            return THREAD_DONE;
        }
        // The body goes over in a single block, and freeing the stream then ends it.
        s->isa->put_block(s, page->second.data(), (int32_t)page->second.size());
        s->isa->free(s);
    }
    *p->status = LOAD_DONE;
    return THREAD_DONE;
}
const Protocol FakeProtocol = {"fake", nullptr, FakeTask};

class NavTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Thread_Init();
        doubles::Reset();
        docdoubles::Reset();
        fmtdoubles::Reset();
        netdoubles::Reset();
        presentdoubles::Reset();
        viewdoubles::Reset();
        g_pages = {
            {"fake://host/a",
             "<title>Page A</title><p>one<p><a name=Top>t</a>"
             "<h2><A NAME=\"Sec\">Section</A></h2>two"},
            {"fake://host/b", "<title>Page B</title>b"},
            {"fake://host/c", "c"},
            {"fake://host/old", "=> fake://host/b"},
        };
        g_served.clear();
        g_cancel = false;
        Prefs.kiosk = 0;
        Prefs.document_cache_number = 4;
        Prefs.reformat_handling = 1;
        Prefs.enable_disk_cache = 0;
        App.window_list = nullptr;
        // These atoms are made before live_ is read, so that blocks they keep belong to the
        // baseline and not to a test's leaks.
        for (const char* a : {"text/html", "www/present", "www/unknown", "www/inline_image",
                              "application/x-www-form-urlencoded"})
            Atom_Get(a);
        Font_DocumentDefaultFixed(nullptr);
        Font_FreeAll();
        Proto_FreeRegistry();
        // The baseline is taken after fonts and the registry are emptied and before protocols,
        // style sheet and window are made. TearDown must therefore release all of those before it
        // compares.
        live_ = Mem_LiveCount();
        Proto_RegisterBuiltins();
        Proto_Register(&FakeProtocol);
        Style_CreateSheet();
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        // Disarms an allocation failure that a test left pending, so that it cannot hit the
        // cleanup.
        Mem_FailAfter(0);
        FreeWindow(w_);
        App.window_list = nullptr;
        Image_CacheFlush();
        GHist_Free();
        Style_FreeSheet();
        Font_FreeAll();
        Proto_FreeRegistry();
        // Equality also catches a block from before the baseline being freed during the test.
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    static void FreeWindow(WindowContext* w) { FreeTestWindow(w); }
    static void Drain() {
        // Runs threads until none has work; the bound of 1000 steps keeps a load that never
        // finishes from hanging the test.
        for (int n = 0; n < 1000 && Thread_RunOnce(); ++n) {
        }
    }
    // Navigates as a typed URL or a followed link does, and lets the load run out.
    int Go(const char* url, int record = 1) {
        // The result is taken before Drain runs the load, so a page that turns out to be missing
        // shows up in Messages() and not here.
        int r = Nav_LoadURL(w_, url, record, 0, 0, 0, nullptr, nullptr);
        Drain();
        return r;
    }
    std::vector<std::string> History() {
        // Follows the list's own order, which has the latest visit first: a then b gives b, a.
        std::vector<std::string> out;
        for (int32_t i = 0; i < List_Count(w_->history); ++i)
            out.push_back(static_cast<SessionHistoryEntry*>(List_ObjectAt(w_->history, i))->url);
        return out;
    }
    // The placeholder lets a comparison fail with readable text when no document is shown.
    std::string CurrentUrl() { return w_->current ? w_->current->url : "(none)"; }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const ErrCall& e : doubles::errors) out.push_back(e.text);
        return out;
    }

    WindowContext* w_ = nullptr;
    RecordsGuard records_;  // App and Prefs put back after the test
    int32_t live_ = 0;
};

}  // namespace
