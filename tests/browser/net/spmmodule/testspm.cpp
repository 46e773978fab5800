// A security module of the tests' own: answers a Basic challenge with the credentials named in
// SPM_TEST_CREDENTIALS (already in base64), offers a menu item whose command hands back the URL
// in SPM_TEST_MENU_URL, and logs every call to the file SPM_TEST_LOG.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "browser/net/httpmsg.h"
#include "browser/net/spm.h"
#include "browser/net/spm_host.h"

namespace {
void Log(const std::string& line) {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("SPM_TEST_LOG", path, sizeof path)) return;
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}
std::string Env(const char* name) {
    char value[1024];
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n && n < sizeof value ? std::string(value, n) : std::string();
}

// A copy of the text in a block of the host's.
char* HostText(SPM_ServiceCallback host, SecurityContext* context, const std::string& text) {
    uint32_t size = (uint32_t)text.size() + 1;
    void* block = nullptr;
    if (host(context, SPM_SVC_ALLOC, &size, &block) != SPM_DONE) return nullptr;
    memcpy(block, text.c_str(), size);
    return static_cast<char*>(block);
}

uint16_t OnRequest(uint16_t code, SPM_ServiceCallback host, SecurityContext* context,
                   SecurityModuleInterface*, void* block) {
    char line[64];
    snprintf(line, sizeof line, "request 0x%x", code);
    std::string entry = line;
    if (code == SPM_REQ_MESSAGE) {
        SPM_MessageBlock* m = static_cast<SPM_MessageBlock*>(block);
        entry += " caller " + std::to_string(m->caller);
        entry += std::string(" header ") + (m->module_header ? m->module_header->value : "-");
        Log(entry);
        std::string credentials = Env("SPM_TEST_CREDENTIALS");
        if (credentials.empty() || !m->request) return 0;
        // The header record, name and value live in host blocks: the host frees them.
        uint32_t size = sizeof(HttpHeader);
        void* record = nullptr;
        if (host(context, SPM_SVC_ALLOC_ZERO, &size, &record) != SPM_DONE) return 0;
        HttpHeader* h = static_cast<HttpHeader*>(record);
        h->name = HostText(host, context, "Authorization");
        h->value = HostText(host, context, "Basic " + credentials);
        if (m->request->last_header)
            m->request->last_header->next = h;
        else
            m->request->first_header = h;
        m->request->last_header = h;
        return SPM_SEND_AGAIN;
    }
    if (code == SPM_REQ_MENU) {
        Log(entry + (context && context->window ? " window" : " no window"));
        std::string url = Env("SPM_TEST_MENU_URL");
        SPM_MenuBlock* menu = static_cast<SPM_MenuBlock*>(block);
        if (url.empty() || !menu || !menu->url_out) return 0;
        *menu->url_out = HostText(host, context, url);
        return SPM_LOAD_URL;
    }
    Log(entry);
    return 0;
}
}  // namespace

extern "C" uint16_t TestInit(SPM_ServiceCallback host, SecurityContext* context,
                             SecurityModuleInterface* module) {
    Log("load " + std::string(module->name) + " version " + std::to_string(module->major_version) +
        "." + std::to_string(module->minor_version));
    std::string answer = Env("SPM_TEST_LOAD_ANSWER");
    if (!answer.empty()) return (uint16_t)strtoul(answer.c_str(), nullptr, 16);
    static char menu[] = "Test Module";
    static char help[] = "Runs the test module";
    module->request = OnRequest;
    module->menu_text = menu;
    module->menu_help_text = help;
    SPM_SchemeBlock scheme = {module, "WWW-Authenticate", "Basic"};
    host(context, SPM_SVC_REGISTER_SCHEME, &scheme, nullptr);
    return 0x4000;
}
