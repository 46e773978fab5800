// What the HTTP tests and the other clients' tests share: WinSock loaded, file types and a fresh
// protocol registry, a window in the window list, loads run through the load driver in that
// window's thread, and the Requests a test made freed after it.
#pragma once
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/load.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "doc_recorder.h"
#include "net_support.h"

namespace net {

class LoadTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        Load();
        FileType_InitDefaults();
        Proto_FreeRegistry();
        RegisterClients();
        g_docs.clear();
        g_refuseAfter = -1;
        window_.kept.socket = -1;
        App.window_list = &window_;
        for (const char* name :
             {"text/html", "text/plain", "image/gif", "image/jpeg", "*/*", "www/present",
              "www/inline_image", "image/x-xbitmap", "application/octet-stream", "text/*", "7bit",
              "8bit", "binary", "iso-8859-1", "x-sjis", "application/x-www-form-urlencoded",
              "www/unknown"})
            Atom_Get(name);
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Win_CloseCachedConnection(&window_.kept);
        for (Request* r : requests_) {
            Dest_Free(r->dest);
            Request_Free(r);
        }
        requests_.clear();
        NetTest::TearDown();
        FileType_FreeAll();
        Proto_FreeRegistry();
    }
    // The protocol clients the tests load through, and the recorders they need reset.
    virtual void RegisterClients() = 0;

    // Starts one dispatch of the Request in the window's thread.
    Thread* Start(Request* r) {
        LoadParams* p = NewBlock<LoadParams>();
        p->request = r;
        p->status = &status_;
        return Thread_Create(Load_Dispatch, p, &window_);
    }
    // Runs one dispatch of the Request to its end; its status word.
    int32_t Run(Request* r, DWORD ms = 15000) {
        status_ = 12345;
        Thread* t = Start(r);
        if (!RunUntil([&] { return !Thread_Exists(t); }, ms)) {
            ADD_FAILURE() << "the load did not end";
            Thread_Kill(t);
        }
        return status_;
    }
    std::vector<int> Errors() const {
        std::vector<int> ids;
        for (const ErrCall& e : doubles::errors) ids.push_back(e.message);
        return ids;
    }

    std::vector<Request*> requests_;
    int32_t status_ = 0;
};

}  // namespace net
