// The services the host offers its modules through one callback, and the registry of header
// patterns by which a response is matched to a module.
#include <cstring>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/net/http.h"
#include "browser/net/httpmsg.h"
#include "browser/net/spm_host.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {
// Answers the calls that modules make into the host and finds the module that is to handle a
// response. SPM_HostService picks a handler by service code, and the handler gives the two untyped
// arguments their meaning and returns a status word. Header patterns arrive the same way:
// SPM_AddScheme appends a copy to the list, and SPMFindSchemeModule later holds the headers of a
// response against it. The patterns own their strings but only borrow the module pointer, which
// SPMFreeSchemes therefore leaves alone.
struct SecurityScheme {
    SecurityScheme* next;
    SecurityModuleInterface* module;
    char* header_name;
    char* value_prefix;  // null matches every value
};
SecurityScheme* s_schemes;  // registration order

uint16_t SPM_SvcInitHandle(void* first) {
    if (!first) return SPM_BAD_ARGUMENT;
    *static_cast<uint32_t*>(first) = 0;
    return SPM_DONE;
}

// SPM_SvcAlloc and SPM_SvcAllocZero alike, but for the zeroing.
uint16_t SPM_Allocate(void* first, void* second, bool zero) {
    uint32_t* size = static_cast<uint32_t*>(first);
    void** out = static_cast<void**>(second);
    // The size is passed by address, and zero is refused. The caller's pointer is written only on
    // success, so after a failure it still holds its old value.
    if (!size || !out || *size == 0) return SPM_BAD_ARGUMENT;
    void* block = zero ? Mem_Alloc(*size) : Mem_AllocRaw(*size);
    if (!block) return SPM_OUT_OF_MEMORY;
    *out = block;
    return SPM_DONE;
}
uint16_t SPM_SvcAlloc(void* first, void* second) { return SPM_Allocate(first, second, false); }
uint16_t SPM_SvcAllocZero(void* first, void* second) { return SPM_Allocate(first, second, true); }

uint16_t SPM_SvcFree(void* first) {
    // Blocks go back to the host's own allocator, so only memory that came from it may be passed.
    // Null counts as done.
    if (first) Mem_Free(first);
    return SPM_DONE;
}

uint16_t SPM_SvcShowMessage(void* first) {
    if (first) Err_Report(nullptr, ERR_TEXT, static_cast<const char*>(first), "");
    return SPM_DONE;
}

uint16_t SPM_SvcNop() { return SPM_DONE; }

uint16_t SPM_SvcRegisterScheme(void* first) {
    return SPM_AddScheme(static_cast<SPM_SchemeBlock*>(first));
}

uint16_t SPM_SvcGetWindow(SecurityContext* context, SPM_WindowInfo** out) {
    // The block becomes the module's, which gives it back by calling the same service with a flag
    // of 0.
    SPM_WindowInfo* info = static_cast<SPM_WindowInfo*>(Mem_Alloc(sizeof(SPM_WindowInfo)));
    if (!info) return SPM_OUT_OF_MEMORY;
    info->instance = App.instance;
    info->frame = context->window->frame;
    *out = info;
    return SPM_DONE;
}

// The release: nothing was taken from the window, so only the block goes.
uint16_t SPM_SvcReleaseWindow(SPM_WindowInfo** out) {
    // Clearing the pointer makes a second release do nothing.
    if (*out) Mem_Free(*out);
    *out = nullptr;
    return SPM_DONE;
}

uint16_t SPM_SvcWindowInfo(SecurityContext* context, void* first, void* second) {
    uint32_t* flag = static_cast<uint32_t*>(first);
    SPM_WindowInfo** out = static_cast<SPM_WindowInfo**>(second);
    // Modules are loaded and unloaded with a null context, so this service is refused at those
    // times. A nonzero flag asks for the block and zero releases it; the release needs a window in
    // the context too, although it doesn't use it.
    if (!context || !context->window || !flag || !out) return SPM_BAD_ARGUMENT;
    return *flag == 0 ? SPM_SvcReleaseWindow(out) : SPM_SvcGetWindow(context, out);
}

uint16_t SPM_SvcParseHeaderValue(void* first, void* second) {
    if (!first || !second) return SPM_BAD_ARGUMENT;
    // The result is stored even when parsing fails, so the module then finds null rather than an
    // old pointer.
    HttpHeader* parsed = HTTP_ParseHeaderValue(static_cast<HttpHeader*>(first));
    *static_cast<HttpHeader**>(second) = parsed;
    return parsed ? SPM_DONE : SPM_FAILED;
}

