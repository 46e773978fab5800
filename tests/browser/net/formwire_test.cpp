// Forms on the wire: a page's form submitted as GET and as POST reaches a local HTTP server.
#include <gtest/gtest.h>

#include <string>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/filetype.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/forms.h"
#include "browser/html/html.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "net_support.h"
#include "peer_support.h"
#include "support/windows.h"

namespace {

class FormWireTest : public net::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        Load();
        FileType_InitDefaults();
        Proto_FreeRegistry();
        Proto_RegisterBuiltins();
        Style_CreateSheet();
        App.window_list = nullptr;
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
        w_->kept.socket = -1;
    }
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        Win_CloseCachedConnection(&w_->kept);
        if (w_->current) Doc_Hide(w_->current, w_);
        FreeTestWindow(w_);
        App.window_list = nullptr;
        Image_CacheFlush();
        Style_FreeSheet();
        Font_FreeAll();
        FileType_FreeAll();
        Proto_FreeRegistry();
        // Atoms and the global history that the page made outlive the test by design; the
        // fixture's own leak check is for the socket layer, which NetTest::TearDown closes.
        live_ = Mem_LiveCount();
        NetTest::TearDown();
    }
    // Formats a page into the window as a fetched one is.
    void Show(const std::string& html) {
        char url[] = "http://127.0.0.1/form.html";
        Destination dest = {};
        dest.url = dest.working_url = url;
        Request r = {};
        r.dest = &dest;
        Stream* s =
            HTML_Present(w_, &r, nullptr, Atom_Get("text/html"), Atom_Get("www/present"), nullptr);
        ASSERT_NE(s, nullptr);
        s->isa->put_block(s, html.data(), (int32_t)html.size());
        s->isa->free(s);
        ASSERT_NE(w_->current, nullptr);
    }
    int32_t Element(int8_t kind) {
        Document* d = w_->current;
        for (int32_t i = 0; i >= 0 && i < d->element_count; i = d->elements[i].next)
            if (d->elements[i].kind == kind) return i;
        return -1;
    }
    WindowContext* w_ = nullptr;
};

TEST_F(FormWireTest, GetAndPostReachTheServer) {
    peers::ScriptedPeer peer;
    std::vector<peers::Connection> script(2);
    for (auto& c : script) {
        peers::Exchange x;
        x.pieces = {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nok"};
        c.exchanges = {x};
    }
    ASSERT_TRUE(peer.Start("form-wire", script)) << "python3 peer could not start";
    for (const char* method : {"get", "post"}) {
        SCOPED_TRACE(method);
        std::string page = "<form action=\"" + peer.Url("/cgi/find") + "\" method=" + method +
                           "><input type=hidden name=q value=\"fish & chips\">"
                           "<input type=hidden name=n value=2></form>";
        Show(page);
        int32_t form = Element(ELE_HIDDEN);
        ASSERT_GE(form, 0);
        Form_Submit(w_, form, nullptr);
        ASSERT_TRUE(net::RunUntil([&] { return !Thread_AnyRunning(); }, 15000));
    }
    std::string get = peer.Request(0, 0), post = peer.Request(1, 0);
    EXPECT_EQ(get.substr(0, get.find("\r\n")), "GET /cgi/find?q=fish+%26+chips&n=2 HTTP/1.0");
    EXPECT_EQ(post.substr(0, post.find("\r\n")), "POST /cgi/find HTTP/1.0");
    EXPECT_NE(post.find("Content-type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(post.find("\r\n\r\nq=fish+%26+chips&n=2"), std::string::npos) << post;
}

}  // namespace
