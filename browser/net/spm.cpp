// The security-module host: loading the modules named in the ini file, the requests sent to
// them, their Security menu, their unloading at exit, and the host's table.
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/net/spm_host.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {
// Turns the entries of an ini section into loaded DLLs and keeps those that start properly on one
// list, which the menu, the command lookup and the unloading walk. SPMLoadAll rewrites each entry
// as a text line, and SPM_LoadModule splits that line, loads the library and calls its entry
// function. Later requests go through Send, which passes SPM_HostService along so that a module
// can ask for services while it works. SPM_Register puts these functions into the service table;
// until then the defaults near the end answer.
typedef uint16_t (*SPM_LoadEntry)(SPM_ServiceCallback service, SecurityContext* context,
                                  SecurityModuleInterface* module);

// The host's own record beside the interface block, whose layout is fixed for the modules; the
// link and the menu command therefore live here. It owns both the block and the library handle,
// which SPMUnloadAll releases together with it.
struct SecurityModule {
    SecurityModule* next;
    SecurityModuleInterface* module;
    HMODULE library;
    int command;
};
SecurityModule* s_modules;               // the most recently loaded first
int s_nextCommand = CMD_SECURITY_FIRST;  // never reused over the program's life

// Counts the underscore that SPMLoadAll puts in front, so the name in the ini file may have 62
// characters.
constexpr size_t kMaxEntryName = 63;
constexpr uint16_t SPM_VERSION_MISMATCH = 0x4103;
constexpr uint16_t SPM_UNLOADED_PLAIN = 0x4000;

uint16_t SPM_CallEntry(SPM_LoadEntry entry, SPM_ServiceCallback service, SecurityContext* context,
                       SecurityModuleInterface* m) {
    // The version goes in before the call so that the entry function can compare it and refuse.
    // The service callback is usable from within the entry function, which lets a module register
    // its header patterns there.
    m->major_version = 2;
    m->minor_version = 0;
    return entry(service, context, m);
}

// Sends a request to the module's request function; 0x4101 when it has none.
uint16_t Send(uint16_t request, SecurityContext* context, SecurityModuleInterface* m, void* block) {
    // A null module is answered like one without a request function, so callers need no check of
    // their own.
    if (!m || !m->request) return SPM_NO_MODULE;
    return m->request(request, SPM_HostService, context, m, block);
}

void ReportLoadFailure(int message, const char* line) {
    std::string text = App_LoadString(message);
    Err_Report(nullptr, ERR_TEXT, text.c_str(), line);
}

// One line "key=_entry,library". Fails with one message; a line without "=" is no module.
void SPM_LoadModule(SecurityContext* context, const char* line) {
    // For "Foo=_Init,foo.dll" the entry name is "_Init" (5 characters up to the comma) and the
    // library is "foo.dll". Only the first "=" and the first comma after it split the line, so
    // later ones belong to the library name.
    const char* equals = strchr(line, '=');
    if (!equals) return;
    const char* entry_name = equals + 1;
    const char* comma = strchr(entry_name, ',');
    if (!comma || !comma[1] || (size_t)(comma - entry_name) > kMaxEntryName) {
        ReportLoadFailure(IDS_SPM_LOAD_FAILED, line);
        return;
    }
    // Both blocks are allocated before the library is loaded, so running out of memory leaves no
    // DLL to release.
    SecurityModule* record = static_cast<SecurityModule*>(Mem_Alloc(sizeof(SecurityModule)));
    SecurityModuleInterface* m =
        static_cast<SecurityModuleInterface*>(Mem_Alloc(sizeof(SecurityModuleInterface)));
    if (!record || !m) {
        Mem_Free(record);
        Mem_Free(m);
        ReportLoadFailure(IDS_SPM_LOAD_FAILED, line);
        return;
    }
    size_t name_length = (size_t)(equals - line);
    // At most 31 characters fit, and a longer key is cut there. The terminator is not written: it
    // is there because Mem_Alloc returns zeroed memory.
    if (name_length > sizeof m->name - 1) name_length = sizeof m->name - 1;
    memcpy(m->name, line, name_length);
    m->name_pointer = m->name;
    const std::string entry(entry_name, comma);
    int failure = 0;
    // Keeps Windows from showing its own error box for a missing file or drive, since the failure
    // is reported below. The mode applies to the whole process, so it is put back straight after
    // the load.
    UINT old_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    HMODULE library = LoadLibraryA(comma + 1);
    SetErrorMode(old_mode);
    if (!library) {
        failure = IDS_SPM_NO_DLL;
    } else {
        record->library = library;
        m->library = library;
        SPM_LoadEntry load = reinterpret_cast<SPM_LoadEntry>(
            reinterpret_cast<void*>(GetProcAddress(library, entry.c_str())));
        // GetProcAddress compares names exactly, so the DLL must export the name with its leading
        // underscore and in the same case.
        if (!load) {
            failure = IDS_SPM_NO_ENTRY;
        } else {
            uint16_t answer = SPM_CallEntry(load, SPM_HostService, context, m);
            // The mismatch has to be tested first: 0x4103 & 0x4100 is 0x4100 too, so the general
            // test would swallow it. An answer of 0x4000 lacks the 0x0100 bit and counts as
            // success.
            if (answer == SPM_VERSION_MISMATCH)
                failure = IDS_SPM_VERSION;
            else if ((answer & 0x4100) == 0x4100)
                failure = IDS_SPM_LOAD_FAILED;
        }
    }
    if (failure) {
        Mem_Free(m);
        if (library) FreeLibrary(library);
        Mem_Free(record);
        ReportLoadFailure(failure, line);
        return;
    }
    // Only a module that passed every step gets a command number and a place on the list, so a
    // failed load uses up no number.
    record->module = m;
    record->command = s_nextCommand++;
    record->next = s_modules;
    s_modules = record;
}

// Every key of [SecurityProtocols] in file order, read into a buffer that grows until the list
// fits.
std::vector<std::string> SectionKeys(const char* section, const char* file) {
    std::vector<char> keys;
    for (size_t size = 2048;; size += 2048) {
        keys.assign(size, 0);
        // With a null key Windows returns the key names, each ended by a null, with one more null
        // after the last. A list that is cut short returns size - 2, here 2046, so anything
        // smaller is complete. A result of exactly 2046 is read again with 4096 bytes.
        DWORD got = GetPrivateProfileStringA(section, nullptr, "", keys.data(), (DWORD)size, file);
        if (got < size - 2) break;
    }
    std::vector<std::string> out;
    // The empty string after the last name ends the walk; a missing section gives it at once, and
    // the result is an empty vector.
    for (const char* k = keys.data(); *k; k += strlen(k) + 1) out.emplace_back(k);
    return out;
}

// Reads the whole section before any module code runs. A module that fails to load is reported by
// itself and doesn't stop the others or change the answer.
int SPMLoadAll() {
    const std::string section = App_LoadString(IDS_SPM_SECTION);
    std::vector<std::string> lines;
    for (const std::string& key : SectionKeys(section.c_str(), App.ini_path)) {
        std::vector<char> value(2048);
        for (;;) {
            DWORD got = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value.data(),
                                                 (DWORD)value.size(), App.ini_path);
            // A single value that is cut short returns size - 1, one more than the key list does,
            // hence the different limit.
            if (got < value.size() - 1) break;
            value.resize(value.size() + 2048);
        }
        lines.push_back(key + "=_" + value.data());
    }
    // No window exists for the context at this point, so services that need one answer
    // SPM_BAD_ARGUMENT if an entry function asks for them.
    for (const std::string& line : lines) SPM_LoadModule(nullptr, line.c_str());
    return 1;
}