uint16_t SPM_SvcBuildRequest(SecurityContext* context, void* first) {
    // Needs the load as well as the window, so it works only for requests made on behalf of a
    // load.
    if (!context || !context->window || !context->request || !first) return SPM_BAD_ARGUMENT;
    HTTP_BuildRequestMessage(context->window, context->request,
                             static_cast<HttpRequestTarget*>(first));
    return SPM_DONE;
}
}  // namespace

uint16_t SPM_HostService(SecurityContext* context, uint16_t service, void* first, void* second) {
    switch (service) {
        case SPM_SVC_INIT_HANDLE:
            return SPM_SvcInitHandle(first);
        case SPM_SVC_ALLOC:
            return SPM_SvcAlloc(first, second);
        case SPM_SVC_ALLOC_ZERO:
            return SPM_SvcAllocZero(first, second);
        case SPM_SVC_FREE:
            return SPM_SvcFree(first);
        case SPM_SVC_SHOW_MESSAGE:
            return SPM_SvcShowMessage(first);
        case SPM_SVC_NOP:
            return SPM_SvcNop();
        case SPM_SVC_REGISTER_SCHEME:
            return SPM_SvcRegisterScheme(first);
        case SPM_SVC_WINDOW_INFO:
            return SPM_SvcWindowInfo(context, first, second);
        case SPM_SVC_PARSE_HEADER_VALUE:
            return SPM_SvcParseHeaderValue(first, second);
        case SPM_SVC_BUILD_REQUEST:
            return SPM_SvcBuildRequest(context, first);
        default:
            return SPM_UNKNOWN_SERVICE;
    }
}

uint16_t SPM_AddScheme(const SPM_SchemeBlock* block) {
    if (!block || !block->module || !block->header_name) return SPM_BAD_ARGUMENT;
    SecurityScheme* scheme = static_cast<SecurityScheme*>(Mem_Alloc(sizeof(SecurityScheme)));
    if (!scheme) return SPM_OUT_OF_MEMORY;
    scheme->module = block->module;
    // The strings are copied, so the module may reuse its own once the call returns.
    scheme->header_name = Str_Dup(block->header_name);
    scheme->value_prefix = Str_Dup(block->value_prefix);
    // A null prefix is legitimate and matches every value, so a null copy means lack of memory
    // only when there was something to copy.
    if (!scheme->header_name || (block->value_prefix && !scheme->value_prefix)) {
        Mem_Free(scheme->header_name);
        Mem_Free(scheme->value_prefix);
        Mem_Free(scheme);
        return SPM_OUT_OF_MEMORY;
    }
    // Following the address of each link lets an empty list and a filled one be handled alike.
    // Appending matters: when two patterns fit the same header, the one registered first wins.
    SecurityScheme** tail = &s_schemes;
    while (*tail) tail = &(*tail)->next;
    *tail = scheme;
    return SPM_DONE;
}

SecurityModuleInterface* SPM_MatchScheme(const HttpHeader* header) {
    if (!header || !header->name) return nullptr;
    for (SecurityScheme* s = s_schemes; s; s = s->next) {
        if (Str_CompareNoCase(s->header_name, header->name) != 0) continue;
        // Only the prefix's length is compared: "Basic" fits "basic realm=x" by its first 5
        // characters, and would fit "BasicPlus" too. A header without a value fits only a pattern
        // without a prefix. After a mismatch the search goes on, since several patterns may name
        // the same header.
        if (!s->value_prefix ||
            (header->value && Str_CompareNoCaseN(s->value_prefix, header->value,
                                                 (int32_t)strlen(s->value_prefix)) == 0))
            return s->module;
    }
    return nullptr;
}

SecurityModuleInterface* SPMFindSchemeModule(int32_t status, HttpMessage* response,
                                             HttpHeader** header_out) {
    if (status < 0) status = -status;
    if (!response) return nullptr;
    // Header order comes before registration order: if the first header fits the second pattern
    // and the second header fits the first, the first header's module is returned. The messages
    // below appear only when no header fits.
    for (HttpHeader* h = response->first_header; h; h = h->next) {
        if (SecurityModuleInterface* module = SPM_MatchScheme(h)) {
            if (header_out) *header_out = h;
            return module;
        }
    }
    if (status == 401) Err_Report(nullptr, IDS_AUTH_NO_METHOD, nullptr, nullptr);
    if (status == 402) Err_Report(nullptr, IDS_PAYMENT_NO_METHOD, nullptr, nullptr);
    return nullptr;
}

void SPMFreeSchemes() {
    while (SecurityScheme* s = s_schemes) {
        // The link is read before its block is freed. The list ends up empty, so patterns can be
        // registered again afterwards.
        s_schemes = s->next;
        Mem_Free(s->header_name);
        Mem_Free(s->value_prefix);
        Mem_Free(s);
    }
}
