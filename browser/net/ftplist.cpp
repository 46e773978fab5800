// The directory page of an FTP load: the NLST name list, sorted without regard to case, as a
// list of links relative to the directory.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/html/dtd.h"
#include "browser/net/ftp.h"
#include "browser/net/netclient.h"
#include "browser/net/netpage.h"
#include "browser/resource.h"
#include "browser/services.h"

// What one listing may hold: a name as long as any path, and names enough for the largest
// archives; a server that sends more is not read further.
enum : size_t { FTP_NAME_MAX = 4096, FTP_LISTING_MAX = 32u << 20 };

namespace {
struct FtpListing {
    Request* request;
    int32_t* status;
    int32_t data_socket;
    StructuredStream* page;
    char directory[256];
    std::vector<std::string>* names;  // in arrival order; sorted at the end
    std::string* name;                // the name being gathered
    NetBuffer* input;
    size_t held;  // bytes of the names so far
};
}  // namespace

// The URL's path as it stands (escapes and all); "" when it has none.
static std::string Ftp_RawPath(const Request* r) {
    char* path = URL_Parse(r->dest ? r->dest->working_url : "", nullptr,
                           URL_PART_PATH | URL_PART_PUNCTUATION);
    std::string text = path ? path : "";
    Mem_Free(path);
    return text;
}

static std::string Ftp_Decoded(std::string text) {
    URL_Unescape(&text[0]);
    return std::string(text.c_str());
}

// The title, heading and "Up To" link of the page.
static void Ftp_WriteHeading(FtpListing* l) {
    std::string path = Ftp_RawPath(l->request);
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    std::string name = Ftp_Decoded(path.substr(slash + 1));
    StructuredStream* page = l->page;
    NetPage_Start(page, HTML_TITLE);
    NetPage_Text(page, name.empty() ? App_LoadString(IDS_FTP_TOP_TITLE)
                                    : (name + App_LoadString(IDS_FTP_DIRECTORY)).c_str());
    NetPage_End(page, HTML_TITLE);
    NetPage_Start(page, HTML_H1);
    NetPage_Text(page, name.empty() ? App_LoadString(IDS_FTP_TOP_HEADING) : name.c_str());
    NetPage_End(page, HTML_H1);
    if (name.empty()) return;
    std::string segment = path.substr(slash + 1);
    std::string rest = path.substr(0, slash);
    size_t up = rest.rfind('/');
    std::string parent = up == std::string::npos ? "/" : Ftp_Decoded(rest.substr(up + 1));
    if (parent.empty()) parent = "/";
    std::string text = std::string(App_LoadString(IDS_FTP_UP_TO)) + parent;
    NetPage_Link(page, (segment + "/..").c_str(), nullptr, text.c_str());
}

static int Ftp_Receive(WindowContext* window, FtpListing* l) {
    if (NetClient_PushReceive(window, l->input, l->status)) return 1;
    *l->status = -1;
    return THREAD_ABORT;
}

static void Ftp_FreeListing(FtpListing* l) {
    NetPage_Free(l->page);
    l->page = nullptr;
    delete l->names;
    delete l->name;
    l->names = nullptr;
    l->name = nullptr;
    NetBuf_Free(l->input);
    l->input = nullptr;
}

// The listing ends without its names: too large, or no memory for it.
static int Ftp_GiveUp(WindowContext* window, FtpListing* l, int message) {
    Err_Report(window, message, nullptr, nullptr);
    if (l->page) NetPage_End(l->page, HTML_DIR);
    Ftp_FreeListing(l);
    *l->status = -1;
    return THREAD_DONE;
}

// Takes the received bytes: 1 to read on, 0 at the listing's end (a byte 0xFF), or the message
// that ends the load.
static int Ftp_TakeNames(FtpListing* l) {
    NetBuffer* in = l->input;
    for (; in->read < in->end; ++in->read) {
        unsigned char b = (unsigned char)*in->read;
        if (b == 0xFF) return 0;
        if (b == '\r' || b == '\n') {
            if (!l->name->empty()) {
                l->held += l->name->size() + sizeof(std::string);
                if (l->held > FTP_LISTING_MAX) return MSG_REPLY_TOO_LARGE;
                l->names->push_back(*l->name);
            }
            l->name->clear();
        } else {
            if (l->name->size() >= FTP_NAME_MAX) return MSG_REPLY_TOO_LARGE;
            *l->name += (char)b;
        }
    }
    return 1;
}

static int Ftp_Finish(FtpListing* l) {
    if (!l->names) return THREAD_DONE;
    std::vector<std::string>& names = *l->names;
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return Str_CompareNoCase(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& name : names) {
        char* escaped = URL_Escape(name.c_str(), 2, 0);
        std::string href = std::string(l->directory) + "/" + (escaped ? escaped : "");
        Mem_Free(escaped);
        NetPage_Start(l->page, HTML_LI);
        NetPage_Link(l->page, href.c_str(), nullptr, name.c_str());
    }
    NetPage_End(l->page, HTML_DIR);
    Ftp_FreeListing(l);
    return THREAD_DONE;
}

int FTP_ListingTask(WindowContext* window, int32_t state, void** data) {
    FtpListing* l = static_cast<FtpListing*>(*data);
    if (!l) return THREAD_DONE;
    if (state == 0) {
        std::string path = Ftp_RawPath(l->request);
        size_t slash = path.rfind('/');
        // An empty path is the root: its names link as "/name", never "//name".
        std::string name = slash == std::string::npos ? "" : path.substr(slash + 1);
        Str_CopyN(l->directory, name.c_str(), sizeof l->directory - 1);
        l->page = NetPage_New(window, l->request);
        l->names = new (std::nothrow) std::vector<std::string>();
        l->name = new (std::nothrow) std::string();
        l->input = NetBuf_New(l->data_socket);
        if (!l->page || !l->input || !l->names || !l->name) {
            Ftp_FreeListing(l);
            *l->status = -1;
            return THREAD_DONE;
        }
        Ftp_WriteHeading(l);
        NetPage_Start(l->page, HTML_DIR);
        return Ftp_Receive(window, l);
    }
    if (state == THREAD_ABORT) {
        if (l->page) NetPage_End(l->page, HTML_DIR);
        Ftp_FreeListing(l);
        return THREAD_DONE;
    }
    if (state != 1) return THREAD_DONE;
    if (*l->status <= 0) return Ftp_Finish(l);
    // Memory running out ends this load, never the program.
    int taken;
    try {
        taken = Ftp_TakeNames(l);
    } catch (const std::bad_alloc&) {
        taken = ERR_NO_MEMORY;
    }
    if (taken == 0) {
        try {
            return Ftp_Finish(l);
        } catch (const std::bad_alloc&) {
            return Ftp_GiveUp(window, l, ERR_NO_MEMORY);
        }
    }
    if (taken != 1) return Ftp_GiveUp(window, l, taken);
    NetPage_BlockDone(l->page);
    return Ftp_Receive(window, l);
}

// Starts the listing on the data socket; its results go to the status word.
bool FTP_PushListing(WindowContext* window, Request* request, int32_t* status, int32_t socket) {
    auto fill = [&](FtpListing& l) {
        l.request = request;
        l.status = status;
        l.data_socket = socket;
    };
    return Thread_PushNew<FtpListing>(window, FTP_ListingTask, fill) != nullptr;
}