// 0x4000 when the module has no request function.
uint16_t SPM_UnloadModule(SecurityContext* context, SecurityModuleInterface* m) {
    if (!m || !m->request) return SPM_UNLOADED_PLAIN;
    return Send(SPM_REQ_UNLOAD, context, m, nullptr);
}

void SPMUnloadAll() {
    while (SecurityModule* record = s_modules) {
        // The record leaves the list before the module's code runs. The unload request must come
        // before FreeLibrary, because the request function lies in the DLL, and the interface
        // block stays valid until the library has gone.
        s_modules = record->next;
        SPM_UnloadModule(nullptr, record->module);
        if (record->library) FreeLibrary(record->library);
        Mem_Free(record->module);
        Mem_Free(record);
    }
}

uint16_t SPMProcessMessage(SecurityContext* context, SecurityModuleInterface* m, HttpHeader* header,
                           HttpMessage* request, HttpMessage* response, HttpMessage** replacement,
                           int16_t caller) {
    // The block is on the stack, so the module may use it only during the call; a replacement
    // request comes back through the pointer in it.
    SPM_MessageBlock block = {header, request, response, replacement, caller};
    return Send(SPM_REQ_MESSAGE, context, m, &block);
}

uint16_t SPMCheckResponse(SecurityContext* context, SecurityModuleInterface* m, HttpHeader* header,
                          HttpMessage* request, HttpMessage* response) {
    SPM_ResponseBlock block = {header, request, response};
    return Send(SPM_REQ_RESPONSE, context, m, &block);
}

SecurityModule* ModuleWithCommand(int command) {
    // Command numbers only rise and are given once, so the first match is the only one.
    for (SecurityModule* r = s_modules; r; r = r->next)
        if (r->command == command) return r;
    return nullptr;
}

