// The security-module host's pieces shared by its files: the services callback every request
// passes, the registry of header patterns and the argument blocks (layout fixed to the byte).
#pragma once
#include "browser/net/spm.h"

struct HttpHeader;
struct HttpMessage;

#pragma pack(push, 1)
struct SPM_MessageBlock {
    HttpHeader* module_header;      // 0
    HttpMessage* request;           // 4
    HttpMessage* response;          // 8
    HttpMessage** replacement_out;  // 12
    int16_t caller;                 // 16
};
struct SPM_ResponseBlock {
    HttpHeader* module_header;  // 0
    HttpMessage* request;       // 4
    HttpMessage* response;      // 8
};
struct SPM_MenuBlock {
    char** url_out;  // 0
};
struct SPM_SchemeBlock {
    SecurityModuleInterface* module;  // 0
    const char* header_name;          // 4
    const char* value_prefix;         // 8, may be null
};
// Window information of service 4106; both handles are 32-bit, so the block is 8 bytes.
struct SPM_WindowInfo {
    HINSTANCE instance;  // 0
    HWND frame;          // 4
};
#pragma pack(pop)
static_assert(sizeof(SPM_MessageBlock) == 18, "modules rely on this layout");
static_assert(sizeof(SPM_SchemeBlock) == 12, "modules rely on this layout");
static_assert(sizeof(SPM_WindowInfo) == 8, "modules rely on this layout");

// Service codes and their answers.
enum {
    SPM_SVC_INIT_HANDLE = 4097,
    SPM_SVC_ALLOC = 4099,
    SPM_SVC_ALLOC_ZERO = 4100,
    SPM_SVC_FREE = 4101,
    SPM_SVC_SHOW_MESSAGE = 4102,
    SPM_SVC_NOP = 4104,
    SPM_SVC_REGISTER_SCHEME = 4105,
    SPM_SVC_WINDOW_INFO = 4106,
    SPM_SVC_PARSE_HEADER_VALUE = 4107,
    SPM_SVC_BUILD_REQUEST = 4108,
    SPM_DONE = 0x2000,
    SPM_FAILED = 0x2100,
    SPM_UNKNOWN_SERVICE = 0x2101,
    SPM_BAD_ARGUMENT = 0x2103,
    SPM_OUT_OF_MEMORY = 0x2104,
};
// Request codes.
enum {
    SPM_REQ_UNLOAD = 0x3000,
    SPM_REQ_MENU = 0x3001,
    SPM_REQ_MESSAGE = 0x3003,
    SPM_REQ_RESPONSE = 0x3006,
};

uint16_t SPM_HostService(SecurityContext* context, uint16_t service, void* first, void* second);
uint16_t SPM_AddScheme(const SPM_SchemeBlock* block);
SecurityModuleInterface* SPM_MatchScheme(const HttpHeader* header);
SecurityModuleInterface* SPMFindSchemeModule(int32_t status, HttpMessage* response,
                                             HttpHeader** header_out);
void SPMFreeSchemes();
