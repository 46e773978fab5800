// Request records.
#include "browser/core/request.h"

#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/hash.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"

// Builds and releases the records that describe a load, and maps method names to codes and back.
// Request_NewForFormat builds on Request_New, and Request_Free undoes either, conversion list
// included.
Request* Request_New() {
    Request* r = static_cast<Request*>(Mem_Alloc(sizeof(Request)));
    if (!r) return nullptr;
    r->conversions = List_New();
    if (!r->conversions) {
        Mem_Free(r);
        return nullptr;
    }
    r->output_format = Format_Present();
    return r;
}

Request* Request_NewForFormat(Atom format) {
    Request* r = Request_New();
    if (!r) return nullptr;
    Conv_RegisterDefaults(r);
    r->output_format = format;
    return r;
}

void Request_Free(Request* r) {
    if (!r) return;
    if (r->save_to_name) Mem_Free(r->save_to_name);
    Conv_FreeList(r->conversions);
    Mem_Free(r);
}

// Indexed by RequestMethod, so the order must follow that enum; slot 0 is the answer for codes
// outside the range.
static const char* const s_methods[] = {"INVALID-METHOD", "GET", "POST", "HEAD"};

int16_t Request_MethodCode(const char* name) {
    if (!name) return METHOD_NONE;
    // The comparison is case-sensitive: "get" matches no entry and gives METHOD_NONE.
    for (int16_t code = METHOD_GET; code <= METHOD_HEAD; ++code)
        if (strcmp(name, s_methods[code]) == 0) return code;
    return METHOD_NONE;
}

const char* Request_MethodName(int16_t code) {
    return code >= METHOD_GET && code <= METHOD_HEAD ? s_methods[code] : s_methods[0];
}
