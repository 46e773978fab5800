// What the FTP, gopher and news tests share: loads run through the load driver in a window, the
// pages they build recorded as tagged text, and peers (scripted or real servers) run on the host.
#pragma once
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/filetype.h"
#include "browser/core/load.h"
#include "browser/core/modules.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/html/dtd.h"
#include "browser/net/netpage.h"
#include "doc_recorder.h"
#include "load_fixture.h"
#include "net_support.h"
#include "peer_support.h"
#include "support/tables.h"

namespace clients {

// The page a client built, as text: elements as <NAME href=.. title=..> and </NAME>, the end
// as [free] or [abort].
inline std::string g_page;
// Counts the recorders handed out, which tells one page from two whose text ran together in
// g_page.
inline int g_pages = 0;

// An element outside the list becomes "?", so it still shows in the recorded text and fails a
// comparison.
inline const char* ElementName(int element) {
    switch (element) {
        case HTML_A:
            return "A";
        case HTML_ADDRESS:
            return "ADDRESS";
        case HTML_BR:
            return "BR";
        case HTML_DD:
            return "DD";
        case HTML_DIR:
            return "DIR";
        case HTML_DL:
            return "DL";
        case HTML_DT:
            return "DT";
        case HTML_H1:
            return "H1";
        case HTML_H2:
            return "H2";
        case HTML_HR:
            return "HR";
        case HTML_ISINDEX:
            return "ISINDEX";
        case HTML_LI:
            return "LI";
        case HTML_MENU:
            return "MENU";
        case HTML_PRE:
            return "PRE";
        case HTML_TITLE:
            return "TITLE";
        case HTML_UL:
            return "UL";
        default:
            return "?";
    }
}

// The recorder has no state of its own; its methods write to g_page. Because base is the first
// member, the stream pointer is also the address of the block, which the free and abort methods
// rely on.
struct PageRecorder {
    StructuredStream base;
};
// Both endings release the block, so the stream must not be used after either of them.
inline void Rec_Free(StructuredStream* s) {
    g_page += "[free]";
    Mem_Free(s);
}
inline void Rec_Abort(StructuredStream* s, int16_t) {
    g_page += "[abort]";
    Mem_Free(s);
}
inline void Rec_Char(StructuredStream*, char c) { g_page += c; }
inline void Rec_String(StructuredStream*, const char* text) { g_page += text; }
// The length decides how much is appended, so NUL bytes in the data are kept.
inline void Rec_Write(StructuredStream*, const char* data, int32_t n) { g_page.append(data, n); }
// Attributes are recorded for links alone, and then just HREF and TITLE, in that order whatever
// the order in the source. A value is read when its flag in present is set; either array may be
// null.
inline void Rec_Start(StructuredStream*, int element, const int16_t* present,
                      const char* const* values) {
    g_page += std::string("<") + ElementName(element);
    if (element == HTML_A && present && values) {
        if (present[HTML_A_HREF]) g_page += std::string(" href=") + values[HTML_A_HREF];
        if (present[HTML_A_TITLE]) g_page += std::string(" title=") + values[HTML_A_TITLE];
    }
    g_page += ">";
}
inline void Rec_End(StructuredStream*, int element) {
    g_page += std::string("</") + ElementName(element) + ">";
}
// Entities leave no trace in the text.
inline void Rec_Entity(StructuredStream*, int) {}
// The methods are listed by position, so they must follow the order of the members of
// StructuredStreamClass.
inline const StructuredStreamClass RecorderClass = {"recorder", Rec_Free,  Rec_Abort, Rec_Char,
                                                    Rec_String, Rec_Write, Rec_Start, Rec_End,
                                                    Rec_Entity, nullptr,   nullptr};
// Matches the maker that NetPage_SetMaker takes. It returns null when memory runs out, and such a
// page is not counted.
inline StructuredStream* NewRecorder(WindowContext*, Request*) {
    PageRecorder* r = static_cast<PageRecorder*>(Mem_Alloc(sizeof(PageRecorder)));
    if (!r) return nullptr;
    r->base.isa = &RecorderClass;
    ++g_pages;
    return &r->base;
}

// A python3 program of peers/ started with its arguments and OUTDIR; it writes OUTDIR/port.
class HostPeer {
  public:
    ~HostPeer() { Stop(); }
    // Returns true once the peer listens and its port is known. The directory is set before
    // anything can fail, so Stop has a place to write even after a failed start.
    bool Start(const std::string& name, const std::string& script, const std::string& args) {
        dir_ = peers::Scratch(name);
        const std::string python = "/usr/bin/python3";
        if (!peers::HostFileExists(python)) return false;
        // The timeout ends the peer after 90 seconds even if a crashed test never asks it to stop.
        if (!peers::RunHost("/usr/bin/timeout 90 " + python + " " + NAVORA_NET_PEERS + "/" +
                            script + " " + args + (args.empty() ? "" : " ") + dir_))
            return false;
        if (!peers::WaitForFile(dir_ + "/port", 15000)) return false;
        // Text that is no number gives 0, which the return value turns into a failed start.
        port_ = atoi(ReadFileBytes(peers::WinPath(dir_ + "/port")).c_str());
        return port_ != 0;
    }
    // Stopping is a request by way of an empty file, and nothing waits for the peer to end. A
    // second call, as from the destructor after a test's own, just writes the file again.
    void Stop() {
        if (!dir_.empty()) WriteFileBytes(peers::WinPath(dir_ + "/stop"), "");
    }
    std::string Dir() const { return dir_; }
    int port() const { return port_; }
    std::string File(const std::string& name) const {
        return ReadFileBytes(peers::WinPath(dir_ + "/" + name));
    }
    // The lines of one of the peer's files.
    std::vector<std::string> Lines(const std::string& name) const {
        std::vector<std::string> lines;
        std::string text = File(name);
        // Empty lines are kept but a final newline adds none: "a\n\nb\n" gives "a", "" and "b". A
        // last line without a newline counts as well.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
    // Writes the JSON text as OUTDIR's config file and gives its path.
    std::string Config(const std::string& name, const std::string& json) {
        // The configuration lives in a directory of its own, so it can be written before Start
        // prepares the peer's directory and passed along in its arguments.
        std::string dir = peers::Scratch(name + "-config");
        WriteFileBytes(peers::WinPath(dir + "/config.json"), json);
        return dir + "/config.json";
    }

  private:
    std::string dir_;
    int port_ = 0;
};

inline std::string Hex(const std::string& bytes) { return peers::Hex(bytes); }

class ClientTest : public net::LoadTest {
  protected:
    // Puts the real modules in place and sends the pages they build to the recorder. The recorded
    // text and the count are cleared here, so a test sees just its own pages.
    void RegisterClients() override {
        Engine_RegisterModules();
        g_page.clear();
        g_pages = 0;
        NetPage_SetMaker(NewRecorder);
    }
    // The base is torn down while the real modules and the page maker are still in place; both are
    // put back afterwards.
    void TearDown() override {
        LoadTest::TearDown();
        NetPage_SetMaker(nullptr);
        tables::Apply();  // the modules registered above give way to the recorders again
    }
    Request* NewRequest(const std::string& url) {
        Request* r = Request_New();
        r->dest = Dest_Create(url.c_str());
        r->output_format = Format_Present();
        // The named types get full quality and the wildcard a lower one, so any other type still
        // reaches a recording document.
        for (const char* type : {"text/html", "text/plain", "image/gif"})
            Conv_Register(r->conversions, type, "www/present", ToDoc, 1.0f);
        Conv_Register(r->conversions, "*/*", "www/present", ToDoc, 0.3f);
        requests_.push_back(r);
        return r;
    }
    using LoadTest::Run;
    // This overload would hide the base's Run for requests, which the using declaration above
    // keeps visible.
    int32_t Run(const std::string& url) { return Run(NewRequest(url)); }
    // Searches all errors recorded so far, since a later message may have followed the one asked
    // for.
    bool Reported(int id) const {
        for (const ErrCall& e : doubles::errors)
            if (e.message == id) return true;
        return false;
    }
};

}  // namespace clients
