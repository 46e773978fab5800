#include "browser/core/modules.h"

#include "browser/core/proto.h"
#include "browser/html/map_module.h"
#include "browser/image/image_module.h"
#include "browser/image/viewer.h"
#include "browser/net/dcache.h"
#include "browser/net/filewriter.h"
#include "browser/net/ftp.h"
#include "browser/net/gopher.h"
#include "browser/net/news.h"
#include "browser/net/spm.h"
#include "browser/net/telnet.h"

void Engine_RegisterModules() {
    // Each module that is built adds its registration here; one that is not built is absent,
    // and its table's defaults answer for it.
    Proto_RegisterBuiltins();
    Image_RegisterModule();
    Map_RegisterModule();
    Viewer_RegisterModule();
    SPM_RegisterHost();
    DCache_Register();
    FileWriter_Register();
    FTP_Register();
    Gopher_Register();
    News_Register();
    Telnet_Register();
}
