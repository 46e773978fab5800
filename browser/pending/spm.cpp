// No security protocol modules: none is loaded, no scheme matches, no menu is added.
#include <windows.h>

#include "browser/core/err.h"
#include "browser/net/spm.h"

int SPM_LoadAll() { return 1; }
void SPM_FreeSchemes() {}
void SPM_UnloadAll() {}
void SPM_AddSecurityMenu(HMENU) {}
// No module matches; a challenge that needed one is reported as the host reports it.
SecurityModuleInterface* SPM_FindSchemeModule(int32_t status, HttpMessage*,
                                              HttpHeader** header_out) {
    if (header_out) *header_out = nullptr;
    if (status == 401 || status == -401) Err_Report(nullptr, 20105, nullptr, nullptr);
    if (status == 402 || status == -402) Err_Report(nullptr, 20106, nullptr, nullptr);
    return nullptr;
}
uint16_t SPM_ProcessMessage(SecurityContext*, SecurityModuleInterface*, HttpHeader*, HttpMessage*,
                            HttpMessage*, HttpMessage** replacement_out, int16_t) {
    if (replacement_out) *replacement_out = nullptr;
    return SPM_NO_MODULE;
}
uint16_t SPM_CheckResponse(SecurityContext*, SecurityModuleInterface*, HttpHeader*, HttpMessage*,
                           HttpMessage*) {
    return SPM_NO_MODULE;
}