void SPMAddSecurityMenu(HMENU menu_bar) {
    HMENU popup = CreatePopupMenu();
    if (!popup) return;
    int added = 0;
    for (SecurityModule* r = s_modules; r; r = r->next) {
        const char* text = r->module ? r->module->menu_text : nullptr;
        if (!text) continue;
        // A menu text of "Options" appears as "Options...". AppendMenuA copies the string, so the
        // temporary can go at the end of each round.
        std::string item = std::string(text) + "...";
        AppendMenuA(popup, MF_STRING, (UINT_PTR)r->command, item.c_str());
        ++added;
    }
    // Once inserted, the popup belongs to the menu bar and is destroyed with it. An empty one is
    // never attached, so it must be destroyed here.
    if (added)
        InsertMenuA(menu_bar, CMD_HELPERS, MF_BYCOMMAND | MF_POPUP | MF_STRING, (UINT_PTR)popup,
                    "&Security");
    else
        DestroyMenu(popup);
}

uint16_t SPM_SendMenuCommand(SecurityContext* context, SecurityModuleInterface* m, char** url_out) {
    SPM_MenuBlock block = {url_out};
    return Send(SPM_REQ_MENU, context, m, &block);
}

uint16_t SPMMenuCommand(SecurityContext* context, int command, char** url_out) {
    SecurityModule* r = ModuleWithCommand(command);
    return r ? SPM_SendMenuCommand(context, r->module, url_out) : (uint16_t)SPM_NO_MODULE;
}

const char* SPMMenuHelpText(int command) {
    SecurityModule* r = ModuleWithCommand(command);
    // The text stays the module's own, so the pointer must not be used after the module is
    // unloaded.
    return r && r->module ? r->module->menu_help_text : nullptr;
}
}  // namespace

// ---- The table ----

// Until the host registers, no module is loaded: nothing matches a challenge, so 401 and 402 are
// reported as unanswered.
namespace {
int SPMLoaded() { return 1; }
// What the host answers when no module registered the challenge's scheme.
SecurityModuleInterface* SPMNoModule(int32_t status, HttpMessage*, HttpHeader** header_out) {
    if (header_out) *header_out = nullptr;
    // Both signs are tested because the status is not normalised here, whereas SPMFindSchemeModule
    // first makes it positive.
    if (status == 401 || status == -401) Err_Report(nullptr, IDS_AUTH_NO_METHOD, nullptr, nullptr);
    if (status == 402 || status == -402)
        Err_Report(nullptr, IDS_PAYMENT_NO_METHOD, nullptr, nullptr);
    return nullptr;
}
uint16_t SPMNoAnswer(SecurityContext*, SecurityModuleInterface*, HttpHeader*, HttpMessage*,
                     HttpMessage*, HttpMessage** replacement_out, int16_t) {
    // Clears the caller's variable so that an old value can't pass for a replacement request.
    if (replacement_out) *replacement_out = nullptr;
    return SPM_NO_MODULE;
}
uint16_t SPMNoCheck(SecurityContext*, SecurityModuleInterface*, HttpHeader*, HttpMessage*,
                    HttpMessage*) {
    return SPM_NO_MODULE;
}
uint16_t SPMNoMenuCommand(SecurityContext*, int, char**) { return SPM_NO_MODULE; }

constexpr SPMServices Defaults() {
    // The macro fills every entry first, then five are replaced by functions with a particular
    // answer. The other four keep their SERVICE_DEFAULT.
    SPMServices d = {SPM_SERVICES(SERVICE_DEFAULT)};
    d.SPM_FindSchemeModule = SPMNoModule;
    d.SPM_ProcessMessage = SPMNoAnswer;
    d.SPM_CheckResponse = SPMNoCheck;
    d.SPM_LoadAll = SPMLoaded;
    d.SPM_MenuCommand = SPMNoMenuCommand;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(SPMServices, SPM_SERVICES, SPM_SetServices)

void SPM_Register() {
    // Static because the table is handed over by address and must outlive this call. It is built
    // on the first call, and later calls register the same one.
    static const SPMServices services = [] {
        SPMServices s = {};
        s.SPM_FindSchemeModule = SPMFindSchemeModule;
        s.SPM_ProcessMessage = SPMProcessMessage;
        s.SPM_CheckResponse = SPMCheckResponse;
        s.SPM_LoadAll = SPMLoadAll;
        s.SPM_FreeSchemes = SPMFreeSchemes;
        s.SPM_UnloadAll = SPMUnloadAll;
        s.SPM_AddSecurityMenu = SPMAddSecurityMenu;
        s.SPM_MenuCommand = SPMMenuCommand;
        s.SPM_MenuHelpText = SPMMenuHelpText;
        return s;
    }();
    SPM_SetServices(&services);
}
