// Telnet-family links: the telnet program from [Helpers] telnet, with the link's host and user as
// arguments, or a message that says where to connect.
#include "browser/net/telnet.h"

#include <cstring>

#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/url.h"
#include "browser/services.h"

// One argument in the form the Windows command-line rules read back unchanged: quoted, with
// quotes and the backslashes before them escaped.
static std::string Telnet_Quote(const std::string& text) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// A link's text must never become an option of the program.
static bool Telnet_ReadsAsOption(const char* host, const char* user) {
    return host[0] == '-' || user[0] == '-';
}

std::string Telnet_CommandLine(const char* template_text, const char* host, const char* user) {
    if (Telnet_ReadsAsOption(host, user)) return "";
    // The template is not a format: only the first two "%s" are filled, other '%' stay.
    const char* args[2] = {host, user};
    std::string line;
    int used = 0;
    for (const char* p = template_text; *p; ++p) {
        if (used < 2 && p[0] == '%' && p[1] == 's') {
            // A template that quotes its own "%s" gets our quoting in place of its quotes.
            if (!line.empty() && line.back() == '"' && p[2] == '"') {
                line.pop_back();
                ++p;
            }
            // Without a user the program gets no argument for it: an empty one could be read
            // as a port or a login.
            if (used == 1 && !*user) {
                ++used;
                ++p;
                while (!line.empty() && line.back() == ' ') line.pop_back();
                continue;
            }
            line += Telnet_Quote(args[used++]);
            ++p;
            continue;
        }
        line += *p;
    }
    return line;
}

int16_t Telnet_Run(const char*, const char* host_text) {
    std::string text = host_text ? host_text : "";
    if (!text.empty() && text.back() == '/') text.pop_back();
    std::string host = text, user;
    bool has_user = false;
    size_t at = text.find('@');
    if (at != std::string::npos) {
        has_user = true;
        user = text.substr(0, at);
        host = text.substr(at + 1);
        // A password in the link is never shown nor handed on.
        size_t colon = user.find(':');
        if (colon != std::string::npos) user.erase(colon);
    }
    std::string line;
    if (Prefs.helper_telnet[0] && Telnet_ReadsAsOption(host.c_str(), user.c_str())) {
        Err_Report(nullptr, MSG_TELNET_OPTION, host[0] == '-' ? host.c_str() : user.c_str(),
                   nullptr);
        return LOAD_DONE;
    }
    if (Prefs.helper_telnet[0])
        line = Telnet_CommandLine(Prefs.helper_telnet, host.c_str(), user.c_str());
    if (!line.empty()) {
        App_RunProgram(line.c_str());
    } else if (has_user) {
        Err_Report(nullptr, MSG_TELNET_HOST_USER, host.c_str(), user.c_str());
    } else {
        Err_Report(nullptr, MSG_TELNET_HOST, host.c_str(), nullptr);
    }
    return LOAD_DONE;
}

int16_t Telnet_Load(Request* request, WindowContext*) {
    if (request->sink) return LOAD_TELNET_STREAM;
    const char* url = request->dest ? request->dest->working_url : nullptr;
    char* scheme = URL_Parse(url, "file:", URL_PART_ACCESS);
    char* host = URL_Parse(url, "file:", URL_PART_HOST);
    int16_t result = Telnet_Run(scheme ? scheme : "", host ? host : "");
    Mem_Free(scheme);
    Mem_Free(host);
    return result;
}

void Telnet_Register() {
    static const Protocol records[] = {
        {"telnet", Telnet_Load, nullptr},
        {"rlogin", Telnet_Load, nullptr},
        {"tn3270", Telnet_Load, nullptr},
    };
    for (const Protocol& p : records) Proto_Register(&p);
}
