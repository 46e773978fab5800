// Security protocol modules: outside DLLs that answer authentication and payment challenges and
// look at responses. The records below are shared with the modules, so their layout is fixed to
// the byte (4-byte pointers, no padding).
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/core/servicetable.h"

struct HttpHeader;
struct HttpMessage;
struct Request;
struct WindowContext;

#pragma pack(push, 1)
// The window and load on whose behalf a module is asked; modules hand it back unchanged.
struct SecurityContext {
    WindowContext* window;  // offset 0
    Request* request;       // offset 4
};

struct SecurityModuleInterface;
typedef uint16_t (*SPM_ServiceCallback)(SecurityContext* context, uint16_t service, void* first,
                                        void* second);
typedef uint16_t (*SPM_RequestFunction)(uint16_t request, SPM_ServiceCallback service,
                                        SecurityContext* context, SecurityModuleInterface* module,
                                        void* block);

// One per module. The library handle is a Win32 module handle, so it takes 4 bytes at offset
// 56 and the record is 60 bytes long.
struct SecurityModuleInterface {
    uint16_t major_version;       // 0
    uint16_t minor_version;       // 2
    uint32_t reserved;            // 4
    SPM_RequestFunction request;  // 8
    char name[32];                // 12
    char* name_pointer;           // 44
    char* menu_text;              // 48
    char* menu_help_text;         // 52
    void* library;                // 56
};
#pragma pack(pop)

static_assert(sizeof(SecurityContext) == 8, "modules rely on this layout");
static_assert(sizeof(SecurityModuleInterface) == 60, "modules rely on this layout");

// Answers of the modules that the HTTP client acts on, and those the host makes up itself.
enum {
    SPM_LOAD_URL = 0x4006,
    SPM_SEND_REPLACEMENT = 0x4001,
    SPM_SEND_AGAIN = 0x4002,
    SPM_DEENVELOPE = 0x4004,
    SPM_ASK_MODAL = 0x4005,
    SPM_STEP_FAILED = 0x4100,
    SPM_NO_MODULE = 0x4101,
};

// The security-module host's functions, served once the host registers them. Without it no
// module is loaded: nothing matches a challenge, so 401 and 402 are reported as unanswered.
#define SPM_SERVICES(X)                                                                         \
    /* The module whose registration matches a header of the response (the header goes to   */  \
    /* *header_out), or null; for 401 and 402 (also given as -401 and -402) a response that  */ \
    /* no module matches is reported.                                                        */ \
    X(SecurityModuleInterface*, SPM_FindSchemeModule,                                           \
      (int32_t status, HttpMessage * response, HttpHeader * *header_out),                       \
      (status, response, header_out))                                                           \
    /* Request 0x3003: the module answers a challenge, possibly with a replacement request   */ \
    /* (*replacement_out). caller is 1 from the load thread, 0 from within the modal step.   */ \
    X(uint16_t, SPM_ProcessMessage,                                                             \
      (SecurityContext * context, SecurityModuleInterface * module, HttpHeader * module_header, \
       HttpMessage * request, HttpMessage * response, HttpMessage * *replacement_out,           \
       int16_t caller),                                                                         \
      (context, module, module_header, request, response, replacement_out, caller))             \
    /* Request 0x3006: the module looks at a response that is shown as a document.           */ \
    X(uint16_t, SPM_CheckResponse,                                                              \
      (SecurityContext * context, SecurityModuleInterface * module, HttpHeader * module_header, \
       HttpMessage * request, HttpMessage * response),                                          \
      (context, module, module_header, request, response))                                      \
    /* Start-up and exit: the modules named in [SecurityProtocols]. SPM_LoadAll: 1, or 0     */ \
    /* when out of memory.                                                                   */ \
    X(int, SPM_LoadAll, (), ())                                                                 \
    X(void, SPM_FreeSchemes, (), ())                                                            \
    X(void, SPM_UnloadAll, (), ())                                                              \
    /* The "&Security" popup of the modules' menu items, added to the frames' menu bar.      */ \
    X(void, SPM_AddSecurityMenu, (HMENU menu), (menu))                                          \
    /* Request 0x3001 for the module whose menu item has the command identifier; the URL it  */ \
    /* stores (allocated by the host's services) goes to *url_out. 0x4101 when none has it.  */ \
    X(uint16_t, SPM_MenuCommand, (SecurityContext * context, int command, char** url_out),      \
      (context, command, url_out))                                                              \
    /* The status-bar text of a module's menu item, or null.                                 */ \
    X(const char*, SPM_MenuHelpText, (int command), (command))

// The host's table; null entries (or a null table) answer as a host without modules.
SERVICE_DECLARE_TABLE(SPMServices, SPM_SERVICES, SPM_SetServices)

// Registers the host itself (start-up, and tests of the host).
void SPM_Register();
