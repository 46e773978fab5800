// The security-module host's table: until the host registers, no module is loaded.
#include "browser/core/err.h"
#include "browser/net/spm.h"
#include "browser/resource.h"

namespace {
// Answers the security-module host's callers when no module exists: loading reports success with
// 1, a scheme look-up finds nothing, and the message, check and menu calls return SPM_NO_MODULE.
// Defaults() puts these functions into an SPMServices table, over whatever the macro list had
// placed there.
int Loaded() { return 1; }
// What the host answers when no module registered the challenge's scheme.
SecurityModuleInterface* NoModule(int32_t status, HttpMessage*, HttpHeader** header_out) {
    // Cleared before any report, so a caller that passes header_out reads null, not an old
    // pointer; 401 and -401 take the same branch.
    if (header_out) *header_out = nullptr;
    if (status == 401 || status == -401) Err_Report(nullptr, IDS_AUTH_NO_METHOD, nullptr, nullptr);
    if (status == 402 || status == -402)
        Err_Report(nullptr, IDS_PAYMENT_NO_METHOD, nullptr, nullptr);
    return nullptr;
}
uint16_t NoAnswer(SecurityContext*, SecurityModuleInterface*, HttpHeader*, HttpMessage*,
                  HttpMessage*, HttpMessage** replacement_out, int16_t) {
    if (replacement_out) *replacement_out = nullptr;
    return SPM_NO_MODULE;
}
uint16_t NoCheck(SecurityContext*, SecurityModuleInterface*, HttpHeader*, HttpMessage*,
                 HttpMessage*) {
    return SPM_NO_MODULE;
}

uint16_t NoMenuCommand(SecurityContext*, int, char**) { return SPM_NO_MODULE; }

constexpr SPMServices Defaults() {
    SPMServices d = {SPM_SERVICES(SERVICE_DEFAULT)};
    d.SPM_FindSchemeModule = NoModule;
    d.SPM_ProcessMessage = NoAnswer;
    d.SPM_CheckResponse = NoCheck;
    d.SPM_LoadAll = Loaded;
    d.SPM_MenuCommand = NoMenuCommand;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(SPMServices, SPM_SERVICES, SPM_SetServices)
