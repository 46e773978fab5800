// A scriptable security module in place of the host, for the HTTP client's tests.
#include "support/spm_doubles.h"
#include "support/tables.h"

#include <cstring>

#include "browser/core/err.h"
#include "browser/net/httpmsg.h"

namespace spmdoubles {
SecurityModuleInterface module;
bool loaded;
std::string header;
std::vector<uint16_t> answers;
std::function<void(HttpMessage*, HttpMessage**, int16_t)> on_challenge;
uint16_t check_answer;
std::vector<std::string> calls;
void Reset() {
    // The module is cleared first, because name_pointer has to point into this same object and the
    // assignment would overwrite it.
    module = SecurityModuleInterface();
    strcpy(module.name, "Tester");
    module.name_pointer = module.name;
    loaded = false;
    header = "WWW-Authenticate";
    answers.clear();
    on_challenge = nullptr;
    check_answer = 0;
    calls.clear();
}
}  // namespace spmdoubles

static SecurityModuleInterface* Rec_SPM_FindSchemeModule(int32_t status, HttpMessage* response,
                                                         HttpHeader** header_out) {
    // The sign is dropped before anything else, so -401 is logged as "find 401" and takes the same
    // error path as 401.
    if (status < 0) status = -status;
    spmdoubles::calls.push_back("find " + std::to_string(status));
    if (!response) return nullptr;
    HttpHeader* h =
        spmdoubles::loaded ? HTTP_FindHeader(response, spmdoubles::header.c_str()) : nullptr;
    // header_out is written only on a match; otherwise the caller's pointer keeps its old value.
    if (h) {
        if (header_out) *header_out = h;
        return &spmdoubles::module;
    }
    // Only an unmatched 401 or 402 raises an error report; other statuses just return null.
    if (status == 401) Err_Report(nullptr, 20105, nullptr, nullptr);
    if (status == 402) Err_Report(nullptr, 20106, nullptr, nullptr);
    return nullptr;
}

static uint16_t Rec_SPM_ProcessMessage(SecurityContext*, SecurityModuleInterface* module,
                                       HttpHeader*, HttpMessage* request, HttpMessage*,
                                       HttpMessage** replacement, int16_t caller) {
    spmdoubles::calls.push_back("challenge " + std::to_string(caller));
    if (!module) return SPM_NO_MODULE;
    // The callback runs before the queue is read, so it can still push the answer this very call
    // returns.
    if (spmdoubles::on_challenge) spmdoubles::on_challenge(request, replacement, caller);
    if (spmdoubles::answers.empty()) return 0;
    // Answers leave from the front: {1, 2} gives 1, then 2, then 0 from the third challenge on.
    // The value is copied out before erase removes it.
    uint16_t answer = spmdoubles::answers.front();
    spmdoubles::answers.erase(spmdoubles::answers.begin());
    return answer;
}

static uint16_t Rec_SPM_CheckResponse(SecurityContext*, SecurityModuleInterface* module,
                                      HttpHeader*, HttpMessage*, HttpMessage*) {
    spmdoubles::calls.push_back("check");
    return module ? spmdoubles::check_answer : (uint16_t)SPM_NO_MODULE;
}

// This must stay below the variables of spmdoubles: statics in one file are initialised in order
// of definition, and Reset needs the string and vectors constructed.
static const bool s_ready = (spmdoubles::Reset(), true);

static const bool s_registered = [] {
    tables::SPM().SPM_FindSchemeModule = Rec_SPM_FindSchemeModule;
    tables::SPM().SPM_ProcessMessage = Rec_SPM_ProcessMessage;
    tables::SPM().SPM_CheckResponse = Rec_SPM_CheckResponse;
    tables::Apply();
    return true;
}();
