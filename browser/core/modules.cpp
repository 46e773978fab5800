#include "browser/core/modules.h"

#include "browser/core/proto.h"
#include "browser/net/dcache.h"
#include "browser/net/filewriter.h"

void Engine_RegisterModules() {
    // Each module that is built adds its registration here; one that is not built is absent,
    // and its table's defaults answer for it.
    Proto_RegisterBuiltins();
    DCache_Register();
    FileWriter_Register();
}
